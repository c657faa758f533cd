// Scene graph: geometry, draw order, ownership and the end-of-frame release.
#include <gtest/gtest.h>

#include "engine/actions/Action.h"
#include "engine/runtime/ActionManager.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Scheduler.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

// Counts live instances, so tests can see exactly when the tree lets go.
struct Tracked : Node {
    // Inline, so it needs no definition outside the class. The count is shared by the whole
    // program, so each test that uses it sets it to 0 before making its first Tracked.
    static inline int alive = 0;
    Tracked() { ++alive; }
    ~Tracked() override { --alive; }
};

// A type defined outside the engine, for the class name test: gameClass gives "GameLayer" for it
// and an empty string for a plain Node or Sprite.
struct GameLayer : Layer {};

// Only the size is set; anchor, scale and rotation keep their defaults. The caller gets no
// reference of its own, so without a parent or a retain the node is gone after the frame ends.
Node* box(float w, float h) {
    Node* n = Node::create();
    n->setContentSize({w, h});
    return n;
}

// Compares the four numbers one by one, so a failure names the one that is off. The tolerance
// absorbs float error from the sines and cosines of a rotation.
void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.origin.x, x, 1e-3);
    EXPECT_NEAR(r.origin.y, y, 1e-3);
    EXPECT_NEAR(r.size.width, w, 1e-3);
    EXPECT_NEAR(r.size.height, h, 1e-3);
}

TEST(NodeGeometry, BoundingBoxUnderAnchorScaleAndRotation) {
    Harness h;
    struct Case {
        const char* what;
        Vec2 anchor;
        float sx, sy, rot;
        Rect want;
    };
    // A 100 x 50 box at (200, 300).
    const Case cases[] = {
        {"plain", {0, 0}, 1, 1, 0, {200, 300, 100, 50}},
        {"centre anchor", {0.5f, 0.5f}, 1, 1, 0, {150, 275, 100, 50}},
        {"top-right anchor", {1, 1}, 1, 1, 0, {100, 250, 100, 50}},
        {"non-uniform scale", {0.5f, 0.5f}, 2, 0.5f, 0, {100, 287.5f, 200, 25}},
        {"negative scale flips in place", {0, 0}, -1, 1, 0, {100, 300, 100, 50}},
        {"rotated 90 clockwise", {0, 0}, 1, 1, 90, {200, 200, 50, 100}},
        {"rotated 90 about the centre", {0.5f, 0.5f}, 1, 1, 90, {175, 250, 50, 100}},
        {"rotated 45", {0.5f, 0.5f}, 1, 1, 45, {200 - 53.033f, 300 - 53.033f, 106.066f, 106.066f}},
    };
    // Each case gets a fresh node, so no transform carries over. For the non-uniform scale, 100 x
    // 50 becomes 200 x 25, and half of that taken off (200, 300) gives the corner (100, 287.5).
    // Turned 90 clockwise about its corner, the width runs down from y 300 to 200 and the height
    // runs right from x 200 to 250.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* n = box(100, 50);
        n->setPosition(200, 300);
        n->setAnchorPoint(c.anchor);
        n->setScale(c.sx, c.sy);
        n->setRotation(c.rot);
        Rect b = n->getBoundingBox();
        // Wrapped in std::string because == on two char pointers would compare addresses. Each
        // side of this box is (100 + 50) * 0.70711 = 106.066, a rounded figure, so the size gets a
        // looser tolerance than the centre.
        if (std::string(c.what) == "rotated 45") {
            // The 45-degree box is centred on the anchor point, whatever the float noise.
            EXPECT_NEAR(b.getMidX(), 200, 1e-3);
            EXPECT_NEAR(b.getMidY(), 300, 1e-3);
            EXPECT_NEAR(b.size.width, 106.066f, 1e-2);
            EXPECT_NEAR(b.size.height, 106.066f, 1e-2);
        } else {
            expectRect(b, c.want.origin.x, c.want.origin.y, c.want.size.width, c.want.size.height);
        }
    }
    // Clockwise in a y-up space: a point on the +x axis goes down.
    Node* r = box(10, 10);
    r->setRotation(90);
    // The node sits at the origin, so the result is the rotation alone: (10, 0) becomes (0, -10).
    // A counter-clockwise turn would give (0, 10).
    Vec2 p = r->convertToWorldSpace({10, 0});
    EXPECT_NEAR(p.x, 0, 1e-4);
    EXPECT_NEAR(p.y, -10, 1e-4);
}

