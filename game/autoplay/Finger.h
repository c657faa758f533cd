#pragma once
// A scripted finger that plays one touch event per frame into the Director's input queue, so
// the same gestures drive a headless run and a window at real speed. Call tick() once a frame
// (after the frame); what it queues is delivered at the start of the next one.
#include <deque>
#include <functional>

#include "engine/core/Geometry.h"

class Finger {
  public:
    void down(engine::Vec2 p);
    // `frames` evenly spaced moves from where the finger is (or was last put) to `p`.
    void moveTo(engine::Vec2 p, int frames);
    void up();
    void rest(int frames);  // no event for this many frames
    // Down, one frame, up.
    void tap(engine::Vec2 p);

    void tick();
    bool busy() const { return !plan_.empty(); }
    bool isDown() const { return down_; }
    engine::Vec2 position() const { return at_; }
    // Drops what is still planned; a finger still down is lifted where it is.
    void abandon();
    // An unsteady hand: every touch point it plays is moved by what `offset` returns.
    void setShake(std::function<engine::Vec2()> offset) { shake_ = std::move(offset); }

  private:
    enum class Kind { Down, Move, Up, Rest };
    struct Step {
        Kind kind;
        engine::Vec2 p;
    };
    std::deque<Step> plan_;
    engine::Vec2 planned_;  // where the plan leaves the finger
    engine::Vec2 at_;       // where the last queued event put it
    bool down_ = false;
    std::function<engine::Vec2()> shake_;
};
