#pragma once
// Kitchen tools several stations use alike: the pour stream under a bottle or a cup, the
// electric mixer that whirs and bobs over a bowl, and the short box a rolling pin presses with.
#include <array>

#include "engine/core/Geometry.h"

namespace engine {
class Action;
class Node;
class Sprite;
}  // namespace engine

namespace kitchen {

// A pour stream's run: after `delay` it shows, its two pictures take turns `times` times
// (`perFrame` s each), and it hides again.
engine::Action* pourStream(std::array<const char*, 2> frames, int times = 4, float perFrame = 0.2f,
                           float delay = 0.2f);

struct MixerRun {
    std::array<const char*, 2> frames{};
    int times = 10;
    float perFrame = 0.3f;
    // Before the pictures start to turn.
    float delay = 0.2f;
    // The bob starts with the pictures, or at once.
    bool bobAtOnce = false;
    engine::Vec2 bob{0, -20};
    float bobSeconds = 0.3f;
    const char* sound = "blender.mp3";
};

// The mixer at work: its pictures take turns, it bobs for as long as it lives (it leaves the
// scene still bobbing, and a move it makes meanwhile adds to the bob), and its sound loops.
// Returns the loop's id, for StationFrame::stopSound.
int startMixer(engine::Sprite* mixer, const MixerRun& run);

// The box a rolling pin presses with: `size`, reaching up and right from the middle of the
// pin's box, in design space.
engine::Rect pressBox(const engine::Node* pin, engine::Size size);

}  // namespace kitchen