TEST(NodeGeometry, ScaleZeroGivesAnEmptyBoxThatHitsNothing) {
    Harness h;
    Node* n = box(100, 100);
    n->setPosition(50, 50);
    n->setScale(0);
    Rect b = n->getBoundingBox();
    // At scale 0 the box shrinks to the point (50, 50). It must not contain even that point, nor
    // intersect a large rectangle lying around it.
    EXPECT_TRUE(b.isEmpty());
    EXPECT_FALSE(b.containsPoint({50, 50}));
    EXPECT_FALSE(b.intersectsRect({0, 0, 1000, 1000}));
    // One flat axis is enough: the box is still 100 wide but has no height, and counts as empty.
    n->setScale(1, 0);
    EXPECT_TRUE(n->getBoundingBox().isEmpty());
}

TEST(NodeGeometry, IgnoringTheAnchorForPositionGrowsAFullScreenLayerFromItsCentre) {
    Harness h;
    Node* layer = box(1400, 768);
    layer->setAnchorPoint({0.5f, 0.5f});
    layer->setIgnoreAnchorPointForPosition(true);
    layer->setPosition(0, 0);
    expectRect(layer->getBoundingBox(), 0, 0, 1400, 768);  // at scale 1 it sits at the origin
    // The position still names the corner of the unscaled layer, while scaling works about the
    // anchor. Half of 1400 x 768 is 700 x 384, which leaves margins of (1400 - 700) / 2 = 350 and
    // (768 - 384) / 2 = 192.
    layer->setScale(0.5f);
    expectRect(layer->getBoundingBox(), 350, 192, 700, 384);  // shrunk about the centre
    layer->setScale(0);
    EXPECT_TRUE(layer->getBoundingBox().isEmpty());
    // Back to full size before the child is measured; at any other scale its world box would
    // differ from the position and size it was given.
    layer->setScale(1);
    Node* child = box(10, 10);
    child->setPosition(1300, 500);
    layer->addChild(child);
    expectRect(child->worldBoundingBox(), 1300, 500, 10, 10);  // children keep design coordinates
}

TEST(NodeGeometry, NestedTransformsComposeIntoWorldSpace) {
    Harness h;
    Node* parent = box(200, 200);
    parent->setPosition(400, 300);
    parent->setAnchorPoint({0.5f, 0.5f});
    parent->setScale(2);
    Node* child = box(10, 20);
    child->setPosition(100, 100);  // the parent's centre
    child->setAnchorPoint({0.5f, 0.5f});
    parent->addChild(child);
    expectRect(child->getBoundingBox(), 95, 90, 10, 20);  // parent's space
    // The child's centre lies on the parent's anchor, so it lands on the parent's position (400,
    // 300). The parent's scale doubles 10 x 20 to 20 x 40, and half of that off the centre gives
    // (390, 280).
    expectRect(child->worldBoundingBox(), 390, 280, 20, 40);
    parent->setRotation(90);
    // The quarter turn swaps the sides to 40 x 20, while the shared centre stays at (400, 300).
    expectRect(child->worldBoundingBox(), 380, 290, 40, 20);
    // The inverse trip, through both transforms. Local coordinates count from the child's lower
    // left corner, not from its anchor, so its centre reads as half its size, (5, 10).
    Vec2 local = child->convertToNodeSpace({400, 300});
    EXPECT_NEAR(local.x, 5, 1e-3);
    EXPECT_NEAR(local.y, 10, 1e-3);
}

