/*
 * Keeps a touch's current, previous and start locations in step, so the first update has zero
 * delta, and converts to y-down view coordinates.
 */
#include "engine/input/Touch.h"

#include "engine/runtime/Director.h"

namespace engine {

Vec2 Touch::getLocationInView() const {
    return {location_.x, Director::instance().getWinSize().height - location_.y};
}

void Touch::setTouchInfo(int id, Vec2 designLocation, bool first) {
    id_ = id;
    if (first) {
        start_ = previous_ = location_ = designLocation;
    } else {
        previous_ = location_;
        location_ = designLocation;
    }
}

}  // namespace engine
