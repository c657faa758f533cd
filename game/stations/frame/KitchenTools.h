#pragma once
// Kitchen tools several stations use alike: the pour stream under a bottle or a cup, the
// electric mixer that whirs and bobs over a bowl, the short box a rolling pin presses with, and
// the turner that lifts food out of the pan.
#include <array>
#include <cstdint>

#include "engine/core/Geometry.h"

namespace engine {
class Action;
class Node;
class Sprite;
}  // namespace engine

class StationFrame;

namespace kitchen {

// A pour stream's run: after `delay` it shows, its two pictures take turns `times` times
// (`perFrame` s each), and it hides again.
engine::Action* pourStream(std::array<const char*, 2> frames, int times = 4, float perFrame = 0.2f,
                           float delay = 0.2f);

// A pour that lasts until the step ends it: the stream shows, its two pictures ("%d" as 1 and
// 2) take turns every `perFrame` s, and `loopingSound` loops when given (its id is returned, 0
// without one; most steps stop every effect at once when the bowl is full).
int startStream(engine::Sprite* stream, const char* framePattern, float perFrame,
                const char* loopingSound = nullptr);
// The pour is over: the stream hides and stops turning.
void stopStream(engine::Sprite* stream);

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

// The turner and what it lifts: its resting picture and the one in use (which carries the food
// on it), the pan and the food in it, where the food goes and where the arrow shows the way.
struct TurnerLift {
    engine::Node* resting;
    engine::Node* inUse;
    engine::Node* pan;
    engine::Node* inPan;
    engine::Node* onTurner;
    engine::Node* target;
    engine::Node* arrowTo;
};

// One move of the turner, exactly at the finger: over the pan it takes the food up (the first
// time in a drag the arrow shows the way); then, tested on its own since a wide turner may
// still meet the pan there, returns whether it carries the food over the target.
bool liftWithTurner(const StationFrame& frame, const TurnerLift& t, uint8_t& arrowShown);

// The finger lifted before the food got there: the food back in the pan, the turner back at
// rest, and the arrow gone (the next lift shows it again).
void putTurnerBack(const StationFrame& frame, const TurnerLift& t, uint8_t& arrowShown);

}  // namespace kitchen