TEST(NodeTree, EqualZKeepsInsertionOrder) {
    Harness h;
    Node* root = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    root->addChild(a, 1);
    root->addChild(b, 0);
    root->addChild(c, 1);
    root->addChild(d, -1);
    auto& kids = root->getChildren();
    // An ASSERT, because the lines below index into the list. Sorted by z the order is d (-1), b
    // (0), then a and c, which share z 1 and stay in the order they were added.
    ASSERT_EQ(kids.size(), 4u);
    EXPECT_EQ(kids[0], d);
    EXPECT_EQ(kids[1], b);
    EXPECT_EQ(kids[2], a);
    EXPECT_EQ(kids[3], c);
    b->setLocalZOrder(1);  // ties again: insertion order decides
    // b was added after a and before c, so it slots in between them. If changing z counted as a
    // new insertion, b would come last.
    EXPECT_EQ(root->getChildren()[1], a);
    EXPECT_EQ(root->getChildren()[2], b);
    EXPECT_EQ(root->getChildren()[3], c);
    root->addChild(a);  // already a child: ignored, not duplicated
    EXPECT_EQ(root->getChildrenCount(), 4u);
    // No child was given this tag, so nothing may happen. The count of 3 further down would be 2
    // if this call had taken a child out.
    root->removeChildByTag(-5);
    a->setTag(9);
    EXPECT_EQ(root->getChildByTag(9), a);
    root->removeChildByTag(9);
    EXPECT_EQ(root->getChildrenCount(), 3u);
    // No frame has ended since a was created, so the object can still be read although the root
    // has let go of it.
    EXPECT_EQ(a->getParent(), nullptr);
}

TEST(NodeTree, DisplayedOpacityMultipliesDownTheTree) {
    Harness h;
    Node* p = Node::create();
    Node* c = Node::create();
    p->addChild(c);
    p->setOpacity(128);
    c->setOpacity(128);
    EXPECT_EQ(c->getOpacity(), 128);
    // 128 * 128 / 255 is 64.25, which is stored as 64. The child's own opacity stays at 128; only
    // the displayed value takes in the parent.
    EXPECT_EQ(c->getDisplayedOpacity(), 64);
}

TEST(NodeTree, GameClassIsTheDemangledGameTypeOnly) {
    Harness h;
    EXPECT_EQ(Node::create()->gameClass(), "");
    EXPECT_EQ(Sprite::create()->gameClass(), "");
    auto* l = makeNode<GameLayer>();
    EXPECT_EQ(l->gameClass(), "GameLayer");
    Scene* s = Scene::create();
    s->addChild(l);
    // The scene itself is a plain Scene, so the name comes from the game layer inside it.
    EXPECT_EQ(Director::sceneName(s), "GameLayer");
}

TEST(Ownership, NodeRemovedInsideItsOwnActionLivesToTheEndOfTheFrame) {
    Harness h;
    Scene* s = Scene::create();
    Director::instance().runWithScene(s);
    Tracked::alive = 0;
    auto* t = makeNode<Tracked>();
    s->addChild(t);
    bool after = false;
    // Removal first, then more of the same sequence touching the node: must not be a use-after-free.
    t->runAction(Sequence::create({DelayTime::create(0.05f), RemoveSelf::create(),
                                   CallFuncN::create([&](Node* n) { after = n->getParent() == nullptr; })}));
    // Gives the removal a repeating timer to clear as well as an action. It would never end by
    // itself, so a timer count of 0 shows that the removal stopped it.
    t->schedule([](float) {}, 0.01f, "tick");
    h.advance(0.1);
    EXPECT_EQ(Tracked::alive, 0);
    EXPECT_EQ(Director::instance().getScheduler().timerCount(), 0u);
    EXPECT_EQ(Director::instance().getActionManager().totalActions(), 0u);
    (void)after;
}

