// The monkey: long random runs on fixed seeds break nothing, and the per-frame checks catch
// what they are there for.
#include "autoplay/Monkey.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "autoplay/FrameWatch.h"
#include "autoplay/HeadlessGame.h"
#include "engine/actions/Action.h"
#include "engine/audio/AudioEngine.h"
#include "engine/input/EventDispatcher.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

namespace {

// Each test gives the same number here and to its Monkey, so one seed fixes both the game's random
// choices and the monkey's.
engine::Harness::Options gameOptions(uint64_t seed) {
    engine::Harness::Options o;
    o.assetsDir = BRIMBEL_ASSET_DIR;
    o.seed = seed;
    return o;
}

class MonkeyRun : public ::testing::TestWithParam<uint64_t> {};

TEST_P(MonkeyRun, TwentyThousandEventsBreakNothing) {
    const uint64_t seed = GetParam();
    HeadlessGame game(gameOptions(seed));
    long restarts = 0;
    // The monkey gets the harness through a callback, not a reference, so it can ask again after
    // game.restart(). The second callback counts on its own, which lets the test check the
    // monkey's own tally of restarts.
    Monkey monkey(
        seed, [&]() -> engine::Harness& { return game.harness(); },
        [&] {
            ++restarts;
            game.restart();
        });
    // Set last because the hook captures the monkey, and the monkey's callbacks capture the game.
    game.setAfterFrame([&] { monkey.afterFrame(); });
    const Monkey::Result r = monkey.run(20000);
    EXPECT_EQ(r.exitCode, 0) << r.report;
    EXPECT_EQ(r.eventsDone, 20000);
    EXPECT_EQ(r.restarts, restarts);
    // The toddler finds the ways out, and the grown-ups' question keeps every one shut.
    EXPECT_GT(r.questionsAsked, 0) << r.report;
    EXPECT_EQ(r.linksOpened, 0) << r.report;
    EXPECT_EQ(r.cornersOpened, 0) << r.report;
}

// Each seed becomes a test of its own with a new game, so a failure names the seed that caused it.
INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyRun, ::testing::Values(1u, 2024u, 987654321u));

TEST(Monkey, AQuitStartsTheGameAgainFromTheTitle) {
    HeadlessGame game(gameOptions(5));
    long restarts = 0;
    Monkey monkey(
        5, [&]() -> engine::Harness& { return game.harness(); },
        [&] {
            ++restarts;
            game.restart();
        });
    game.setAfterFrame([&] { monkey.afterFrame(); });
    // Ending the Director before the run means the monkey meets the quit at once, so three events
    // are enough to see the one restart.
    engine::Director::instance().end();
    const Monkey::Result r = monkey.run(3);
    EXPECT_EQ(r.exitCode, 0) << r.report;
    EXPECT_EQ(restarts, 1);
    EXPECT_FALSE(engine::Director::instance().isEnding());
    EXPECT_EQ(engine::Director::sceneName(engine::Director::instance().getCurrentScene()), "MainScreen");
}

TEST(Monkey, WhatBrokeIsReportedWithTheSeedAndTheEvent) {
    HeadlessGame game(gameOptions(77));
    Monkey monkey(
        77, [&]() -> engine::Harness& { return game.harness(); }, [&] { game.restart(); });
    game.setAfterFrame([&] { monkey.afterFrame(); });
    // A clean start of five events shows that the later failure comes from the bad scale and not
    // from the setup.
    game.harness().step(5);
    const Monkey::Result fine = monkey.run(5);
    ASSERT_EQ(fine.exitCode, 0) << fine.report;
    // Something in the title screen goes wrong before the next event.
    engine::Node* title = game.harness().findByClass("MainScreen");
    ASSERT_NE(title, nullptr);
    title->setScale(std::numeric_limits<float>::infinity());
    // The 6 numbers the first event of this run, carrying on after the five above. The report
    // therefore says event 6, while eventsDone counts this call alone and is 1.
    const Monkey::Result r = monkey.run(5, 6);
    EXPECT_EQ(r.exitCode, Monkey::kBroke);
    EXPECT_EQ(r.eventsDone, 1);
    for (const char* part : {"broke at event 6", "seed 77", "non-finite", "MainScreen"})
        EXPECT_NE(r.report.find(part), std::string::npos) << part << " in: " << r.report;
}

// The checks on a bare scene.
class Watching : public ::testing::Test {
  protected:
    void SetUp() override {
        h = std::make_unique<engine::Harness>();
        scene = engine::Scene::create();
        node = engine::Node::create();
        scene->addChild(node);
        engine::Director::instance().runWithScene(scene);
        // The lambda looks up watch at each frame, so a test can swap in a new one without setting
        // the hook again. watch is still null here and must be filled before the first step().
        engine::Director::instance().setAfterFrameHook([this] { watch->afterFrame(); });
        watch = std::make_unique<FrameWatch>();
        h->step();
    }
    void TearDown() override {
        // The hook goes first because it dereferences watch; a frame run after watch.reset() would
        // go through a null pointer.
        engine::Director::instance().setAfterFrameHook(nullptr);
        watch.reset();
        h.reset();
    }
    std::unique_ptr<engine::Harness> h;
    std::unique_ptr<FrameWatch> watch;
    // Neither pointer is retained here: they are good only as long as the engine keeps the scene
    // and its child.
    engine::Scene* scene = nullptr;
    engine::Node* node = nullptr;
};

