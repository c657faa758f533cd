/*
 * Queues touches and keys, then delivers them to listeners attached to nodes of the running scene,
 * front-most first. A touch's beginning is offered to the listeners in turn; those that accept are
 * kept in claimed_, and only they hear its moves and its end. Keys have no claims, so each press
 * or release asks afresh. Handlers may remove listeners while a dispatch runs: the dispatch holds
 * its own references, and a null owner marks a listener as removed.
 */
#include "engine/input/EventDispatcher.h"

#include <algorithm>

#include "engine/input/EventListener.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/RunningCode.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

// Nodes carrying listeners in draw order (back to front), walked the way Node::visit draws.
struct OwnerWalker {
    // Children must be sorted first, because the loop splits them at z 0: with children at -1, 0
    // and 2 the order is -1, the node itself, 0, 2. A node whose listeners were all removed may
    // still be listed; it then matches nothing in orderedListeners().
    static void walk(Node* n, std::vector<Node*>& out) {
        n->sortChildrenIfNeeded();
        size_t i = 0;
        const auto& kids = n->children_;
        for (; i < kids.size() && kids[i]->z_ < 0; ++i) walk(kids[i], out);
        if (n->hasListeners_) out.push_back(n);
        for (; i < kids.size(); ++i) walk(kids[i], out);
    }
};

namespace {
void collectOwners(Node* n, std::vector<Node*>& out) {
    OwnerWalker::walk(n, out);
}
}  // namespace

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* l, Node* node) {
    if (!l || !node) return;
    if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) return;
    // The list's own reference, given back at the end of removeEventListener().
    l->retain();
    l->setOwner(node);
    node->hasListeners_ = true;
    listeners_.push_back(l);
}

void EventDispatcher::removeEventListener(EventListener* l) {
    auto it = std::find(listeners_.begin(), listeners_.end(), l);
    if (it == listeners_.end()) return;
    listeners_.erase(it);
    // A claim holds a second reference, released here. The list's reference goes last, so the
    // listener is still alive when its owner is cleared.
    auto c = std::find(claimed_.begin(), claimed_.end(), l);
    if (c != claimed_.end()) {
        claimed_.erase(c);
        l->release();
    }
    l->setOwner(nullptr);  // marks it gone for a dispatch in progress
    l->release();
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    // Gathered first, since removeEventListener() erases from the list being walked.
    std::vector<EventListener*> gone;
    for (EventListener* l : listeners_) {
        Node* o = l->getOwner();
        bool match = o == node;
        if (!match && recursive)
            for (Node* p = o ? o->getParent() : nullptr; p && !match; p = p->getParent()) match = p == node;
        if (match) gone.push_back(l);
    }
    for (EventListener* l : gone) removeEventListener(l);
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> all = listeners_;
    for (EventListener* l : all) removeEventListener(l);
}

void EventDispatcher::reset() {
    removeAllEventListeners();
    // Removal above has already dropped the claims of registered listeners; this releases what is
    // left. No cancel handler runs.
    for (EventListener* l : claimed_) l->release();
    claimed_.clear();
    queue_.clear();
    touchDown_ = false;
    enabled_ = true;
    blocked_ = false;
}

void EventDispatcher::queueTouch(TouchPhase phase, Vec2 designLocation) {
    queue_.push_back({false, phase, designLocation, KeyCode::Unknown, false});
}

void EventDispatcher::queueKey(KeyCode key, bool pressed) {
    queue_.push_back({true, TouchPhase::Began, {}, key, pressed});
}

void EventDispatcher::deliverQueued() {
    if (queue_.empty()) return;
    // What handlers queue while we deliver waits for the next frame.
    delivering_.clear();
    delivering_.swap(queue_);
    for (const Item& it : delivering_) {
        if (it.isKey)
            dispatchKey(it.key, it.pressed);
        else
            dispatchTouch(it.phase, it.loc);
    }
    delivering_.clear();
}

// scratch_ <- listeners of one kind, front-most first, each retained for the dispatch.
void EventDispatcher::orderedListeners(bool keys) {
    scratch_.clear();
    Scene* scene = Director::instance().getRunningScene();
    if (!scene || listeners_.empty()) return;
    std::vector<Node*> owners;
    collectOwners(scene, owners);
    // The walk is back to front, so it is read in reverse; listeners on the same node keep the
    // order they were added. The caller must release each entry.
    for (auto n = owners.rbegin(); n != owners.rend(); ++n) {
        for (EventListener* l : listeners_) {
            if (l->getOwner() != *n) continue;
            bool isKey = dynamic_cast<EventListenerKeyboard*>(l) != nullptr;
            if (isKey != keys) continue;
            l->retain();
            scratch_.push_back(l);
        }
    }
}

