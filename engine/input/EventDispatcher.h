#pragma once
// Routes touches and keys to listeners. Its on/off switch blocks every touch while off (games
// use it to hold input during an animation). Input arrives queued and is delivered at the start
// of the frame.
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/input/Touch.h"

namespace engine {

class EventListener;
class EventListenerTouchOneByOne;
class EventListenerKeyboard;
class Node;

class EventDispatcher {
public:
    // The listener lives while its node does (removed with it).
    void addEventListenerWithSceneGraphPriority(EventListener* l, Node* node);
    void removeEventListener(EventListener* l);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();

    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    // Set by the Director while a transition runs.
    void setBlocked(bool b) { blocked_ = b; }
    bool isBlocked() const { return blocked_; }

    // Queueing (platform and harness). Locations are design coordinates.
    enum class TouchPhase { Began, Moved, Ended, Cancelled };
    void queueTouch(TouchPhase phase, Vec2 designLocation);
    void queueKey(KeyCode key, bool pressed);
    void deliverQueued();  // the Director calls this first in each frame

    // Immediate delivery (what deliverQueued does for each item).
    void dispatchTouch(TouchPhase phase, Vec2 designLocation);
    void dispatchKey(KeyCode key, bool pressed);

    size_t listenerCount() const { return listeners_.size(); }
    // Drops every listener, claim and queued item; switch on, not blocked (Director::reset).
    void reset();
    // Whether a touch is down (began delivered, no end yet).
    bool isTouchDown() const { return touchDown_; }

private:
    struct Item { bool isKey; TouchPhase phase; Vec2 loc; KeyCode key; bool pressed; };
    std::vector<Item> queue_;
    std::vector<EventListener*> listeners_;
    std::vector<EventListenerTouchOneByOne*> claimed_;
    std::vector<Item> delivering_;
    std::vector<EventListener*> scratch_;
    void cancelClaims();
    void orderedListeners(bool keys);
    Touch touch_;
    bool touchDown_ = false;
    bool enabled_ = true;
    bool blocked_ = false;
};

}  // namespace engine
