#include "engine/runtime/Scheduler.h"

#include <algorithm>

#include "engine/runtime/RunningCode.h"
#include "engine/scene/Node.h"

namespace engine {

struct Scheduler::Timer {
    Node* owner;
    Callback cb;
    std::string key;
    double interval;
    double nextAt;     // owner's timer clock value of the next firing
    double clock = 0;  // time this timer has run (only while its node is in the running scene)
    double lastFire = 0;
    unsigned repeat;  // extra firings after the first
    unsigned fired = 0;
    uint64_t born;
    bool dead = false;
};

Scheduler::~Scheduler() {
    clear();
}

void Scheduler::beginFrame() {
    ++frame_;
    frameBegun_ = true;
}

void Scheduler::schedule(Node* owner, Callback cb, float interval, unsigned repeat, float delay,
                         const std::string& key) {
    if (!owner || !cb) return;
    unschedule(owner, key);  // one timer per key: scheduling again replaces it
    owner->hasTimers_ = true;
    auto* t = new Timer{owner, std::move(cb), key, interval < 0 ? 0.0 : double(interval), 0};
    t->nextAt = delay > 0 ? double(delay) : t->interval;
    t->repeat = repeat;
    t->born = frame_;
    timers_.push_back(t);
}

void Scheduler::unschedule(Node* owner, const std::string& key) {
    for (Timer* t : timers_) {
        if (!t->dead && t->owner == owner && t->key == key) {
            t->dead = true;
            anyDead_ = true;
        }
    }
    compact();
}

void Scheduler::unscheduleAll(Node* owner) {
    for (Timer* t : timers_) {
        if (!t->dead && t->owner == owner) {
            t->dead = true;
            anyDead_ = true;
        }
    }
    unscheduleUpdate(owner);
    compact();
}

bool Scheduler::isScheduled(const Node* owner, const std::string& key) const {
    for (const Timer* t : timers_)
        if (!t->dead && t->owner == owner && t->key == key) return true;
    return false;
}

void Scheduler::scheduleUpdate(Node* owner) {
    if (!owner || owner->updateScheduled_) return;
    owner->updateScheduled_ = true;
    updates_.push_back(owner);
}

void Scheduler::unscheduleUpdate(Node* owner) {
    if (!owner || !owner->updateScheduled_) return;
    owner->updateScheduled_ = false;
    for (auto& n : updates_) {
        if (n == owner) {
            n = nullptr;
            anyDead_ = true;
        }
    }
    compact();
}

void Scheduler::compact() {
    if (!anyDead_ || updating_) return;
    anyDead_ = false;
    std::vector<Timer*> dying;
    dying.swap(dying_);
    auto keep = std::remove_if(timers_.begin(), timers_.end(), [&](Timer* t) {
        if (t->dead) dying.push_back(t);
        return t->dead;
    });
    timers_.erase(keep, timers_.end());
    updates_.erase(std::remove(updates_.begin(), updates_.end(), nullptr), updates_.end());
    // Deleting runs the callbacks' destructors, which may come back here: the list is local.
    for (Timer* t : dying) delete t;
    dying.clear();
    if (dying_.capacity() < dying.capacity()) dying_.swap(dying);
}

void Scheduler::update(float dt) {
    if (!frameBegun_) beginFrame();
    frameBegun_ = false;
    updating_ = true;
    const size_t n = timers_.size();
    for (size_t i = 0; i < n; ++i) {
        Timer* t = timers_[i];
        if (t->dead || t->born >= frame_ || !t->owner->isRunning()) continue;
        t->clock += dt;
        // Catch up at most a few firings in one frame; a zero interval fires once a frame.
        for (int guard = 0; !t->dead && t->clock + 1e-6 >= t->nextAt && guard < 8; ++guard) {
            float since = float(t->clock - t->lastFire);
            t->lastFire = t->clock;
            bool last = t->repeat != Node::kRepeatForever && t->fired >= t->repeat;
            ++t->fired;
            t->nextAt += t->interval;
            if (last) {
                t->dead = true;
                anyDead_ = true;
            }
            // The callback may unschedule (or replace) this very timer; the object lives until
            // compact(), and its callback is never reassigned.
            if (observer_) observer_(t->owner);
            RunningCode::Scope code(t->owner);
            t->cb(since);
            if (t->interval <= 0) break;
        }
    }
    const size_t m = updates_.size();
    for (size_t i = 0; i < m; ++i) {
        Node* node = updates_[i];
        if (node && node->isRunning()) {
            if (observer_) observer_(node);
            RunningCode::Scope code(node);
            node->update(dt);
        }
    }
    updating_ = false;
    compact();
}

size_t Scheduler::timerCount() const {
    size_t c = 0;
    for (const Timer* t : timers_) c += !t->dead;
    return c;
}

void Scheduler::clear() {
    for (Timer* t : timers_) t->dead = true;
    for (Node* n : updates_)
        if (n) n->updateScheduled_ = false;
    updates_.assign(updates_.size(), nullptr);
    anyDead_ = true;
    compact();
}

}  // namespace engine
