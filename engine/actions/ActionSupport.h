#pragma once
// Shared pieces of the action implementations (not part of the public interface).
#include "engine/actions/Action.h"

namespace engine::detail {

// Float time sums are never exact: an action within this of its end counts as ended, and the
// (possibly tiny negative) difference is carried on so chains stay on time.
inline constexpr float kTimeEpsilon = 1e-4f;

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

inline float clamp01(float t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }

}  // namespace engine::detail
