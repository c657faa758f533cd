// The Director's frame: the order of its phases, stopping and restarting, scene replacement.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/render/NullRenderer.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Transition.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

// Each test drives the Director through a Harness, one step per frame, and checks what those
// frames did. In the first test the nodes and callbacks append a word to this shared vector, so
// the sequence inside a single frame can be compared as a whole; the other tests read positions,
// scenes or clip rectangles instead. The vector outlives a test, so a test that uses it clears it
// first.
std::vector<std::string> order;

struct Probe : Node {
    void draw(Renderer&, const AffineTransform&, uint8_t) override { order.push_back("draw"); }
    void update(float) override { order.push_back("update"); }
};

struct Doomed : Node {
    ~Doomed() override { order.push_back("release"); }
};

TEST(DirectorFrame, OrderWithinOneFrame) {
    Harness h;
    order.clear();
    Scene* s = Scene::create();
    auto* probe = makeNode<Probe>();
    s->addChild(probe);
    Director::instance().runWithScene(s);
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [](Touch*, Event*) {
        order.push_back("input");
        return false;
    };
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(l, probe);
    auto* doomed = makeNode<Doomed>();
    s->addChild(doomed);
    Scene* next = Scene::create();
    next->addChild(makeNode<Probe>());  // draws, but was never asked for updates
    // The test's own reference holds the scene until the action has passed it to replaceScene; the
    // release at the end of that action balances it.
    next->retain();
    probe->scheduleOnce([](float) { order.push_back("timer"); }, 0, "t");
    probe->scheduleUpdate();
    probe->runAction(CallFunc::create([doomed, next] {
        order.push_back("action");
        doomed->removeFromParent();
        Director::instance().replaceScene(next);
        // Asked straight after replaceScene, within the same action: the running scene must not
        // have changed yet, because the swap waits until the actions are done.
        order.push_back(Director::instance().getRunningScene() == next ? "replaced-early"
                                                                       : "replace-pending");
        next->release();
    }));
    // Queueing only stores the touch; the listener hears it inside the step below, so it counts as
    // part of the measured frame.
    Director::instance().getEventDispatcher().queueTouch(EventDispatcher::TouchPhase::Began, {1, 1});
    Director::instance().setAfterFrameHook([] {
        order.push_back(Director::instance().getRunningScene()->getChildrenCount() == 1 ? "new-scene"
                                                                                        : "old-scene");
    });
    h.step();
    // Input, timers and updates, actions, then the replacement (so this frame already draws the
    // new scene), and what was removed is freed only after drawing.
    const std::vector<std::string> want = {"input",           "timer", "update",  "action",
                                           "replace-pending", "draw",  "release", "new-scene"};
    // The whole vector is compared, so an extra entry fails as well as a swapped one. Each scene
    // holds a Probe, so the single draw also shows that only one of them was drawn.
    EXPECT_EQ(order, want);
}

TEST(DirectorFrame, StoppedAnimationRunsNoFramesUntilRestarted) {
    Harness h;
    Scene* s = Scene::create();
    Node* n = Node::create();
    s->addChild(n);
    Director::instance().runWithScene(s);
    n->runAction(MoveBy::create(1, {60, 0}));
    // Six frames of 1/60 s make 0.1 s, so a move of 60 in one second has reached x = 6.
    h.step(6);
    Director::instance().stopAnimation();
    h.step(60);
    EXPECT_NEAR(h.time(), 0.1, 1e-6);
    EXPECT_NEAR(n->getPositionX(), 6, 1e-3);
    Director::instance().startAnimation();
    // The action goes on from 6 to 12: the 60 steps while stopped are not caught up on.
    h.step(6);
    EXPECT_NEAR(n->getPositionX(), 12, 1e-3);
}

TEST(DirectorFrame, ReplacementDuringATransitionCutsItShort) {
    Harness h;
    Scene* a = Scene::create();
    Director::instance().runWithScene(a);
    Scene* b = Scene::create();
    Director::instance().replaceScene(TransitionFade::create(1, b));
    // Ten frames are a sixth of the one-second fade, so the replacement below falls in the middle
    // of it.
    h.step(10);
    ASSERT_TRUE(Director::instance().isTransitionRunning());
    EXPECT_EQ(Director::instance().getCurrentScene(), b);
    EXPECT_EQ(Director::instance().getOutgoingScene(), a);
    EXPECT_TRUE(a->isRunning());
    EXPECT_TRUE(b->isRunning());
    Scene* c = Scene::create();
    Director::instance().replaceScene(c);
    h.step();
    EXPECT_FALSE(Director::instance().isTransitionRunning());
    EXPECT_EQ(Director::instance().getRunningScene(), c);
    // A transition blocks input while it runs, so cutting it short has to lift the block too, or
    // the new scene would stay deaf.
    EXPECT_FALSE(Director::instance().getEventDispatcher().isBlocked());
}

TEST(DirectorFrame, TurnOffTilesFollowsTheSeed) {
    // The tile last turned off in each frame, as clipped on the renderer.
    auto tilesFor = [](uint64_t seed) {
        Harness::Options o;
        o.seed = seed;
        Harness h(o);
        Director::instance().runWithScene(Scene::create());
        Director::instance().replaceScene(TransitionTurnOffTiles::create(1, Scene::create()));
        std::vector<std::pair<float, float>> tiles;
        auto* nr = dynamic_cast<NullRenderer*>(h.renderer());
        // 25 frames are about 0.42 s, well inside the one-second transition.
        for (int i = 0; i < 25; ++i) {
            h.step();
            if (nr->stats().clips > 0)
                tiles.emplace_back(nr->stats().lastClip.origin.x, nr->stats().lastClip.origin.y);
        }
        return tiles;
    };
    auto a = tilesFor(7);
    // Without this, two empty lists would compare equal and the seed check below would prove
    // nothing.
    EXPECT_GT(a.size(), 10u);
    EXPECT_EQ(a, tilesFor(7));
    EXPECT_NE(a, tilesFor(8));
}

}  // namespace
