// The application icon: the title screen's cook on a tile of its sky and counter. Drawn by
// `brimbel_artgen icon` at every size a desktop asks for; the smallest sizes get a plainer face
// whose few lines still read at 16 pixels.
#include <algorithm>
#include <cmath>

#include "Painter.h"
#include "kit/Cook.h"
#include "kit/Draw.h"

using namespace artgen;
using namespace artgen::kit;

namespace {

// Everything is laid out on a 512 grid; the tile leaves the usual icon margin round it.
constexpr double kGrid = 512, kTile = 40, kTileSide = kGrid - 2 * kTile, kCorner = 104;
constexpr double kHeadX = 256, kHeadY = 318, kHeadR = 124;

void tilePath(cairo_t* cr) { roundedRect(cr, kTile, kTile, kTileSide, kTileSide, kCorner); }
void wholePath(cairo_t* cr) { cairo_rectangle(cr, 0, 0, kGrid, kGrid); }

// `line` is in grid units, `devicePx` the grid units of one pixel. A full-bleed tile (the
// maskable icon, which the launcher cuts to its own shape) fills the square, with no outline.
void tile(cairo_t* cr, double line, double devicePx, bool rays, bool fullBleed) {
    const auto path = fullBleed ? wholePath : tilePath;
    // Shadows take pixels; below 32 pixels a shadow only muddies the edge.
    if (!fullBleed && line / devicePx >= 1.3) softShadow(cr, tilePath, line / devicePx * 1.2, line / devicePx * 2.5);
    cairo_save(cr);
    path(cr);
    cairo_clip(cr);
    gradient(cr, path, Color::hex(0x8fd8ff), Color::hex(0xfff1c9), fullBleed ? 0 : kTile, fullBleed ? kGrid : kGrid - kTile);
    if (rays) {
        // The title screen's sun rays, from behind the cook's hat.
        pal::white.alpha(0.28).use(cr);
        for (int i = 0; i < 16; ++i) {
            double a0 = 2 * M_PI * i / 16 + 0.1, a1 = a0 + M_PI / 16;
            cairo_move_to(cr, kHeadX, kHeadY - kHeadR);
            cairo_arc(cr, kHeadX, kHeadY - kHeadR, kGrid, a0, a1);
            cairo_close_path(cr);
        }
        cairo_fill(cr);
    }
    // The counter the title screen's buttons stand on.
    Style counter{pal::wood};
    counter.shine = false;
    counter.shadow = 0;
    counter.line = line;
    draw(cr, [](cairo_t* c) { cairo_rectangle(c, 0, 392, kGrid, kGrid); }, counter);
    Style top{pal::woodLight};
    top.shadow = 0;
    top.line = line;
    draw(cr, [](cairo_t* c) { roundedRect(c, -20, 376, kGrid + 40, 34, 14); }, top);
    cairo_restore(cr);
    if (fullBleed) return;
    tilePath(cr);
    cairo_set_line_width(cr, line * 1.2);
    pal::ink.use(cr);
    cairo_stroke(cr);
}

// A few strong shapes for 16 to 64 pixels, where the cook's fine lines would run together:
// hat, face, two eyes, a smile (a red one, hair and cheeks from 32 pixels, the hat's band from 48).
void plainCook(cairo_t* cr, double line, bool roomy, bool banded) {
    Style hat{cook::hat};
    hat.merge = true;
    hat.shadow = 0;
    hat.shine = hat.shade = false;
    hat.line = line;
    const double X = kHeadX, Y = kHeadY + 10, r = kHeadR * 1.08;
    Style face{cook::skin};
    face.shadow = 0;
    face.shine = face.shade = false;
    face.line = line;
    draw(cr, [&](cairo_t* c) { ellipse(c, X, Y, r, r * 0.92); }, face);
    if (roomy) {
        // The cook's hair at the temples, inside the face's outline.
        cairo_save(cr);
        ellipse(cr, X, Y, r - line / 2, r * 0.92 - line / 2);
        cairo_clip(cr);
        cook::hair.use(cr);
        for (int side : {-1, 1}) ellipse(cr, X + side * r * 0.86, Y - r * 0.62, r * 0.42, r * 0.5);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    draw(cr, [&](cairo_t* c) {
        circle(c, X - r * 0.48, Y - r * 1.22, r * 0.42);
        circle(c, X + r * 0.48, Y - r * 1.22, r * 0.42);
        circle(c, X, Y - r * 1.4, r * 0.5);
        roundedRect(c, X - r * 0.82, Y - r * 1.2, r * 1.64, r * 0.52, r * 0.12);
    }, hat);
    if (banded) {
        Style band{Color::hex(0xf2f2ee)};
        band.shadow = 0;
        band.shine = band.shade = false;
        band.line = line;
        draw(cr, [&](cairo_t* c) { roundedRect(c, X - r * 0.86, Y - r * 0.98, r * 1.72, r * 0.32, r * 0.1); }, band);
    }
    if (roomy) {
        cook::cheek.alpha(0.8).use(cr);
        for (int side : {-1, 1}) ellipse(cr, X + side * r * 0.64, Y + r * 0.26, r * 0.16, r * 0.11);
        cairo_fill(cr);
    }
    pal::ink.use(cr);
    for (int side : {-1, 1}) ellipse(cr, X + side * r * 0.36, Y - r * 0.1, r * 0.13, r * 0.16);
    cairo_fill(cr);
    if (roomy) {
        Style mouth{Color::hex(0xc0392b)};
        mouth.shadow = 0;
        mouth.shine = mouth.shade = false;
        mouth.line = line * 0.8;
        draw(cr, [&](cairo_t* c) {
            cairo_move_to(c, X - r * 0.4, Y + r * 0.2);
            cairo_curve_to(c, X - r * 0.22, Y + r * 0.72, X + r * 0.22, Y + r * 0.72, X + r * 0.4, Y + r * 0.2);
            cairo_close_path(c);
        }, mouth);
    } else {
        cairo_set_line_width(cr, line);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_arc(cr, X, Y + r * 0.1, r * 0.42, 0.3, M_PI - 0.3);
        cairo_stroke(cr);
    }
}

}  // namespace

ARTGEN_PAINTER(app_icon) {
    cairo_t* cr = pic.cr;
    const double scale = pic.unit() / kGrid, devicePx = 1 / scale;
    const bool detailed = pic.unit() >= 160;
    cairo_save(cr);
    cairo_translate(cr, (pic.w() - pic.unit()) / 2, (pic.h() - pic.unit()) / 2);
    cairo_scale(cr, scale, scale);
    // The kit's outline for the cook's size; one pixel at 16, under three at 64 for the plain one.
    const double line = (detailed ? lineFor(pic.unit()) : std::clamp(pic.unit() / 24, 1.0, 2.7)) * devicePx;
    // maskable=1: the launcher's mask keeps only the middle circle of 80% of the side, so the
    // cook shrinks into it over a background that runs to the edges.
    const bool maskable = pic.flag("maskable");
    tile(cr, line, devicePx, pic.unit() >= 64, maskable);
    if (maskable) {
        cairo_translate(cr, kGrid / 2, kGrid / 2);
        cairo_scale(cr, 0.82, 0.82);
        cairo_translate(cr, -kGrid / 2, -kGrid / 2);
    }
    if (detailed) {
        CookHead head;
        head.x = kHeadX, head.y = -kHeadY, head.r = kHeadR;
        head.eyeGap = kHeadR * 0.42, head.eyeY = -kHeadY + kHeadR * 0.14;
        head.eyeRx = kHeadR * 0.2, head.eyeRy = kHeadR * 0.25;
        head.eyesDrawnIn = true;
        head.lookX = 0, head.lookY = -kHeadR * 0.04;
        cookHead(cr, head);
    } else {
        plainCook(cr, line, pic.unit() >= 32, pic.unit() >= 48);
    }
    cairo_restore(cr);
}
