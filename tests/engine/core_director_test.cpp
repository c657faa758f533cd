// The Director's frame: the order of its phases, stopping and restarting, scene replacement, and
// the looping effects a scene started stopping with it.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/EventLog.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/render/NullRenderer.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Transition.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

// Runs small scene trees through a Harness one frame at a time and checks when things happen. The
// first test, with Probe and Doomed, logs names into this shared vector and compares the whole
// sequence. The others read positions, scene pointers, renderer clips or the EventLog instead. A
// Harness is built before the Director is used, a scene is handed to runWithScene or replaceScene,
// and only the step that follows carries the request out.
std::vector<std::string> order;

// Neither entry says which instance made it, so a single "draw" in the log means that only one of
// the two scenes was drawn.
struct Probe : Node {
    void draw(Renderer&, const AffineTransform&, uint8_t) override { order.push_back("draw"); }
    void update(float) override { order.push_back("update"); }
};

// The destructor logs the moment the node is really freed, which can come later than its removal
// from the parent.
struct Doomed : Node {
    ~Doomed() override { order.push_back("release"); }
};

TEST(DirectorFrame, OrderWithinOneFrame) {
    Harness h;
    // The vector outlives a test, so entries from a repeated run in the same process would
    // otherwise come first.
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
    // The action's lambda holds only a raw pointer, so this extra reference keeps the scene alive
    // until the action has handed it over.
    next->retain();
    // With a delay of 0 the timer is due in the very next frame, the same one that carries the
    // touch, the update and the action.
    probe->scheduleOnce([](float) { order.push_back("timer"); }, 0, "t");
    probe->scheduleUpdate();
    probe->runAction(CallFunc::create([doomed, next] {
        order.push_back("action");
        // Unlinks the node in mid-frame; "release" must not appear here but after "draw".
        doomed->removeFromParent();
        Director::instance().replaceScene(next);
        order.push_back(Director::instance().getRunningScene() == next ? "replaced-early"
                                                                       : "replace-pending");
        // Balances the retain above, and comes last because the pointer is still needed for the
        // replacement and the comparison.
        next->release();
    }));
    // Only queued here: the listener is called inside the step, which is why "input" lands in that
    // frame's log.
    Director::instance().getEventDispatcher().queueTouch(EventDispatcher::TouchPhase::Began, {1, 1});
    // The hook's entry is expected after "release", so it also shows that the hook runs once the
    // removed node is gone.
    Director::instance().setAfterFrameHook([] {
        order.push_back(Director::instance().getRunningScene()->getChildrenCount() == 1 ? "new-scene"
                                                                                        : "old-scene");
    });
    h.step();
    // Input, timers and updates, actions, then the replacement (so this frame already draws the
    // new scene), and what was removed is freed only after drawing.
    const std::vector<std::string> want = {"input",           "timer", "update",  "action",
                                           "replace-pending", "draw",  "release", "new-scene"};
    // Comparing whole vectors also catches extra entries, such as a second draw or a second
    // update.
    EXPECT_EQ(order, want);
}

TEST(DirectorFrame, StoppedAnimationRunsNoFramesUntilRestarted) {
    Harness h;
    Scene* s = Scene::create();
    Node* n = Node::create();
    s->addChild(n);
    Director::instance().runWithScene(s);
    // 60 units in one second is one unit a frame at 60 frames a second, so 6 frames give x = 6 at
    // time 0.1.
    n->runAction(MoveBy::create(1, {60, 0}));
    h.step(6);
    Director::instance().stopAnimation();
    // These 60 steps would be a full second and would finish the move at 60 if they counted; time
    // and position must both stay put.
    h.step(60);
    EXPECT_NEAR(h.time(), 0.1, 1e-6);
    EXPECT_NEAR(n->getPositionX(), 6, 1e-3);
    Director::instance().startAnimation();
    // The move goes on from 6 to 12, with no jump to make up for the stopped steps.
    h.step(6);
    EXPECT_NEAR(n->getPositionX(), 12, 1e-3);
}

TEST(DirectorFrame, ReplacementDuringATransitionCutsItShort) {
    Harness h;
    Scene* a = Scene::create();
    Director::instance().runWithScene(a);
    Scene* b = Scene::create();
    Director::instance().replaceScene(TransitionFade::create(1, b));
    // Ten frames are about a sixth of the one-second fade, so both scenes are still involved.
    h.step(10);
    ASSERT_TRUE(Director::instance().isTransitionRunning());
    EXPECT_EQ(Director::instance().getCurrentScene(), b);
    EXPECT_EQ(Director::instance().getOutgoingScene(), a);
    EXPECT_TRUE(a->isRunning());
    EXPECT_TRUE(b->isRunning());
    Scene* c = Scene::create();
    Director::instance().replaceScene(c);
    // One step is enough to end the fade and leave c running, although most of the fade's time was
    // still to come.
    h.step();
    EXPECT_FALSE(Director::instance().isTransitionRunning());
    EXPECT_EQ(Director::instance().getRunningScene(), c);
    // A block left over from the fade would keep touches from the new scene.
    EXPECT_FALSE(Director::instance().getEventDispatcher().isBlocked());
}

