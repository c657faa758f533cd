// Text through SDL2_ttf and fontconfig: family lookup with a rounded fallback, bold, colour,
// several lines, and sizes from the real metrics.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Ref.h"
#include "engine/render/RendererFactory.h"
#include "engine/render/Texture.h"
#include "engine/render/TtfTextRasterizer.h"
#include "engine/ui/Label.h"
#include "output_support.h"

using engine::Color4B;
using engine::TtfTextRasterizer;
using output_test::TempDir;

namespace {

// Holds the reference that comes with a texture from render() and releases it at the end of the
// scope, so a failed ASSERT that leaves the test early still gives the texture back. A null
// texture is accepted because the tests wrap the result first and check it for null afterwards.
struct Owned {
    explicit Owned(engine::Texture* t) : tex(t) {}
    ~Owned() {
        if (tex) tex->release();
    }
    engine::Texture* tex;
};

}  // namespace

TEST(OutputText, FamiliesResolveOrFallBackToARoundedSans) {
    TtfTextRasterizer ttf;
    auto dejavu = ttf.resolve("DejaVu Sans", true);
    EXPECT_EQ(dejavu.family, "DejaVu Sans");
    EXPECT_TRUE(dejavu.bold);
    // The game asks for a font this machine does not have.
    auto rounded = ttf.resolve("Arial Rounded MT Bold", true);
    EXPECT_FALSE(rounded.path.empty());
    // Which family comes back depends on the fonts installed on the machine running the test, so
    // any one of these four is accepted. Only an empty path or a family outside the list fails.
    const char* const friendly[] = {"Quicksand", "Comic Neue", "Comfortaa", "DejaVu Sans"};
    EXPECT_NE(std::find(std::begin(friendly), std::end(friendly), rounded.family), std::end(friendly))
        << rounded.family;
    EXPECT_TRUE(rounded.bold);
}

TEST(OutputText, RealMetricsColourAndLines) {
    TtfTextRasterizer ttf;
    Owned one(ttf.render("0%", "Arial Rounded MT Bold", 50, true, {0, 0, 255, 255}));
    Owned two(ttf.render("Well done\nagain!", "Arial Rounded MT Bold", 50, true, {0, 0, 255, 255}));
    Owned small(ttf.render("0%", "Arial Rounded MT Bold", 25, true, {0, 0, 255, 255}));
    ASSERT_NE(one.tex, nullptr);
    ASSERT_NE(two.tex, nullptr);
    ASSERT_NE(small.tex, nullptr);
    // A 50-unit font is roughly 50-70 units tall; two lines about twice that.
    EXPECT_GE(one.tex->pixelHeight(), 45);
    EXPECT_LE(one.tex->pixelHeight(), 80);
    // Integer arithmetic: if one line is 60 pixels tall, 60 * 17 / 10 is 102, so two lines must be
    // at least 103. The factor stays below 2 because line spacing need not equal the height of a
    // single line.
    EXPECT_GT(two.tex->pixelHeight(), one.tex->pixelHeight() * 17 / 10);
    EXPECT_GT(two.tex->pixelWidth(), one.tex->pixelWidth());
    // The same text at half the size should be half as tall, give or take rounding. With one line
    // at 61 pixels the target is 30.5, and heights from 27 to 34 pass.
    EXPECT_NEAR(small.tex->pixelHeight(), one.tex->pixelHeight() / 2.0, 4.0);

    // Every pixel is the text colour; the glyphs are opaque inside, the rest transparent.
    int opaque = 0, clear = 0;
    for (int y = 0; y < one.tex->pixelHeight(); ++y)
        for (int x = 0; x < one.tex->pixelWidth(); ++x) {
            Color4B c = one.tex->pixelAt(x, y);
            // Fully transparent pixels are skipped, so their colour is left open. Partly covered
            // edge pixels do reach the checks below and must still read blue 255. That rules out
            // colour already multiplied by alpha, where a half covered pixel would read about 128.
            if (c.a == 0) {
                ++clear;
                continue;
            }
            EXPECT_EQ(c.r, 0);
            EXPECT_EQ(c.b, 255);
            if (c.a == 255) ++opaque;
        }
    EXPECT_GT(opaque, 50);
    EXPECT_GT(clear, 50);

    // Both use the same installed family, so the difference in width can come only from the weight
    // and not from a fallback font.
    Owned thin(ttf.render("0%", "DejaVu Sans", 50, false, {0, 0, 255, 255}));
    Owned bold(ttf.render("0%", "DejaVu Sans", 50, true, {0, 0, 255, 255}));
    EXPECT_GT(bold.tex->pixelWidth(), thin.tex->pixelWidth());
}

