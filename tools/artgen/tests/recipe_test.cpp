// How recipe lines are read and which line draws which picture: the rules other people's
// recipe files rely on.
#include <gtest/gtest.h>

#include <stdexcept>

#include "Generator.h"
#include "Painter.h"
#include "Recipe.h"

using namespace artgen;

// The resolve tests only need a painter name that is accepted as known, so the body draws nothing.
ARTGEN_PAINTER(test_plain) {}

// Each row pairs a pattern with a name; the captured numbers are compared only for rows that
// should match.
TEST(RecipePattern, Matches) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
        // Holds what each %d took, left to right. Wildcards capture nothing: Level?.png against
        // Level7.png leaves this empty, and DV%d_UseItem*.png keeps only the 1 after DV.
        std::vector<int> numbers;
    };
    const Case cases[] = {
        {"Home.png", "Home.png", true, {}},
        {"Home.png", "Home2.png", false, {}},
        {"*.png", "Comman_BG.png", true, {}},
        {"*_BG.png", "Comman_BG.png", true, {}},
        {"*_BG.png", "Black_BG.pngx", false, {}},
        {"Level?.png", "Level7.png", true, {}},
        {"BowlItem%d.png", "BowlItem11.png", true, {11}},
        {"BowlItem%d.png", "BowlItem.png", false, {}},
        {"BowlItem%d{1-5}.png", "BowlItem5.png", true, {5}},
        {"BowlItem%d{1-5}.png", "BowlItem6.png", false, {}},
        {"BowlItem%d{1-5}.png", "BowlItem10.png", false, {}},
        {"DV%d_ItemThumb%d_%d.png", "DV3_ItemThumb2_10.png", true, {3, 2, 10}},
        // Two numbers next to each other only split where the pattern says.
        {"Tool%d_%d.png", "Tool12_3.png", true, {12, 3}},
        {"DV%d_UseItem*.png", "DV1_UseItem1_1_4.png", true, {1}},
    };
    for (const auto& c : cases) {
        auto m = matchPattern(c.pattern, c.name);
        EXPECT_EQ(bool(m), c.matches) << c.pattern << " vs " << c.name;
        // The expectation above doesn't stop the loop, so this guard keeps an empty result from
        // being dereferenced when a match is missing.
        if (m && c.matches) {
            EXPECT_EQ(*m, c.numbers) << c.pattern << " vs " << c.name;
        }
    }
}

// Only the order of the scores is fixed here, so their values may change as long as the more exact
// pattern still scores higher.
TEST(RecipePattern, ExactBeatsPatternBeatsWildcard) {
    EXPECT_GT(patternSpecificity("Home.png"), patternSpecificity("Home%d.png"));
    EXPECT_GT(patternSpecificity("BowlItem%d{1-5}.png"), patternSpecificity("Bowl*.png"));
    EXPECT_GT(patternSpecificity("*_BG.png"), patternSpecificity("*.png"));
}

TEST(RecipeParse, ReadsFieldsQuotesAndComments) {
    auto lines = parseRecipes(
        "# heading\n"
        "\n"
        "LevelCompleteText.png  540x130  banner  text=\"Level complete!\" color=red  # trailing\n"
        "Thing%d.png auto plain\n",
        "popups.recipes", 1);
    // Stops the test here if the count is wrong, since the checks below index both entries.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].pattern, "LevelCompleteText.png");
    EXPECT_EQ(lines[0].width, 540);
    EXPECT_EQ(lines[0].height, 130);
    EXPECT_EQ(lines[0].painter, "banner");
    EXPECT_EQ(lines[0].params.str("text"), "Level complete!");
    EXPECT_EQ(lines[0].params.str("color"), "red");
    EXPECT_EQ(lines[0].lineNo, 3);
    // Zero stands for a size still to be worked out. It can't clash with a written size, because
    // 0x10 is rejected as malformed.
    EXPECT_EQ(lines[1].width, 0) << "auto";
}

