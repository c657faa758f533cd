#pragma once
// The input wiring every screen, overlay and station repeats: a one-by-one touch listener and a
// key listener on the scene's layer, then touch dispatch switched on (the scene before may have
// left it off when it chose to leave).
#include <functional>

#include "engine/input/Touch.h"

namespace engine {
class Node;
}

struct SceneInput {
    // Unset handlers: began claims the touch; the others do nothing.
    std::function<bool(engine::Touch*, engine::Event*)> began;
    std::function<void(engine::Touch*, engine::Event*)> moved;
    std::function<void(engine::Touch*, engine::Event*)> ended;
    std::function<void(engine::KeyCode)> keyReleased;
    // Unset: a cancelled touch is simply dropped.
    std::function<void(engine::Touch*, engine::Event*)> cancelled;
};

void installSceneInput(engine::Node* owner, SceneInput input);
