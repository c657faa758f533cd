#include "engine/render/SoftBlit.h"

#include <algorithm>
#include <cstddef>
#include <atomic>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace engine::softblit {

namespace {

// ---- One pixel at a time: the rows' ends, and machines without SSE2 ----

uint32_t load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

void store32(uint8_t* p, uint32_t v) {
    std::memcpy(p, &v, 4);
}

// RGBA bytes read as a word hold A B G R from the top; the frame's words are A R G B.
uint32_t rgbaToArgb(uint32_t s) {
    return (s & 0xff00ff00u) | ((s & 0xffu) << 16) | ((s >> 16) & 0xffu);
}

// SDL's per-pixel alpha blit from RGBA onto ARGB: shifts by 8 instead of dividing by 255, so a
// see-through pixel keeps the frame and an opaque one is copied outright.
uint32_t alphaPixel(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24;
    if (a == 0) return d;
    s = rgbaToArgb(s);
    if (a == 255) return s;
    auto mix = [a](uint32_t sc, uint32_t dc) { return (dc * (256 - a) + sc * a) >> 8; };
    const uint32_t da = a + (((d >> 24) * (255 - a)) >> 8);
    return da << 24 | mix((s >> 16) & 0xff, (d >> 16) & 0xff) << 16 | mix((s >> 8) & 0xff, (d >> 8) & 0xff) << 8 |
           mix(s & 0xff, d & 0xff);
}

// SDL's generated blits (tinted, faded or additive): the tint, then the colour times its alpha,
// then over or onto the frame, each step divided by 255. `s` is already ARGB.
uint32_t tintedPixel(uint32_t s, uint32_t d, Mode mode, Modulation m) {
    uint32_t sa = (s >> 24) * m.a / 255;
    uint32_t sc[3] = {((s >> 16) & 0xff) * m.r / 255, ((s >> 8) & 0xff) * m.g / 255, (s & 0xff) * m.b / 255};
    uint32_t dc[3] = {(d >> 16) & 0xff, (d >> 8) & 0xff, d & 0xff};
    uint32_t da = d >> 24;
    for (int i = 0; i < 3; ++i) {
        sc[i] = sc[i] * sa / 255;
        dc[i] = mode == Mode::Blend ? sc[i] + (255 - sa) * dc[i] / 255 : std::min(255u, sc[i] + dc[i]);
    }
    if (mode == Mode::Blend) da = sa + (255 - sa) * da / 255;
    return da << 24 | dc[0] << 16 | dc[1] << 8 | dc[2];
}

// ---- A vector of pixels at a time ----

using Row = void (*)(const uint8_t* src, uint8_t* dst, int n);
using TintedRow = void (*)(const uint8_t* src, bool rgba, uint8_t* dst, int n, Mode mode, Modulation m);

#if defined(__SSE2__)

namespace sse2 {

using V = __m128i;
constexpr int kPixels = 4;
inline V load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const V*>(p)); }
inline void store(uint8_t* p, V v) { _mm_storeu_si128(reinterpret_cast<V*>(p), v); }
inline V zeroV() { return _mm_setzero_si128(); }
inline V set16(short v) { return _mm_set1_epi16(v); }
inline V set32(int v) { return _mm_set1_epi32(v); }
inline V perPixel16(short b, short g, short r, short a) { return _mm_set_epi16(a, r, g, b, a, r, g, b); }
inline V and_(V a, V b) { return _mm_and_si128(a, b); }
inline V or_(V a, V b) { return _mm_or_si128(a, b); }
inline V andnot_(V a, V b) { return _mm_andnot_si128(a, b); }
inline V add16(V a, V b) { return _mm_add_epi16(a, b); }
inline V addsu16(V a, V b) { return _mm_adds_epu16(a, b); }
inline V sub16(V a, V b) { return _mm_sub_epi16(a, b); }
inline V mullo16(V a, V b) { return _mm_mullo_epi16(a, b); }
template <int N> inline V srli16(V a) { return _mm_srli_epi16(a, N); }
template <int N> inline V srli32(V a) { return _mm_srli_epi32(a, N); }
template <int N> inline V slli32(V a) { return _mm_slli_epi32(a, N); }
template <int N> inline V shuffleHiLo(V a) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(a, N), N); }
inline V cmpeq32(V a, V b) { return _mm_cmpeq_epi32(a, b); }
inline bool allSet(V mask) { return _mm_movemask_epi8(mask) == 0xffff; }
inline V unpacklo8(V a, V b) { return _mm_unpacklo_epi8(a, b); }
inline V unpackhi8(V a, V b) { return _mm_unpackhi_epi8(a, b); }
inline V packus16(V a, V b) { return _mm_packus_epi16(a, b); }

#include "engine/render/SoftBlitRows.inc"

void alphaRow(const uint8_t* src, uint8_t* dst, int n) { alphaRowV(src, dst, n); }
void tintedRow(const uint8_t* src, bool rgba, uint8_t* dst, int n, Mode mode, Modulation m) {
    tintedRowV(src, rgba, dst, n, mode, m);
}

}  // namespace sse2

