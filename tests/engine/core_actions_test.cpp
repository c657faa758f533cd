// Action timing, composition and easing, driven frame by frame through the harness.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/ui/ProgressBar.h"

using namespace engine;

namespace {

// Actions and timers move on in whole frames, so an event may be seen up to one frame after it is
// due. The checks below allow this much, plus 1e-6 for rounding.
constexpr double kFrame = 1.0 / 60;

// Each test gets its own harness and a running scene holding one empty node. Tests that need more
// nodes add them to `scene`, since an action stands still on a node outside the running scene.
struct ActionsTest : ::testing::Test {
    Harness h;
    Scene* scene = nullptr;
    Node* node = nullptr;
    void SetUp() override {
        scene = Scene::create();
        node = Node::create();
        scene->addChild(node);
        Director::instance().runWithScene(scene);
    }
    // Steps until `done` or the limit; returns the game time it became true.
    double runUntil(const bool& done, double limit = 60) {
        while (!done && h.time() < limit) h.step();
        // At the limit this returns with `done` still false, so a chain that never ends fails the
        // caller's time check instead of hanging the test. The limit is compared with the
        // harness's total game time, not with the time since this call.
        return h.time();
    }
};

TEST_F(ActionsTest, FirstStepComesInTheFrameAfterRun) {
    // Starting three frames in makes t0 non-zero, so an action timed from the start of the game
    // rather than from its own start would fail below.
    h.step(3);
    double t0 = h.time();
    node->runAction(MoveBy::create(1.0f, {60, 0}));
    EXPECT_FLOAT_EQ(node->getPositionX(), 0);  // nothing moves in the frame it was run
    h.step();
    EXPECT_NEAR(node->getPositionX(), 1, 1e-3);  // one frame's worth: 60 units/s * 1/60 s
    // Ends on the first frame at or after t0 + 1.
    while (node->getNumberOfRunningActions() > 0) h.step();
    // The tolerance leaves out kFrame here because 1 s is a whole 60 frames: the end must fall on
    // that very frame.
    EXPECT_NEAR(h.time(), t0 + 1.0, 1e-6);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60);
}

TEST_F(ActionsTest, LongSequenceCarriesLeftOverTimeAndDoesNotDrift) {
    // 0.11 s is 6.6 frames: without carrying the rest each link would cost 7 frames and 100 of
    // them would end 40 frames late.
    std::vector<double> ends;
    bool done = false;
    Action* chain = nullptr;
    {
        std::vector<Action*> parts;
        for (int i = 0; i < 100; ++i) parts.push_back(DelayTime::create(0.11f));
        // Sequence takes an initializer list; build it from nested pairs of ten.
        std::vector<Action*> tens;
        for (int g = 0; g < 10; ++g) {
            // Group g takes ten neighbouring delays, so g = 3 uses parts[30] to parts[39]. Each
            // group lasts 10 * 0.11 = 1.1 s and then notes the time in `ends`, which adds a
            // checkpoint without adding duration.
            auto* p = &parts[size_t(g) * 10];
            tens.push_back(Sequence::create({p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9],
                                             CallFunc::create([&] { ends.push_back(h.time()); })}));
        }
        chain = Sequence::create({tens[0], tens[1], tens[2], tens[3], tens[4], tens[5], tens[6], tens[7],
                                  tens[8], tens[9], CallFunc::create([&] { done = true; })});
    }
    double t0 = h.time();
    node->runAction(chain);
    double end = runUntil(done);
    EXPECT_NEAR(end, t0 + 11.0, kFrame + 1e-6);
    ASSERT_EQ(ends.size(), 10u);
    // Every checkpoint gets the same one frame of slack, so an error that grows along the chain
    // shows early. If each link were rounded up to 7 frames, the first group would end after 70
    // frames instead of 66 and already fail.
    for (size_t g = 0; g < ends.size(); ++g)
        EXPECT_NEAR(ends[g], t0 + 1.1 * double(g + 1), kFrame + 1e-6) << g;
}

