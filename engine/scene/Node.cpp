/*
 * Keeps a tree of nodes and works out where each one sits, when it is live and in what order it
 * draws. addChild and removeChild move references and parent links, and pass the running state
 * down through onEnter and onExit. Geometry setters only mark a cached local transform dirty; it
 * is rebuilt on the next read, and world transforms are multiplied up the parent chain on request.
 * Child order is lazy in the same way: a dirty flag is set on change and the list is sorted before
 * entering, drawing or handing it out. Actions and timers live in the Director's managers, reached
 * here mostly behind per-node flags.
 */
#include "engine/scene/Node.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <numbers>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "engine/actions/Action.h"
#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/runtime/ActionManager.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Scheduler.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
// Shared by all nodes and only ever counted up, so no two additions get the same number and
// siblings with equal z have a definite order.
uint64_t nextArrival = 0;
}

Node* Node::create() {
    return makeNode<Node>();
}

Node::Node() = default;

// A child may outlive its parent if something else holds a reference, so its parent link is
// cleared before the release. No onExit or cleanup runs on the children here.
Node::~Node() {
    for (Node* c : children_) {
        c->parent_ = nullptr;
        c->release();
    }
    children_.clear();
    Director& d = Director::instance();
    if (hasActions_) d.getActionManager().removeAllActionsFromTarget(this);
    if (hasTimers_ || updateScheduled_) d.getScheduler().unscheduleAll(this);
    if (hasListeners_) d.getEventDispatcher().removeEventListenersForTarget(this, false);
}

namespace {

// Cuts after the last "::" that lies outside brackets, so template arguments keep their
// qualifiers: "game::Slot<ui::Item>" gives "Slot<ui::Item>", because the second "::" is met at
// depth 1. Falls back to the mangled name when demangling fails.
std::string bareGameClass(const char* mangled) {
    int status = 0;
    char* dem = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string full = (status == 0 && dem) ? dem : mangled;
    // The demangler allocates its result with malloc, so it is freed here once copied; freeing
    // null after a failure does nothing.
    std::free(dem);
    if (full.rfind("engine::", 0) == 0) return "";
    // The bare class name: game namespaces are noise in a dump.
    int depth = 0;
    size_t cut = 0;
    for (size_t i = 0; i + 1 < full.size(); ++i) {
        char ch = full[i];
        if (ch == '<' || ch == '(')
            ++depth;
        else if (ch == '>' || ch == ')')
            --depth;
        else if (depth == 0 && ch == ':' && full[i + 1] == ':')
            cut = i + 2;
    }
    return full.substr(cut);
}

}  // namespace

std::string Node::gameClass() const {
    // Demangling is slow and dumps and probes ask for every node every frame: once per class.
    static std::mutex lock;
    static std::unordered_map<std::type_index, std::string> known;
    const std::type_index type(typeid(*this));
    std::lock_guard<std::mutex> guard(lock);
    auto it = known.find(type);
    if (it == known.end()) it = known.emplace(type, bareGameClass(typeid(*this).name())).first;
    return it->second;
}

// Each level divides by 255 and drops the fraction: 128 under a parent of 128 gives 16384 / 255 =
// 64. The product never exceeds 255, so the final cast loses nothing.
uint8_t Node::getDisplayedOpacity() const {
    unsigned o = opacity_;
    for (Node* p = parent_; p; p = p->parent_) o = o * p->opacity_ / 255;
    return uint8_t(o);
}

// ---- tree ----

void Node::addChild(Node* child) {
    // Passes on the z and tag the child already has; reading them is why null is checked here as
    // well as in the full overload.
    if (child) addChild(child, child->z_, child->tag_);
}

void Node::addChild(Node* child, int z) {
    if (child) addChild(child, z, child->tag_);
}