TEST(RecipeParse, RejectsMalformedLinesWithTheirPlace) {
    const char* bad[] = {
        "A.png 10x banner\n",           // bad size
        "A.png 0x10 banner\n",          // empty size
        "A.png 10x10\n",                // no painter
        "A.png 10x10 p text=\"open\n",  // unclosed quote
        "A.png 10x10 p loose\n",        // parameter without '='
    };
    for (const char* text : bad) {
        try {
            parseRecipes(std::string("# ok\n") + text, "x.recipes", 1);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("x.recipes:2"), std::string::npos) << e.what();
        }
    }
    Params p;
    p.values["n"] = "12abc";
    // A number must use up the whole value; reading 12 and dropping the rest would hide a typing
    // mistake.
    EXPECT_THROW(p.num("n", 0), std::runtime_error);
}

namespace {
// Parses the fallback with 0 and the group with 1 as last argument, the rank that lets a group
// line win whatever its pattern. Fallback lines go first in the list, so winning can't come from
// being listed earlier.
std::vector<RecipeLine> linesOf(const std::string& group, const std::string& fallback) {
    auto lines = parseRecipes(fallback, "fallback.recipes", 0);
    auto more = parseRecipes(group, "burger.recipes", 1);
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}
}  // namespace

TEST(RecipeResolve, GroupLinesOverrideTheFallbackAndSeriesAreOrdered) {
    auto lines = linesOf("Bowl%d.png 100x80 test_plain\n",
                         "*.png auto test_plain\n"
                         "Bowl1.png 300x300 test_plain\n");  // exact, but only a fallback
    std::vector<std::string> errors, warnings;
    // Bowl1.png matches an exact fallback line and the group's Bowl%d.png. The group must win, so
    // rank is weighed before specificity.
    auto r = resolve({"Bowl10.png", "Bowl2.png", "Bowl1.png", "Other_BG.png"}, lines, errors, warnings);
    ASSERT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(r.size(), 4u);
    for (const auto& p : r) {
        if (p.name == "Other_BG.png") {
            EXPECT_EQ(p.line->file, "fallback.recipes");
            EXPECT_EQ(p.width, 1400) << "auto size of a background";
            continue;
        }
        EXPECT_EQ(p.line->file, "burger.recipes") << p.name;
        EXPECT_EQ(p.width, 100);
        // All three Bowl pictures drawn by one line form a series, and each gets the series length
        // and its own zero-based place in it.
        EXPECT_EQ(p.count, 3);
        // Numeric order, not text order: 1, 2, 10.
        EXPECT_EQ(p.index, p.name == "Bowl1.png" ? 0 : p.name == "Bowl2.png" ? 1 : 2) << p.name;
    }
}

TEST(RecipeResolve, ReportsTiesUnknownPaintersAndStrangers) {
    auto lines = linesOf("A%d.png 10x10 test_plain\n"
                         "A?.png 10x10 test_plain\n"  // as specific as A%d.png for "A1.png"
                         "B.png 10x10 no_such_painter\n"
                         "Typo.png 10x10 test_plain\n"
                         "Nothing*.png 10x10 test_plain\n",
                         "");
    std::vector<std::string> errors, warnings;
    // A1.png fits two equally specific lines, B.png finds a line whose painter isn't registered,
    // and C.png fits none. An exact name missing from the list is an error, while a wildcard that
    // matches nothing only warns.
    auto r = resolve({"A1.png", "B.png", "C.png"}, lines, errors, warnings);
    auto has = [&](const std::vector<std::string>& list, const std::string& part) {
        for (const auto& e : list)
            if (e.find(part) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has(errors, "A1.png: matched equally"));
    EXPECT_TRUE(has(errors, "unknown painter 'no_such_painter'"));
    EXPECT_TRUE(has(errors, "C.png: no recipe line"));
    EXPECT_TRUE(has(errors, "'Typo.png' is not in the asset name list"));
    EXPECT_TRUE(has(warnings, "'Nothing*.png' matches no picture"));
    // Each of the three names failed in its own way, so none may come back as a picture to draw.
    EXPECT_TRUE(r.empty());
}
