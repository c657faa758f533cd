#pragma once
// Plays the pizza station in the harness by touch alone, one step at a time, so each test can
// stop where the behaviour it checks begins.
#include <set>
#include <string>
#include <vector>

#include "common/Hand_Indication.h"
#include "engine/scene/Sprite.h"
#include "station_play.h"
#include "stations/pizza/PizzaView.h"

class PizzaPlay : public StationPlay<PizzaView> {
  protected:
    using P = PizzaView;
    PizzaPlay() : StationPlay("PizzaView", 4) {}

    static constexpr Vec2 kAbove{0, 60};  // dough tools, the spoon and the bowl dough ride this high
    Vec2 at(int slot) const { return centre(view->node(slot)); }
    Vec2 plate() const { return at(P::PizzaPlate); }
    Vec2 door() const { return centre(view->oven().door()); }
    Vec2 ovenSwitch() const { return centre(view->oven().switchSprite()); }

    // Long enough after each dough tool (1..9) for the next one to be offered.
    static constexpr double kToolNext[10] = {0, 3.3, 4.1, 4.1, 4.1, 4.1, 4.3, 4.3, 5.3, 1.7};
    double useTool(int tool) {
        double taken = dragFromTo(centre(view->toolThumb(tool - 1)), at(P::BowlBack) - kAbove);
        h->advance(kToolNext[tool]);
        return taken;
    }
    void useTools(int last) {
        for (int t = 1; t <= last; ++t) useTool(t);
    }
    void spoonBack() {
        dragFromTo(at(P::BowlBack), centre(view->toolThumb(8)) - kAbove);
        h->advance(0.6);
    }
    void doughToBoard() {
        dragFromTo(at(P::BowlDough), at(P::BoardDough) - kAbove);
        h->advance(0.6);
    }
    void playUpToRolling() {
        closeOpeningPopup();
        useTools(9);
        spoonBack();
        doughToBoard();
    }
    // `moves` touch moves, one a frame, wiggling on (or, with inside false, beside) the dough.
    void roll(int moves, bool inside = true, bool lift = true) {
        station_play::wiggle(*h, at(P::RollingPin), inside ? at(P::BoardDough) : Vec2{1250, 650}, moves,
                             lift);
    }
    void rollFlat() {
        roll(200);
        h->advance(2.2);  // the plate slides in
    }
    void doughToPlate() {
        dragFromTo(at(P::BoardDough), plate());
        h->advance(0.7);  // the door is offered
    }
    void tapDoor() {
        h->tap(door());
        h->advance(0.2);
    }
    void plateIntoOven() {
        dragFromTo(plate(), P::kOvenPlateAt, 12);
        h->advance(0.7);  // the door can be closed
    }
    void bake() {
        h->tap(ovenSwitch());
        h->advance(5.8);
    }
    // Door, plate in, door, switch: the oven's round trip of both bakes.
    void bakeInOven() {
        tapDoor();
        plateIntoOven();
        tapDoor();
        bake();
    }
    void baseOut() {
        tapDoor();
        dragFromTo(at(P::OvenPlate), plate(), 12);
        h->advance(1.0);
    }
    void playUpToSauces() {
        playUpToRolling();
        rollFlat();
        doughToPlate();
        bakeInOven();
        baseOut();
    }
    void sauce() {
        dragFromTo(centre(view->pizzaTool(0)), plate());
        h->advance(3.2);
    }
    void spread() {
        dragFromTo(centre(view->pizzaTool(1)), plate());
        h->advance(3.2);
    }
    // One piece by its own home (the piece taken is the last one under the finger there).
    void placeVegetable(int kind, int piece) {
        dragFromTo(P::kVegetableHomes[size_t(kind - 1)][size_t(piece - 1)], plate());
        h->advance(0.1);
    }
    void placeAllVegetables() {
        for (int k = 1; k <= 4; ++k)
            for (int p = 1; p <= 4; ++p) placeVegetable(k, p);
        h->advance(0.8);
    }
    void fry() {
        dragFromTo(centre(view->node(P::FryTool)), plate());
        h->advance(3.2);
    }
    void shake(int slot) {
        dragFromTo(centre(view->pizzaTool(slot)), plate());
        h->advance(4.7);
    }
    // Both sauces, the sixteen vegetables, the fried bits and both shakers.
    void topThePizza() {
        sauce();
        spread();
        placeAllVegetables();
        fry();
        shake(7);
        shake(8);
    }
    void playUpToTheSecondBake() {
        playUpToSauces();
        topThePizza();
    }
    // Returns the game time of the frame in which the pizza was served, or -1.
    double serve() { return dragFromTo(P::kOvenPlateAt, centre(view->frame().hobCap()), 12); }

