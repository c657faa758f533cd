#pragma once
// Plays the ice cream station in the harness by touch alone, one step at a time, so each test
// can stop where the behaviour it checks begins.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "station_play.h"
#include "stations/icecream/IceCreamView.h"

class IceCreamPlay : public StationPlay<IceCreamView> {
  protected:
    using I = IceCreamView;
    IceCreamPlay() : StationPlay("IceCreamView", 6) {}

    engine::Sprite* door() const { return view->freezer().door(); }

    // Where the finger goes for each tool: the target's middle, or for a whisk the place over
    // the target where its wires (90 under the finger) count.
    Vec2 aimFor(int tool) const {
        switch (tool) {
            case 1:
            case 2:
                return at(view->node(I::SmallBowl));
            case 3:
                return at(view->node(I::SmallBowl)) + Vec2{0, I::kProbeBelow};
            case 6:
                return at(view->node(I::StirringZone)) + Vec2{0, I::kProbeBelow};
            case 4:
            case 5:
                return at(view->node(I::PanBack));
            default:
                return at(view->node(I::BigBowl));
        }
    }
    void useTool(int i) {
        static constexpr double kNext[10] = {0, 3.2, 4.2, 0, 4.2, 2.9, 0, 2.9, 2.9, 7.1};
        dragFromTo(centre(view->tool(i)), aimFor(i));
        h->advance(kNext[i]);
    }
    // `moves` moves, one a frame, wiggling on `spot`; the whisk is taken from its place.
    void whisk(int tool, int moves, Vec2 spot, bool lift = true) {
        station_play::wiggle(*h, centre(view->tool(tool)), spot, moves, lift, 5);
    }
    void whiskToTheEnd(int tool) {
        whisk(tool, 420, aimFor(tool));
        h->advance(2.2);
    }
    void capToRest() {
        dragFromTo(centre(view->frame().hobCap()), at(view->node(I::CapRest)));
        h->advance(2.1);
    }
    void capBack() {
        dragFromTo(centre(view->frame().hobCap()), at(view->frame().hobFire()));
        h->advance(1.4);
    }
    void smallBowlIntoPan() {
        dragFromTo(centre(view->node(I::SmallBowl)), at(view->node(I::PanBack)));
        h->advance(3.2);
    }
    // The probe 90 under the finger has to reach the bowl.
    void panIntoBigBowl() {
        dragFromTo(centre(view->node(I::PanBack)), at(view->node(I::BigBowl)));
        h->advance(2.1);
    }
    void tapOn(const engine::Node* n, double then = 0.2) {
        h->tap(centre(n));
        h->advance(then);
    }
    void bigBowlIntoFreezer() {
        dragFromTo(centre(view->node(I::BigBowl)), centre(door()));
        h->advance(0.2);
    }
    void freeze() {
        tapOn(door());  // close it over the bowl
        tapOn(view->freezer().switchSprite(), 5.8);
    }
    void frozenBowlOut() {
        dragFromTo(centre(view->node(I::FrozenBowl)), at(view->node(I::BigBowl)));
        h->advance(2.2);
    }
    // The finger down on the scoop and over the big bowl, where it fills; it stays down.
    void takeScoopToTheBowl() {
        h->touchDown(centre(view->sprite(I::Scoop)));
        h->touchMove(at(view->node(I::BigBowl)));
    }
    // One continuous drag: over the big bowl (fill), on to the next ball's place, where the
    // moves serve once the scoop has settled. Returns the game time of the serve (or -1).
    double scoopBall(int n, double rest = 1.1) {
        double served = -1;
        h->touchDown(centre(view->sprite(I::Scoop)));
        h->step();
        for (Vec2 p : {Vec2{1100, 420}, at(view->node(I::BigBowl))}) {
            h->touchMove(p);
            h->step();
        }
        const Vec2 ball = at(view->ball(n));
        for (int k = 0; k < 60; ++k) {
            h->touchMove(ball + Vec2{float(k % 2 ? 3 : -3), 0});
            h->step();
            if (served < 0 && view->ballCount > n) served = h->time();
        }
        h->touchUp(ball);
        h->advance(rest);
        return served;
    }

    // Whole stretches of the level.
    void playThroughSmallBowl() {
        closeOpeningPopup();
        useTool(1);
        useTool(2);
        whiskToTheEnd(3);
    }
    void playThroughPan() {
        playThroughSmallBowl();
        capToRest();
        useTool(4);
        smallBowlIntoPan();
        useTool(5);
        whiskToTheEnd(6);
    }
    void playThroughMixer() {
        playThroughPan();
        capBack();
        panIntoBigBowl();
        useTool(7);
        useTool(8);
        dragFromTo(centre(view->tool(9)), aimFor(9));
        h->advance(7.1);
    }
    void playToScoops() {
        playThroughMixer();
        tapOn(door());
        bigBowlIntoFreezer();
        freeze();
        tapOn(door());
        frozenBowlOut();
    }

    // What a touch on each draggable item picks up right now; taps are not probed here.
    Set pickable() override {
        std::vector<station_play::Candidate> candidates;
        for (int i = 1; i <= 9; ++i) candidates.push_back({"tool" + std::to_string(i), view->tool(i)});
        candidates.push_back({"cap", view->frame().hobCap()});
        candidates.push_back({"smallBowl", view->node(I::SmallBowl)});
        candidates.push_back({"pan", view->node(I::PanBack)});
        candidates.push_back({"bigBowl", view->node(I::BigBowl)});
        candidates.push_back({"frozenBowl", view->node(I::FrozenBowl)});
        candidates.push_back({"scoop", view->sprite(I::Scoop)});
        return pickableOf(candidates);
    }
    std::vector<std::string> dragging() const override {
        std::vector<std::string> d;
        if (view->toolDrag) d.push_back("tool" + std::to_string(view->toolIndex));
        if (view->capDrag) d.push_back("cap");
        if (view->smallBowlDrag) d.push_back("smallBowl");
        if (view->panDrag) d.push_back("pan");
        if (view->bigBowlDrag) d.push_back("bigBowl");
        if (view->frozenBowlDrag) d.push_back("frozenBowl");
        if (view->scoopDrag) d.push_back("scoop");
        return d;
    }

    // Where the hint hand starts its slide and where it is a second later (the slide's end).
    std::pair<Vec2, Vec2> handSlide() {
        auto* hand = IceCreamView_Hint->hand;
        h->step();
        Vec2 from = hand->getPosition();
        h->advance(1.0);
        return {from, hand->getPosition()};
    }
};