TEST_F(ActionsTest, RepeatCountsAndNegativeCountRepeatsForever) {
    struct Case {
        int times;
        int expectedAfterTwoSeconds;
        bool endsAfter;
    };
    // Each round is 0.1 s, so two seconds hold 20 rounds.
    const Case cases[] = {{3, 3, true}, {1, 1, true}, {0, 0, true}, {-1, 20, false}, {-2, 20, false}};
    for (const Case& c : cases) {
        int count = 0;
        // A new node for each case keeps the running-action count below to that case's repeat
        // alone.
        Node* n = Node::create();
        scene->addChild(n);
        // The count is tested before the first round: with 0 the callback must not run at all and
        // the action must still end, while a negative count never ends.
        n->runAction(Repeat::create(
            Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++count; })}), c.times));
        h.advance(2.0);
        EXPECT_EQ(count, c.expectedAfterTwoSeconds) << "times " << c.times;
        EXPECT_EQ(n->getNumberOfRunningActions() == 0, c.endsAfter) << "times " << c.times;
        // The -1 and -2 repeats are still running here, and their callback refers to this round's
        // `count`. Taking the node out of the scene stops the stepping before that variable goes
        // away.
        n->removeFromParent();
    }
}

TEST_F(ActionsTest, RepeatForeverOfInstantActionRunsOncePerFrame) {
    int count = 0;
    // The callback takes no time, so a repeat that went on until the frame's time was used up
    // would never leave the frame. One round per frame is the rule that prevents this.
    node->runAction(RepeatForever::create(CallFunc::create([&] { ++count; })));
    h.step(10);
    EXPECT_EQ(count, 10);
}

TEST_F(ActionsTest, EasingCurvesStartAtZeroAndEndAtOne) {
    using F = float (*)(float);
    // The curves that take an extra parameter are wrapped in lambdas that fix it. Having no
    // captures, the lambdas convert to the plain function pointer F like the others.
    const std::pair<const char*, F> curves[] = {
        {"backIn", easing::backIn},
        {"backOut", easing::backOut},
        {"backInOut", easing::backInOut},
        {"sineIn", easing::sineIn},
        {"sineOut", easing::sineOut},
        {"sineInOut", easing::sineInOut},
        {"bounceOut", easing::bounceOut},
        {"in2", [](float t) { return easing::in(t, 2); }},
        {"out2", [](float t) { return easing::out(t, 2); }},
        {"inOut3", [](float t) { return easing::inOut(t, 3); }},
        {"elasticOut", [](float t) { return easing::elasticOut(t, 0.3f); }},
    };
    for (auto& [name, f] : curves) {
        EXPECT_NEAR(f(0), 0, 1e-5) << name;
        // An eased action uses the curve's value as its progress, so a curve that ended off 1
        // would leave the action short of its target or past it.
        EXPECT_NEAR(f(1), 1, 1e-5) << name;
    }
    // The back curves overshoot: that is what they are for.
    EXPECT_LT(easing::backIn(0.2f), 0);
    EXPECT_GT(easing::backOut(0.8f), 1);
}

TEST_F(ActionsTest, EasedActionsLandExactlyOnTheirTarget) {
    Action* (*wrappers[])(Action*) = {EaseBackIn::create, EaseBackOut::create, EaseBackInOut::create,
                                      EaseSineInOut::create, EaseBounceOut::create};
    for (auto wrap : wrappers) {
        // Back to the origin before each wrapper; otherwise the second one would start on its
        // target and pass without moving.
        node->setPosition(0, 0);
        node->runAction(wrap(MoveTo::create(0.5f, {300, 200})));
        h.advance(0.5);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        EXPECT_FLOAT_EQ(node->getPositionX(), 300);
        EXPECT_FLOAT_EQ(node->getPositionY(), 200);
    }
    // An eased sequence still runs its parts in order and ends on time.
    bool done = false;
    // The easing bends the progress through the whole sequence, not its length: 0.3 + 0.3 + 0 s
    // still ends at 0.6 s, and the closing callback must run although it has no duration.
    node->runAction(EaseSineIn::create(Sequence::create(
        {MoveTo::create(0.3f, {10, 10}), ScaleTo::create(0.3f, 2), CallFunc::create([&] { done = true; })})));
    double t0 = h.time();
    EXPECT_NEAR(runUntil(done), t0 + 0.6, kFrame + 1e-6);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10);
    EXPECT_FLOAT_EQ(node->getScale(), 2);
}

