#pragma once
// Plays the pancake station in the harness by touch alone, one step at a time, so each test can
// stop where the behaviour it checks begins.
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "common/Hand_Indication.h"
#include "engine/scene/Sprite.h"
#include "station_play.h"
#include "stations/pancake/PanCakeView.h"

class PancakePlay : public StationPlay<PanCakeView> {
  protected:
    using P = PanCakeView;

    PancakePlay() : StationPlay("PanCakeView", 5) {}
    std::vector<std::string> dragging() const override { return held(); }

    Vec2 bowl() const { return at(view->node(P::BowlBack)); }
    bool locked() const { return view->frame().locked(); }

    // Advances frame by frame until `ready` holds (at most `limit` s); false when it never did.
    bool advanceUntil(const std::function<bool()>& ready, double limit = 12) {
        for (double waited = 0; waited < limit; waited += 1.0 / 60) {
            if (ready()) return true;
            h->step();
        }
        return ready();
    }
    // The current tool's thumb is on offer and input is open.
    bool toolOffered() const {
        const engine::Sprite* t = view->thumb(view->toolIndex - 1);
        return t->getOpacity() == 255 && t->isVisible() && t->getScaleX() > 0.9f && !locked();
    }

    // The common drag, with twelve moves.
    double dragFromTo(Vec2 from, Vec2 to, int moves = 12, bool lift = true) {
        return StationPlay::dragFromTo(from, to, moves, lift);
    }

    // Ingredient tools 1-7 (slots 0-6) dropped into the bowl, then on to the next offered tool.
    void addIngredient(int j) {
        ASSERT_TRUE(advanceUntil([&] { return toolOffered(); })) << "tool " << j + 1 << " never offered";
        ASSERT_EQ(view->toolIndex, j + 1);
        dragFromTo(centre(view->thumb(j)), bowl());
        ASSERT_TRUE(advanceUntil([&] { return view->toolIndex == j + 2 && toolOffered(); }))
            << "tool " << j + 1 << " never finished";
    }
    void addIngredients(int upTo = P::kOil) {
        for (int j = P::kEgg; j <= upTo; ++j) addIngredient(j);
    }

    // `moves` touch moves, one a frame, the finger circling where the hint leaves it (or, with
    // inside false, well beside the bowl).
    void stir(int moves, bool inside = true, bool lift = true) {
        Vec2 spot = inside ? P::kStirSpot : Vec2{1250, 650};
        h->touchDown(centre(view->thumb(P::kMixer)));
        h->step();
        for (int k = 0; k < moves; ++k) {
            float t = float(k) * 0.7f;
            h->touchMove(spot + Vec2{30 * std::cos(t), 10 * std::sin(t)});
            h->step();
        }
        if (lift) {
            h->touchUp(spot);
            h->step();
        }
    }
    void stirToTheEnd() {
        ASSERT_TRUE(advanceUntil([&] { return toolOffered(); }));
        stir(240);
        ASSERT_TRUE(advanceUntil([&] { return view->node(P::BowlBack)->getOpacity() == 255; }));
    }
    void moveBowlAside() {
        dragFromTo(bowl(), {907, 460});
        h->step();
    }
    void moveHobCap() {
        dragFromTo(at(view->frame().hobCap()), {382, 64});
        ASSERT_TRUE(advanceUntil([&] { return view->node(P::Pan)->getOpacity() == 255; }));
    }
    void bringPan() {
        dragFromTo(at(view->node(P::Pan)), {689, 264});
        ASSERT_TRUE(advanceUntil([&] { return view->toolIndex == 9 && toolOffered(); }));
    }
    void setUpStove() {
        moveBowlAside();
        moveHobCap();
        bringPan();
    }
    void playUpToThePancakes() {
        closeOpeningPopup();
        addIngredients();
        stirToTheEnd();
        setUpStove();
    }

    // One pancake: ladle into the bowl, tap the full ladle, wait for it to cook, flip it.
    void scoop() {
        ASSERT_TRUE(advanceUntil([&] { return view->toolIndex == 9 && toolOffered(); }));
        dragFromTo(centre(view->thumb(P::kLadle)), bowl());
        ASSERT_TRUE(advanceUntil([&] { return view->working(P::kLadle)->getOpacity() == 255; }));
    }
    void pourAndCook() {
        h->tap(at(view->working(P::kLadle)));
        ASSERT_TRUE(advanceUntil([&] { return view->toolIndex == 10 && toolOffered(); }));
    }
    void flip() {
        const int before = view->stackCount;
        dragFromTo(centre(view->thumb(P::kSpatula)), {684, 260});
        ASSERT_TRUE(advanceUntil([&] { return view->stackCount == before + 1 && !locked() &&
                                              view->thumb(P::kSpatula)->isVisible() &&
                                              view->working(P::kSpatula)->getPosition() == P::kParked; }));
        h->step();
    }
    void makePancake() {
        scoop();
        pourAndCook();
        flip();
    }

    // What a touch on each draggable item picks up right now; a probe that picks something waits
    // for it to come home and the lock to end. Hidden items are not touched, nor is the ladle's
    // tap probed.
    Set pickable() override {
        std::vector<station_play::Candidate> candidates;
        for (int j = 0; j < P::kTools; ++j) candidates.push_back({"tool" + std::to_string(j + 1), view->thumb(j)});
        candidates.push_back({"bowl", view->node(P::BowlBack)});
        candidates.push_back({"cap", view->frame().hobCap()});
        candidates.push_back({"pan", view->node(P::Pan)});
        candidates.push_back({"plate", view->node(P::Plate)});
        return pickableOf(candidates, 1.2, [](const engine::Node* n) { return !n->isVisible() || n->getScaleX() < 0.5f; });
    }
    std::vector<std::string> held() const {
        std::vector<std::string> out;
        for (int j = 0; j < P::kTools; ++j)
            if (view->thumb(j)->getTag() == 1) out.push_back("tool" + std::to_string(j + 1));
        if (view->node(P::BowlBack)->getTag() == 1) out.push_back("bowl");
        if (view->frame().hobCap()->getTag() == 1) out.push_back("cap");
        if (view->node(P::Pan)->getTag() == 1) out.push_back("pan");
        if (view->node(P::Plate)->getTag() == 1) out.push_back("plate");
        return out;
    }
    // Tool numbers whose thumb the panel shows now (grown in and not faded out).
    std::set<int> panel() const {
        std::set<int> out;
        for (int j = 0; j < P::kTools; ++j) {
            const engine::Sprite* t = view->thumb(j);
            if (t->isVisible() && t->getScaleX() > 0.5f && t->getOpacity() > 0) out.insert(j + 1);
        }
        return out;
    }

    // Where the hint hand's slide ends: it slides for 1 s, then fades there for 0.5 s.
    Vec2 handTarget() {
        h->advance(1.2);
        return PanCakeView_Hint->hand->getPosition();
    }
    Vec2 handStart() const { return PanCakeView_Hint->hand->getPosition(); }

    static double lastStopAll() {
        double t = -1;
        for (const Effect& e : effects())
            if (e.action == "stopAll") t = e.t;
        return t;
    }
    int positionLines(const std::string& what) const {
        int n = 0;
        for (const std::string& l : h->logLines()) n += l.find(what) != std::string::npos;
        return n;
    }
};
