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

}  // namespace engine