TEST_F(ActionsTest, IntervalActionsReachTheirEndValues) {
    Sprite* s = Sprite::create();
    scene->addChild(s);
    s->setPosition(100, 100);
    s->runAction(Spawn::create({MoveBy::create(0.4f, {50, -20}), ScaleTo::create(0.4f, 2, 3),
                                RotateBy::create(0.4f, 90), FadeTo::create(0.4f, 100),
                                JumpBy::create(0.4f, {10, 0}, 80, 2), TintTo::create(0.4f, {255, 0, 0})}));
    h.advance(0.2);
    EXPECT_GT(s->getPositionY(), 80);  // mid-jump: above the straight line
    h.advance(0.2);
    EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
    // The move and the jump both shift the position and must add up rather than overwrite each
    // other: x is 100 + 50 + 10 = 160, y is 100 - 20 + 0 = 80.
    EXPECT_NEAR(s->getPositionX(), 160, 1e-3);
    EXPECT_NEAR(s->getPositionY(), 80, 1e-3);
    EXPECT_FLOAT_EQ(s->getScaleX(), 2);
    EXPECT_FLOAT_EQ(s->getScaleY(), 3);
    EXPECT_FLOAT_EQ(s->getRotation(), 90);
    EXPECT_EQ(s->getOpacity(), 100);
    EXPECT_EQ(s->getColor(), (Color3B{255, 0, 0}));

    // Rotate-to takes the short way round; fade in/out; show/hide/place; blink restores.
    s->setRotation(350);
    s->runAction(Sequence::create({RotateTo::create(0.1f, 10), FadeOut::create(0.1f), Hide::create(),
                                   Place::create({5, 6}), Blink::create(0.2f, 2)}));
    // Three frames are 0.05 s, half of the turn. The short way from 350 to 10 is +20 degrees, so
    // the angle should be near 360 now.
    h.step(3);
    EXPECT_GT(s->getRotation(), 350);  // going up through 360, not down through 180
    h.advance(0.5);
    EXPECT_EQ(s->getOpacity(), 0);
    EXPECT_FALSE(s->isVisible());  // blink gives back the visibility it found
    EXPECT_EQ(s->getPosition(), (Vec2{5, 6}));
}

TEST_F(ActionsTest, StopByTagAndCounts) {
    Action* a = node->runAction(MoveBy::create(1, {10, 0}));
    // The tag is set after the action has started and must still be found, so lookups have to read
    // the tag as it is now, not as it was when the action was run.
    a->setTag(7);
    Action* b = RotateBy::create(1, 10);
    b->setTag(7);
    node->runAction(b);
    node->runAction(ScaleTo::create(1, 2));
    EXPECT_EQ(node->getNumberOfRunningActions(), 3u);
    EXPECT_EQ(node->getNumberOfRunningActionsByTag(7), 2u);
    EXPECT_EQ(node->getActionByTag(7), a);
    // With two actions under tag 7 this stops one of them; the plural call below clears the rest
    // and leaves the untagged scale running.
    node->stopActionByTag(7);
    EXPECT_EQ(node->getNumberOfRunningActionsByTag(7), 1u);
    node->stopAllActionsByTag(7);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // Running one action object on a second node runs a copy; both move.
    Node* other = Node::create();
    scene->addChild(other);
    Action* m = MoveBy::create(0.1f, {5, 0});
    node->runAction(m);
    other->runAction(m);
    h.advance(0.1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 5);  // the stopped move above never stepped
    EXPECT_FLOAT_EQ(other->getPositionX(), 5);
}