void Node::addChild(Node* child, int z, int tag) {
    if (!child) return;
    // The walk starts at this node itself, so adding a node to itself is refused too.
    for (const Node* p = this; p; p = p->parent_) {
        if (p == child) {
            log("addChild: a node cannot become its own descendant");
            return;
        }
    }
    if (child->parent_ == this) {
        log("addChild: the node is already a child here");
        return;
    }
    child->retain();  // the new parent's reference
    // Moving between parents skips cleanup, so actions and timers carry on. The retain above must
    // come first, since the old parent gives up its reference here.
    if (child->parent_) child->parent_->removeChild(child, false);
    child->parent_ = this;
    child->z_ = z;
    child->tag_ = tag;
    child->orderOfArrival_ = ++nextArrival;
    children_.push_back(child);
    childrenDirty_ = true;
    // Done last, so an onEnter handler already sees the parent, z and tag. Under a parent that
    // isn't running, the child waits for that parent's own onEnter.
    if (running_ && !child->running_) child->onEnter();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // The child is still linked during onExit and cleanup, so handlers can reach the parent and
    // scene.
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    // Look it up again: onExit handlers may have changed the list.
    it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    child->parent_ = nullptr;
    // Freed at the end of the frame, not now: the caller may be inside the child's own callback.
    child->autorelease();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeAllChildren() {
    // Handlers run below while children_ is already empty, so a removeChild call from one of them
    // finds nothing and cannot release the child twice.
    std::vector<Node*> old;
    old.swap(children_);
    for (Node* c : old) {
        if (c->running_) c->onExit();
        c->cleanup();
        c->parent_ = nullptr;
        c->autorelease();
    }
    childrenDirty_ = false;
}

void Node::removeFromParent() {
    if (parent_) parent_->removeChild(this, true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::sortChildrenIfNeeded() const {
    if (!childrenDirty_) return;
    // Insertion sort: stable, allocation-free and fast on the nearly sorted lists we have.
    for (size_t i = 1; i < children_.size(); ++i) {
        Node* n = children_[i];
        size_t j = i;
        // Arrival breaks ties because z can change later: with A added before B, both at z 0,
        // raising A to 1 and then back to 0 puts A behind B again.
        while (j > 0 &&
               (children_[j - 1]->z_ > n->z_ ||
                (children_[j - 1]->z_ == n->z_ && children_[j - 1]->orderOfArrival_ > n->orderOfArrival_))) {
            children_[j] = children_[j - 1];
            --j;
        }
        children_[j] = n;
    }
    childrenDirty_ = false;
}

// This is the live list, not a copy: adding or removing children while iterating over it can
// invalidate the iterators.
const std::vector<Node*>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return children_;
}

// Looks at direct children only. With duplicate tags the first in the list's current order wins,
// and that order may not be sorted yet.
Node* Node::getChildByTag(int tag) const {
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    if (z_ == z) return;
    z_ = z;
    if (parent_) parent_->childrenDirty_ = true;
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    // Null when the topmost node is not a Scene, as in a detached subtree.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// ---- transforms ----

AffineTransform Node::nodeToParentTransform() const {
    if (transformDirty_) {
        // Clockwise degrees in a y-up space.
        float rad = -rotation_ * float(std::numbers::pi) / 180.0f;
        float cs = 1, sn = 0;
        if (rotation_ != 0) {
            cs = std::cos(rad);
            sn = std::sin(rad);
        }
        AffineTransform t;
        t.a = cs * scaleX_;
        t.b = sn * scaleX_;
        t.c = -sn * scaleY_;
        t.d = cs * scaleY_;
        float ax = anchor_.x * contentSize_.width, ay = anchor_.y * contentSize_.height;
        float px = position_.x, py = position_.y;
        if (ignoreAnchorForPosition_) {
            px += ax;
            py += ay;
        }
        // Chosen so the anchor lands on the position. Size 100 x 50, anchor (0.5, 0.5), scale 2,
        // position (200, 100): the origin goes to (200 - 100, 100 - 50) = (100, 50). With the
        // anchor ignored, px and py are first moved to (250, 125), giving (150, 75).
        t.tx = px - (t.a * ax + t.c * ay);
        t.ty = py - (t.b * ax + t.d * ay);
        transform_ = t;
        transformDirty_ = false;
    }
    return transform_;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Parents multiply on the left, so the node's own transform applies first and the root's last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

AffineTransform Node::worldToNodeTransform() const {
    return nodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(Vec2 world) const {
    return worldToNodeTransform().apply(world);
}

Vec2 Node::convertToWorldSpace(Vec2 local) const {
    return nodeToWorldTransform().apply(local);
}

// Covers this node's content size only; children that stick out are not counted.
Rect Node::getBoundingBox() const {
    return nodeToParentTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

Rect Node::worldBoundingBox() const {
    return nodeToWorldTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

// ---- actions ----

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // An action object runs on one node at a time; running it again runs a fresh copy.
    if (action->getTarget()) action = action->clone();
    Director::instance().getActionManager().addAction(action, this);
    return action;
}

void Node::stopAllActions() {
    if (hasActions_) Director::instance().getActionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    if (action && hasActions_) Director::instance().getActionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    if (hasActions_) Director::instance().getActionManager().removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    if (hasActions_) Director::instance().getActionManager().removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return hasActions_ ? Director::instance().getActionManager().getActionByTag(tag, this) : nullptr;
}

size_t Node::getNumberOfRunningActions() const {
    return hasActions_ ? Director::instance().getActionManager().numberOfRunningActions(this) : 0;
}

size_t Node::getNumberOfRunningActionsByTag(int tag) const {
    return hasActions_ ? Director::instance().getActionManager().numberOfRunningActionsByTag(this, tag) : 0;
}

// ---- timers ----

void Node::schedule(TimerCallback cb, float interval, unsigned repeat, float delay, const std::string& key) {
    // No flag check here, unlike unschedule: this call may be what gives the scheduler its first
    // timer for the node.
    Director::instance().getScheduler().schedule(this, std::move(cb), interval, repeat, delay, key);
}

void Node::schedule(TimerCallback cb, float interval, const std::string& key) {
    schedule(std::move(cb), interval, kRepeatForever, 0, key);
}

void Node::scheduleOnce(TimerCallback cb, float delay, const std::string& key) {
    schedule(std::move(cb), 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    if (hasTimers_) Director::instance().getScheduler().unschedule(this, key);
}

bool Node::isScheduled(const std::string& key) const {
    return hasTimers_ && Director::instance().getScheduler().isScheduled(this, key);
}

void Node::unscheduleAllCallbacks() {
    if (hasTimers_ || updateScheduled_) Director::instance().getScheduler().unscheduleAll(this);
}

void Node::scheduleUpdate() {
    Director::instance().getScheduler().scheduleUpdate(this);
}

void Node::unscheduleUpdate() {
    if (updateScheduled_) Director::instance().getScheduler().unscheduleUpdate(this);
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->cleanup();
}

// ---- lifecycle ----

void Node::onEnter() {
    // Set before the children enter, so a child added by a handler enters at once through
    // addChild; the running_ test below then keeps it from entering twice. An override that
    // doesn't call this leaves the subtree not running.
    running_ = true;
    sortChildrenIfNeeded();
    for (size_t i = 0; i < children_.size(); ++i)
        if (!children_[i]->running_) children_[i]->onEnter();
}

void Node::onExit() {
    // Cleared first, so a child added by a handler during the exit is not entered.
    running_ = false;
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i]->running_) children_[i]->onExit();
}

// ---- drawing ----

void Node::visit(Renderer& r, const AffineTransform& parentToWorld, uint8_t parentOpacity) {
    if (!visible_) return;
    AffineTransform toWorld = parentToWorld * nodeToParentTransform();
    // Scaled to nothing (a closed popup waits at scale 0): neither this node nor anything under
    // it covers a pixel, so none of it is drawn, and no picture of it is uploaded for nothing.
    if (toWorld.a * toWorld.d - toWorld.b * toWorld.c == 0) return;
    auto drawn = uint8_t(unsigned(parentOpacity) * opacity_ / 255);
    sortChildrenIfNeeded();
    size_t i = 0, n = children_.size();
    // Relies on the sort above, as it stops at the first z that is not negative. With z of -1, 0
    // and 3, the -1 child draws behind this node, and the loop after draw() goes on with 0 and 3.
    for (; i < n && children_[i]->z_ < 0; ++i) children_[i]->visit(r, toWorld, drawn);
    draw(r, toWorld, drawn);
    for (; i < children_.size(); ++i) children_[i]->visit(r, toWorld, drawn);
}

}  // namespace engine
