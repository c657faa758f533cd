#pragma once
// Shared pieces of the action implementations (not part of the public interface).
#include "engine/actions/Action.h"

namespace engine::detail {

inline constexpr float kTimeEpsilon = ActionInterval::kEndEpsilon;

template <class T>
T* autoreleased(T* a) {
    a->autorelease();
    return a;
}

// Copies the tag so a copy run on a second node can be found and stopped the same way.
template <class T>
T* cloneOf(const Action& from, T* fresh) {
    fresh->setTag(from.getTag());
    return autoreleased(fresh);
}

inline float clamp01(float t) {
    return t < 0 ? 0 : (t > 1 ? 1 : t);
}

}  // namespace engine::detail
