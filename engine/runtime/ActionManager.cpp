#include "engine/runtime/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::~ActionManager() {
    clear();
}

void ActionManager::beginFrame() {
    ++frame_;
    frameBegun_ = true;
}

void ActionManager::addAction(Action* a, Node* target) {
    if (!a || !target) return;
    a->retain();
    target->hasActions_ = true;
    entries_.push_back({a, target, frame_, false});
    // Started now, so it sees the node as it is when run (a relative move starts from here).
    a->startWithTarget(target);
}

void ActionManager::markDead(Entry& e) {
    if (e.dead) return;
    e.dead = true;
    anyDead_ = true;
    if (e.action->getTarget()) e.action->stop();
}

void ActionManager::compact() {
    if (!anyDead_ || updating_) return;
    anyDead_ = false;
    // Collect first, release afterwards: releasing can free nodes whose destructors come back here.
    std::vector<Action*> dying;
    dying.swap(dying_);
    auto keep = std::remove_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        if (e.dead) dying.push_back(e.action);
        return e.dead;
    });
    entries_.erase(keep, entries_.end());
    for (Action* a : dying) a->release();
    dying.clear();
    if (dying_.capacity() < dying.capacity()) dying_.swap(dying);
}

void ActionManager::removeAction(Action* a) {
    for (auto& e : entries_)
        if (e.action == a && !e.dead) markDead(e);
    compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].target == target && !entries_[i].dead) markDead(entries_[i]);
    compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.target == target && !e.dead && e.action->getTag() == tag) {
            markDead(e);
            break;
        }
    }
    compact();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.target == target && !e.dead && e.action->getTag() == tag) markDead(e);
    }
    compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const auto& e : entries_)
        if (e.target == target && !e.dead && e.action->getTag() == tag) return e.action;
    return nullptr;
}

size_t ActionManager::numberOfRunningActions(const Node* target) const {
    size_t n = 0;
    for (const auto& e : entries_) n += (e.target == target && !e.dead);
    return n;
}

size_t ActionManager::numberOfRunningActionsByTag(const Node* target, int tag) const {
    size_t n = 0;
    for (const auto& e : entries_) n += (e.target == target && !e.dead && e.action->getTag() == tag);
    return n;
}

size_t ActionManager::totalActions() const {
    size_t n = 0;
    for (const auto& e : entries_) n += !e.dead;
    return n;
}

void ActionManager::update(float dt) {
    if (!frameBegun_) beginFrame();
    frameBegun_ = false;
    updating_ = true;
    // Only what existed when the update began; entries added meanwhile start next frame.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        // No reference kept across step(): callbacks may add entries and move the vector.
        if (entries_[i].dead || entries_[i].born >= frame_ || !entries_[i].target->isRunning()) continue;
        Action* a = entries_[i].action;
        if (observer_) observer_(entries_[i].target);
        a->step(dt);
        if (!entries_[i].dead && a->isDone()) markDead(entries_[i]);
    }
    updating_ = false;
    compact();
}

void ActionManager::clear() {
    for (auto& e : entries_) {
        if (!e.dead) {
            e.dead = true;
            anyDead_ = true;
            // No stop(): the targets may already be half destroyed (shutdown, reset).
        }
    }
    compact();
}

}  // namespace engine
