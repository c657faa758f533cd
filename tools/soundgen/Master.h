#pragma once
// The finishing steps every sound goes through before encoding: tidy edges, make loops seamless,
// and bring it to its kind's loudness so no sound startles.
#include "Recipe.h"
#include "Wave.h"

namespace soundgen {

// Loudness targets (K-weighted loudest 200 ms window, dB FS). Voices sit a little above effects
// so praise is heard over a sizzle; music sits well below both.
double targetLoudnessDb(Kind kind);
constexpr double kPeakCeilingDb = -1.0;  // leaves room for the mp3 encoder's overshoot

// Drops silence before and after a one-shot and fades its very ends, so it starts at once and
// never ends on a click.
void trimOneShot(Wave& wave);
// Folds a render that ran past `length` seconds back onto its head (sample n += n + k*length),
// which is exactly what playing it in a loop does to ringing notes and reverb.
void foldLoop(Wave& wave, double length);
// Crossfades the part past `length` into the head with equal power: for noisy loops (sizzle,
// blender, pouring) whose tail is not a continuation of the head.
// With `atZero`, the length is moved by up to 5 ms to where the signal crosses zero, so a loop
// that is also played once (a pour) starts and ends without a click.
void crossfadeLoop(Wave& wave, double length, double crossfade, bool atZero);
// Scales to the target loudness, then holds any peak above the ceiling down with a look-ahead
// limiter instead of clipping it.
void normalise(Wave& wave, double targetDb);

}  // namespace soundgen
