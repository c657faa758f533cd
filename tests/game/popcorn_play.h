#pragma once
// Plays the popcorn station in the harness by touch alone, one step at a time, so each test can
// stop where the behaviour it checks begins.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/GameState.h"
#include "common/Hand_Indication.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "station_play.h"
#include "stations/popcorn/PopcornView.h"

class PopcornPlay : public ::testing::Test {
  protected:
    using Vec2 = engine::Vec2;
    using P = PopcornView;

    void SetUp() override {
        engine::Harness::Options o;
        o.assetsDir = BRIMBEL_ASSET_DIR;
        h = std::make_unique<engine::Harness>(o);
        resetGameState();
        whichLevel = 7;
        engine::Director::instance().runWithScene(PopcornView::createScene());
        h->step();
        view = dynamic_cast<PopcornView*>(h->findByClass("PopcornView"));
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override { h.reset(); }

    static Vec2 centre(const engine::Node* n) { return station_play::centre(n); }
    Vec2 pot() const { return centre(view->node(P::Pot)); }
    Vec2 lidSpot() const { return StationFrame::worldPosition(view->node(P::LidSpot)); }

    void closeOpeningPopup() { ASSERT_TRUE(station_play::closeOpeningPopup(*h)); }
    double dragFromTo(Vec2 from, Vec2 to, int moves = 8) {
        return station_play::dragFromTo(
            *h, from, to, [this] { return !dragging().empty(); }, moves);
    }

    // Each step played as the hint shows it, then the time its animation needs before the next
    // item is offered.
    void lidOff() {
        dragFromTo(centre(view->node(P::Lid)), lidSpot());
        h->advance(0.8);
    }
    void useTool(int i) {
        static constexpr double kBack[7] = {0, 3.1, 4.1, 1.8, 3.1, 4.1, 1.1};
        dragFromTo(centre(view->tool(i)), pot());
        h->advance(kBack[i]);
    }
    void addIngredients() {
        for (int i = 1; i <= 5; ++i) useTool(i);
    }
    double lidOn() {
        double taken = dragFromTo(centre(view->node(P::Lid)), {686, 486});
        h->advance(7.1);
        return taken;
    }
    void potAside() { dragFromTo(pot(), StationFrame::worldPosition(view->node(P::PotSpot))); }
    void coverFlame() { dragFromTo(centre(view->frame().hobCap()), centre(view->frame().hobFire())); }
    void lidOffAgain() {
        dragFromTo(centre(view->node(P::Lid)), lidSpot());
        h->advance(0.8);
    }
    double closePot() { return dragFromTo(centre(view->node(P::Lid)), PopcornView::kLidOnPotAside); }
    void playUpToTheScoop() {
        closeOpeningPopup();
        lidOff();
        addIngredients();
        lidOn();
        potAside();
        coverFlame();
        lidOffAgain();
    }

    // What a touch on each draggable item picks up right now, probed by real touches (a touch
    // that lifts where it began is a drop outside every target). Items out of reach (off screen
    // or at scale 0) are not touched.
    std::set<std::string> pickable() {
        struct Candidate {
            std::string name;
            const engine::Node* node;
        };
        std::vector<Candidate> candidates = {{"lid", view->node(P::Lid)}};
        for (int i = 1; i <= 6; ++i) candidates.push_back({"tool" + std::to_string(i), view->tool(i)});
        candidates.push_back({"bag", view->node(P::KernelBag)});
        candidates.push_back({"pot", view->node(P::Pot)});
        candidates.push_back({"hobCap", view->frame().hobCap()});

        std::set<std::string> picked;
        for (const Candidate& c : candidates) {
            engine::Rect box = c.node->worldBoundingBox();
            Vec2 p = centre(c.node);
            if (box.isEmpty() || p.x < 0 || p.x > 1400 || p.y < 0 || p.y > 768) continue;
            h->touchDown(p);
            h->step();
            std::vector<std::string> now = dragging();
            h->touchUp(p);
            h->step();
            picked.insert(now.begin(), now.end());
        }
        return picked;
    }
    std::vector<std::string> dragging() const {
        std::vector<std::string> d;
        if (view->lidDrag) d.push_back("lid");
        if (view->toolDrag) d.push_back("tool" + std::to_string(view->toolIndex));
        if (view->potDrag) d.push_back("pot");
        if (view->hobCapDrag) d.push_back("hobCap");
        return d;
    }

    std::unique_ptr<engine::Harness> h;
    PopcornView* view = nullptr;
};
