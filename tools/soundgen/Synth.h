#pragma once
// Renders an effect recipe from its elements. Every random choice comes from the recipe's seed.
#include "Recipe.h"
#include "Wave.h"

namespace soundgen {

// Renders `seconds` of the effect (mono, kRate). Loops ask for more than their length so the
// tail can be crossfaded into the head.
Wave renderEffect(const Recipe& recipe, double seconds);

// Small Schroeder room (four combs, two all-passes), mixed in at `mix`.
void addRoom(Wave& wave, double mix, double size);

}  // namespace soundgen