TEST(OutputText, EmptyTextStillHasALineOfHeight) {
    TtfTextRasterizer ttf;
    Owned empty(ttf.render("", "Quicksand", 30, false, {255, 255, 255, 255}));
    ASSERT_NE(empty.tex, nullptr);
    EXPECT_GE(empty.tex->pixelHeight(), 25);
    // The texture for an empty string has a line's height but no ink, which the corner pixel
    // samples.
    EXPECT_EQ(empty.tex->pixelAt(0, 0).a, 0);
}

TEST(OutputText, LabelsTakeTheRenderedSizeAndDrawTheirText) {
    TtfTextRasterizer ttf;
    engine::TextRasterizer* previous = engine::TextRasterizer::current();
    // The installed rasterizer is shared by the whole process, and this one lives on the stack.
    // The previous one must be put back before the test returns, or later labels would use a dead
    // object.
    engine::TextRasterizer::install(&ttf);
    {
        engine::Label* label = engine::Label::createWithSystemFont("0%", "Arial Rounded MT Bold", 50);
        // The extra reference keeps the label alive through the drawing below, and release() at
        // the end of the block balances it. The pool is then drained while ttf still exists and is
        // installed.
        label->retain();
        label->setBold(true);
        label->setTextColor({0, 0, 255, 255});
        label->setPosition(200, 100);
        Owned expected(ttf.render("0%", "Arial Rounded MT Bold", 50, true, {0, 0, 255, 255}));
        EXPECT_EQ(label->getContentSize(), expected.tex->contentSize());

        // The frame is 400 by 200 pixels for a design of 400 by 200 units, so one pixel is one
        // unit and the label's box can be compared with pixel positions directly.
        auto r = engine::createSoftwareRenderer(400, 200, {400, 200});
        r->beginFrame({255, 255, 255, 255});
        label->visit(*r, engine::AffineTransform::identity(), 255);
        r->endFrame();
        TempDir dir;
        ASSERT_TRUE(r->saveFrame(dir.file("label.png")));
        SDL_Surface* loaded = IMG_Load(dir.file("label.png").c_str());
        ASSERT_NE(loaded, nullptr);
        // RGBA32 puts the bytes in memory as red, green, blue, alpha on any byte order, which the
        // p[0] to p[2] tests below rely on.
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        // Blue ink inside the label's box, none outside it.
        engine::Rect box = label->worldBoundingBox();
        int inside = 0, outside = 0;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                // Rows are stepped by pitch and not by width times 4, because a surface may pad
                // its rows.
                const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
                // Only strongly blue pixels count. The white background fails on red and green,
                // and so does a half blended edge pixel of about (128, 128, 255).
                bool ink = p[0] < 60 && p[1] < 60 && p[2] > 200;
                // Image rows run downwards while the box has y pointing up, so the row is flipped
                // and the pixel's centre is tested. In an image 200 high, row 0 becomes y 199.5
                // and row 199 becomes 0.5.
                bool in = box.containsPoint({x + 0.5f, float(s->h - y) - 0.5f});
                if (ink) ++(in ? inside : outside);
            }
        SDL_FreeSurface(s);
        EXPECT_GT(inside, 100);
        EXPECT_EQ(outside, 0);
        label->release();
    }
    engine::ReleasePool::instance().drain();
    engine::TextRasterizer::install(previous);
}
