#pragma once
// A pour from a bottle, shaker or ladle: the stream picture shows and flips between its two
// frames ("%d" as 1 and 2) while the pouring sound loops, and hides when the pour ends. The
// sound is stopped by the step (most steps stop every effect at once when the bowl is full).
namespace engine {
class Sprite;
}

namespace PourStream {

// Shows the stream and starts its two-frame loop; plays `loopingSound` looping when given.
// Returns the sound's id (0 without one).
int start(engine::Sprite* stream, const char* framePattern, float perFrame, const char* loopingSound = nullptr);
// Hides the stream and stops its loop.
void stop(engine::Sprite* stream);

}  // namespace PourStream
