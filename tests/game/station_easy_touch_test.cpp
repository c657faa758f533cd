// Easy touch in every station: a drop released just beyond where the station takes it is
// refused with easy touch off and taken with it on, and a tap on the item and then on its target
// does what the drag does (only with easy touch on). Each station's first dragged step, found the
// way a child finds it: from the hint hand.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "autoplay/HintReader.h"
#include "common/GameState.h"
#include "common/ParentSettings.h"
#include "engine/runtime/Director.h"
#include "engine/testing/Harness.h"
#include "station_play.h"
#include "stations/StationRegistry.h"

using engine::Vec2;

namespace {

class EasyTouch : public ::testing::TestWithParam<int> {
  protected:
    void TearDown() override {
        h.reset();
        resetGameState();
    }
    // A fresh station of the level, its opening card closed, easy touch as asked, and the first
    // hint that slides an item to its target (the hint's taps done on the way).
    HintReader::Hint start(bool easy) {
        h.reset();
        engine::Harness::Options o;
        o.assetsDir = BRIMBEL_ASSET_DIR;
        h = std::make_unique<engine::Harness>(o);
        resetGameState();
        ParentSettings::instance().overrideEasyTouch(easy);
        ParentSettings::instance().load();
        whichLevel = GetParam();
        engine::Director::instance().runWithScene(StationRegistry::createStation(GetParam()));
        h->step();
        reader = HintReader();
        EXPECT_TRUE(station_play::closeOpeningPopup(*h));
        for (int presses = 0; presses < 6; ++presses) {
            const HintReader::Hint hint = settleHint();
            if (hint.kind != HintReader::Kind::Press && hint.kind != HintReader::Kind::Arrow) return hint;
            h->tap(hint.to);
        }
        return {};
    }
    // Steps (watching the overlay) until it shows a hint whole: a slide once the hand has come
    // out twice (the first time may be seen halfway), anything else after 3 s; at most 8 s.
    HintReader::Hint settleHint() {
        const uint64_t shows = reader.handShows();
        for (int f = 0; f < 480; ++f) {
            step();
            const HintReader::Kind k = reader.current().kind;
            if (k == HintReader::Kind::Slide && reader.handShows() >= shows + 2) break;
            if (k != HintReader::Kind::None && k != HintReader::Kind::Slide && f >= 180) break;
        }
        return reader.current();
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            h->step();
            reader.observe();
        }
    }
    // The drag from the hint's start to `release`, one move a frame; then the game has 2 s.
    void dragTo(const HintReader::Hint& hint, Vec2 release) {
        h->touchDown(hint.from);
        step();
        const int moves = 30;
        for (int k = 1; k <= moves; ++k) {
            h->touchMove(hint.from + (release - hint.from) * (float(k) / moves));
            step();
        }
        h->touchUp(release);
        step(120);
    }
    void tapTap(const HintReader::Hint& hint) {
        h->tap(hint.from);
        step(75);  // a child's pace: the item has gone home meanwhile
        h->tap(hint.to);
        step(120);
    }
    // The step was taken: the overlay no longer asks for the same slide.
    bool taken(const HintReader::Hint& first) {
        return HintReader::describe(settleHint()) != HintReader::describe(first);
    }
    static Vec2 along(const HintReader::Hint& hint, float shortBy) {
        const Vec2 d = hint.from - hint.to;
        const float len = std::hypot(d.x, d.y);
        return hint.to + d * (shortBy / len);
    }

    std::unique_ptr<engine::Harness> h;
    HintReader reader;
};

TEST_P(EasyTouch, ADropJustShortOfTheTargetIsTakenOnlyWithEasyTouch) {
    HintReader::Hint hint = start(false);
    ASSERT_EQ(hint.kind, HintReader::Kind::Slide) << "level " << GetParam() << " has a drag to start with";
    const float length = std::hypot(hint.from.x - hint.to.x, hint.from.y - hint.to.y);
    // From far to near: the last release the station refuses, just before the first it takes.
    constexpr float kStep = 10;
    float refusedAt = -1;
    for (float shortBy = length - 40; shortBy >= 0; shortBy -= kStep) {
        hint = start(false);
        dragTo(hint, along(hint, shortBy));
        if (taken(hint)) break;
        refusedAt = shortBy;
    }
    ASSERT_GT(refusedAt, 0) << "the station takes drops only near its target";
    SCOPED_TRACE(testing::Message() << "released " << refusedAt << " short of the hint's end");

    hint = start(true);
    dragTo(hint, along(hint, refusedAt));
    EXPECT_TRUE(taken(hint)) << "easy touch takes the same release";
}

TEST_P(EasyTouch, ATapOnTheItemAndOneOnItsTargetCarryIt) {
    for (bool easy : {false, true}) {
        SCOPED_TRACE(easy ? "easy touch on" : "easy touch off");
        HintReader::Hint hint = start(easy);
        ASSERT_EQ(hint.kind, HintReader::Kind::Slide);
        tapTap(hint);
        EXPECT_EQ(taken(hint), easy);
    }
}

INSTANTIATE_TEST_SUITE_P(Stations, EasyTouch, ::testing::Range(1, 8),
                         [](const ::testing::TestParamInfo<int>& i) { return "level" + std::to_string(i.param); });

}  // namespace