TEST_F(Watching, ANonFinitePositionOrScaleIsCaught) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float x, y, sx, sy;
    };
    // Each case spoils one of the four values and leaves the rest finite, so every component is
    // proved to be checked by itself.
    for (Case c : {Case{nan, 0, 1, 1}, Case{0, inf, 1, 1}, Case{0, 0, -inf, 1}, Case{0, 0, 1, nan}}) {
        // A new watch for each case, so that a verdict from the case before cannot make this one
        // pass.
        watch = std::make_unique<FrameWatch>();
        node->setPosition(c.x, c.y);
        node->setScale(c.sx, c.sy);
        h->step();
        EXPECT_TRUE(watch->broken());
        EXPECT_NE(watch->what().find("non-finite"), std::string::npos) << watch->what();
    }
    // The last case left a NaN in the scale, so both setters run before the step. Finite values
    // must then raise nothing.
    watch = std::make_unique<FrameWatch>();
    node->setPosition(1, 2);
    node->setScale(1, 1);
    h->step();
    EXPECT_FALSE(watch->broken()) << watch->what();
}

TEST_F(Watching, TouchesOffForMoreThanTenSecondsIsCaught) {
    engine::EventDispatcher& d = engine::Director::instance().getEventDispatcher();
    d.setEnabled(false);
    h->advance(9.9);
    EXPECT_FALSE(watch->broken()) << "ten seconds are allowed";
    d.setEnabled(true);
    // The watch looks only after a frame, so touches must be on for one whole frame; off, on and
    // off again between two frames would go unseen.
    h->step();
    d.setEnabled(false);
    h->advance(9.9);
    EXPECT_FALSE(watch->broken()) << "the clock starts again when touches come back";
    // Off for 9.9 + 0.3 = 10.2 s without a break, just past the limit. The earlier 9.9 s no longer
    // counts.
    h->advance(0.3);
    EXPECT_TRUE(watch->broken());
    EXPECT_NE(watch->what().find("touch input has been off"), std::string::npos) << watch->what();
}

TEST_F(Watching, AnActionOnANodeOutsideTheRunningSceneIsCaught) {
    // The control: the same kind of action on a node of the running scene is still going after 0.2
    // s and must not be reported.
    node->runAction(engine::DelayTime::create(1.0f));
    h->advance(0.2);
    EXPECT_FALSE(watch->broken()) << watch->what();
    // A scene that was entered without being run: its nodes act, but nobody sees them.
    engine::Scene* stray = engine::Scene::create();
    // The Director does not run this scene, so the test holds it with its own reference until the
    // release() at the end.
    stray->retain();
    engine::Node* lost = engine::Node::create();
    stray->addChild(lost);
    stray->onEnter();
    // The action lasts 1 s and the test advances 0.1 s, so it is still running whenever the watch
    // looks.
    lost->runAction(engine::DelayTime::create(1.0f));
    h->advance(0.1);
    EXPECT_TRUE(watch->broken());
    EXPECT_NE(watch->what().find("not in the running scene"), std::string::npos) << watch->what();
    // The scene is taken down by hand, and release() comes last because it may free the scene.
    stray->onExit();
    stray->cleanup();
    stray->release();
}

TEST_F(Watching, ATimerOnANodeOutsideTheRunningSceneIsCaught) {
    engine::Scene* stray = engine::Scene::create();
    stray->retain();
    engine::Node* lost = engine::Node::create();
    stray->addChild(lost);
    stray->onEnter();
    // The delay of 0.05 s ends well inside the 0.2 s advanced below, so the timer has fired by the
    // time of the check.
    lost->scheduleOnce([](float) {}, 0.05f, "stray");
    h->advance(0.2);
    EXPECT_TRUE(watch->broken());
    EXPECT_NE(watch->what().find("a timer fired"), std::string::npos) << watch->what();
    stray->onExit();
    stray->cleanup();
    stray->release();
}

TEST_F(Watching, ALoopOfAGoneSceneIsCaught) {
    // The scene's own loop plays on while it runs, and goes with it when it is replaced.
    node->runAction(
        engine::CallFunc::create([] { engine::AudioEngine::instance().playEffect("blender.mp3", true); }));
    h->advance(0.2);
    // An ordinary scene change, which must not be reported; the step after it lets the change take
    // effect.
    engine::Director::instance().replaceScene(engine::Scene::create());
    h->step();
    EXPECT_FALSE(watch->broken()) << watch->what();
    // A scene torn down with no replacement stops nothing: its loop outlives it.
    node = engine::Node::create();
    // The first node belonged to the replaced scene, so the second loop starts from a new node in
    // the scene now running.
    engine::Director::instance().getRunningScene()->addChild(node);
    node->runAction(
        engine::CallFunc::create([] { engine::AudioEngine::instance().playEffect("fire_on.mp3", true); }));
    h->step(2);
    engine::Director::instance().reset();
    // The hook is set again after reset() and before the next step, so the new scene's first frame
    // is watched.
    engine::Director::instance().setAfterFrameHook([this] { watch->afterFrame(); });
    engine::Director::instance().runWithScene(engine::Scene::create());
    h->step();
    EXPECT_TRUE(watch->broken());
    // The file name shows that the second loop was caught, not blender.mp3 from the first half.
    EXPECT_NE(watch->what().find("fire_on.mp3"), std::string::npos) << watch->what();
}

}  // namespace
