#pragma once
// Runs every node's actions once a frame, in the order they were started.
#include <cstddef>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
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

private:
    struct Entry;
    std::vector<Entry> entries_;
    bool updating_ = false;
};

}  // namespace engine