TEST_F(ActionsTest, ActionsWaitWhileTheirNodeIsOutsideTheRunningScene) {
    Node* loose = Node::create();
    // The node has no parent while the game runs for half a second, so the test holds its own
    // reference. It is given back only after addChild, when the scene holds the node.
    loose->retain();
    loose->runAction(MoveBy::create(0.1f, {10, 0}));
    h.advance(0.5);
    EXPECT_FLOAT_EQ(loose->getPositionX(), 0);
    scene->addChild(loose);
    loose->release();
    // The move needs its full 0.1 s from here, as the half second spent outside the scene did not
    // count.
    h.advance(0.1);
    EXPECT_FLOAT_EQ(loose->getPositionX(), 10);
}

TEST_F(ActionsTest, AnimateShowsFramesAndProgressToFillsTheBar) {
    Sprite* s = Sprite::create("a.png");
    scene->addChild(s);
    Animation anim;
    anim.frames = {"f1.png", "f2.png", "f3.png"};
    anim.delayPerFrame = 0.1f;
    // Two loops of three frames at 0.1 s last 0.6 s. The checks fall at about 0.02, 0.12, 0.47 and
    // 0.67 s; the third is 0.17 s into the second loop, hence f2 again.
    anim.loops = 2;
    anim.restoreOriginalFrame = true;
    s->runAction(Animate::create(anim));
    h.step();
    EXPECT_EQ(s->getFileName(), "f1.png");
    h.advance(0.1);
    EXPECT_EQ(s->getFileName(), "f2.png");
    h.advance(0.35);
    EXPECT_EQ(s->getFileName(), "f2.png");  // second loop
    h.advance(0.2);
    EXPECT_EQ(s->getFileName(), "a.png");  // restored at the end

    ProgressBar* bar = ProgressBar::create("bar.png");
    scene->addChild(bar);
    bar->runAction(ProgressTo::create(0.5f, 80));
    h.advance(0.25);
    EXPECT_NEAR(bar->getPercentage(), 40, 1);
    h.advance(0.25);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 80);
}

TEST_F(ActionsTest, SpawnEndsWithItsLongestPartAndTargetedActionsMoveAnotherNode) {
    Node* other = Node::create();
    scene->addChild(other);
    bool done = false;
    double t0 = h.time();
    node->runAction(
        Sequence::create({Spawn::create({MoveBy::create(0.2f, {10, 0}), DelayTime::create(0.35f),
                                         TargetedAction::create(other, MoveTo::create(0.1f, {7, 7}))}),
                          CallFunc::create([&] { done = true; })}));
    // The parts last 0.2, 0.35 and 0.1 s, so the callback has to wait for the delay, although both
    // moves are done by then.
    EXPECT_NEAR(runUntil(done), t0 + 0.35, kFrame + 1e-6);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10);
    EXPECT_EQ(other->getPosition(), (Vec2{7, 7}));
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);  // it belonged to `node`
}

