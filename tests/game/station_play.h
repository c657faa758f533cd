#pragma once
// What every station's play fixture needs: the station built fresh in the harness over the
// generated assets, its opening card closed by its go button, drags one move a frame, and the
// effects the game played. A station's fixture adds its own steps and says which drags are on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameState.h"
#include "engine/core/EventLog.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"

template <class Station>
class StationPlay : public ::testing::Test {
  protected:
    using Vec2 = engine::Vec2;

    StationPlay(const char* stationClass, int level) : stationClass_(stationClass), level_(level) {}

    void SetUp() override {
        engine::Harness::Options o;
        o.assetsDir = BRIMBEL_ASSET_DIR;
        h = std::make_unique<engine::Harness>(o);
        resetGameState();
        whichLevel = level_;
        engine::Director::instance().runWithScene(Station::createScene());
        h->step();
        view = dynamic_cast<Station*>(h->findByClass(stationClass_));
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override { h.reset(); }

    // The names of the drags that are on now (empty: the finger holds nothing).
    virtual std::vector<std::string> dragging() const = 0;

    static Vec2 centre(const engine::Node* n) {
        engine::Rect r = n->worldBoundingBox();
        return {r.getMidX(), r.getMidY()};
    }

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

    // Effect events since start: plays with their file and id, stops with the id they stop.
    struct Effect {
        double t;
        std::string action, file;
        bool loop;
        int id;
    };
    static std::vector<Effect> effects() {
        std::vector<Effect> out;
        for (const auto& e : engine::EventLog::instance().events())
            if (e.type == "effect")
                out.push_back({e.t, e.fields.value("action", ""), e.fields.value("file", ""),
                               e.fields.value("loop", false), e.fields.value("id", 0)});
        return out;
    }
    static int timesPlayed(const std::string& file) {
        int n = 0;
        for (const Effect& e : effects()) n += e.action == "play" && e.file == file;
        return n;
    }

    std::unique_ptr<engine::Harness> h;
    Station* view = nullptr;

  private:
    const char* stationClass_;
    int level_;
};