// Twice the pixels a step where the processor has AVX2 (the rows are picked once, at run time).
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define BRIMBEL_SOFTBLIT_AVX2 1
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
namespace avx2 {

using V = __m256i;
constexpr int kPixels = 8;
inline V load(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const V*>(p)); }
inline void store(uint8_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<V*>(p), v); }
inline V zeroV() { return _mm256_setzero_si256(); }
inline V set16(short v) { return _mm256_set1_epi16(v); }
inline V set32(int v) { return _mm256_set1_epi32(v); }
inline V perPixel16(short b, short g, short r, short a) {
    return _mm256_set_epi16(a, r, g, b, a, r, g, b, a, r, g, b, a, r, g, b);
}
inline V and_(V a, V b) { return _mm256_and_si256(a, b); }
inline V or_(V a, V b) { return _mm256_or_si256(a, b); }
inline V andnot_(V a, V b) { return _mm256_andnot_si256(a, b); }
inline V add16(V a, V b) { return _mm256_add_epi16(a, b); }
inline V addsu16(V a, V b) { return _mm256_adds_epu16(a, b); }
inline V sub16(V a, V b) { return _mm256_sub_epi16(a, b); }
inline V mullo16(V a, V b) { return _mm256_mullo_epi16(a, b); }
template <int N> inline V srli16(V a) { return _mm256_srli_epi16(a, N); }
template <int N> inline V srli32(V a) { return _mm256_srli_epi32(a, N); }
template <int N> inline V slli32(V a) { return _mm256_slli_epi32(a, N); }
template <int N> inline V shuffleHiLo(V a) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(a, N), N); }
inline V cmpeq32(V a, V b) { return _mm256_cmpeq_epi32(a, b); }
inline bool allSet(V mask) { return _mm256_movemask_epi8(mask) == -1; }
// Within each 128-bit half, as the packing below is: the pixels come back in their order.
inline V unpacklo8(V a, V b) { return _mm256_unpacklo_epi8(a, b); }
inline V unpackhi8(V a, V b) { return _mm256_unpackhi_epi8(a, b); }
inline V packus16(V a, V b) { return _mm256_packus_epi16(a, b); }

#include "engine/render/SoftBlitRows.inc"

void alphaRow(const uint8_t* src, uint8_t* dst, int n) { alphaRowV(src, dst, n); }
void tintedRow(const uint8_t* src, bool rgba, uint8_t* dst, int n, Mode mode, Modulation m) {
    tintedRowV(src, rgba, dst, n, mode, m);
}

}  // namespace avx2
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#endif

struct Rows {
    Row alpha;
    TintedRow tinted;
};

Rows pickRows(bool widest) {
#if defined(BRIMBEL_SOFTBLIT_AVX2)
    if (widest && __builtin_cpu_supports("avx2")) return {avx2::alphaRow, avx2::tintedRow};
#endif
    return {sse2::alphaRow, sse2::tintedRow};
}

#else

void alphaRowScalar(const uint8_t* src, uint8_t* dst, int n) {
    for (int i = 0; i < n; ++i) store32(dst + i * 4, alphaPixel(load32(src + i * 4), load32(dst + i * 4)));
}

void tintedRowScalar(const uint8_t* src, bool rgba, uint8_t* dst, int n, Mode mode, Modulation m) {
    for (int i = 0; i < n; ++i) {
        uint32_t s = load32(src + i * 4);
        store32(dst + i * 4, tintedPixel(rgba ? rgbaToArgb(s) : s, load32(dst + i * 4), mode, m));
    }
}

struct Rows {
    Row alpha;
    TintedRow tinted;
};

Rows pickRows(bool) {
    return {alphaRowScalar, tintedRowScalar};
}

#endif

std::atomic<bool> narrow{false};

Rows rows() {
    static const Rows widest = pickRows(true), narrower = pickRows(false);
    return narrow.load(std::memory_order_relaxed) ? narrower : widest;
}

}  // namespace

void useNarrowRows(bool on) {
    narrow = on;
}

bool supported(Source source, Mode mode, Modulation mod, bool scaled) {
    // SDL blends an untinted ARGB picture with an approximation of its own; ARGB is never
    // scaled here.
    if (source == Source::Argb) return !scaled && !(mode == Mode::Blend && mod.none());
    return true;
}

bool blit(const Blit& b) {
    const bool scaled = b.scaled();
    if (!supported(b.source, b.mode, b.mod, scaled)) return false;
    if (b.width <= 0 || b.height <= 0 || !b.src || !b.dst) return true;
    const Rows r = rows();
    if (scaled) {
        // SDL's nearest-pixel stepping, in 16.16 fixed point from half a step in; a scaled
        // picture takes SDL's generated blend even untinted.
        if (b.srcWidth <= 0 || b.srcHeight <= 0) return true;
        const uint32_t incx = (uint32_t(b.srcWidth) << 16) / uint32_t(b.width);
        const uint32_t incy = (uint32_t(b.srcHeight) << 16) / uint32_t(b.height);
        // Kept between blits: a frame scales hundreds of pictures.
        thread_local std::vector<uint32_t> columns, row;
        columns.resize(size_t(b.width));
        row.resize(size_t(b.width));
        uint32_t posx = incx / 2;
        for (uint32_t& c : columns) {
            c = posx >> 16;
            posx += incx;
        }
        uint32_t posy = incy / 2;
        for (int y = 0; y < b.height; ++y) {
            const uint8_t* s = b.src + std::ptrdiff_t(posy >> 16) * b.srcPitch;
            posy += incy;
            for (int x = 0; x < b.width; ++x) row[size_t(x)] = load32(s + columns[size_t(x)] * 4);
            r.tinted(reinterpret_cast<const uint8_t*>(row.data()), true, b.dst + std::ptrdiff_t(y) * b.dstPitch,
                     b.width, b.mode, b.mod);
        }
        return true;
    }
    const bool plain = b.source == Source::Rgba && b.mode == Mode::Blend && b.mod.none();
    for (int y = 0; y < b.height; ++y) {
        const uint8_t* s = b.src + std::ptrdiff_t(y) * b.srcPitch;
        uint8_t* d = b.dst + std::ptrdiff_t(y) * b.dstPitch;
        if (plain)
            r.alpha(s, d, b.width);
        else
            r.tinted(s, b.source == Source::Rgba, d, b.width, b.mode, b.mod);
    }
    return true;
}

}  // namespace engine::softblit
