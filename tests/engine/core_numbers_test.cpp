// The script reader's numbers read the same on every standard library: parseDecimal agrees
// with this library's floating-point from_chars, value for value, on what it takes and refuses.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/core/Numbers.h"

TEST(Numbers, ParseDecimalReadsWhatFromCharsReads) {
    const char* const cases[] = {
        "0", "-0", "12", "-3.25", "0.1", ".5", "5.", "1e3", "1E-3", "2.5e+2", "0.30000000000000004",
        "123456789012345678901234567890", "1e-310", "4.9e-324", "1.7976931348623157e308",
        // refused
        "", "-", ".", "+1", " 1", "1 ", "1e", "1e+", "e3", "0x1p3", "1,5", "1..2", "--1", "1e309", "1e-400",
        "inf", "nan", "abc", "1f",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        double expected = 0;
        const char* end = text + std::strlen(text);
        auto [p, ec] = std::from_chars(text, end, expected);
        const bool fromCharsTakes = ec == std::errc() && p == end && std::isfinite(expected);
        double got = -1;
        const bool takes = engine::parseDecimal(text, got) && std::isfinite(got);
        EXPECT_EQ(takes, fromCharsTakes);
        if (takes && fromCharsTakes) {
            EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << got;
        }
    }
}
