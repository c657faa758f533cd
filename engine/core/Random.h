#pragma once
// The one shared random generator: everything random in the engine and the game draws from it,
// so --seed makes a run reproducible.
#include <cstdint>
#include <random>

namespace engine {

void seedRandom(uint64_t seed);
std::mt19937_64& randomEngine();
int randomInt(int lo, int hi);     // uniform, both ends included
float random01();                  // uniform in [0, 1)
float randomMinus1To1();           // uniform in [-1, 1)

// The same mappings over a generator of one's own (the monkey keeps its own, so its run does not
// depend on how much the game drew). Written out rather than std::uniform_*_distribution, whose
// output differs between standard libraries: a seed must replay the same run everywhere.
int uniformInt(std::mt19937_64& gen, int lo, int hi);         // both ends included
float uniformFloat(std::mt19937_64& gen, float lo, float hi);  // in [lo, hi)

}  // namespace engine
