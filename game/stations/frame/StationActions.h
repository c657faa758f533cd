#pragma once
// The few action words every station's steps are written in, so a step reads like its recipe:
// after(1, seq({MoveBy::create(0.6f, {0, -900}), then([this] { ... })})).
#include <functional>
#include <utility>

#include "engine/actions/Action.h"
#include "engine/audio/AudioEngine.h"

namespace steps {

inline engine::Action* seq(engine::ActionList actions) {
    return engine::Sequence::create(actions);
}
inline engine::Action* both(engine::ActionList actions) {
    return engine::Spawn::create(actions);
}
inline engine::Action* after(float delay, engine::Action* a) {
    return seq({engine::DelayTime::create(delay), a});
}
inline engine::Action* then(std::function<void()> fn) {
    return engine::CallFunc::create(std::move(fn));
}
// An effect played once, as a step of a sequence.
inline engine::Action* playing(const char* effect) {
    return engine::CallFunc::create(
        [effect] { engine::AudioEngine::instance().playEffect(effect, false, 1.0f, 0.0f, 1.0f); });
}
// Jumps in place (ending where it started).
inline engine::Action* hop(int times = 2, float height = 50, float seconds = 0.5f) {
    return engine::JumpBy::create(seconds, {0, 0}, height, times);
}

}  // namespace steps
