// Touch routing: order, claiming, swallowing, the switch, buttons, transitions and scroll views.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/render/NullRenderer.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Transition.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

using namespace engine;

namespace {

// The tests put listeners, buttons and scroll views into a running scene, send touches and keys
// through a Harness, and check who heard them and in which order. Listeners made by listen()
// append "name:event" to log, so a routing result is one list to compare, while buttons count
// clicks. Touches are queued and delivered at the start of a frame, so the Harness calls that send
// them also run frames. ScrollTest reuses this setup and adds a list of rows to scroll.
struct InputTest : ::testing::Test {
    Harness h;
    Scene* scene = nullptr;
    std::vector<std::string> log;
    void SetUp() override {
        scene = Scene::create();
        Director::instance().runWithScene(scene);
    }
    EventDispatcher& dispatcher() { return Director::instance().getEventDispatcher(); }
    // A listener on `n` that records its events and claims when `claims`.
    EventListenerTouchOneByOne* listen(Node* n, const std::string& name, bool claims, bool swallow) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // name and claims are copied, since the callback runs after listen() has returned. The
        // value returned decides whether this listener gets the rest of the touch.
        l->onTouchBegan = [this, name, claims](Touch*, Event*) {
            log.push_back(name + ":began");
            return claims;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ":ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + ":cancelled"); };
        // Registering on the node ties the listener's turn to the node's place in the drawing
        // order.
        dispatcher().addEventListenerWithSceneGraphPriority(l, n);
        return l;
    }
    Node* child(Node* parent, int z = 0) {
        Node* n = Node::create();
        parent->addChild(n, z);
        return n;
    }
    // A 100 x 100 button centred at p.
    Button* button(Vec2 p, int* clicks, Node* parent = nullptr) {
        Button* b = Button::create("");
        b->setContentSize({100, 100});
        b->setPosition(p);
        // Only the pointer is kept, so the caller's counter must live as long as taps can reach
        // the button.
        b->addClickEventListener([clicks](Button*) { ++*clicks; });
        (parent ? parent : scene)->addChild(b);
        return b;
    }
};

using Log = std::vector<std::string>;

TEST_F(InputTest, FrontMostFirstInSceneGraphOrder) {
    Node* back = child(scene, 0);
    Node* front = child(scene, 5);
    Node* middle = child(scene, 0);        // same z as back, added later: in front of it
    Node* underParent = child(front, -1);  // drawn before its parent
    listen(back, "back", false, false);
    listen(front, "front", false, false);
    listen(middle, "middle", false, false);
    listen(underParent, "under", false, false);
    // Nobody claims, so the touch passes all four listeners and no "ended" entries follow.
    h.tap({10, 10});
    EXPECT_EQ(log, (Log{"front:began", "under:began", "middle:began", "back:began"}));
}

TEST_F(InputTest, ClaimGetsMovesAndEndSwallowStopsTheRest) {
    Node* a = child(scene, 3);
    Node* b = child(scene, 2);
    Node* c = child(scene, 1);
    listen(a, "a", true, false);  // claims, lets it through
    listen(b, "b", true, true);   // claims and swallows
    listen(c, "c", true, false);
    h.touchDown({5, 5});
    h.touchMove({6, 6});
    h.touchUp({7, 7});
    // c, behind b, hears nothing at all. a sits in front and had claimed before b swallowed, so
    // both get the moves and the end, front one first.
    EXPECT_EQ(log, (Log{"a:began", "b:began", "a:moved", "b:moved", "a:ended", "b:ended"}));
}

TEST_F(InputTest, SwitchOffBlocksEverythingAndCancelsAPressInProgress) {
    Node* n = child(scene);
    listen(n, "n", true, true);
    dispatcher().setEnabled(false);
    h.tap({1, 1});
    EXPECT_TRUE(log.empty());
    dispatcher().setEnabled(true);
    h.touchDown({1, 1});
    // A touch already claimed is not just dropped: its listener is told of the cancel at once, so
    // it can undo its pressed state.
    dispatcher().setEnabled(false);
    h.touchMove({2, 2});
    // Switching on again before the lift shows that the cancelled touch itself keeps the end away,
    // not the switch.
    dispatcher().setEnabled(true);
    h.touchUp({2, 2});  // belongs to the cancelled touch: nobody hears it
    EXPECT_EQ(log, (Log{"n:began", "n:cancelled"}));
}

TEST_F(InputTest, TouchesAreQueuedAndDeliveredAtTheStartOfTheNextFrame) {
    Node* n = child(scene);
    listen(n, "n", true, true);
    dispatcher().queueTouch(EventDispatcher::TouchPhase::Began, {1, 1});
    EXPECT_TRUE(log.empty());
    h.step();
    EXPECT_EQ(log, (Log{"n:began"}));
}

TEST_F(InputTest, ListenersOfHiddenSubtreesOutsideTheSceneAndRemovedNodesAreNotAsked) {
    Node* loose = Node::create();
    // This node has no parent to hold it, so the test's own reference keeps it and its listener
    // there while the tap runs its frames.
    loose->retain();
    listen(loose, "loose", true, true);
    Node* gone = child(scene);
    listen(gone, "gone", true, true);
    gone->removeFromParent();
    h.tap({1, 1});
    EXPECT_TRUE(log.empty());
    loose->release();
    // A frame has to pass for the released nodes to be freed; their listeners must leave the
    // dispatcher with them.
    h.step();
    EXPECT_EQ(dispatcher().listenerCount(), 0u);
}

TEST_F(InputTest, ButtonClicksWhenThePressEndsInsideAndSwallows) {
    int clicks = 0, behind = 0;
    Node* under = child(scene, -1);
    listen(under, "under", true, false);
    Button* b = button({200, 200}, &clicks);
    // Turns on the zoom of the picture while pressed, which the 1.1 below checks.
    b->setPressedActionEnabled(true);
    h.touchDown({210, 190});
    EXPECT_TRUE(b->isHighlighted());
    EXPECT_FLOAT_EQ(b->getRendererNormal()->getScale(), 1.1f);  // the picture zooms ...
    EXPECT_FLOAT_EQ(b->getScale(), 1);                          // ... the button does not
    h.touchUp({210, 190});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(b->isHighlighted());
    EXPECT_TRUE(log.empty());  // swallowed
    // Released outside: no click. Miss: falls through to what's behind.
    h.touchDown({200, 200});
    // The button covers 150 to 250 on both axes. Leaving it drops the highlight although the touch
    // is still its own, so the lift out here is no click.
    h.touchMove({400, 400});
    EXPECT_FALSE(b->isHighlighted());
    h.touchUp({400, 400});
    EXPECT_EQ(clicks, 1);
    // Listeners from listen() do no hit test. This is the first touch the button does not swallow,
    // so it is also the first that "under" hears.
    h.tap({600, 600});
    EXPECT_EQ(log, (Log{"under:began", "under:ended"}));
    (void)behind;
}

TEST_F(InputTest, ButtonIgnoresTouchesWhenHiddenDisabledOrScaledToZero) {
    int clicks = 0;
    Button* b = button({200, 200}, &clicks);
    b->setVisible(false);
    h.tap({200, 200});
    b->setVisible(true);
    b->setTouchEnabled(false);
    h.tap({200, 200});
    b->setTouchEnabled(true);
    // At scale 0 the button covers no area, so even a tap on its exact centre has to miss.
    b->setScale(0);
    h.tap({200, 200});
    EXPECT_EQ(clicks, 0);
    // The scale is restored first, so the hidden scene is the only reason for the next miss.
    b->setScale(1);
    scene->setVisible(false);  // a hidden ancestor hides it too
    h.tap({200, 200});
    EXPECT_EQ(clicks, 0);
    scene->setVisible(true);
    // The same tap works once everything is restored, so the misses above came from those states
    // and not from a wrong position.
    h.tap({200, 200});
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputTest, ButtonRemovingItselfInItsClickHandlerIsSafe) {
    int clicks = 0;
    Button* b = button({200, 200}, &clicks);
    // Takes the place of the handler set by button(); if both were kept, the first tap would count
    // twice.
    b->addClickEventListener([&](Button* self) {
        ++clicks;
        self->removeFromParent();
        self->addClickEventListener(nullptr);  // replacing the running handler is safe too
    });
    h.tap({200, 200});
    // Finds no button any more, so the count stays at 1.
    h.tap({200, 200});
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputTest, TransitionsBlockInputWhileTheyRun) {
    struct Case {
        const char* name;
        // A plain function pointer accepts the static create functions as well as a lambda without
        // captures.
        Transition* (*make)(float, Scene*);
    };
    const Case cases[] = {
        {"TransitionFade", [](float d, Scene* s) { return TransitionFade::create(d, s); }},
        {"TransitionFadeTR", TransitionFadeTR::create},
        {"TransitionTurnOffTiles", TransitionTurnOffTiles::create},
        {"TransitionProgressInOut", TransitionProgressInOut::create},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int clicks = 0;
        Scene* next = Scene::create();
        button({200, 200}, &clicks, next);
        double t0 = h.time();
        Director::instance().replaceScene(c.make(0.5f, next));
        h.step();
        ASSERT_TRUE(Director::instance().isTransitionRunning());
        // While it runs, the transition itself is the running scene; the new scene takes over at
        // the end.
        EXPECT_EQ(Director::instance().getRunningScene()->engineType(), std::string(c.name));
        auto* nr = dynamic_cast<NullRenderer*>(h.renderer());
        ASSERT_NE(nr, nullptr);
        h.step();
        // The effects differ in whether they fill or clip, so the sum is checked.
        EXPECT_GT(nr->stats().fills + nr->stats().clips, 0);  // the effect draws through the renderer
        // The incoming scene has a button right here, so only the block can prevent a click.
        h.tap({200, 200});
        EXPECT_EQ(clicks, 0);
        while (Director::instance().isTransitionRunning()) h.step();
        // The end may fall on the frame at 0.5 s or up to two frames later, which is one frame
        // either side of the middle value.
        EXPECT_NEAR(h.time(), t0 + 0.5 + 1.0 / 60, 1.0 / 60 + 1e-6);
        EXPECT_EQ(Director::instance().getRunningScene(), next);
        h.tap({200, 200});
        EXPECT_EQ(clicks, 1);
    }
}

// The view covers y 100 to 500 on screen and shows 400 of an inner height of 1200, so its offset
// runs from 0 at the top to 800 at the bottom.
struct ScrollTest : InputTest {
    ScrollView* view = nullptr;
    std::vector<int> clicked;
    void SetUp() override {
        // Must come first: it creates the scene the view is added to.
        InputTest::SetUp();
        view = ScrollView::create();
        view->setContentSize({300, 400});
        view->setPosition(100, 100);
        view->setInnerContainerSize({300, 1200});
        view->setBounceEnabled(true);
        scene->addChild(view);
        // Ten 100-high rows from the top of the list.
        for (int i = 0; i < 10; ++i) {
            Button* b = Button::create("");
            b->setContentSize({280, 100});
            // Row centres lie at 1150 - 110 * i, which leaves a gap of 10 between rows. At offset
            // 0 the view shows inner y 800 to 1200, and screen y is inner y - 700: row 0 is
            // centred at 450, row 2 at 230.
            b->setPosition(150, 1200 - 50 - 100 * float(i) - 10 * float(i));
            b->addClickEventListener([this, i](Button*) { clicked.push_back(i); });
            view->addChildToInner(b);
        }
    }
};

TEST_F(ScrollTest, TapClicksTheRowUnderTheFinger) {
    EXPECT_FLOAT_EQ(view->scrollOffset(), 0);
    h.tap({250, 450});  // 50 below the view's top: row 0
    EXPECT_EQ(clicked, (std::vector<int>{0}));
    h.tap({250, 230});  // row 2 spans 180-280 on screen
    EXPECT_EQ(clicked, (std::vector<int>{0, 2}));
    // Screen y 50 is inner y 750, inside row 4 (660 to 760), so the miss comes from the view's
    // bounds and not from a gap.
    h.tap({250, 50});  // below the view: the clipped-away rows are not hit
    EXPECT_EQ(clicked, (std::vector<int>{0, 2}));
}

TEST_F(ScrollTest, DragScrollsAndNeverClicks) {
    // The press lands on row 2. Moving beyond the slop turns it into a scroll, and the row must
    // lose its click.
    h.drag({250, 200}, {250, 450}, 0.25);
    EXPECT_TRUE(clicked.empty());
    // The finger's 250, plus at most the one frame of coasting after the lift.
    EXPECT_GE(view->scrollOffset(), 249);
    // 250 in 0.25 s is 1000 a second, about 17 a frame, so one frame of coasting ends near 267.
    EXPECT_LE(view->scrollOffset(), 270);
    h.advance(2);  // coasting settles
    EXPECT_FALSE(view->isScrolling());
    float settled = view->scrollOffset();
    EXPECT_GE(settled, 250);
    EXPECT_LE(settled, 800);
    // A jitter below the slop is still a tap.
    h.touchDown({250, 450});
    h.touchMove({253, 455});
    h.touchUp({253, 455});
    // Only the number is checked, because the row under the finger depends on where the coasting
    // stopped.
    EXPECT_EQ(clicked.size(), 1u);
}

TEST_F(ScrollTest, BouncesBackPastTheEnds) {
    h.drag({250, 400}, {250, 150}, 0.25);  // pull down at the top: past the end
    // A negative offset means the list is pulled below its top.
    EXPECT_LT(view->scrollOffset(), -50);
    h.advance(1.5);
    EXPECT_NEAR(view->scrollOffset(), 0, 0.5);
    auto* nr = dynamic_cast<NullRenderer*>(h.renderer());
    h.step();
    EXPECT_GE(nr->stats().clips, 1);  // children drawn clipped to the view
    // A clip left on the stack would also cut whatever is drawn after the view.
    EXPECT_EQ(nr->clipDepth(), 0);    // and the clip popped again
}

TEST_F(ScrollTest, WithoutBounceTheEndsHold) {
    view->setBounceEnabled(false);
    h.drag({250, 400}, {250, 150}, 0.25);  // past the top
    EXPECT_FLOAT_EQ(view->scrollOffset(), 0);
    // The finger covers only 340 of the 800, so coasting has to carry the list the rest of the way
    // and stop exactly at the end.
    h.drag({250, 150}, {250, 490}, 0.1);  // a fast fling far past the bottom
    h.advance(2);
    EXPECT_FLOAT_EQ(view->scrollOffset(), 800);  // inner 1200 - view 400
    EXPECT_TRUE(clicked.empty());
}

TEST_F(InputTest, BackKeyReachesKeyboardListeners) {
    int backs = 0;
    auto* k = EventListenerKeyboard::create();
    // The comparison adds 1 for Back and 0 for any other key.
    k->onKeyReleased = [&](KeyCode c, Event*) { backs += c == KeyCode::Back; };
    dispatcher().addEventListenerWithSceneGraphPriority(k, scene);
    h.keyBack();
    EXPECT_EQ(backs, 1);
}

TEST_F(InputTest, DragDeliversItsMovesOverItsTimeAndKeysWaitForTransitions) {
    Node* n = child(scene);
    listen(n, "n", true, true);
    double t0 = h.time();
    h.drag({0, 0}, {100, 0}, 0.5, 5);
    EXPECT_EQ(std::count(log.begin(), log.end(), "n:moved"), 5);
    EXPECT_EQ(log.back(), "n:ended");
    // Down (one frame), 0.5 s of moves, up (one frame).
    EXPECT_NEAR(h.time() - t0, 0.5 + 2.0 / 60, 1e-6);

    int backs = 0;
    auto* k = EventListenerKeyboard::create();
    k->onKeyReleased = [&](KeyCode, Event*) { ++backs; };
    Scene* next = Scene::create();
    // The listener sits on the incoming scene, so it is the running transition that keeps the
    // first key from it.
    dispatcher().addEventListenerWithSceneGraphPriority(k, next);
    Director::instance().replaceScene(TransitionFade::create(0.3f, next));
    h.step();
    h.keyBack();
    EXPECT_EQ(backs, 0);
    // 0.4 s outlasts what is left of the 0.3 s fade, so input is open again.
    h.advance(0.4);
    h.keyBack();
    // One, not two: the key sent during the fade was dropped, not saved up for later.
    EXPECT_EQ(backs, 1);
}

TEST(Directorview, WindowPixelsMapOntoTheDesignSpaceByExactFit) {
    Harness::Options o;
    // Half the design width but its full height: each axis scales by itself, so x doubles (350 to
    // 700) and y keeps its size. Window y grows downwards and design y upwards, so 0 becomes 768
    // and 768 becomes 0.
    o.windowPixels = {700, 768};
    Harness h(o);
    Director& d = Director::instance();
    d.setDesignResolutionSize(1400, 768);
    Vec2 p = d.windowToDesign({350, 0});
    EXPECT_FLOAT_EQ(p.x, 700);
    EXPECT_FLOAT_EQ(p.y, 768);
    Vec2 q = d.windowToDesign({0, 768});
    EXPECT_FLOAT_EQ(q.y, 0);
}

}  // namespace
