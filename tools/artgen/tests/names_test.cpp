// Painters choose variants from the numbers in a picture's name; these readings decide which
// layer or stage gets drawn.
#include "kit/Names.h"

#include <gtest/gtest.h>

using namespace artgen;

TEST(PictureNames, DigitsOfReadsEveryNumberLeftToRight) {
    EXPECT_EQ(kit::digitsOf("DV3_ItemThumb2_17.png"), (std::vector<int>{3, 2, 17}));
    EXPECT_EQ(kit::digitsOf("Home.png"), std::vector<int>{});
    EXPECT_EQ(kit::digitsOf("007"), std::vector<int>{7});
}

TEST(PictureNames, NameNumberPrefersTheCapturedNumber) {
    struct Case {
        const char* name;
        std::vector<int> captured;
        int expected;
    };
    const Case cases[] = {
        {"BurgerView_BurgerUseTool8_1.png", {}, 8},
        {"BurgerView_BurgerUseTool8_1.png", {3}, 3},
        {"Pan_Oil.png", {}, 1},
    };
    for (const auto& c : cases) {
        Picture pic;
        pic.name = c.name;
        pic.numbers = c.captured;
        EXPECT_EQ(kit::nameNumber(pic), c.expected) << c.name;
    }
}
