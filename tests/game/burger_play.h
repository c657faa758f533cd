#pragma once
// Plays the burger station in the harness by touch alone, one step at a time, so each test can
// stop where the behaviour it checks begins.
#include <set>
#include <string>
#include <vector>

#include "station_play.h"
#include "stations/burger/BurgerView.h"

class BurgerPlay : public StationPlay<BurgerView> {
  protected:
    using B = BurgerView;
    BurgerPlay() : StationPlay("BurgerView", 1) {}

    Vec2 bigBowl() const { return centre(view->node(B::BigBowlBack)); }

    // Tools ride 50 units above the finger: aim the finger that far below the target.
    void emptyBowl(int i) {
        dragFromTo(centre(view->smallBowl(i)), bigBowl() - Vec2{0, 50});
        h->advance(i == 5 ? 3.8 : 2.5);
    }
    void emptyAllBowls() {
        for (int i = 1; i <= 5; ++i) emptyBowl(i);
    }
    void useTool(int i) {
        static constexpr double kBack[7] = {0, 3.4, 1.9, 1.9, 1.9, 2.4, 3.7};
        dragFromTo(centre(view->toolThumb(i)), bigBowl() - Vec2{0, 50});
        h->advance(kBack[i]);
    }
    void seasonAll() {
        for (int i = 1; i <= 6; ++i) useTool(i);
    }
    // `moves` touch moves, one a frame, wiggling inside (or, with inside false, beside) the bowl.
    void knead(int moves, bool inside = true, bool lift = true) {
        Vec2 spot = inside ? bigBowl() - Vec2{0, 50} : Vec2{1250, 650};
        station_play::wiggle(*h, centre(view->sprite(B::Spatula)), spot, moves, lift);
    }
    void kneadToTheEnd() {
        knead(400);
        h->advance(1.8);  // the plate comes in
    }
    void pattyToPlate() {
        dragFromTo(centre(view->sprite(B::Patty)), centre(view->sprite(B::Plate)));
        h->advance(2.3);
    }
    void pattyToPan() {
        dragFromTo(centre(view->sprite(B::Patty)), centre(view->frame().hobCap()));
        h->advance(3.8);
    }
    void liftPatty() {
        Vec2 turner = centre(view->sprite(B::Turner));
        h->touchDown(turner);
        h->step();
        for (Vec2 p : {centre(view->node(B::PanBack)), centre(view->sprite(B::Plate))}) {
            h->touchMove(p);
            h->step();
        }
        h->touchUp(centre(view->sprite(B::Plate)));
        h->advance(3.0);
    }
    void placeTopping(int i) {
        dragFromTo(centre(view->toppingThumb(i)), centre(view->sprite(B::BottomBun)));
        h->advance(i == 1 ? 1.8 : i == 8 ? 3.2 : 0.5);
    }
    double placeTopBun() {
        engine::Rect target = StationFrame::fullSizeBox(view->burgerLayer(9));
        return dragFromTo(centre(view->sprite(B::TopBun)), {target.getMidX(), target.getMidY()});
    }
    void playUpToToppings() {
        closeOpeningPopup();
        emptyAllBowls();
        seasonAll();
        kneadToTheEnd();
        pattyToPlate();
        pattyToPan();
        liftPatty();
    }

    // What a touch on each draggable item picks up right now; a picked item slides home.
    Set pickable() override {
        std::vector<station_play::Candidate> candidates;
        for (int i = 1; i <= 5; ++i) candidates.push_back({"bowl" + std::to_string(i), view->smallBowl(i)});
        for (int i = 1; i <= 6; ++i) candidates.push_back({"tool" + std::to_string(i), view->toolThumb(i)});
        candidates.push_back({"spatula", view->sprite(B::Spatula)});
        candidates.push_back({"patty", view->sprite(B::Patty)});
        candidates.push_back({"turner", view->sprite(B::Turner)});
        for (int i = 1; i <= 8; ++i)
            candidates.push_back({"topping" + std::to_string(i), view->toppingThumb(i)});
        candidates.push_back({"topBun", view->sprite(B::TopBun)});
        return pickableOf(candidates, 0.3);
    }
    std::vector<std::string> dragging() const override {
        std::vector<std::string> d;
        if (view->smallBowlDrag) d.push_back("bowl" + std::to_string(view->smallBowlIndex));
        if (view->toolDrag) d.push_back("tool" + std::to_string(view->toolIndex));
        if (view->spatulaDrag) d.push_back("spatula");
        if (view->pattyDrag) d.push_back("patty");
        if (view->turnerDrag) d.push_back("turner");
        if (view->toppingDrag) d.push_back("topping" + std::to_string(view->toppingIndex));
        if (view->topBunDrag) d.push_back("topBun");
        return d;
    }
};
