#pragma once
#include <functional>

#include "engine/core/Ref.h"
#include "engine/input/Touch.h"

namespace engine {

class Node;

class EventListener : public Ref {
public:
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    Node* getOwner() const { return owner_; }
    void setOwner(Node* n) { owner_ = n; }

protected:
    bool enabled_ = true;
    Node* owner_ = nullptr;
};

// Asked one touch at a time, front-most node first. onTouchBegan returning true claims the
// touch: this listener then gets its moves and its end. A swallowing claim stops the touch from
// reaching listeners behind.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;
    void setSwallowTouches(bool s) { swallow_ = s; }
    bool isSwallowTouches() const { return swallow_; }

private:
    bool swallow_ = false;
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
};

}  // namespace engine
