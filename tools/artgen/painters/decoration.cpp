// The decoration scene's frame: its background, the side panels, the plate, the separators and
// the category icons.
#include <cctype>
#include <cmath>
#include <string>

#include "Painter.h"
#include "kit/Draw.h"
#include "kit/Emoji.h"
#include "kit/Kitchenware.h"
#include "kit/Ui.h"

using namespace artgen;
using namespace artgen::kit;

namespace {
Color colorParam(const Picture& pic, const char* key, Color fallback) {
    return pic.params->has(key) ? parseColor(pic.str(key)) : fallback;
}
const Color kTiles[] = {pal::pink, pal::sky, pal::butter, pal::mint, pal::lilac, pal::orange, pal::lime};
}  // namespace

// A party table: striped wall with garlands, a gingham cloth, a soft light on the dish.
ARTGEN_PAINTER(party_table) {
    cairo_t* cr = pic.cr;
    const double w = pic.w(), h = pic.h();
    const double tableTop = h - pic.num("tableY", 420);
    // Wall stripes.
    Color wallA = Color::hex(0xfff0f6), wallB = Color::hex(0xffe1ee);
    for (int i = 0; i * 70 < w; ++i) {
        (i % 2 ? wallA : wallB).use(cr);
        cairo_rectangle(cr, i * 70, 0, 70, tableTop);
        cairo_fill(cr);
    }
    // Garland of little hearts and stars.
    Rng rng{9};
    for (int i = 0; i < 12; ++i) {
        double x = 120 + i * 105, y = 48 + 26 * std::sin(i * 1.3);
        Style s{kTiles[i % 7]};
        s.shadow = 0.6;
        if (i % 2)
            draw(cr, [&](cairo_t* c) { heart(c, x, y, 40); }, s);
        else
            draw(cr, [&](cairo_t* c) { softStar(c, x, y, 24, 12); }, s);
    }
    // Table cloth.
    cairo_save(cr);
    cairo_rectangle(cr, 0, tableTop, w, h - tableTop);
    cairo_clip(cr);
    Color cloth = colorParam(pic, "color", Color::hex(0xff9fb8));
    cloth.lighter(0.45).use(cr);
    cairo_paint(cr);
    cloth.alpha(0.45).use(cr);
    for (double x = 0; x < w; x += 64) cairo_rectangle(cr, x, tableTop, 32, h);
    cairo_fill(cr);
    cloth.alpha(0.45).use(cr);
    for (double y = tableTop; y < h; y += 64) cairo_rectangle(cr, 0, y, w, 32);
    cairo_fill(cr);
    cairo_restore(cr);
    draw(cr, [&](cairo_t* c) { cairo_rectangle(c, -10, tableTop - 8, w + 20, 18); }, Style{cloth, pal::ink, -1, true, 0.8, false, false});
    // Spotlight on the dish.
    cairo_pattern_t* g = cairo_pattern_create_radial(704, h - 260, 40, 704, h - 260, 460);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.9, 0.55);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 0.9, 0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
}

// A tall side panel that holds a scroll list.
ARTGEN_PAINTER(side_panel) {
    cairo_t* cr = pic.cr;
    panel(cr, 0, 0, pic.w(), pic.h(), colorParam(pic, "color", pal::purple), colorParam(pic, "field", pal::lilac.lighter(0.6)));
}

// A big oval platter for the finished dish (also the plate under the photo): long enough that
// the burger's top bun, waiting at the right before it goes on, lies on it too.
ARTGEN_PAINTER(big_plate) {
    cairo_t* cr = pic.cr;
    const double w = pic.w(), h = pic.h(), m = lineFor(pic.unit()) * 3.5;
    plate(cr, w / 2, h / 2 - m * 0.3, w / 2 - m, h / 2 - m, pal::white, colorParam(pic, "middle", pal::paper));
    // A ring of dots round the rim.
    cairo_save(cr);
    colorParam(pic, "dots", pal::sky).alpha(0.8).use(cr);
    // As many dots as the rim is long, so a long platter's sides are not bare.
    const int dots = int(std::lround(std::hypot(w, h) / 23));
    for (int i = 0; i < dots; ++i) {
        double a = 2 * M_PI * i / dots;
        circle(cr, w / 2 + (w / 2 - m) * 0.86 * std::cos(a), h / 2 - m * 0.3 + (h / 2 - m) * 0.85 * std::sin(a), pic.unit() * 0.012);
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

// The separator under a category button.
ARTGEN_PAINTER(separator) {
    cairo_t* cr = pic.cr;
    const double w = pic.w(), h = pic.h();
    Style s{colorParam(pic, "color", pal::purple.lighter(0.3)), pal::ink, std::max(1.5, h / 6), true, 0, false, false};
    draw(cr, [&](cairo_t* c) { roundedRect(c, 2, h * 0.25, w - 4, h * 0.5, h * 0.25); }, s);
}

// Category button of a decoration list: a round candy tile with the category's sticker.
ARTGEN_PAINTER(category_icon) {
    cairo_t* cr = pic.cr;
    const double w = pic.w(), h = pic.h();
    // The category number is the name's last number ("DV3_MainIcon4.png" -> 4).
    const size_t dot = pic.name.rfind('.');
    size_t start = dot;
    while (start > 0 && std::isdigit(static_cast<unsigned char>(pic.name[start - 1]))) --start;
    const int k = start < dot ? std::stoi(pic.name.substr(start, dot - start)) : 1;
    const Color tile = pic.params->has("color") ? parseColor(pic.str("color")) : kTiles[(k - 1) % 7];
    candyButton(cr, 0, 0, w, h, tile, std::min(w, h) * 0.3);
    drawEmoji(cr, pic.str("emoji", "2728"), w / 2, h * 0.45, std::min(w, h) * 0.62);
}
