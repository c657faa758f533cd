// Pictures a child must see whole: parts that belong together touch, nothing solid is cut by
// its picture's edge, and what waits on the decoration plate lies on it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "art_picture.h"
#include "decoration_play.h"

namespace {

using art::generated;
using art::kSolid;
using art::Picture;

// The scoop: its cup where the game holds it over the bowl's marks (44, 38 from the picture's
// bottom-left), the stem leaving the cup and the grip ending inside the picture.
TEST(IceCreamArt, ScoopIsOnePieceInsideItsPicture) {
    if (!generated()) GTEST_SKIP() << "assets are not generated in this build";
    for (const char* name : {"IceCreamView_ToolThumb5.png", "IceCreamView_ToolThumb5_1.png"}) {
        SCOPED_TRACE(name);
        Picture p(name);
        ASSERT_NE(p.tex, nullptr);
        const int cx = 44, cy = p.height() - 38;
        ASSERT_GE(p.alpha(cx, cy), kSolid) << "the cup is at its place";
        // The handle's far end: the solid pixel farthest from the cup.
        int ex = cx, ey = cy;
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x)
                if (p.alpha(x, y) >= kSolid && std::hypot(x - cx, y - cy) > std::hypot(ex - cx, ey - cy)) ex = x, ey = y;
        EXPECT_GT(std::hypot(ex - cx, ey - cy), p.height() * 0.7) << "the handle reaches up the picture";
        const int steps = 400;
        int gaps = 0;
        for (int i = 0; i <= steps; ++i)
            gaps += p.alpha(cx + (ex - cx) * i / steps, cy + (ey - cy) * i / steps) < kSolid;
        EXPECT_EQ(gaps, 0) << "nothing clear between the cup and the end of the handle";
        EXPECT_LT(p.edgeAlpha(), 128) << "no part of the scoop is cut by the picture's edge";
    }
}

// Everything the decoration scene puts into the dish layer is what the photo shows: each
// picture holds its soft shadow too, so neither the plate nor the photo shows a shadow's
// straight cut edge.
TEST(DecorationArt, DishPicturesHoldTheirShadows) {
    if (!generated()) GTEST_SKIP() << "assets are not generated in this build";
    std::vector<std::string> names = {"Decoration_Donut.png",      "Decorate_PastaPlate.png",
                                      "Decorate_PastaSos.png",     "PlayArea5_PizzaUse.png",
                                      "Decoration_PanCakeUse.png", "DV6_BowlBack.png",
                                      "DV6_BowlFront.png",         "DecorationPopcornPlate.png",
                                      "PopcornBoxBack.png"};
    const std::filesystem::path root = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
    std::ifstream list(root / "assets" / "names.txt");
    const std::regex useItem(R"(DV\d_UseItem[0-9_]+\.png)");
    for (std::string line; std::getline(list, line);)
        if (std::regex_match(line, useItem)) names.push_back(line);
    ASSERT_GT(names.size(), 300u);
    for (const std::string& name : names) {
        Picture p(name);
        ASSERT_NE(p.tex, nullptr) << name;
        EXPECT_LE(p.edgeAlpha(), 8) << name << " is cut by its own edge";
    }
}

// The burger's top bun waits beside the burger until the last category puts it on: it waits
// on the plate, not half off it, whichever bun the child chose.
TEST(DecorationArt, WaitingTopBunLiesOnThePlate) {
    if (!generated()) GTEST_SKIP() << "assets are not generated in this build";
    DecorationPlay play(1);
    const engine::Rect plateBox = play.view->plate->worldBoundingBox();
    const engine::Rect bunBox = play.view->topPicture->worldBoundingBox();
    Picture plate(play.view->plate->getFileName());
    ASSERT_NE(plate.tex, nullptr);
    for (int j = 1; j <= 5; ++j) {
        const std::string name = "DV1_UseItem1_1_" + std::to_string(j) + ".png";
        Picture bun(name);
        ASSERT_NE(bun.tex, nullptr) << name;
        int solid = 0, off = 0;
        for (int y = 0; y < bun.height(); ++y)
            for (int x = 0; x < bun.width(); ++x) {
                if (bun.alpha(x, y) < kSolid) continue;
                ++solid;
                // The same screen point in the plate's picture (both drawn at scale 1, y down).
                const int px = int(std::lround(bunBox.getMinX() - plateBox.getMinX())) + x;
                const int py = int(std::lround(plateBox.getMaxY() - bunBox.getMaxY())) + y;
                off += plate.alpha(px, py) < kSolid;
            }
        EXPECT_GT(solid, 5000) << name;
        EXPECT_EQ(off, 0) << name << ": " << off << " of its " << solid << " pixels are off the plate";
    }
}

}  // namespace
