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

#include "../support/praise_voices.h"
#include "common/GameState.h"
#include "common/Hand_Indication.h"
#include "engine/core/EventLog.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "stations/frame/StationFrame.h"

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

// Drags along `path` with one move a frame, `moves` moves a leg, lifting at its end unless `lift`
// is false. Returns the game time of the frame in which the item was taken (`holding` turned
// false while the finger was down), or -1 when it never was.
inline double dragAlong(engine::Harness& h, const std::vector<engine::Vec2>& path,
                        const std::function<bool()>& holding, int moves = 8, bool lift = true) {
    double taken = -1;
    h.touchDown(path.front());
    h.step();
    bool held = holding();
    for (size_t leg = 1; leg < path.size(); ++leg)
        for (int k = 1; k <= moves; ++k) {
            h.touchMove(path[leg - 1] + (path[leg] - path[leg - 1]) * (float(k) / float(moves)));
            h.step();
            if (held && taken < 0 && !holding()) taken = h.time();
        }
    if (lift) {
        h.touchUp(path.back());
        h.step();
    }
    return taken;
}
inline double dragFromTo(engine::Harness& h, engine::Vec2 from, engine::Vec2 to,
                         const std::function<bool()>& holding, int moves = 8, bool lift = true) {
    return dragAlong(h, {from, to}, holding, moves, lift);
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
// How often `file` was played from game time `since` on.
inline int timesPlayed(const std::string& file, double since = 0) {
    int n = 0;
    for (const Played& p : effects()) n += p.file == file && p.t >= since;
    return n;
}
// How many of the praise words were spoken.
inline int praiseVoicesPlayed() {
    int n = 0;
    for (const char* v : kPraiseVoices) n += timesPlayed(v);
    return n;
}

// One of the eleven praise words the hint overlay says.
inline bool isPraiseVoice(const std::string& file) {
    for (const char* v : kPraiseVoices)
        if (file == v) return true;
    return false;
}

// Puts the finger down on `start`, then makes `moves` moves, one a frame, wiggling `swing` either
// side of `spot`: rubbing, kneading, stirring.
inline void wiggle(engine::Harness& h, engine::Vec2 start, engine::Vec2 spot, int moves, bool lift = true,
                   float swing = 6) {
    h.touchDown(start);
    h.step();
    for (int k = 0; k < moves; ++k) {
        h.touchMove(spot + engine::Vec2{k % 2 ? swing : -swing, 0});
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
// what a touch holds. Items out of reach (off screen or at scale 0) are not touched, nor those
// `hidden` says a child cannot see. A probe that took something waits `settle` s for the item to
// go home.
inline std::set<std::string> pickable(engine::Harness& h, const std::vector<Candidate>& candidates,
                                      const std::function<std::vector<std::string>()>& dragging,
                                      double settle = 0,
                                      const std::function<bool(const engine::Node*)>& hidden = {}) {
    std::set<std::string> picked;
    for (const Candidate& c : candidates) {
        engine::Rect box = c.node->worldBoundingBox();
        engine::Vec2 p = centre(c.node);
        if ((hidden && hidden(c.node)) || box.isEmpty() || p.x < 0 || p.x > 1400 || p.y < 0 || p.y > 768)
            continue;
        h.touchDown(p);
        h.step();
        std::vector<std::string> now = dragging();
        h.touchUp(p);
        h.step();
        picked.insert(now.begin(), now.end());
        if (settle > 0 && !now.empty()) h.advance(settle);
    }
    return picked;
}

// A stretch of play, and what the next touch can pick once it is done.
struct Stage {
    const char* done;
    std::function<void()> play;
    std::set<std::string> next;
};

}  // namespace station_play

template <class Station>
class StationPlay : public ::testing::Test {
  protected:
    using Vec2 = engine::Vec2;
    using Set = std::set<std::string>;
    using Stage = station_play::Stage;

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
    // What a touch on each of the station's draggable items picks up right now.
    virtual Set pickable() = 0;

    static Vec2 centre(const engine::Node* n) { return station_play::centre(n); }
    static Vec2 at(const engine::Node* n) { return StationFrame::worldPosition(n); }

    void closeOpeningPopup() { ASSERT_TRUE(station_play::closeOpeningPopup(*h)) << "no opening card"; }

    // See station_play::dragAlong; the item is held while a drag is on.
    double dragAlong(const std::vector<Vec2>& path, int moves = 8, bool lift = true) {
        return station_play::dragAlong(
            *h, path, [this] { return !dragging().empty(); }, moves, lift);
    }
    double dragFromTo(Vec2 from, Vec2 to, int moves = 8, bool lift = true) {
        return dragAlong({from, to}, moves, lift);
    }
    // See station_play::pickable.
    Set pickableOf(const std::vector<station_play::Candidate>& candidates, double settle = 0,
                   const std::function<bool(const engine::Node*)>& hidden = {}) {
        return station_play::pickable(
            *h, candidates, [this] { return dragging(); }, settle, hidden);
    }

    // A hint for one step: its hand starts on `from` and slides to `to`; without them the step
    // shows no hand.
    struct Hint {
        int step;
        const engine::Node* from;
        const engine::Node* to;
    };
    // Each hint shown afresh: the hand starts on its item and a second later rests on its
    // target, or stays parked.
    void expectHintSlides(Hand_Indication* hint, const std::vector<Hint>& hints) {
        auto* hand = hint->hand;
        for (const Hint& one : hints) {
            hint->HideHand();
            view->ShowHint(one.step);
            if (!one.from) {
                h->step();
                EXPECT_EQ(hand->getPosition(), Hand_Indication::kParked) << "step " << one.step;
                continue;
            }
            EXPECT_EQ(hand->getPosition(), at(one.from)) << "step " << one.step;
            h->advance(1.0 + 1.0 / 60);
            EXPECT_LT(hand->getPosition().distance(at(one.to)), 1) << "step " << one.step;
        }
    }

    // Plays the stages in turn; after each, the next touch picks exactly what it names.
    void expectEachStageOffers(const std::vector<Stage>& stages) {
        for (const Stage& s : stages) {
            s.play();
            ASSERT_EQ(pickable(), s.next) << "after " << s.done;
        }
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
    // How often `file` was played from game time `since` on.
    static int timesPlayed(const std::string& file, double since = 0) {
        int n = 0;
        for (const Effect& e : effects()) n += e.action == "play" && e.file == file && e.t >= since;
        return n;
    }

    // `file` was played at least `times` times, each at least `gap` s after the one before.
    static void expectPlayedApart(const std::string& file, size_t times, double gap) {
        std::vector<double> at;
        for (const Effect& e : effects())
            if (e.action == "play" && e.file == file) at.push_back(e.t);
        ASSERT_GE(at.size(), times) << file;
        for (size_t k = 1; k < at.size(); ++k) EXPECT_GE(at[k] - at[k - 1], gap - 1e-6) << file;
    }

    std::unique_ptr<engine::Harness> h;
    Station* view = nullptr;

  private:
    const char* stationClass_;
    int level_;
};