// Plain tweens are stepped by the manager itself; wrapped in a one-part spawn the same tweens
// step through their actions. Frame by frame both nodes must agree to the last bit, through
// part changes, repeats, a trip out of the scene and a stop from another action's callback.
TEST_F(ActionsTest, TweensSteppedByTheManagerMatchTheActionsOwnSteps) {
    // Builds the same chain twice over, with `wrap` choosing how its tweens are stepped. The
    // callback and the repeat stay unwrapped in both, so any difference comes from the tweens.
    // `calls` and `h` are kept as pointers and must outlive the chain.
    auto chain = [](bool wrap, std::vector<double>* calls, Harness* h) {
        auto part = [wrap](Action* a) { return wrap ? Spawn::create({a}) : a; };
        return Sequence::create({part(MoveTo::create(0.37f, {123.4f, -56.7f})),
                                 part(ScaleTo::create(0.29f, 1.7f, 0.3f)), part(DelayTime::create(0.11f)),
                                 part(FadeOut::create(0.23f)), part(RotateTo::create(0.31f, -170)),
                                 part(RotateBy::create(0.19f, 725)), part(FadeIn::create(0.13f)),
                                 CallFunc::create([calls, h] { calls->push_back(h->time()); }),
                                 Repeat::create(Sequence::create({part(MoveTo::create(0.07f, {1, 2})),
                                                                  part(MoveTo::create(0.05f, {-3, 4}))}),
                                                5)});
    };
    Node* lent = Node::create();
    Node* own = Node::create();
    Node* stopped[2] = {Node::create(), Node::create()};
    std::vector<double> lentCalls, ownCalls;
    for (Node* n : {lent, own, stopped[0], stopped[1]}) scene->addChild(n);
    lent->runAction(chain(false, &lentCalls, &h));
    own->runAction(chain(true, &ownCalls, &h));
    for (int i = 0; i < 2; ++i) {
        Node* victim = stopped[i];
        // One victim moves by a plain tween, the other by a wrapped one. Both are stopped about
        // 0.4 s into a 1 s move and must freeze at the same place.
        victim->runAction(i == 0 ? MoveTo::create(1, {100, 100})
                                 : Spawn::create({MoveTo::create(1, {100, 100})}));
        // Stopped mid-move from a callback of an action run earlier, in the middle of a frame.
        node->runAction(Sequence::create(
            {DelayTime::create(0.4f), CallFunc::create([victim] { victim->stopAllActions(); })}));
    }
    // The chain takes 1.63 s up to its callback and 5 * 0.12 = 0.6 s of repeats, about 134 frames.
    // With the 20 frames spent outside the scene, 200 are enough to finish it.
    for (int frame = 0; frame < 200; ++frame) {
        // After 50 steps, 0.83 s, the chain is partway through its fade-out, which runs from 0.77
        // to 1.0 s, so the trip interrupts a tween rather than falling between two.
        if (frame == 50) {
            for (Node* n : {lent, own}) {
                // Removal drops the parent's hold on the node, so the reference must be taken
                // first and kept until the node is back in the scene at frame 70.
                n->retain();
                n->removeFromParentAndCleanup(false);  // its actions wait outside the scene
            }
        }
        if (frame == 70) {
            for (Node* n : {lent, own}) {
                scene->addChild(n);
                n->release();
            }
        }
        h.step();
        // Exact equality, not a tolerance: the two ways of stepping must do the same arithmetic.
        // ASSERT stops at the first frame that differs, which is the one worth looking at.
        ASSERT_EQ(lent->getPosition(), own->getPosition()) << "frame " << frame;
        ASSERT_EQ(lent->getScaleX(), own->getScaleX()) << "frame " << frame;
        ASSERT_EQ(lent->getScaleY(), own->getScaleY()) << "frame " << frame;
        ASSERT_EQ(lent->getOpacity(), own->getOpacity()) << "frame " << frame;
        ASSERT_EQ(lent->getRotation(), own->getRotation()) << "frame " << frame;
        ASSERT_EQ(lent->getNumberOfRunningActions(), own->getNumberOfRunningActions()) << "frame " << frame;
        ASSERT_EQ(stopped[0]->getPosition(), stopped[1]->getPosition()) << "frame " << frame;
    }
    EXPECT_EQ(lentCalls, ownCalls);
    // Two empty lists would also be equal, so this makes sure the callback ran, and once, as it
    // stands before the repeat.
    ASSERT_EQ(lentCalls.size(), 1u);
    EXPECT_EQ(lent->getPosition(), (Vec2{-3, 4}));
    EXPECT_EQ(lent->getNumberOfRunningActions(), 0u);
    // Strictly between start and target shows that the stop came mid-move; a victim that never
    // moved or ran to its end would satisfy the frame-by-frame comparison too.
    EXPECT_GT(stopped[0]->getPositionX(), 0);
    EXPECT_LT(stopped[0]->getPositionX(), 100);
}

