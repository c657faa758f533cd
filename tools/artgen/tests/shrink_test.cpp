// Pictures ship in a palette only where that shows no difference on screen; anything else
// ships exactly as drawn.
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>

#include "PixelDiff.h"
#include "Shrink.h"

using namespace artgen;
namespace fs = std::filesystem;

namespace {

// Repeats the same bytes for w * h pixels. Pass four values, red, green, blue and alpha, because
// the pixels are stored as four bytes each; a shorter list would leave the buffer too small for
// its stated size.
Rgba picture(int w, int h, std::initializer_list<uint8_t> fill) {
    Rgba p{w, h, {}};
    for (int i = 0; i < w * h; ++i) p.pixels.insert(p.pixels.end(), fill);
    return p;
}

// Cairo hands over the PNG in pieces, so each call must add to the string rather than replace it.
// The closure is the address of the string in drawn().
cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Drawn the way the generator draws: cairo, premultiplied ARGB, its own PNG writer.
template <typename Paint>
std::string drawn(int w, int h, Paint paint) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    // The painter gets the surface as well as the context, so that noise() can write raw pixels
    // while cartoon() draws shapes.
    paint(cr, s);
    cairo_destroy(cr);
    std::string png;
    cairo_surface_write_to_png_stream(s, append, &png);
    cairo_surface_destroy(s);
    return png;
}

// A flat cartoon: outlined shapes with a soft shadow on a transparent ground.
std::string cartoon() {
    return drawn(240, 180, [](cairo_t* cr, cairo_surface_t*) {
        cairo_pattern_t* shadow = cairo_pattern_create_radial(120, 150, 5, 120, 150, 90);
        cairo_pattern_add_color_stop_rgba(shadow, 0, 0, 0, 0, 0.35);
        cairo_pattern_add_color_stop_rgba(shadow, 1, 0, 0, 0, 0);
        cairo_set_source(cr, shadow);
        cairo_paint(cr);
        // The context keeps its own reference to the source pattern, so ours can be released here.
        cairo_pattern_destroy(shadow);
        const double colours[][3] = {{0.95, 0.35, 0.3}, {0.98, 0.8, 0.2}, {0.3, 0.7, 0.4}};
        for (int i = 0; i < 3; ++i) {
            cairo_arc(cr, 60 + 60 * i, 80, 36, 0, 2 * M_PI);
            cairo_set_source_rgb(cr, colours[i][0], colours[i][1], colours[i][2]);
            // Keeps the circle's path, which the stroke below needs for the outline; a plain fill
            // would clear it.
            cairo_fill_preserve(cr);
            cairo_set_source_rgb(cr, 0.28, 0.16, 0.14);
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
        }
    });
}

// Every pixel its own random colour: no palette comes near it.
std::string noise() {
    return drawn(128, 128, [](cairo_t*, cairo_surface_t* s) {
        // A fixed seed gives the same noise on every run.
        std::mt19937 random(7);
        // Direct access to the pixels has to sit between this flush and the mark_dirty below, or
        // cairo may work from stale contents.
        cairo_surface_flush(s);
        unsigned char* data = cairo_image_surface_get_data(s);
        for (int i = 0; i < 128 * cairo_image_surface_get_stride(s); ++i) data[i] = uint8_t(random());
        for (int i = 3; i < 128 * 128 * 4; i += 4) data[i] = 255;  // opaque, so any bytes are valid
        cairo_surface_mark_dirty(s);
    });
}

// The process id in the name keeps test processes running at once out of each other's folder.
// Removing a folder that was never created is not an error.
struct ShippedPicture : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("brimbel-shrink-" + std::to_string(getpid()));
    void TearDown() override { fs::remove_all(dir); }
};

}  // namespace

TEST(PixelDiff, ComparesWhatShowsOnAnyBackground) {
    struct Case {
        const char* what;
        std::initializer_list<uint8_t> a, b;
        int largest;
    };
    // Worked numbers: at alpha 128 a colour step of 20 shows as 20 * 128 / 255, about 10. Black at
    // alpha 100 over white gives 155 and at alpha 140 gives 115, hence 40, though over black the
    // two look alike.
    const Case cases[] = {
        {"the same", {10, 20, 30, 255}, {10, 20, 30, 255}, 0},
        {"colours under full transparency never show", {0, 0, 0, 0}, {200, 9, 77, 0}, 0},
        {"an opaque channel off by 10", {100, 100, 100, 255}, {100, 110, 100, 255}, 10},
        {"half covered: colour counts half", {100, 100, 100, 128}, {120, 100, 100, 128}, 10},
        {"a change of cover shows over white", {0, 0, 0, 100}, {0, 0, 0, 140}, 40},
    };
    for (const auto& c : cases) {
        auto d = comparePictures(picture(4, 3, c.a), picture(4, 3, c.b));
        EXPECT_EQ(d.largest, c.largest) << c.what;
        // Both pictures are one flat colour, so either all 4 * 3 = 12 pixels differ or none do.
        EXPECT_EQ(d.changed, c.largest ? 12u : 0u) << c.what;
        EXPECT_EQ(std::isinf(d.psnr), c.largest == 0) << c.what;
    }
    // Both hold 12 identical pixels, so only the width and height can tell them apart.
    auto sized = comparePictures(picture(4, 3, {1, 2, 3, 4}), picture(3, 4, {1, 2, 3, 4}));
    EXPECT_FALSE(sized.sameSize);
}

TEST(PixelDiff, DecodesPngAndRefusesBrokenOnes) {
    std::string png = cartoon();
    Rgba p = decodePng(png);
    EXPECT_EQ(p.width, 240);
    EXPECT_EQ(p.height, 180);
    EXPECT_EQ(p.pixels.size(), 240u * 180 * 4);
    // Half the file still starts with a valid PNG signature, so this reaches a later failure than
    // the plain text below.
    EXPECT_THROW(decodePng(png.substr(0, png.size() / 2)), std::runtime_error);
    EXPECT_THROW(decodePng("not a picture"), std::runtime_error);
}

TEST_F(ShippedPicture, ACartoonShipsInAPaletteThatShowsNoDifference) {
    std::string before = cartoon();
    Shrunk s = shrinkPicture(before, BRIMBEL_PNGQUANT, dir);
    // Stops the test here, since an unreduced picture would meet the difference limits trivially.
    ASSERT_TRUE(s.palette);
    EXPECT_LT(s.png.size(), before.size() * 3 / 4);
    auto d = comparePictures(decodePng(before), decodePng(s.png));
    EXPECT_LE(d.largest, kShrinkLargestDifference);
    EXPECT_GE(d.psnr, kShrinkLowestPsnr);
}

TEST_F(ShippedPicture, WhatNoPaletteCanHoldShipsExactlyAsDrawn) {
    std::string before = noise();
    Shrunk s = shrinkPicture(before, BRIMBEL_PNGQUANT, dir);
    EXPECT_FALSE(s.palette);
    // Compares the file's bytes, so even a lossless re-encoding would fail.
    EXPECT_EQ(s.png, before);
}

TEST_F(ShippedPicture, APngquantThatCannotRunIsAnError) {
    // Nothing creates this path, so the program cannot start. That must throw, not pass for a
    // picture that no palette suits.
    EXPECT_THROW(shrinkPicture(cartoon(), (dir / "no-such-pngquant").string(), dir), std::runtime_error);
    // One that runs but fails (here: /bin/false) is no refusal either.
    EXPECT_THROW(shrinkPicture(cartoon(), "/bin/false", dir), std::runtime_error);
}
