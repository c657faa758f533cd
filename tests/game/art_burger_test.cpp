// Pictures of the burger station that must show what the child is meant to see.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "art_picture.h"

namespace {

using art::generated;
using art::Picture;

// The sauce bottles tipped over the bun: the whole bottle is on the canvas, nozzle at the lower
// left where the sauce line starts, body reaching up to the right.
TEST(BurgerArt, SqueezingBottlesAreWholeOnTheirCanvas) {
    if (!generated()) GTEST_SKIP() << "assets are not generated in this build";
    for (const char* name : {"BurgerView_BurgerUseTool1_1.png", "BurgerView_BurgerUseTool8_1.png"}) {
        SCOPED_TRACE(name);
        Picture p(name);
        ASSERT_NE(p.tex, nullptr);
        const int w = p.width(), h = p.height();
        int minX = w, maxX = -1, minY = h, maxY = -1, onEdge = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (p.alpha(x, y) < 200) continue;
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
                if (x == 0 || y == 0 || x == w - 1 || y == h - 1) ++onEdge;
            }
        EXPECT_EQ(onEdge, 0) << "nothing solid is cut by the canvas edge";
        EXPECT_GT(maxX - minX, w * 2 / 3) << "the bottle reaches across the picture";
        EXPECT_GT(maxY - minY, h * 3 / 4);
        EXPECT_GT(p.alpha(w * 6 / 100 + 4, h * 76 / 100), 200) << "the nozzle at the lower left";
        EXPECT_GT(p.alpha(w * 3 / 4, h / 4), 200) << "the body up and to the right";
    }
}

// The pan's oil is drawn over the patty: where the patty lies it is clear, so the patty keeps
// its own colour (raw, then fried).
TEST(BurgerArt, PanOilLeavesThePattyUncovered) {
    if (!generated()) GTEST_SKIP() << "assets are not generated in this build";
    Picture oil("BurgerView_PanOil.png");
    Picture patty("BurgerView_PanTiki2.png");
    ASSERT_NE(oil.tex, nullptr);
    ASSERT_NE(patty.tex, nullptr);
    // Both pictures share their centre in the pan.
    const int ox = (oil.tex->pixelWidth() - patty.tex->pixelWidth()) / 2;
    const int oy = (oil.tex->pixelHeight() - patty.tex->pixelHeight()) / 2;
    int covered = 0, pattyPixels = 0;
    for (int y = 0; y < patty.tex->pixelHeight(); ++y)
        for (int x = 0; x < patty.tex->pixelWidth(); ++x) {
            if (patty.alpha(x, y) < 250) continue;
            ++pattyPixels;
            if (oil.alpha(x + ox, y + oy) > 0) ++covered;
        }
    ASSERT_GT(pattyPixels, 1000);
    EXPECT_LT(covered, pattyPixels / 20) << covered << " of " << pattyPixels << " patty pixels under oil";
    EXPECT_GT(oil.alpha(oil.tex->pixelWidth() / 2, oil.tex->pixelHeight() * 85 / 100), 0) << "oil around the patty";
}

// The turner in use carries the patty (its child at (238, 38), at scale 0.8) on a broad blade:
// under most of the patty the turner is solid, not a thin sliver along one edge.
TEST(BurgerArt, TurnerBladeCarriesThePatty) {
    if (!generated()) GTEST_SKIP() << "assets are not generated in this build";
    Picture turner("BurgerView_PluckerUse.png");
    Picture patty("BurgerView_PanTiki2.png");
    ASSERT_NE(turner.tex, nullptr);
    ASSERT_NE(patty.tex, nullptr);
    const double pw = patty.width() * 0.8, ph = patty.height() * 0.8;
    const int x0 = int(238 - pw / 2), x1 = int(238 + pw / 2);
    const int top = turner.height() - int(38 + ph / 2), bottom = turner.height() - int(38 - ph / 2);
    int under = 0, carried = 0;
    for (int y = std::max(0, top); y < std::min(turner.height(), bottom); ++y)
        for (int x = x0; x < x1; ++x) {
            ++under;
            carried += turner.alpha(x, y) >= art::kSolid;
        }
    ASSERT_GT(under, 0);
    EXPECT_GT(carried, under * 6 / 10) << carried << " of " << under;
}

}  // namespace