// A tween's value is a product and a sum, each rounded on its own, on every processor: where
// there is a fused multiply-add (every 64-bit ARM has one; plain x86-64 has none) the build does
// not let the compiler round the two only once, or the same game would put its nodes a last bit
// elsewhere and its runs would stop being comparable byte for byte. The expected values are what
// single precision gives with each operation rounded (bits, not tolerances); a fused build is
// off in the last place on some of these frames.
TEST_F(ActionsTest, TweenedValuesAreRoundedTheSameOnEveryProcessor) {
    node->setPosition(12.3f, 45.6f);
    node->runAction(MoveTo::create(0.7f, {886.83f, -301.7f}));
    node->runAction(ScaleTo::create(0.9f, 0.37f, 1.91f));
    node->runAction(JumpBy::create(0.8f, {-97.1f, 13.9f}, 61.3f, 2));
    // Frames 13, 26 and 39: x, y, scale x, scale y.
    const std::vector<float> expected = {
        0x1.18f706p+8f, -0x1.f0451cp+5f, 0x1.b258cp-1f,   0x1.38153ep+0f,
        0x1.13d398p+9f, -0x1.405514p+7f, 0x1.64b17ap-1f, 0x1.702a7cp+0f,
        0x1.9b2b9ep+9f, -0x1.16bb58p+8f, 0x1.170a3cp-1f, 0x1.a83fb8p+0f};
    std::vector<float> seen;
    for (int frame = 1; frame <= 39; ++frame) {
        h.step();
        if (frame % 13 == 0)
            for (float v : {node->getPositionX(), node->getPositionY(), node->getScaleX(), node->getScaleY()})
                seen.push_back(v);
    }
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], expected[i]) << "value " << i << ": " << std::hexfloat << seen[i] << ", not " << expected[i];
}

TEST_F(ActionsTest, TimersFireOnTimeAndRepeat) {
    std::vector<double> fired;
    double t0 = h.time();
    // The arguments are the interval, the repeats after the first firing, the delay before the
    // first firing and the key. The delay replaces the first interval, so the first firing comes
    // at 0.5 s, not at 0.75 s.
    node->schedule([&](float) { fired.push_back(h.time() - t0); }, 0.25f, 3, 0.5f, "tick");
    int once = 0;
    node->scheduleOnce([&](float) { ++once; }, 0.1f, "once");
    h.advance(2);
    ASSERT_EQ(fired.size(), 4u);  // first firing plus three repeats
    const double want[] = {0.5, 0.75, 1.0, 1.25};
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(fired[i], want[i], kFrame + 1e-6);
    EXPECT_EQ(once, 1);
    // A timer that has used up its repeats drops its key by itself.
    EXPECT_FALSE(node->isScheduled("tick"));

    int n = 0;
    node->schedule(
        [&](float) {
            // The timer removes itself while its own callback is running. One second would hold
            // about ten firings, so a count that stays at 3 shows the removal took effect at once.
            if (++n == 3) node->unschedule("self");
        },
        0.1f, "self");
    h.advance(1);
    EXPECT_EQ(n, 3);

    // 0.11 s is 6.6 frames: an interval timer carries the rest, so 11 s hold 100 firings, not 91.
    int ticks = 0;
    double last = 0;
    node->schedule(
        [&](float) {
            ++ticks;
            last = h.time();
        },
        0.11f, "drift");
    double start = h.time();
    // The 100th firing is due at 11.0 s, right at the end of the run; the extra millisecond puts
    // the end just past it.
    h.advance(11.0 + 1e-3);
    EXPECT_EQ(ticks, 100);
    EXPECT_NEAR(last - start, 11.0, kFrame + 1e-6);
}

}  // namespace
