#pragma once
// Runs every node's actions once a frame, in the order they were started.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

class Action;
class Node;

// A fresh action's first step comes in the frame after the one it was run in (so one run from
// a touch handler and one run from an action callback both move first in the next frame, with
// that frame's dt). Actions of nodes outside the running scene wait until their node enters it.
class ActionManager {
  public:
    ~ActionManager();
    // The Director calls this at the very start of each frame; an update() without it counts as
    // a frame of its own.
    void beginFrame();
    void addAction(Action* a, Node* target);
    void removeAction(Action* a);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t numberOfRunningActions(const Node* target) const;
    size_t numberOfRunningActionsByTag(const Node* target, int tag) const;
    size_t totalActions() const;
    void update(float dt);
    void clear();
    // Debug hook: told the target of every action about to step (play-mode invariant checks).
    using StepObserver = std::function<void(const Node* target)>;
    void setStepObserver(StepObserver o) { observer_ = std::move(o); }

  private:
    struct Entry {
        Action* action;
        Node* target;
        uint64_t born;  // frame it was run in
        bool dead;
        // The action's running part, while it is a plain tween the manager steps itself.
        Tween tween;
    };
    static_assert(sizeof(Entry) <= 64, "one entry to a cache line: the tween loop reads them in turn");
    void markDead(Entry& e);
    // One frame of a lent tween; false (the tween handed back) when this step would end it.
    static bool stepTween(Entry& e, float dt);
    static void lendTween(Entry& e);
    void compact();
    std::vector<Entry> entries_;
    std::vector<Action*> dying_;
    uint64_t frame_ = 0;
    bool frameBegun_ = false;
    bool updating_ = false;
    bool anyDead_ = false;
    StepObserver observer_;
};

}  // namespace engine
