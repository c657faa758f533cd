// The desktop's pointers become the game's one touch: mouse or first finger, high-DPI aware.
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/TouchFeed.h"

using engine::TouchFeed;
using engine::Vec2;
using Phase = TouchFeed::Phase;

namespace {

struct Sent {
    Phase phase;
    Vec2 at;
};

// A 1400 x 768 design on a window of 700 x 384 points with a 2x drawable (1400 x 768 pixels).
struct Feed {
    Feed()
        : touch(
              [this](Phase p, Vec2 v) {
                  sent.push_back({p, v});
              },
              [](Vec2 px) {
                  return Vec2{px.x, 768 - px.y};
              }) {
        touch.setWindow({700, 384}, {1400, 768});
    }
    std::vector<Sent> sent;
    TouchFeed touch;
};

}  // namespace

TEST(OutputTouchFeed, MouseDragBecomesOneTouchInDesignUnits) {
    Feed f;
    f.touch.mouseMove(10, 10, false);  // hovering is not touching
    f.touch.mouseDown(350, 192, false);
    f.touch.mouseMove(360, 100, false);
    f.touch.mouseUp(700, 0, false);
    ASSERT_EQ(f.sent.size(), 3u);
    EXPECT_EQ(f.sent[0].phase, Phase::Began);
    EXPECT_EQ(f.sent[0].at, (Vec2{700, 384}));  // window points doubled into pixels, y turned up
    EXPECT_EQ(f.sent[1].phase, Phase::Moved);
    EXPECT_EQ(f.sent[1].at, (Vec2{720, 568}));
    EXPECT_EQ(f.sent[2].phase, Phase::Ended);
    EXPECT_EQ(f.sent[2].at, (Vec2{1400, 768}));
    EXPECT_FALSE(f.touch.isDown());
}

TEST(OutputTouchFeed, TheFirstPointerDownOwnsTheTouch) {
    Feed f;
    f.touch.fingerDown(7, 0.5f, 0.5f);
    f.touch.fingerDown(8, 0.1f, 0.1f);  // a second finger: ignored
    f.touch.mouseDown(1, 1, true);      // SDL's mouse copy of the finger: ignored
    f.touch.mouseDown(5, 5, false);     // a real mouse meanwhile: ignored
    f.touch.fingerMove(8, 0.2f, 0.2f);
    f.touch.fingerMove(7, 0.25f, 0.75f);
    f.touch.fingerUp(8, 0.2f, 0.2f);
    f.touch.fingerUp(7, 0.25f, 0.75f);
    f.touch.mouseUp(5, 5, false);  // its down was ignored, so is its up
    ASSERT_EQ(f.sent.size(), 3u);
    EXPECT_EQ(f.sent[0].at, (Vec2{700, 384}));
    EXPECT_EQ(f.sent[1].at, (Vec2{350, 192}));
    EXPECT_EQ(f.sent[2].phase, Phase::Ended);

    // Free again: now the mouse may touch.
    f.touch.mouseDown(0, 0, false);
    EXPECT_EQ(f.sent.back().phase, Phase::Began);
}

TEST(OutputTouchFeed, LosingTheWindowCancelsTheTouchWhereItWas) {
    Feed f;
    f.touch.cancel();  // nothing down: nothing sent
    EXPECT_TRUE(f.sent.empty());
    f.touch.mouseDown(100, 100, false);
    f.touch.mouseMove(120, 100, false);
    f.touch.cancel();
    f.touch.mouseUp(130, 100, false);  // the cancelled touch has no end
    ASSERT_EQ(f.sent.size(), 3u);
    EXPECT_EQ(f.sent[2].phase, Phase::Cancelled);
    EXPECT_EQ(f.sent[2].at, f.sent[1].at);
}
