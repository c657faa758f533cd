/*
 * Plays gestures as a queue of steps: down(), moveTo(), up() and rest() only append to plan_, and
 * each tick() takes the front step and hands its touch to the Director's dispatcher. planned_ is
 * where the plan will end, at_ where the finger has got to.
 */
#include "autoplay/Finger.h"

#include <algorithm>

#include "engine/input/EventDispatcher.h"
#include "engine/runtime/Director.h"

using engine::EventDispatcher;
using engine::Vec2;

void Finger::down(Vec2 p) {
    plan_.push_back({Kind::Down, p});
    planned_ = p;
}

void Finger::moveTo(Vec2 p, int frames) {
    frames = std::max(1, frames);
    const Vec2 from = planned_;
    // From x 0 to 90 in 3 frames this plans 30, 60 and 90, so the last move lands on p.
    for (int i = 1; i <= frames; ++i)
        plan_.push_back({Kind::Move, from + (p - from) * (float(i) / float(frames))});
    planned_ = p;
}

void Finger::up() {
    plan_.push_back({Kind::Up, planned_});
}

void Finger::rest(int frames) {
    for (int i = 0; i < frames; ++i) plan_.push_back({Kind::Rest, planned_});
}

void Finger::tap(Vec2 p) {
    down(p);
    up();
}

void Finger::tick() {
    if (plan_.empty()) return;
    Step s = plan_.front();
    plan_.pop_front();
    if (shake_ && s.kind != Kind::Rest) s.p = s.p + shake_();
    EventDispatcher& d = engine::Director::instance().getEventDispatcher();
    switch (s.kind) {
        case Kind::Down:
            d.queueTouch(EventDispatcher::TouchPhase::Began, s.p);
            down_ = true;
            break;
        case Kind::Move:
            d.queueTouch(EventDispatcher::TouchPhase::Moved, s.p);
            break;
        case Kind::Up:
            d.queueTouch(EventDispatcher::TouchPhase::Ended, s.p);
            down_ = false;
            break;
        case Kind::Rest:
            break;
    }
    at_ = s.p;
}

void Finger::abandon() {
    plan_.clear();
    // up() lifts at planned_, so that is first pulled back to at_; the lift still waits for the
    // next tick().
    planned_ = at_;
    if (down_) up();
}