TEST(DirectorFrame, TurnOffTilesFollowsTheSeed) {
    // The tile last turned off in each frame, as clipped on the renderer.
    auto tilesFor = [](uint64_t seed) {
        Harness::Options o;
        o.seed = seed;
        // A new Harness for each call means the seed is the only thing that differs between runs;
        // the returned pairs are copies that outlive it.
        Harness h(o);
        Director::instance().runWithScene(Scene::create());
        Director::instance().replaceScene(TransitionTurnOffTiles::create(1, Scene::create()));
        std::vector<std::pair<float, float>> tiles;
        auto* nr = dynamic_cast<NullRenderer*>(h.renderer());
        // 25 frames are about 0.42 of the transition's one second, so sampling ends well before it
        // does.
        for (int i = 0; i < 25; ++i) {
            h.step();
            // Frames without a clip add nothing, so the list may be shorter than 25.
            if (nr->stats().clips > 0)
                tiles.emplace_back(nr->stats().lastClip.origin.x, nr->stats().lastClip.origin.y);
        }
        return tiles;
    };
    auto a = tilesFor(7);
    // Keeps the next comparison from passing on two empty lists.
    EXPECT_GT(a.size(), 10u);
    EXPECT_EQ(a, tilesFor(7));
    EXPECT_NE(a, tilesFor(8));
}

// Each case starts effects from one scene's code or the other's while the first is replaced by
// the second; once the second runs alone, exactly the first scene's loops that still played
// have been stopped (each recorded as a stop of its id) and only the second's play on.
TEST(DirectorScenes, AScenesLoopsStopWhenItIsReplacedAndNoOneElses) {
    using Start = std::function<void(Node * first, Node * second)>;
    // The returned callable keeps just the pointer, which stays valid because the callers pass
    // string literals.
    auto loop = [](const char* file) { return [file] { AudioEngine::instance().playEffect(file, true); }; };
    // The callback runs as an action of n, so a sound it starts counts as started by the scene
    // that n belongs to.
    auto onAction = [](Node* n, float after, std::function<void()> fn) {
        n->runAction(Sequence::create({DelayTime::create(after), CallFunc::create(std::move(fn))}));
    };
    struct Case {
        const char* what;
        bool transition;
        Start start;
        // Every stop recorded, by the file it stopped; a loop stopped twice would be there twice.
        std::multiset<std::string> stopped;
        std::set<std::string> playing;
    };
    const Case cases[] = {
        {"an action's loop",
         false,
         [&](Node* a, Node*) { onAction(a, 0, loop("blender.mp3")); },
         {"blender.mp3"},
         {}},
        {"a timer's loop",
         false,
         [&](Node* a, Node*) {
             a->scheduleOnce([](float) { AudioEngine::instance().playEffect("fire_on.mp3", true); }, 0, "t");
         },
         {"fire_on.mp3"},
         {}},
        {"a touch's loop",
         false,
         [&](Node* a, Node*) {
             auto* l = EventListenerTouchOneByOne::create();
             l->onTouchBegan = [](Touch*, Event*) {
                 // The touch is claimed only if the effect got a positive id.
                 return AudioEngine::instance().playEffect("add_water.mp3", true) > 0;
             };
             Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(l, a);
             Director::instance().getEventDispatcher().queueTouch(EventDispatcher::TouchPhase::Began, {1, 1});
         },
         {"add_water.mp3"},
         {}},
        {"a one-shot may finish",
         false,
         [&](Node* a, Node*) { onAction(a, 0, [] { AudioEngine::instance().playEffect("salt.mp3"); }); },
         {},
         {}},
        {"a loop stopped before it left",
         false,
         [&](Node* a, Node*) {
             // The loop is started and stopped within one callback, so its single stop is this
             // one; the replacement must not add another.
             onAction(a, 0, [] {
                 AudioEngine::instance().stopEffect(AudioEngine::instance().playEffect("blender.mp3", true));
             });
         },
         {"blender.mp3"},
         {}},
        {"each side of a transition",
         true,
         [&](Node* a, Node* b) {
             // Both delays run out during the one-second fade: the first loop must end with its
             // scene, the second must outlast the fade.
             onAction(a, 0.5f, loop("blender.mp3"));  // the old scene still plays its part
             onAction(b, 0.3f, loop("fire_on.mp3"));
         },
         {"blender.mp3"},
         {"fire_on.mp3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        // Cleared for each case, so stops recorded by the case before are not counted.
        EventLog::instance().clear();
        Scene* first = Scene::create();
        Node* a = Node::create();
        first->addChild(a);
        Director::instance().runWithScene(first);
        h.step();
        Scene* second = Scene::create();
        second->retain();  // past the frame that starts the effects
        Node* b = Node::create();
        second->addChild(b);
        const uint64_t secondSerial = second->serial();
        c.start(a, b);
        // Lets the zero-delay actions, the timer and the queued touch start their sounds while the
        // first scene still runs alone.
        h.step();
        if (c.transition)
            Director::instance().replaceScene(TransitionFade::create(1, second));
        else
            Director::instance().replaceScene(second);
        second->release();
        // Half a second longer than the fade, so the second scene is alone by now in both kinds of
        // case.
        h.advance(1.5);
        ASSERT_EQ(Director::instance().getRunningScene(), second);

        // A stop is matched to its file through its id, so plays are remembered as the events are
        // read in order.
        std::map<int, std::string> files;
        std::multiset<std::string> stopped;
        for (const auto& e : EventLog::instance().events()) {
            if (e.type != "effect") continue;
            const int id = e.fields.value("id", 0);
            if (e.fields.value("action", "") == "play") files[id] = e.fields.value("file", "");
            if (e.fields.value("action", "") == "stop") stopped.insert(files[id]);
        }
        EXPECT_EQ(stopped, c.stopped);
        std::set<std::string> playing;
        for (const auto& l : AudioEngine::instance().playingLoops()) {
            playing.insert(l.file);
            // The owner is the scene's serial, so a loop that survived under the first scene's
            // serial fails here even if its file name fits.
            EXPECT_EQ(l.owner, secondSerial) << l.file;
        }
        EXPECT_EQ(playing, c.playing);
    }
}

}  // namespace
