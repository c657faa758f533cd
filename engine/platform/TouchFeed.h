#pragma once
// Turns the desktop's pointers (the mouse, touchscreen fingers) into the game's one touch: the
// first pointer down owns the touch until it lifts; everything else is ignored meanwhile.
#include <cstdint>
#include <functional>

#include "engine/core/Geometry.h"
#include "engine/input/EventDispatcher.h"

namespace engine {

class TouchFeed {
  public:
    using Phase = EventDispatcher::TouchPhase;
    // Receives each touch in design coordinates.
    using Sink = std::function<void(Phase, Vec2)>;
    // Window pixels (y down) -> design coordinates.
    using ToDesign = std::function<Vec2(Vec2)>;

    TouchFeed(Sink sink, ToDesign toDesign) : sink_(std::move(sink)), toDesign_(std::move(toDesign)) {}

    // Window geometry: mouse positions come in window points, fingers as 0..1 fractions, and
    // the drawable may have more pixels than the window has points (high-DPI screens).
    void setWindow(Size points, Size pixels) {
        points_ = points;
        pixels_ = pixels;
    }

    // Left button only; `synthetic` marks the copies SDL makes of finger events.
    void mouseDown(float x, float y, bool synthetic);
    void mouseMove(float x, float y, bool synthetic);
    void mouseUp(float x, float y, bool synthetic);
    void fingerDown(int64_t finger, float fx, float fy);
    void fingerMove(int64_t finger, float fx, float fy);
    void fingerUp(int64_t finger, float fx, float fy);
    // The window lost focus or the app left mid-gesture: the touch must not stay down for ever.
    void cancel();
    bool isDown() const { return source_ != Source::None; }

  private:
    enum class Source { None, Mouse, Finger };
    Vec2 fromPoints(float x, float y) const;
    Vec2 fromFraction(float fx, float fy) const;
    void send(Phase phase, Vec2 design);

    Sink sink_;
    ToDesign toDesign_;
    Size points_{1, 1}, pixels_{1, 1};
    Source source_ = Source::None;
    int64_t finger_ = 0;
    Vec2 last_;
};

}  // namespace engine
