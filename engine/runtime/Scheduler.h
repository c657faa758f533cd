#pragma once
// Timers and per-frame updates, owned by nodes (see Node::schedule). Deterministic: timers fire
// in the order they were scheduled; an interval timer carries left-over time so it doesn't drift.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Node;

class Scheduler {
public:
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

private:
    struct Timer;
    std::vector<Timer*> timers_;
    std::vector<Node*> updates_;
    bool updating_ = false;
};

}  // namespace engine
