#pragma once
// The software renderer's commonest pixel loops, a vector of pixels at a time. They keep SDL 2's
// own arithmetic to the bit (its per-pixel alpha blit, and the blended, tinted and additive
// blits it generates), so a frame drawn through them is byte for byte the frame SDL's software
// renderer draws: headless shots and everything compared against them stay as they are. SDL's
// versions go pixel by pixel, with a branch or two and five divisions in each, and were most
// of a headless frame's time.
#include <cstdint>

namespace engine::softblit {

enum class Source {
    Rgba,  // RGBA bytes: pictures as decoded (SDL_PIXELFORMAT_ABGR8888)
    Argb,  // ARGB8888 words: the frame's own format (snapshots)
};

enum class Mode { Blend, Add };

// A tint: 255 everywhere is none.
struct Modulation {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    bool none() const { return (r & g & b & a) == 255; }
};

struct Blit {
    const uint8_t* src = nullptr;
    int srcPitch = 0;  // bytes
    Source source = Source::Rgba;
    uint8_t* dst = nullptr;  // ARGB8888 words
    int dstPitch = 0;        // bytes
    int width = 0, height = 0;  // drawn, in the destination
    // The source's size when it is scaled onto width x height (nearest pixel); 0: unscaled.
    int srcWidth = 0, srcHeight = 0;
    Mode mode = Mode::Blend;
    Modulation mod;

    bool scaled() const {
        return (srcWidth != 0 || srcHeight != 0) && (srcWidth != width || srcHeight != height);
    }
};

// Whether the blit is one this file draws exactly as SDL would (a plain ARGB blend is not: SDL
// takes a rounding of its own there).
bool supported(Source source, Mode mode, Modulation mod, bool scaled = false);

// Draws `b` when supported; false (and nothing drawn) otherwise.
bool blit(const Blit& b);

// The rows drawn with: the widest vectors the processor has (AVX2 where there is, else SSE2,
// else one pixel at a time), or with the narrower ones (so the tests can compare both).
void useNarrowRows(bool on);

}  // namespace engine::softblit
