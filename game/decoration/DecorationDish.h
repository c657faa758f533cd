#pragma once
// What each finished dish brings to the decoration scene: its categories and item lists, the
// pictures it stands on and its few special rules. DecorationView walks this table and knows no
// dish by name.
#include <array>

#include "engine/core/Geometry.h"

struct DecorationCategory {
    int items;               // item buttons in this category's list
    float itemTopY;          // y of item 1 inside its list; each next item is 120 lower
    float innerHeight;       // the item list's scrolling height
    engine::Vec2 useItemAt;  // where the chosen item sits in the dish layer
    int useItemZ;
};

struct DecorationPicture {
    const char* file;  // nullptr = no picture
    engine::Vec2 at;
};

struct DecorationDish {
    static constexpr int kMaxCategories = 7;
    static constexpr int kMaxBase = 2;

    int number;
    int categoryCount;
    float categoryTopY;         // y of category button 1; each next is 130 lower
    float categoryInnerHeight;  // the category list's scrolling height
    std::array<DecorationCategory, kMaxCategories> categories;
    std::array<DecorationPicture, kMaxBase> base;  // under the use items, in this order
    DecorationPicture top;                         // over the use items
    // Base picture hidden by the first choice in category 1 (the plain dish it replaces).
    const char* hiddenByFirstCategory;
    // Categories open one after the other; the picture over the items follows category 1's
    // choice ("%d" = item) and moves to topMovesTo once the last category is used.
    bool unlockInOrder;
    const char* topFollowsFirstFormat;
    engine::Vec2 topMovesTo;
    // Chosen items hop into place.
    bool hop;
    // Use items 1..n are on the dish from the start, showing picture "_0".
    int shownFromStart;
};

namespace decoration_detail {
using C = DecorationCategory;
using P = DecorationPicture;
constexpr P kNone{nullptr, {}};
}  // namespace decoration_detail

// Index = dish number - 1 (1 Burger ... 7 Popcorn). Kept one dish to a block, as the table reads.
// clang-format off
inline constexpr std::array<DecorationDish, 7> kDecorationDishes = [] {
    using namespace decoration_detail;
    return std::array<DecorationDish, 7>{{
        {1, 7, 870, 940,
         {C{5, 550, 600, {696, 258}, 0}, C{5, 550, 600, {696, 272}, 0}, C{5, 550, 600, {696, 276}, 0},
          C{5, 550, 600, {700, 298}, 0}, C{5, 550, 600, {698, 306}, 0}, C{5, 550, 600, {702, 312}, 0},
          C{5, 550, 600, {692, 420}, 1}},
         {kNone, kNone},
         P{"DV1_UseItem1_1_1.png", {942, 194}},
         nullptr,
         true,
         "DV1_UseItem1_1_%d.png",
         {696, 378},
         true,
         0},
        {2, 5, 630, 730,
         {C{10, 1150, 1200, {706, 272}, 0}, C{10, 1150, 1200, {712, 272}, 0}, C{10, 1150, 1200, {712, 256}, 0},
          C{10, 1150, 1200, {704, 292}, 0}, C{10, 1150, 1200, {712, 338}, 0}, C{}, C{}},
         {P{"Decoration_Donut.png", {706, 244}}, kNone},
         kNone,
         nullptr,
         false,
         nullptr,
         {},
         true,
         0},
        {3, 5, 620, 730,
         {C{10, 1150, 1200, {696, 270}, 0}, C{5, 530, 500, {694, 274}, 0}, C{5, 530, 600, {696, 262}, 0},
          C{5, 530, 600, {696, 262}, 0}, C{10, 1150, 1200, {718, 344}, 0}, C{}, C{}},
         {P{"Decorate_PastaPlate.png", {702, 244}}, P{"Decorate_PastaSos.png", {706, 264}}},
         kNone,
         nullptr,
         false,
         nullptr,
         {},
         true,
         0},
        {4, 6, 740, 830,
         {C{8, 880, 930, {702, 276}, 0}, C{10, 1150, 1200, {716, 284}, 0}, C{10, 1150, 1200, {700, 314}, 0},
          C{10, 1150, 1200, {712, 292}, 0}, C{8, 880, 930, {696, 304}, 0}, C{8, 880, 930, {702, 302}, 0}, C{}},
         {P{"PlayArea5_PizzaUse.png", {706, 264}}, kNone},
         kNone,
         nullptr,
         false,
         nullptr,
         {},
         true,
         0},
        {5, 5, 740, 830,
         {C{10, 1150, 1200, {708, 336}, 0}, C{10, 1150, 1200, {708, 342}, 0}, C{10, 1150, 1200, {708, 342}, 0},
          C{10, 1150, 1200, {708, 450}, 0}, C{10, 1150, 1200, {702, 494}, 0}, C{}, C{}},
         {P{"Decoration_PanCakeUse.png", {708, 334}}, kNone},
         kNone,
         "Decoration_PanCakeUse.png",
         false,
         nullptr,
         {},
         true,
         0},
        {6, 6, 740, 830,
         {C{10, 1150, 1200, {708, 374}, 0}, C{10, 1150, 1200, {712, 390}, 0}, C{10, 1150, 1200, {702, 410}, 0},
          C{10, 1150, 1200, {704, 408}, 0}, C{10, 1150, 1200, {730, 314}, 0}, C{10, 1150, 1200, {722, 574}, 0},
          C{}},
         {P{"DV6_BowlBack.png", {656, 284}}, P{"DV6_UseItem1_0.png", {708, 372}}},
         P{"DV6_BowlFront.png", {656, 284}},
         "DV6_UseItem1_0.png",
         false,
         nullptr,
         {},
         true,
         0},
        {7, 6, 740, 830,
         {C{10, 1150, 1200, {698, 322}, 1}, C{5, 650, 700, {716, 446}, 0}, C{10, 1150, 1200, {504, 384}, 0},
          C{10, 1150, 1200, {870, 340}, 0}, C{10, 1150, 1200, {958, 474}, 0}, C{10, 1150, 1200, {852, 452}, 0},
          C{}},
         {P{"DecorationPopcornPlate.png", {712, 248}}, P{"PopcornBoxBack.png", {698, 324}}},
         kNone,
         nullptr,
         false,
         nullptr,
         {},
         false,
         2},
    }};
}();
// clang-format on

// The dish for a decoration number; numbers outside 1-7 fall back to dish 1, so a stray value
// still gives a complete, playable scene.
inline const DecorationDish& decorationDish(int number) {
    return kDecorationDishes[(number >= 1 && number <= 7) ? number - 1 : 0];
}
