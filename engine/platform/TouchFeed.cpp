/*
 * A down call claims source_ and later calls must match that claim, so a gesture reaches the sink
 * as Began, any number of Moved, then Ended or Cancelled. Positions are scaled to window pixels
 * and passed through toDesign_, and send() keeps the result in last_ for cancel(). The scaling
 * relies on the sizes last given to setWindow.
 */
#include "engine/platform/TouchFeed.h"

#include <algorithm>

namespace engine {

// With 700x384 points and 1400x768 pixels, the mouse at (100, 50) becomes pixel (200, 100). The
// floor of 1 avoids dividing by zero.
Vec2 TouchFeed::fromPoints(float x, float y) const {
    float sx = pixels_.width / std::max(points_.width, 1.0f),
          sy = pixels_.height / std::max(points_.height, 1.0f);
    return toDesign_({x * sx, y * sy});
}

Vec2 TouchFeed::fromFraction(float fx, float fy) const {
    return toDesign_({fx * pixels_.width, fy * pixels_.height});
}

void TouchFeed::send(Phase phase, Vec2 design) {
    last_ = design;
    sink_(phase, design);
}

void TouchFeed::mouseDown(float x, float y, bool synthetic) {
    if (synthetic || source_ != Source::None) return;
    source_ = Source::Mouse;
    send(Phase::Began, fromPoints(x, y));
}

void TouchFeed::mouseMove(float x, float y, bool synthetic) {
    if (synthetic || source_ != Source::Mouse) return;
    send(Phase::Moved, fromPoints(x, y));
}

void TouchFeed::mouseUp(float x, float y, bool synthetic) {
    if (synthetic || source_ != Source::Mouse) return;
    source_ = Source::None;
    send(Phase::Ended, fromPoints(x, y));
}

void TouchFeed::fingerDown(int64_t finger, float fx, float fy) {
    if (source_ != Source::None) return;
    source_ = Source::Finger;
    finger_ = finger;
    send(Phase::Began, fromFraction(fx, fy));
}

void TouchFeed::fingerMove(int64_t finger, float fx, float fy) {
    if (source_ != Source::Finger || finger != finger_) return;
    send(Phase::Moved, fromFraction(fx, fy));
}

void TouchFeed::fingerUp(int64_t finger, float fx, float fy) {
    if (source_ != Source::Finger || finger != finger_) return;
    source_ = Source::None;
    send(Phase::Ended, fromFraction(fx, fy));
}

void TouchFeed::cancel() {
    if (source_ == Source::None) return;
    source_ = Source::None;
    // A cancel brings no position, so the last design point goes out again, unconverted.
    sink_(Phase::Cancelled, last_);
}

}  // namespace engine
