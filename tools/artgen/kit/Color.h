/*
 * A colour is four doubles, nominally 0 to 1, and each helper returns a new value instead of
 * changing its own. The palette constants can therefore be shared freely and chained, as in
 * pal::ink.alpha(0.5).use(cr). Nothing reaches cairo until use(), which sets the context's source;
 * that source stays in force until another replaces it or cairo_restore brings the old one back.
 */
#pragma once
// The one palette of the game: warm, bright, flat colours with a dark brown ink for outlines.
#include <cairo.h>

#include <cstdint>
#include <string>

namespace artgen::kit {

struct Color {
    double r = 0, g = 0, b = 0, a = 1;

    // Splits 0xRRGGBB by shifting: 0xffa630 gives 255, 166 and 48, so about 1.0, 0.65 and 0.19.
    // Bits above the low 24 are masked away, so opacity comes only from the second argument.
    static constexpr Color hex(uint32_t rgb, double alpha = 1) {
        return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
    }
    Color darker(double f = 0.25) const { return {r * (1 - f), g * (1 - f), b * (1 - f), a}; }
    // Covers a share of the distance left to white, so a channel of 0.4 becomes 0.4 + 0.6 * 0.25 =
    // 0.55. With f from 0 to 1 the result stays in range; nothing clamps it otherwise.
    Color lighter(double f = 0.25) const { return {r + (1 - r) * f, g + (1 - g) * f, b + (1 - b) * f, a}; }
    Color alpha(double na) const { return {r, g, b, na}; }
    // f = 0 gives this colour and f = 1 gives `o`. Alpha is blended too.
    Color mix(const Color& o, double f) const {
        return {r + (o.r - r) * f, g + (o.g - g) * f, b + (o.b - b) * f, a + (o.a - a) * f};
    }
    void use(cairo_t* cr) const { cairo_set_source_rgba(cr, r, g, b, a); }
};

namespace pal {
inline constexpr Color ink = Color::hex(0x4a2c2a);  // every outline
inline constexpr Color white = Color::hex(0xffffff);
inline constexpr Color cream = Color::hex(0xfff4dc);
inline constexpr Color paper = Color::hex(0xfffaf0);
inline constexpr Color red = Color::hex(0xf2545b);
inline constexpr Color tomato = Color::hex(0xff6b4a);
inline constexpr Color orange = Color::hex(0xffa630);
inline constexpr Color yellow = Color::hex(0xffd23f);
inline constexpr Color butter = Color::hex(0xffe98a);
inline constexpr Color lime = Color::hex(0xa8e05f);
inline constexpr Color green = Color::hex(0x5cc46b);
inline constexpr Color mint = Color::hex(0x7fdcc4);
inline constexpr Color sky = Color::hex(0x7cc8f8);
inline constexpr Color blue = Color::hex(0x3d8fe0);
inline constexpr Color navy = Color::hex(0x2f5aa8);
inline constexpr Color purple = Color::hex(0x9b6fe0);
inline constexpr Color lilac = Color::hex(0xd4b8f5);
inline constexpr Color pink = Color::hex(0xff8fb8);
inline constexpr Color rose = Color::hex(0xffc2d6);
inline constexpr Color brown = Color::hex(0xa8683c);
inline constexpr Color chocolate = Color::hex(0x6e3b23);
inline constexpr Color wood = Color::hex(0xd99a5b);
inline constexpr Color woodLight = Color::hex(0xf0c08a);
inline constexpr Color dough = Color::hex(0xf7d9a0);
inline constexpr Color crust = Color::hex(0xe0a050);
inline constexpr Color steel = Color::hex(0xc9d3dd);
inline constexpr Color steelDark = Color::hex(0x8796a8);
inline constexpr Color charcoal = Color::hex(0x4b4f5c);
inline constexpr Color wall = Color::hex(0xfde3c8);
inline constexpr Color tile = Color::hex(0xcdeefa);
inline constexpr Color shadow = Color::hex(0x3a2418, 0.28);
}  // namespace pal

// A palette name ("tomato") or "#rrggbb"; throws on anything else.
Color parseColor(const std::string& text);
// The named colours, for sheets and error messages.
const char* const* paletteNames();

}  // namespace artgen::kit
