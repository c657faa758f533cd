// A seed must replay the same game on every standard library (desktop, Android, the browser), so
// the mappings from generator bits to numbers are ours. The expected values were worked out from
// the generator's definition by hand-written code outside C++, not from a run of this library.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/core/Random.h"

using engine::uniformFloat;
using engine::uniformInt;

TEST(PortableRandom, ASeedGivesTheSameNumbersEverywhere) {
    std::mt19937_64 gen(7);
    std::vector<int> ints;
    for (int i = 0; i < 6; ++i) ints.push_back(uniformInt(gen, 0, 99));
    for (int i = 0; i < 4; ++i) ints.push_back(uniformInt(gen, -3, 3));
    EXPECT_EQ(ints, (std::vector<int>{15, 50, 78, 46, 21, 28, -3, 1, 2, -2}));

    std::vector<float> floats;
    for (int i = 0; i < 4; ++i) floats.push_back(uniformFloat(gen, 0, 1400));
    for (int i = 0; i < 2; ++i) floats.push_back(uniformFloat(gen, -25, 25));
    EXPECT_EQ(floats, (std::vector<float>{1058.04296875f, 834.6641845703125f, 556.4236450195312f,
                                          431.94012451171875f, 16.608417510986328f, -9.799742698669434f}));
}

TEST(PortableRandom, RangesHoldAtTheirEnds) {
    std::mt19937_64 gen(1);
    bool sawLo = false, sawHi = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = uniformInt(gen, 2, 5);
        ASSERT_GE(v, 2);
        ASSERT_LE(v, 5);
        sawLo |= v == 2;
        sawHi |= v == 5;
        const float f = uniformFloat(gen, -1, 1);
        ASSERT_GE(f, -1.0f);
        ASSERT_LT(f, 1.0f);
    }
    EXPECT_TRUE(sawLo && sawHi);
    EXPECT_EQ(uniformInt(gen, 9, 9), 9);
    const int swapped = uniformInt(gen, 5, 2);
    EXPECT_TRUE(swapped >= 2 && swapped <= 5);
    // A range so wide that lo + (hi - lo) * u rounds up to hi still stays below hi.
    for (int i = 0; i < 2000; ++i) ASSERT_LT(uniformFloat(gen, 0.0f, 1e-45f), 1e-45f);
}