TEST(Ownership, RemovalInsideTimerAndStillAliveWithinTheFrame) {
    Harness h;
    Scene* s = Scene::create();
    Director::instance().runWithScene(s);
    Tracked::alive = 0;
    auto* t = makeNode<Tracked>();
    s->addChild(t);
    // Starts at -1, so a callback that never ran can't be mistaken for one that saw no live node.
    int aliveSeen = -1;
    t->scheduleOnce(
        [&, t](float) {
            // Takes the node out of the tree while its own timer callback is still running. Its
            // destruction has to wait for the end of the frame, or the next line would write to
            // freed memory.
            t->removeFromParent();
            t->setPosition(1, 1);  // still a valid object in this frame
            aliveSeen = Tracked::alive;
        },
        0.05f, "bye");
    h.advance(0.1);
    EXPECT_EQ(aliveSeen, 1);
    EXPECT_EQ(Tracked::alive, 0);
}

TEST(Ownership, SceneReplacedFromInsideItsOwnCallback) {
    Harness h;
    Tracked::alive = 0;
    Scene* first = Scene::create();
    auto* t = makeNode<Tracked>();
    first->addChild(t);
    Director::instance().runWithScene(first);
    Scene* second = Scene::create();
    // The switch comes 0.05 s from now, several frames later. Without this reference the pool
    // would free the new scene before then.
    second->retain();
    t->runAction(Sequence::create({DelayTime::create(0.05f), CallFunc::create([&] {
                                       Director::instance().replaceScene(second);
                                       // Released only after replaceScene has taken the scene
                                       // over; the other way round this could drop its last
                                       // reference.
                                       second->release();
                                       t->setOpacity(
                                           3);  // the old scene is still alive for the rest of the frame
                                   }),
                                   MoveBy::create(1, {10, 0})}));
    h.advance(0.1);
    EXPECT_EQ(Director::instance().getRunningScene(), second);
    EXPECT_EQ(Tracked::alive, 0);
    // The MoveBy alone would need another second, so a count of 0 after 0.1 s means the sequence
    // was stopped with its scene, not that it finished.
    EXPECT_EQ(Director::instance().getActionManager().totalActions(), 0u);
}

TEST(Ownership, DestroyedNodeTakesItsActionsTimersAndListeners) {
    Harness h;
    Tracked::alive = 0;
    {
        auto* t = makeNode<Tracked>();
        // Repeats without end, so the count can only fall to 0 if the node's destruction takes the
        // action along.
        t->runAction(RepeatForever::create(RotateBy::create(1, 90)));
        t->schedule([](float) {}, 0.1f, "x");
        t->scheduleUpdate();
        EXPECT_EQ(Director::instance().getActionManager().totalActions(), 1u);
    }
    h.step();  // never added anywhere: the pool frees it at the end of the frame
    EXPECT_EQ(Tracked::alive, 0);
    EXPECT_EQ(Director::instance().getActionManager().totalActions(), 0u);
    EXPECT_EQ(Director::instance().getScheduler().timerCount(), 0u);
}

TEST(Ownership, RetainedNodeSurvivesRemovalAndCanBeAddedAgain) {
    Harness h;
    Scene* s = Scene::create();
    Director::instance().runWithScene(s);
    Tracked::alive = 0;
    auto* t = makeNode<Tracked>();
    t->retain();
    s->addChild(t);
    t->removeFromParent();
    h.step();
    EXPECT_EQ(Tracked::alive, 1);
    s->addChild(t);
    // Comes after addChild, so the scene already holds the node and the reference count does not
    // touch zero in between.
    t->release();
    EXPECT_TRUE(t->isRunning());
    h.step();
    EXPECT_EQ(Tracked::alive, 1);
}

TEST(Sprites, PictureReplacementTakesTheNewSizeAndMissingFilesArePlaceholders) {
    Harness h;
    Sprite* s = Sprite::create("does-not-exist.png");
    ASSERT_NE(s->getTexture(), nullptr);
    EXPECT_EQ(s->getFileName(), "does-not-exist.png");
    EXPECT_GT(s->getContentSize().width, 0);
    EXPECT_TRUE(h.logContains("does-not-exist.png"));
    // One log line per missing file, however many sprites use it.
    Sprite::create("does-not-exist.png");
    int lines = 0;
    // Adds 1 for each log line that names the file, since the comparison converts to 0 or 1.
    for (auto& l : h.logLines()) lines += l.find("does-not-exist.png") != std::string::npos;
    EXPECT_EQ(lines, 1);
    Sprite* none = Sprite::create();
    EXPECT_EQ(none->getFileName(), "");
    EXPECT_EQ(none->getContentSize(), (Size{0, 0}));
    EXPECT_EQ(none->getAnchorPoint(), (Vec2{0.5f, 0.5f}));
}

}  // namespace

