#include "engine/core/Random.h"

#include <utility>

namespace engine {

std::mt19937_64& randomEngine() {
    static std::mt19937_64 gen(1);
    return gen;
}

void seedRandom(uint64_t seed) {
    randomEngine().seed(seed);
}

int randomInt(int lo, int hi) {
    if (hi < lo) std::swap(lo, hi);
    // Built on the raw generator rather than std::uniform_int_distribution, whose output differs
    // between standard libraries: a seed must replay the same run everywhere.
    uint64_t span = uint64_t(int64_t(hi) - int64_t(lo)) + 1;
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t v;
    do v = randomEngine()();
    while (v >= limit);
    return int(int64_t(lo) + int64_t(v % span));
}

float random01() {
    // 24 random bits: every value exactly representable, strictly below 1.
    return float(randomEngine()() >> 40) * (1.0f / 16777216.0f);
}

float randomMinus1To1() {
    return random01() * 2.0f - 1.0f;
}

}  // namespace engine
