#include "engine/render/SoftBlit.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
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

// ---- Four pixels at a time ----

#if defined(__SSE2__)

// x / 255 for 0 <= x <= 65280, in 16-bit lanes.
inline __m128i div255(__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

inline __m128i rgbaToArgb4(__m128i s) {
    const __m128i ag = _mm_and_si128(s, _mm_set1_epi32(int(0xff00ff00u)));
    const __m128i r = _mm_slli_epi32(_mm_and_si128(s, _mm_set1_epi32(0xff)), 16);
    const __m128i b = _mm_and_si128(_mm_srli_epi32(s, 16), _mm_set1_epi32(0xff));
    return _mm_or_si128(ag, _mm_or_si128(r, b));
}

// Each pixel's alpha lane copied into its four lanes (two pixels of 16-bit lanes).
inline __m128i alphaLanes(__m128i px) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px, 0xff), 0xff);
}

inline __m128i select(__m128i mask, __m128i yes, __m128i no) {
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

// Two pixels (16-bit lanes B G R A) of alphaPixel's general case.
inline __m128i alphaMix2(__m128i s, __m128i d, __m128i alphaLane) {
    const __m128i a = alphaLanes(s);
    const __m128i colour =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(256), a)), _mm_mullo_epi16(s, a)), 8);
    const __m128i alpha = _mm_add_epi16(a, _mm_srli_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), a)), 8));
    return select(alphaLane, alpha, colour);
}

void alphaRow(const uint8_t* src, uint8_t* dst, int n) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaLane = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 4));
        const __m128i a = _mm_srli_epi32(s, 24);
        const __m128i clear = _mm_cmpeq_epi32(a, zero);
        if (_mm_movemask_epi8(clear) == 0xffff) continue;  // nothing to draw here
        const __m128i opaque = _mm_cmpeq_epi32(a, _mm_set1_epi32(255));
        const __m128i sw = rgbaToArgb4(s);
        __m128i* out = reinterpret_cast<__m128i*>(dst + i * 4);
        if (_mm_movemask_epi8(opaque) == 0xffff) {
            _mm_storeu_si128(out, sw);
            continue;
        }
        const __m128i d = _mm_loadu_si128(out);
        const __m128i lo = alphaMix2(_mm_unpacklo_epi8(sw, zero), _mm_unpacklo_epi8(d, zero), alphaLane);
        const __m128i hi = alphaMix2(_mm_unpackhi_epi8(sw, zero), _mm_unpackhi_epi8(d, zero), alphaLane);
        const __m128i mixed = _mm_packus_epi16(lo, hi);
        _mm_storeu_si128(out, select(clear, d, select(opaque, sw, mixed)));
    }
    for (; i < n; ++i) store32(dst + i * 4, alphaPixel(load32(src + i * 4), load32(dst + i * 4)));
}

// Two pixels of tintedPixel.
inline __m128i tinted2(__m128i s, __m128i d, __m128i tint, bool add, __m128i alphaLane) {
    s = div255(_mm_mullo_epi16(s, tint));
    const __m128i a = alphaLanes(s);
    // Colours times their alpha; the alpha lane keeps the alpha itself.
    const __m128i c = select(alphaLane, s, div255(_mm_mullo_epi16(s, a)));
    if (add) return select(alphaLane, d, _mm_adds_epu16(c, d));  // packing stops each at 255
    return _mm_add_epi16(c, div255(_mm_mullo_epi16(_mm_sub_epi16(_mm_set1_epi16(255), a), d)));
}

void tintedRow(const uint8_t* src, bool rgba, uint8_t* dst, int n, Mode mode, Modulation m) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaLane = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i tint = _mm_set_epi16(m.a, m.r, m.g, m.b, m.a, m.r, m.g, m.b);
    const bool add = mode == Mode::Add;
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 4));
        if (rgba) s = rgbaToArgb4(s);
        __m128i* out = reinterpret_cast<__m128i*>(dst + i * 4);
        const __m128i d = _mm_loadu_si128(out);
        const __m128i lo = tinted2(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), tint, add, alphaLane);
        const __m128i hi = tinted2(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), tint, add, alphaLane);
        _mm_storeu_si128(out, _mm_packus_epi16(lo, hi));
    }
    for (; i < n; ++i) {
        uint32_t s = load32(src + i * 4);
        store32(dst + i * 4, tintedPixel(rgba ? rgbaToArgb(s) : s, load32(dst + i * 4), mode, m));
    }
}

#else

void alphaRow(const uint8_t* src, uint8_t* dst, int n) {
    for (int i = 0; i < n; ++i) store32(dst + i * 4, alphaPixel(load32(src + i * 4), load32(dst + i * 4)));
}

void tintedRow(const uint8_t* src, bool rgba, uint8_t* dst, int n, Mode mode, Modulation m) {
    for (int i = 0; i < n; ++i) {
        uint32_t s = load32(src + i * 4);
        store32(dst + i * 4, tintedPixel(rgba ? rgbaToArgb(s) : s, load32(dst + i * 4), mode, m));
    }
}

#endif

}  // namespace

bool supported(Source source, Mode mode, Modulation mod) {
    // SDL blends an untinted ARGB picture with an approximation of its own.
    return !(source == Source::Argb && mode == Mode::Blend && mod.none());
}

bool blit(const Blit& b) {
    if (!supported(b.source, b.mode, b.mod)) return false;
    if (b.width <= 0 || b.height <= 0 || !b.src || !b.dst) return true;
    const bool plain = b.source == Source::Rgba && b.mode == Mode::Blend && b.mod.none();
    for (int y = 0; y < b.height; ++y) {
        const uint8_t* s = b.src + std::ptrdiff_t(y) * b.srcPitch;
        uint8_t* d = b.dst + std::ptrdiff_t(y) * b.dstPitch;
        if (plain)
            alphaRow(s, d, b.width);
        else
            tintedRow(s, b.source == Source::Rgba, d, b.width, b.mode, b.mod);
    }
    return true;
}

}  // namespace engine::softblit
