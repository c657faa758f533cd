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

int uniformInt(std::mt19937_64& gen, int lo, int hi) {
    if (hi < lo) std::swap(lo, hi);
    // Rejection keeps every value equally likely.
    uint64_t span = uint64_t(int64_t(hi) - int64_t(lo)) + 1;
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t v;
    do v = gen();
    while (v >= limit);
    return int(int64_t(lo) + int64_t(v % span));
}

namespace {
// 24 random bits: every value exactly representable, strictly below 1.
float unit(std::mt19937_64& gen) {
    return float(gen() >> 40) * (1.0f / 16777216.0f);
}
}  // namespace

float uniformFloat(std::mt19937_64& gen, float lo, float hi) {
    const float v = lo + (hi - lo) * unit(gen);
    return v < hi ? v : lo;  // rounding may reach hi on wide ranges
}

int randomInt(int lo, int hi) {
    return uniformInt(randomEngine(), lo, hi);
}

float random01() {
    return unit(randomEngine());
}

float randomMinus1To1() {
    return random01() * 2.0f - 1.0f;
}

}  // namespace engine
