#pragma once
// What playing any station by touch in the harness needs: the opening card closed, drags that
// tell when the item was taken, and the effects played so far; as free functions over a harness,
// and as a fixture that builds the station fresh over the generated assets.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/GameState.h"
#include "engine/core/EventLog.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"

namespace station_play {

inline engine::Vec2 centre(const engine::Node* n) {
    engine::Rect r = n->worldBoundingBox();
    return {r.getMidX(), r.getMidY()};
}

// The popup card's go button, once it has grown in.
inline engine::Button* goButton(engine::Harness& h) {
    return dynamic_cast<engine::Button*>(h.findFirst([](engine::Node* n) {
        auto* b = dynamic_cast<engine::Button*>(n);
        return b && b->getNormalFile() == "Decorate_PopupYesBtn.png" && b->worldBoundingBox().size.width > 0;
    }));
}

// The opening card grows in at 1.5 s; its go button fades it away. False when there is no card.
inline bool closeOpeningPopup(engine::Harness& h) {
    h.advance(1.9);
    engine::Button* go = goButton(h);
    if (!go) return false;
    h.tap(centre(go));
    h.advance(1.0);
    return true;
}

// Drags with one move a frame, ending on `to`. Returns the game time of the frame in which the
// item was taken (`holding` turned false while the finger was down), or -1 when it never was.
inline double dragFromTo(engine::Harness& h, engine::Vec2 from, engine::Vec2 to,
                         const std::function<bool()>& holding, int moves = 8) {
    double taken = -1;
    h.touchDown(from);
    h.step();
    bool held = holding();
    for (int k = 1; k <= moves; ++k) {
        h.touchMove(from + (to - from) * (float(k) / float(moves)));
        h.step();
        if (held && taken < 0 && !holding()) taken = h.time();
    }
    h.touchUp(to);
    h.step();
    return taken;
}

struct Played {
    double t;
    std::string file;
};
inline std::vector<Played> effects() {
    std::vector<Played> out;
    for (const auto& e : engine::EventLog::instance().events())
        if (e.type == "effect" && e.fields.contains("file"))
            out.push_back({e.t, e.fields["file"].get<std::string>()});
    return out;
}
inline int timesPlayed(const std::string& file) {
    int n = 0;
    for (const Played& p : effects()) n += p.file == file;
    return n;
}

// Puts the finger down on `start`, then makes `moves` moves, one a frame, wiggling on `spot`:
// rubbing, kneading, stirring.
inline void wiggle(engine::Harness& h, engine::Vec2 start, engine::Vec2 spot, int moves, bool lift = true) {
    h.touchDown(start);
    h.step();
    for (int k = 0; k < moves; ++k) {
        h.touchMove(spot + engine::Vec2{float(k % 2 ? 6 : -6), 0});
        h.step();
    }
    if (lift) {
        h.touchUp(spot);
        h.step();
    }
}

struct Candidate {
    std::string name;
    const engine::Node* node;
};

// What a touch on each candidate picks up right now, probed by real touches: `dragging` names
// what a touch holds. Items out of reach (off screen or at scale 0) are not touched.
inline std::set<std::string> pickable(engine::Harness& h, const std::vector<Candidate>& candidates,
                                      const std::function<std::vector<std::string>()>& dragging) {
    std::set<std::string> picked;
    for (const Candidate& c : candidates) {
        engine::Rect box = c.node->worldBoundingBox();
        engine::Vec2 p = centre(c.node);
        if (box.isEmpty() || p.x < 0 || p.x > 1400 || p.y < 0 || p.y > 768) continue;
        h.touchDown(p);
        h.step();
        std::vector<std::string> now = dragging();
        h.touchUp(p);
        h.step();
        picked.insert(now.begin(), now.end());
    }
    return picked;
}

}  // namespace station_play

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

    static Vec2 centre(const engine::Node* n) { return station_play::centre(n); }

    void closeOpeningPopup() { ASSERT_TRUE(station_play::closeOpeningPopup(*h)) << "no opening card"; }

    // See station_play::dragFromTo; the item is held while a drag is on.
    double dragFromTo(Vec2 from, Vec2 to, int moves = 8) {
        return station_play::dragFromTo(*h, from, to, [this] { return !dragging().empty(); }, moves);
    }

    // Effect events since start: plays with their file and id, stops with the id they stop
    // (richer than station_play::effects, for stations that stop their own loops).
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
