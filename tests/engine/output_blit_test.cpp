// The software renderer's own pixel loops against SDL's blits, byte for byte.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "engine/render/SoftBlit.h"

using namespace engine;
namespace sb = engine::softblit;

namespace {

// Draws the same random picture onto two identical copies of a destination, once through SDL and
// once through softblit, and requires the results to agree byte for byte. A Case holds the pixel
// order, blend and tint; setModes gives them to the SDL surface and blitOf puts them in a Blit.
// The destination has to be copied before SDL draws, because SDL changes it in place. The last
// test covers a blit that softblit turns down.
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Random pixels, with the alphas that take their own paths (none, almost none, almost full,
// full) common, and whole runs of them, as pictures have.
SurfacePtr randomSurface(Uint32 format, int w, int h, std::mt19937& rng) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format));
    std::uniform_int_distribution<int> byte(0, 255), kind(0, 9);
    const int special[] = {0, 1, 254, 255};
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        // Three rows in ten get a run: one special alpha over the left half, so x 0 to 7 in a row
        // of 16. -1 stands for no run, since 0 is itself a special alpha.
        int run = kind(rng) < 3 ? special[kind(rng) % 4] : -1;
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < 4; ++c) row[x * 4 + c] = uint8_t(byte(rng));
            int a = run >= 0 && x < w / 2 ? run : (kind(rng) < 4 ? special[kind(rng) % 4] : byte(rng));
            // The alpha byte: the top one of the pixel's word in both formats.
            row[x * 4 + 3] = uint8_t(a);
        }
    }
    return s;
}

struct Case {
    const char* name;
    sb::Source source;
    sb::Mode mode;
    sb::Modulation mod;
};

// The case's blend and tint on the SDL side, and the same blit of ours, at `x, y` of `src` onto
// `x, y` of `dst`.
void setModes(SDL_Surface* src, const Case& c) {
    SDL_SetSurfaceBlendMode(src, c.mode == sb::Mode::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceColorMod(src, c.mod.r, c.mod.g, c.mod.b);
    SDL_SetSurfaceAlphaMod(src, c.mod.a);
}

// Borrows the surfaces' pixels, so both must outlive the Blit, and clips nothing, so the
// rectangles must lie inside them. A start at {2, 1} is one pitch plus 8 bytes into the pixels.
// The source size is left unset here; the scaling test fills it in.
sb::Blit blitOf(const Case& c, SDL_Surface* src, SDL_Point from, SDL_Surface* dst, SDL_Point to, int w, int h) {
    sb::Blit b;
    b.src = static_cast<const uint8_t*>(src->pixels) + from.y * src->pitch + from.x * 4;
    b.srcPitch = src->pitch;
    b.source = c.source;
    b.dst = static_cast<uint8_t*>(dst->pixels) + to.y * dst->pitch + to.x * 4;
    b.dstPitch = dst->pitch;
    b.width = w;
    b.height = h;
    b.mode = c.mode;
    b.mod = c.mod;
    return b;
}

::testing::AssertionResult samePixels(SDL_Surface* ours, SDL_Surface* theirs) {
    // Rows are found by each surface's own pitch and compared over their visible bytes, leaving
    // out padding. The whole surface is checked, so a pixel written outside the target rectangle
    // fails too.
    for (int y = 0; y < ours->h; ++y)
        if (std::memcmp(static_cast<uint8_t*>(ours->pixels) + y * ours->pitch,
                        static_cast<uint8_t*>(theirs->pixels) + y * theirs->pitch, size_t(ours->w) * 4) != 0)
            return ::testing::AssertionFailure() << "row " << y << " differs";
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(SoftBlit, DrawsExactlyWhatSdlDraws) {
    // The blended snapshot is a faded one because softblit refuses an untinted ARGB blend, as the
    // last test shows.
    const Case cases[] = {
        {"picture", sb::Source::Rgba, sb::Mode::Blend, {}},
        {"faded picture", sb::Source::Rgba, sb::Mode::Blend, {255, 255, 255, 128}},
        {"tinted picture", sb::Source::Rgba, sb::Mode::Blend, {200, 90, 255, 255}},
        {"tinted, faded picture", sb::Source::Rgba, sb::Mode::Blend, {17, 255, 250, 3}},
        {"additive picture", sb::Source::Rgba, sb::Mode::Add, {}},
        {"tinted additive picture", sb::Source::Rgba, sb::Mode::Add, {255, 128, 64, 200}},
        {"faded snapshot", sb::Source::Argb, sb::Mode::Blend, {255, 255, 255, 77}},
        {"additive snapshot", sb::Source::Argb, sb::Mode::Add, {255, 255, 255, 255}},
    };
    std::mt19937 rng(7);
    // Widths off the vectors' steps, and a part of the source away from its corner; with the
    // widest rows this processor has and with the narrower ones.
    for (bool narrow : {false, true}) for (int w : {1, 3, 4, 13, 64, 75}) {
        sb::useNarrowRows(narrow);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << w << " wide" << (narrow ? ", narrow rows" : ""));
            // On a little-endian machine ABGR8888 lies in memory as R, G, B, A, while ARGB8888
            // lies as B, G, R, A.
            const Uint32 format = c.source == sb::Source::Rgba ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_ARGB8888;
            SurfacePtr src = randomSurface(format, w + 3, 9, rng);
            SurfacePtr theirs = randomSurface(SDL_PIXELFORMAT_ARGB8888, w + 5, 11, rng);
            // Converting to the format it already has gives a separate copy with the same pixels,
            // taken while the destination is still undrawn.
            SurfacePtr ours(SDL_ConvertSurfaceFormat(theirs.get(), SDL_PIXELFORMAT_ARGB8888, 0));

            setModes(src.get(), c);
            // The source is w + 3 by 9 and the target w + 5 by 11, so both rectangles fit without
            // clipping and leave a margin on every side.
            SDL_Rect from{2, 1, w, 7}, to{3, 2, w, 7};
            ASSERT_EQ(SDL_BlitSurface(src.get(), &from, theirs.get(), &to), 0);
            ASSERT_TRUE(sb::blit(blitOf(c, src.get(), {2, 1}, ours.get(), {3, 2}, w, 7)));
            EXPECT_TRUE(samePixels(ours.get(), theirs.get()));
        }
    }
    sb::useNarrowRows(false);
}

