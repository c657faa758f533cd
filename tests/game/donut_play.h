#pragma once
// Plays the donut station in the harness by touch alone, one step at a time, so each test can
// stop where the behaviour it checks begins.
#include <set>
#include <string>
#include <vector>

#include "station_play.h"
#include "stations/donut/DonutView.h"

class DonutPlay : public StationPlay<DonutView> {
  protected:
    using D = DonutView;
    DonutPlay() : StationPlay("DonutView", 2) {}

    Vec2 bowl() const { return centre(view->node(D::BowlBack)); }
    Vec2 dough() const { return centre(view->node(D::DoughOnBoard)); }
    static constexpr Vec2 kAbove{0, 60};  // tools ride this far above the finger

    // Long enough after each tool for the next one to be offered.
    static constexpr double kToolNext[12] = {0, 3.3, 4.1, 4.1, 4.1, 4.3, 4.3, 4.3, 4.3, 4.3, 5.3, 1.7};
    double useTool(int i) {
        double taken = dragFromTo(centre(view->toolThumb(i)), bowl());
        h->advance(kToolNext[i]);
        return taken;
    }
    void useTools(int last) {
        for (int i = 1; i <= last; ++i) useTool(i);
    }
    void takeSpoonOut() {
        dragFromTo(bowl(), centre(view->toolThumb(11)) - kAbove);
        h->advance(0.6);
    }
    void doughToBoard() {
        dragFromTo(centre(view->node(D::DoughBall)), dough() - kAbove);
        h->advance(0.6);
    }
    void playUpToRolling() {
        closeOpeningPopup();
        useTools(11);
        takeSpoonOut();
        doughToBoard();
    }
    // `moves` touch moves, one a frame, wiggling on (or, with inside false, beside) the dough.
    void roll(int moves, bool inside = true, bool lift = true) {
        station_play::wiggle(*h, centre(view->node(D::RollingPin)), inside ? dough() : Vec2{1250, 650}, moves, lift);
    }
    void rollFlat() {
        roll(200);
        h->advance(1.4);
    }
    void cut() {
        dragFromTo(centre(view->node(D::Cutter)), dough());
        h->advance(1.8);
    }
    void ringToTray() {
        dragFromTo(centre(view->node(D::Ring)), centre(view->node(D::Tray)));
        h->advance(1.4);
    }
    void turnKnob() {
        dragFromTo(centre(view->frame().hobCap()), centre(view->node(D::KnobSpot)));
        h->advance(3.7);
    }
    void ringToPan() {
        dragFromTo(centre(view->node(D::Ring)), centre(view->node(D::PanBack)));
        h->advance(3.8);
    }
    void playUpToTheTurner() {
        playUpToRolling();
        rollFlat();
        cut();
        ringToTray();
        turnKnob();
        ringToPan();
    }
    // Where the bouncing arrow stands (the lowest point of its bounce), watched as a child would
    // while the finger stays down.
    Vec2 arrowFoot() {
        Vec2 foot = Donut_Hint->arrow->getPosition();
        for (int k = 0; k < 30; ++k) {
            h->step();
            if (Donut_Hint->arrow->getPositionY() < foot.y) foot = Donut_Hint->arrow->getPosition();
        }
        return foot;
    }
    // The turner over the pan until the arrow shows, then where the arrow points.
    void liftOverPan() {
        h->touchDown(centre(view->node(D::Turner)));
        h->step();
        for (Vec2 p : {Vec2{520, 256}, centre(view->node(D::PanBack))}) {
            h->touchMove(p);
            h->step();
        }
    }
    // Returns the game time of the frame in which the ring was served, or -1.
    double serveWhereTheArrowPoints() {
        liftOverPan();
        Vec2 at = arrowFoot();
        h->touchMove(at);
        h->step();
        double served = view->turnerDrag ? -1 : h->time();
        h->touchUp(at);
        h->step();
        return served;
    }
    // The hint hand has just set off from `from` (it slides 1 s to its target).
    bool handSetOffFrom(Vec2 from) const { return Donut_Hint->hand->getPosition().distance(from) < 15; }

    // What a touch on each draggable item picks up right now.
    Set pickable() override {
        std::vector<station_play::Candidate> candidates;
        for (int i = 1; i <= 11; ++i) candidates.push_back({"tool" + std::to_string(i), view->toolThumb(i)});
        candidates.push_back({"bowl", view->node(D::BowlBack)});
        candidates.push_back({"dough", view->node(D::DoughBall)});
        candidates.push_back({"pin", view->node(D::RollingPin)});
        candidates.push_back({"cutter", view->node(D::Cutter)});
        candidates.push_back({"ring", view->node(D::Ring)});
        candidates.push_back({"knob", view->frame().hobCap()});
        candidates.push_back({"turner", view->node(D::Turner)});
        return pickableOf(candidates);
    }
    std::vector<std::string> dragging() const override {
        std::vector<std::string> d;
        if (view->toolDrag) d.push_back("tool" + std::to_string(view->toolIndex));
        if (view->bowlDrag) d.push_back("bowl");
        if (view->doughDrag) d.push_back("dough");
        if (view->rollingPinDrag) d.push_back("pin");
        if (view->cutterDrag) d.push_back("cutter");
        if (view->ringDrag) d.push_back("ring");
        if (view->knobDrag) d.push_back("knob");
        if (view->turnerDrag) d.push_back("turner");
        return d;
    }
};