// A node moved to another parent from a callback of its own running sequence: the rest of the
// sequence runs on under the new parent, and the node outlives its old parent.
TEST(Ownership, NodeReparentedFromItsOwnSequenceKeepsRunningAndOutlivesItsOldParent) {
    Harness h;
    Scene* s = Scene::create();
    Director::instance().runWithScene(s);
    Tracked::alive = 0;
    Node* oldParent = makeNode<Tracked>();
    Node* newParent = Node::create();
    s->addChild(oldParent);
    s->addChild(newParent);
    auto* t = makeNode<Tracked>();
    oldParent->addChild(t);
    h.step();  // the pool lets go: the old parent holds the only reference
    // Pins the starting count, so that the 1 checked at the end really means one owner and no
    // leftover reference.
    ASSERT_EQ(t->referenceCount(), 1u);

    bool afterMove = false;
    t->runAction(Sequence::create({DelayTime::create(0.05f), CallFunc::create([&] {
                                       // addChild on a node that has another parent moves it.
                                       // Unlike removeFromParent, this leaves its actions running,
                                       // so the node must not be removed first.
                                       newParent->addChild(t, 5);
                                       // Must follow the move: while the node was still a child
                                       // here, it would leave the running scene together with its
                                       // old parent.
                                       oldParent->removeFromParent();  // freed at the frame's end
                                       t->setPosition(10, 0);
                                   }),
                                   MoveBy::create(0.2f, {100, 0}), CallFunc::create([&] { afterMove = true; })}));
    h.advance(0.5);
    EXPECT_EQ(Tracked::alive, 1) << "only the moved node is left";
    EXPECT_EQ(t->getParent(), newParent);
    EXPECT_EQ(t->getLocalZOrder(), 5);
    EXPECT_EQ(t->referenceCount(), 1u);
    EXPECT_TRUE(t->isRunning());
    EXPECT_TRUE(afterMove);
    // MoveBy starts from where the node is when its turn comes, after the callback has set x to
    // 10, so it ends at 10 + 100 = 110.
    EXPECT_NEAR(t->getPositionX(), 110, 1e-3);
    EXPECT_EQ(Director::instance().getActionManager().totalActions(), 0u);
}

// Taking a node out with removeFromParent (which cleans it up) from inside its own sequence stops
// that sequence where it is, but the node lives through the frame and can be added again.
TEST(Ownership, NodeRemovedAndReaddedFromItsOwnSequenceSurvivesWithItsActionsStopped) {
    Harness h;
    Scene* s = Scene::create();
    Director::instance().runWithScene(s);
    Tracked::alive = 0;
    Node* other = Node::create();
    s->addChild(other);
    auto* t = makeNode<Tracked>();
    s->addChild(t);
    h.step();
    bool ranOn = false;
    t->runAction(Sequence::create({DelayTime::create(0.05f), CallFunc::create([&] {
                                       // The scene held the only reference, so between this line
                                       // and the next no parent owns the node. It survives because
                                       // the release is put off to the end of the frame.
                                       t->removeFromParent();
                                       other->addChild(t);
                                   }),
                                   CallFunc::create([&] { ranOn = true; })}));
    h.advance(0.3);
    EXPECT_EQ(Tracked::alive, 1);
    EXPECT_EQ(t->getParent(), other);
    // Whatever kept the node alive during the removal must have let go by now, leaving the new
    // parent as the only owner.
    EXPECT_EQ(t->referenceCount(), 1u);
    EXPECT_FALSE(ranOn);
    EXPECT_EQ(t->getNumberOfRunningActions(), 0u);
}
