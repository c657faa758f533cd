/*
 * Turns the colour text of a recipe into a Color, either from hex digits or by looking up a
 * palette name, and offers the list of those names to callers. The lookup and the list use
 * separate tables.
 */
#include "Color.h"

#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace artgen::kit {

namespace {
// A new palette colour needs an entry here to be parsed and one in kNames to be listed.
const std::pair<const char*, Color> kNamed[] = {
    {"ink", pal::ink},         {"white", pal::white},       {"cream", pal::cream},   {"paper", pal::paper},
    {"red", pal::red},         {"tomato", pal::tomato},     {"orange", pal::orange}, {"yellow", pal::yellow},
    {"butter", pal::butter},   {"lime", pal::lime},         {"green", pal::green},   {"mint", pal::mint},
    {"sky", pal::sky},         {"blue", pal::blue},         {"navy", pal::navy},     {"purple", pal::purple},
    {"lilac", pal::lilac},     {"pink", pal::pink},         {"rose", pal::rose},     {"brown", pal::brown},
    {"chocolate", pal::chocolate}, {"wood", pal::wood},     {"woodLight", pal::woodLight}, {"dough", pal::dough},
    {"crust", pal::crust},     {"steel", pal::steel},       {"steelDark", pal::steelDark}, {"charcoal", pal::charcoal},
    {"wall", pal::wall},       {"tile", pal::tile},
};
// The closing nullptr marks the end for callers, who get no length.
const char* const kNames[] = {"ink",   "white", "cream", "paper",  "red",   "tomato", "orange",    "yellow",
                              "butter", "lime", "green", "mint",   "sky",   "blue",   "navy",      "purple",
                              "lilac", "pink",  "rose",  "brown",  "chocolate", "wood", "woodLight", "dough",
                              "crust", "steel", "steelDark", "charcoal", "wall", "tile", nullptr};
}  // namespace

Color parseColor(const std::string& text) {
    if (text.size() == 7 && text[0] == '#') {
        char* end = nullptr;
        unsigned long v = std::strtoul(text.c_str() + 1, &end, 16);
        // "#ff8000" parses as 0xff8000. If a character is left over, as in "#ff80zz", the text
        // falls through to the names and ends in the error below.
        if (*end == '\0') return Color::hex(uint32_t(v));
    }
    // Names match exactly, including case: "woodLight" is found, "woodlight" throws.
    for (const auto& [name, color] : kNamed)
        if (text == name) return color;
    throw std::runtime_error("unknown colour '" + text + "' (a palette name or #rrggbb)");
}

const char* const* paletteNames() { return kNames; }

}  // namespace artgen::kit