// Asked again just before each call, because an earlier handler may have removed or disabled the
// listener or stopped its node.
static bool usable(EventListener* l) {
    Node* o = l->getOwner();
    return o && l->isEnabled() && o->isRunning();
}

void EventDispatcher::cancelClaims() {
    std::vector<EventListenerTouchOneByOne*> claims;
    // Taken out before any handler runs, so a handler that removes its listener finds no claim to
    // release a second time.
    claims.swap(claimed_);
    touchDown_ = false;
    Event ev;
    for (auto* l : claims) {
        if (l->getOwner() && l->onTouchCancelled) {
            RunningCode::Scope code(l->getOwner());
            l->onTouchCancelled(&touch_, &ev);
        }
        l->release();
    }
}

void EventDispatcher::dispatchTouch(TouchPhase phase, Vec2 loc) {
    if (phase == TouchPhase::Began) {
        // One touch at a time: a new finger ends whatever the last one was doing.
        if (!claimed_.empty()) cancelClaims();
        // Stays false when the beginning is dropped, so the rest of that touch is ignored even if
        // input is switched back on halfway.
        touchDown_ = false;
        if (!enabled_ || blocked_) return;
        touchDown_ = true;
        touch_.setTouchInfo(0, loc, true);
        orderedListeners(false);
        std::vector<EventListener*> asked;
        // Moved to a local, since a handler that starts another dispatch would overwrite scratch_.
        asked.swap(scratch_);
        Event ev;
        for (EventListener* base : asked) {
            // Whatever is not a keyboard listener is taken to be this type.
            auto* l = static_cast<EventListenerTouchOneByOne*>(base);
            if (!usable(l) || !l->onTouchBegan) continue;
            bool claims = [&] {
                RunningCode::Scope code(l->getOwner());
                return l->onTouchBegan(&touch_, &ev);
            }();
            // A handler may have removed its own listener; a claim is kept only while it has an
            // owner.
            if (claims && l->getOwner()) {
                l->retain();
                claimed_.push_back(l);
                // Listeners further back are not asked, but earlier claims stand. Without
                // swallowing, several listeners can hold the same touch.
                if (l->isSwallowTouches()) break;
            }
            if (ev.isStopped()) break;
        }
        for (EventListener* l : asked) l->release();
        asked.clear();
        // Hands the larger buffer back for the next dispatch to reuse.
        if (scratch_.capacity() < asked.capacity()) scratch_.swap(asked);
        return;
    }
    if (!touchDown_) return;  // its beginning was dropped
    if (!enabled_ || blocked_) {
        // Switched off mid-touch: the holders hear a cancel, so nothing is left pressed.
        cancelClaims();
        return;
    }
    touch_.setTouchInfo(0, loc, false);
    const bool ends = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
    std::vector<EventListenerTouchOneByOne*> holders;
    if (ends)
        holders.swap(claimed_);
    else
        for (auto* l : claimed_) {
            l->retain();
            holders.push_back(l);
        }
    if (ends) touchDown_ = false;
    Event ev;
    for (auto* l : holders) {
        // Only removal silences a holder: one disabled since the touch began still hears the move
        // or the end.
        if (l->getOwner()) {
            RunningCode::Scope code(l->getOwner());
            switch (phase) {
                case TouchPhase::Moved:
                    if (l->onTouchMoved) l->onTouchMoved(&touch_, &ev);
                    break;
                case TouchPhase::Ended:
                    if (l->onTouchEnded) l->onTouchEnded(&touch_, &ev);
                    break;
                case TouchPhase::Cancelled:
                    if (l->onTouchCancelled) l->onTouchCancelled(&touch_, &ev);
                    break;
                case TouchPhase::Began:
                    break;
            }
        }
        l->release();
    }
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    // enabled_ holds back touches only; keys stop for blocked_ alone.
    if (blocked_) return;
    orderedListeners(true);
    std::vector<EventListener*> asked;
    asked.swap(scratch_);
    Event ev;
    for (EventListener* base : asked) {
        auto* l = static_cast<EventListenerKeyboard*>(base);
        if (!usable(l)) continue;
        RunningCode::Scope code(l->getOwner());
        if (pressed && l->onKeyPressed) l->onKeyPressed(key, &ev);
        if (!pressed && l->onKeyReleased) l->onKeyReleased(key, &ev);
        if (ev.isStopped()) break;
    }
    for (EventListener* l : asked) l->release();
}

}  // namespace engine
