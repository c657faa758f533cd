#pragma once
// Plays the burger station in the harness by touch alone, one step at a time, so each test can
// stop where the behaviour it checks begins.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/GameState.h"
#include "common/Hand_Indication.h"
#include "engine/core/EventLog.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "stations/burger/BurgerView.h"

class BurgerPlay : public ::testing::Test {
  protected:
    using Vec2 = engine::Vec2;
    using B = BurgerView;

    void SetUp() override {
        engine::Harness::Options o;
        o.assetsDir = BRIMBEL_ASSET_DIR;
        o.softwareRenderer = wantsShots();
        h = std::make_unique<engine::Harness>(o);
        resetGameState();
        whichLevel = 1;
        engine::Director::instance().runWithScene(BurgerView::createScene());
        h->step();
        view = dynamic_cast<BurgerView*>(h->findByClass("BurgerView"));
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override { h.reset(); }
    virtual bool wantsShots() const { return false; }

    static Vec2 centre(const engine::Node* n) {
        engine::Rect r = n->worldBoundingBox();
        return {r.getMidX(), r.getMidY()};
    }
    Vec2 bigBowl() const { return centre(view->node(B::BigBowlBack)); }

    // The opening card grows in at 1.5 s; its go button fades it away.
    void closeOpeningPopup() {
        h->advance(1.9);
        auto* go = h->findFirst([](engine::Node* n) {
            auto* b = dynamic_cast<engine::Button*>(n);
            return b && b->getNormalFile() == "Decorate_PopupYesBtn.png";
        });
        ASSERT_NE(go, nullptr);
        h->tap(centre(go));
        h->advance(1.0);
    }

    // Drags with one move a frame, ending on `to`. Returns the game time of the frame in which
    // the item was taken (its drag ended while the finger was down), or -1 when it never was.
    double dragFromTo(Vec2 from, Vec2 to, int moves = 8) {
        double taken = -1;
        h->touchDown(from);
        h->step();
        bool held = !dragging().empty();
        for (int k = 1; k <= moves; ++k) {
            h->touchMove(from + (to - from) * (float(k) / float(moves)));
            h->step();
            if (held && taken < 0 && dragging().empty()) taken = h->time();
        }
        h->touchUp(to);
        h->step();
        return taken;
    }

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
        Vec2 start = centre(view->sprite(B::Spatula));
        Vec2 spot = inside ? bigBowl() - Vec2{0, 50} : Vec2{1250, 650};
        h->touchDown(start);
        h->step();
        for (int k = 0; k < moves; ++k) {
            h->touchMove(spot + Vec2{float(k % 2 ? 6 : -6), 0});
            h->step();
        }
        if (lift) {
            h->touchUp(spot);
            h->step();
        }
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

    // What a touch on each draggable item picks up right now, probed by real touches. Items out
    // of reach (off screen or at scale 0) are not touched.
    std::set<std::string> pickable() {
        struct Candidate {
            std::string name;
            const engine::Node* node;
        };
        std::vector<Candidate> candidates;
        for (int i = 1; i <= 5; ++i) candidates.push_back({"bowl" + std::to_string(i), view->smallBowl(i)});
        for (int i = 1; i <= 6; ++i) candidates.push_back({"tool" + std::to_string(i), view->toolThumb(i)});
        candidates.push_back({"spatula", view->sprite(B::Spatula)});
        candidates.push_back({"patty", view->sprite(B::Patty)});
        candidates.push_back({"turner", view->sprite(B::Turner)});
        for (int i = 1; i <= 8; ++i)
            candidates.push_back({"topping" + std::to_string(i), view->toppingThumb(i)});
        candidates.push_back({"topBun", view->sprite(B::TopBun)});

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
            if (!now.empty()) h->advance(0.3);  // let the item slide home
        }
        return picked;
    }
    std::vector<std::string> dragging() const {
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

    // Effects played since start, with their times.
    struct Played {
        double t;
        std::string file;
    };
    static std::vector<Played> effects() {
        std::vector<Played> out;
        for (const auto& e : engine::EventLog::instance().events())
            if (e.type == "effect" && e.fields.contains("file"))
                out.push_back({e.t, e.fields["file"].get<std::string>()});
        return out;
    }
    static int timesPlayed(const std::string& file) {
        int n = 0;
        for (const Played& p : effects()) n += p.file == file;
        return n;
    }

    std::unique_ptr<engine::Harness> h;
    BurgerView* view = nullptr;
};
