#pragma once
// Timers and per-frame updates, owned by nodes (see Node::schedule). Deterministic: timers fire
// in the order they were scheduled; an interval timer carries left-over time so it doesn't drift.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Node;

// Like actions, a timer made during frame N is first counted in frame N+1; timers and updates of
// nodes outside the running scene wait until their node enters it.
class Scheduler {
public:
    ~Scheduler();
    void beginFrame();  // the Director calls this at the start of each frame
    using Callback = std::function<void(float)>;
    void schedule(Node* owner, Callback cb, float interval, unsigned repeat, float delay, const std::string& key);
    void unschedule(Node* owner, const std::string& key);
    void unscheduleAll(Node* owner);
    bool isScheduled(const Node* owner, const std::string& key) const;
    void scheduleUpdate(Node* owner);
    void unscheduleUpdate(Node* owner);
    void update(float dt);  // fires due timers, then per-frame updates
    size_t timerCount() const;
    void clear();
    // Debug hook: told the owner of every timer about to fire and every node about to update.
    using FireObserver = std::function<void(const Node* owner)>;
    void setFireObserver(FireObserver o) { observer_ = std::move(o); }

private:
    struct Timer;
    std::vector<Timer*> timers_;
    std::vector<Node*> updates_;
    std::vector<Timer*> dying_;  // reused, so timers ending add no allocation to the frame
    void compact();
    uint64_t frame_ = 0;
    bool frameBegun_ = false;
    bool updating_ = false;
    bool anyDead_ = false;
    FireObserver observer_;
};

}  // namespace engine