    // The hint hand has just set off from `from` (it slides 1 s to its target).
    bool handSetOffFrom(Vec2 from) const { return PizzaView_Hint->hand->getPosition().distance(from) < 20; }
    // Where the sliding hand starts its next round (it jumps back there after each slide).
    Vec2 nextSlideStart() {
        Vec2 prev = PizzaView_Hint->hand->getPosition();
        for (int k = 0; k < 120; ++k) {
            h->step();
            Vec2 p = PizzaView_Hint->hand->getPosition();
            if (p.distance(prev) > 40) return p;
            prev = p;
        }
        return prev;
    }
    // Where the hand is after its slide, whatever it showed before.
    Vec2 handSlideEnd() {
        h->advance(1.0 + 1.0 / 60);
        return PizzaView_Hint->hand->getPosition();
    }

    // What a touch on each draggable item picks up right now, probed by real touches. Items out
    // of reach (off screen, at scale 0, or used up at opacity 0) are not touched, and no probe
    // may work the oven.
    std::set<std::string> pickable() {
        std::vector<station_play::Candidate> all;
        for (int i = 0; i < 9; ++i) all.push_back({"tool" + std::to_string(i + 1), view->toolThumb(i)});
        all.push_back({"bowl", view->node(P::BowlBack)});
        all.push_back({"bowlDough", view->node(P::BowlDough)});
        all.push_back({"pin", view->node(P::RollingPin)});
        all.push_back({"boardDough", view->node(P::BoardDough)});
        all.push_back({"plate", view->node(P::PizzaPlate)});
        all.push_back({"ovenPlate", view->node(P::OvenPlate)});
        all.push_back({"sauce", view->pizzaTool(0)});
        all.push_back({"spreader", view->pizzaTool(1)});
        all.push_back({"fryTool", view->node(P::FryTool)});
        all.push_back({"shaker1", view->pizzaTool(7)});
        all.push_back({"shaker2", view->pizzaTool(8)});
        for (int k = 1; k <= 4; ++k)
            for (int p = 1; p <= 4; ++p)
                all.push_back({"veg" + std::to_string(k) + std::to_string(p), view->vegetablePiece(k, p)});
        std::vector<station_play::Candidate> inPlay;
        for (const auto& c : all)
            if (c.node->getOpacity() != 0) inPlay.push_back(c);

        const int doorBefore = view->oven().door()->getOpacity();
        const int switchBefore = view->oven().switchSprite()->getOpacity();
        std::set<std::string> picked = station_play::pickable(*h, inPlay, [this] { return dragging(); });
        EXPECT_EQ(view->oven().door()->getOpacity(), doorBefore) << "a probe worked the door";
        EXPECT_EQ(view->oven().switchSprite()->getOpacity(), switchBefore) << "a probe worked the switch";
        return picked;
    }
    std::vector<std::string> dragging() const override {
        std::vector<std::string> d;
        if (view->isToolHeld) d.push_back("tool" + std::to_string(view->toolIndex));
        if (view->isBowlHeld) d.push_back("bowl");
        if (view->isBowlDoughHeld) d.push_back("bowlDough");
        if (view->isRollingPinHeld) d.push_back("pin");
        if (view->isBoardDoughHeld) d.push_back("boardDough");
        if (view->isPizzaPlateHeld) d.push_back("plate");
        if (view->isOvenPlateHeld) d.push_back("ovenPlate");
        if (view->isPTool1Held) d.push_back("sauce");
        if (view->isPTool2Held) d.push_back("spreader");
        if (view->isVegHeld)
            d.push_back("veg" + std::to_string(view->heldVegKind) + std::to_string(view->heldVegPiece));
        if (view->isFryToolHeld) d.push_back("fryTool");
        if (view->isPTool3Held) d.push_back("shaker1");
        if (view->isPTool4Held) d.push_back("shaker2");
        return d;
    }
};
