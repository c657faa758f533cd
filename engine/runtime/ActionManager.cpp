#include "engine/runtime/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/runtime/RunningCode.h"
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
    entries_.push_back({a, target, frame_, false, {}});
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

// Inline: it is the whole per-frame work of most actions.
inline bool ActionManager::stepTween(Entry& e, float dt) {
    Tween& tw = e.tween;
    // The same arithmetic as the action's own step and update (Tween's helpers), so lending
    // changes no value.
    const float elapsed = tw.elapsed + dt;
    if (elapsed + ActionInterval::kEndEpsilon >= tw.duration) {
        // The last step goes through the action, so whatever holds it moves on as usual. Its
        // running part is still the one lent: only the action's own steps change that.
        e.action->runningPart()->lendBack(tw);
        tw.kind = Tween::Kind::None;
        return false;
    }
    tw.elapsed = elapsed;
    float t = elapsed * tw.invDuration;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    Node* n = e.target;
    switch (tw.kind) {
        case Tween::Kind::Position:
            n->setPosition(Tween::lerp(tw.from, tw.to, t));
            break;
        case Tween::Kind::Scale:
            n->setScale(Tween::lerp(tw.from.x, tw.to.x, t), Tween::lerp(tw.from.y, tw.to.y, t));
            break;
        case Tween::Kind::Opacity:
            n->setOpacity(Tween::opacityAt(tw.from.x, tw.to.x, t));
            break;
        case Tween::Kind::Rotation:
            n->setRotation(Tween::turn(tw.from.x, tw.to.x, t));
            break;
        case Tween::Kind::Delay:
        case Tween::Kind::None:
            break;
    }
    return true;
}

void ActionManager::update(float dt) {
    if (!frameBegun_) beginFrame();
    frameBegun_ = false;
    updating_ = true;
    // Only what existed when the update began; entries added meanwhile start next frame.
    const size_t n = entries_.size();
    // Nodes lie all over the heap; fetching the ones a few entries ahead keeps the tween loop
    // from waiting on each in turn.
    constexpr size_t kAhead = 8;
    // Locals, not members: the tween loop's stores into nodes would make the compiler read the
    // members again for every entry.
    const uint64_t frame = frame_;
    const bool observe = static_cast<bool>(observer_);
    Entry* entries = entries_.data();
    for (size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) __builtin_prefetch(entries[i + kAhead].target, 1);
        Entry* e = &entries[i];
        // A lent tween was stepped before, so it is never one run this frame.
        if (e->dead || (e->tween.kind == Tween::Kind::None && e->born >= frame) || !e->target->isRunning())
            continue;
        if (observe) {
            observer_(e->target);
            entries = entries_.data();
            e = &entries[i];
        }
        if (e->tween.kind != Tween::Kind::None && stepTween(*e, dt)) continue;
        Action* a = e->action;
        {
            RunningCode::Scope code(e->target);
            a->step(dt);
        }
        // Callbacks may have added entries and moved them.
        entries = entries_.data();
        Entry& after = entries[i];
        if (after.dead) continue;
        if (a->isDone()) {
            markDead(after);
        } else {
            lendTween(after);
        }
    }
    updating_ = false;
    compact();
}

void ActionManager::lendTween(Entry& e) {
    e.tween.kind = Tween::Kind::None;
    ActionInterval* part = e.action->runningPart();
    if (part && part->getTarget() == e.target) part->lend(e.tween);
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