TEST(SoftBlit, ScalesExactlyAsSdlScales) {
    const Case cases[] = {
        {"picture", sb::Source::Rgba, sb::Mode::Blend, {}},
        {"tinted, faded picture", sb::Source::Rgba, sb::Mode::Blend, {17, 255, 250, 90}},
        {"additive picture", sb::Source::Rgba, sb::Mode::Add, {255, 128, 64, 255}},
    };
    struct Sizes {
        int srcW, srcH, dstW, dstH;
    };
    // These mix directions: 13x7 onto 29x5 widens while it flattens, and 64x9 onto 3x17 does the
    // opposite. 40x30 onto 39x29 steps barely more than one source pixel at a time, where a small
    // rounding difference would show.
    const Sizes sizes[] = {{13, 7, 29, 5}, {64, 9, 3, 17}, {94, 20, 103, 22}, {40, 30, 39, 29}, {5, 5, 80, 3}};
    std::mt19937 rng(11);
    for (bool narrow : {false, true}) for (const Sizes& z : sizes) {
        sb::useNarrowRows(narrow);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << z.srcW << "x" << z.srcH << " onto " << z.dstW << "x"
                                            << z.dstH << (narrow ? ", narrow rows" : ""));
            SurfacePtr src = randomSurface(SDL_PIXELFORMAT_ABGR8888, z.srcW + 2, z.srcH + 1, rng);
            SurfacePtr theirs = randomSurface(SDL_PIXELFORMAT_ARGB8888, z.dstW + 4, z.dstH + 3, rng);
            SurfacePtr ours(SDL_ConvertSurfaceFormat(theirs.get(), SDL_PIXELFORMAT_ARGB8888, 0));
            setModes(src.get(), c);
            // The source rectangle ends on the surface's last row: 1 + srcH is its full height.
            SDL_Rect from{1, 1, z.srcW, z.srcH}, to{2, 1, z.dstW, z.dstH};
            // The lower-level call does no clipping of its own, so the rectangles have to be valid
            // already.
            ASSERT_EQ(SDL_LowerBlitScaled(src.get(), &from, theirs.get(), &to), 0);
            sb::Blit b = blitOf(c, src.get(), {1, 1}, ours.get(), {2, 1}, z.dstW, z.dstH);
            // blitOf was given the target size as width and height; the differing source size is
            // what asks for scaling.
            b.srcWidth = z.srcW;
            b.srcHeight = z.srcH;
            ASSERT_TRUE(sb::blit(b));
            EXPECT_TRUE(samePixels(ours.get(), theirs.get()));
        }
    }
    // The row setting is not part of a Blit and lasts beyond this test, so it is put back for
    // whatever runs next.
    sb::useNarrowRows(false);
}

TEST(SoftBlit, LeavesToSdlWhatItCannotMatch) {
    // SDL blends an untinted ARGB picture with a rounding of its own.
    std::vector<uint32_t> src(4, 0x80ff0000u), dst(4, 0xff0000ffu), before = dst;
    sb::Blit b;
    b.src = reinterpret_cast<const uint8_t*>(src.data());
    b.srcPitch = 16;
    b.source = sb::Source::Argb;
    b.dst = reinterpret_cast<uint8_t*>(dst.data());
    b.dstPitch = 16;
    b.width = 4;
    b.height = 1;
    EXPECT_FALSE(sb::supported(b.source, b.mode, b.mod));
    EXPECT_FALSE(sb::blit(b));
    // Half-transparent red over opaque blue would change the blue under any blend, so equal pixels
    // prove that the refusal came before any drawing.
    EXPECT_EQ(dst, before);
}
