#pragma once
#include "engine/core/Geometry.h"

namespace engine {

// One finger (or the mouse). Locations are design coordinates.
class Touch {
public:
    Vec2 getLocation() const { return location_; }            // y up
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    Vec2 getLocationInView() const;                           // design units, y down
    int getId() const { return id_; }

    void setTouchInfo(int id, Vec2 designLocation, bool first);

private:
    int id_ = 0;
    Vec2 location_, previous_, start_;
};

class Event {
public:
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    bool stopped_ = false;
};

enum class KeyCode { Unknown, Back, Escape = Back, Menu, Enter, F11 };

}  // namespace engine
