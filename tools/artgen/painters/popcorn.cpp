// The popcorn station's pictures. The cooker is a pot with a glass window in its front, so what
// lies on its floor (oil, salt, kernels) and the popcorn rising are seen through it; back and
// front share one geometry (the front hangs 6 left of the back's centre). Contents are drawn in
// the pot's space from where the game hangs them.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Painter.h"
#include "kit/Draw.h"
#include "kit/Emoji.h"
#include "kit/Kitchenware.h"
#include "kit/Names.h"
#include "kit/Painting.h"

using namespace artgen;
using namespace artgen::kit;

namespace {

const Color kPot = pal::red;
const Color kInside = Color::hex(0x7a3a3a);
const Color kKernel = Color::hex(0xffc23a);
const Color kButter = Color::hex(0xffdf6e);
const Color kCaramel = Color::hex(0xd8893a);
const Color kPuff = Color::hex(0xfff8e6);

// The cooker in its back picture's space (352x388): rim, body, and the window in the front.
constexpr double kPotX = 176, kRimY = 296, kRimRx = 148, kRimRy = 34, kBottomY = 44;
constexpr double kWinX0 = 66, kWinX1 = 286, kWinY0 = 66, kWinY1 = 252;
constexpr double kFloorY = 80;  // where things lie on the pot's floor

void potBodyPath(cairo_t* cr, const Space& s) {
    cairo_new_sub_path(cr);
    cairo_save(cr);
    cairo_translate(cr, s.x(kPotX), s.y(kRimY));
    cairo_scale(cr, kRimRx, kRimRy);
    cairo_arc(cr, 0, 0, 1, M_PI, 2 * M_PI);
    cairo_restore(cr);
    cairo_line_to(cr, s.x(kPotX + kRimRx * 0.96), s.y(kBottomY + 20));
    cairo_curve_to(cr, s.x(kPotX + kRimRx * 0.9), s.y(kBottomY), s.x(kPotX + kRimRx * 0.6), s.y(kBottomY - 4),
                   s.x(kPotX), s.y(kBottomY - 4));
    cairo_curve_to(cr, s.x(kPotX - kRimRx * 0.6), s.y(kBottomY - 4), s.x(kPotX - kRimRx * 0.9), s.y(kBottomY),
                   s.x(kPotX - kRimRx * 0.96), s.y(kBottomY + 20));
    cairo_close_path(cr);
}

void windowPath(cairo_t* cr, const Space& s) {
    roundedRect(cr, s.x(kWinX0), s.y(kWinY1), kWinX1 - kWinX0, kWinY1 - kWinY0, 34);
}

void cooker(Picture& pic, bool front) {
    cairo_t* cr = pic.cr;
    Space s(pic, front ? 170 : 176, 194);
    if (!front) {
        draw(
            cr, [&](cairo_t* c) { potBodyPath(c, s); }, Style{kPot});
        // The far wall seen through the window and the dark opening.
        draw(
            cr, [&](cairo_t* c) { windowPath(c, s); }, plain(kInside));
        Style rim = plain(kPot.darker(0.1));
        draw(
            cr, [&](cairo_t* c) { ellipse(c, s.x(kPotX), s.y(kRimY), kRimRx, kRimRy); }, rim);
        draw(
            cr, [&](cairo_t* c) { ellipse(c, s.x(kPotX), s.y(kRimY), kRimRx - 12, kRimRy - 8); }, plain(kInside));
        return;
    }
    // Handles, the walls round the window, a glass pane with a shine, the near lip of the rim.
    for (int side : {-1, 1}) {
        double hx = s.x(kPotX + side * (kRimRx + 4));
        draw(
            cr,
            [&](cairo_t* c) { roundedRect(c, side < 0 ? hx - 30 : hx - 6, s.y(kRimY - 40), 36, 26, 12); },
            Style{pal::charcoal});
    }
    Style wall{kPot};
    wall.shadow = 0;
    draw(
        cr,
        [&](cairo_t* c) {
            potBodyPath(c, s);
            windowPath(c, s);
            cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
        },
        wall);
    cairo_save(cr);
    windowPath(cr, s);
    cairo_clip(cr);
    pal::sky.alpha(0.18).use(cr);
    cairo_paint(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    for (int k = 0; k < 2; ++k) {
        double x = s.x(kWinX0 + 30 + k * 34);
        cairo_move_to(cr, x, s.y(kWinY0));
        cairo_line_to(cr, x + 18 + k * 6, s.y(kWinY0));
        cairo_line_to(cr, x + 70 + k * 6, s.y(kWinY1));
        cairo_line_to(cr, x + 52, s.y(kWinY1));
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    windowPath(cr, s);
    cairo_set_line_width(cr, autoLine(cr));
    pal::ink.use(cr);
    cairo_stroke(cr);
    Style lip = plain(kPot.lighter(0.15));
    lip.line = autoLine(cr) * 0.8;
    draw(
        cr,
        [&](cairo_t* c) {
            cairo_new_sub_path(c);
            cairo_save(c);
            cairo_translate(c, s.x(kPotX), s.y(kRimY));
            cairo_scale(c, kRimRx, kRimRy);
            cairo_arc_negative(c, 0, 0, 1, M_PI, 0);
            cairo_restore(c);
            cairo_save(c);
            cairo_translate(c, s.x(kPotX), s.y(kRimY));
            cairo_scale(c, kRimRx - 12, kRimRy - 8);
            cairo_arc(c, 0, 0, 1, 0, M_PI);
            cairo_restore(c);
            cairo_close_path(c);
        },
        lip);
}

void kernel(cairo_t* cr, double x, double y, double r, double turn) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, turn);
    Style k{kKernel};
    k.line = std::max(1.2, r * 0.25);
    k.shadow = 0;
    draw(
        cr,
        [&](cairo_t* c) {
            cairo_move_to(c, 0, -r);
            cairo_curve_to(c, r * 0.9, -r * 0.6, r * 0.8, r, 0, r);
            cairo_curve_to(c, -r * 0.8, r, -r * 0.9, -r * 0.6, 0, -r);
            cairo_close_path(c);
        },
        k);
    cairo_restore(cr);
}

// One popped kernel: a fluffy cream cloud with a bit of golden hull.
void puff(cairo_t* cr, double x, double y, double r, unsigned seed, Color tint = kPuff) {
    Rng rng(seed);
    Style s{tint};
    s.merge = true;
    s.shadow = 0.4;
    s.line = std::max(1.5, r * 0.16);
    double a0 = rng.range(0, 2 * M_PI);
    draw(
        cr,
        [&](cairo_t* c) {
            circle(c, x, y, r * 0.62);
            for (int k = 0; k < 5; ++k) {
                double a = a0 + k * 2 * M_PI / 5;
                circle(c, x + std::cos(a) * r * 0.5, y + std::sin(a) * r * 0.5, r * rng.range(0.38, 0.5));
            }
        },
        s);
    kKernel.use(cr);
    circle(cr, x + std::cos(a0) * r * 0.2, y + std::sin(a0) * r * 0.2, r * 0.18);
    cairo_fill(cr);
}

// A heap of kernels on the pot's floor (canvas coordinates of its middle).
void kernelHeap(cairo_t* cr, double x, double y, double rx, double ry, unsigned seed) {
    Rng rng(seed);
    for (int i = 0; i < 40; ++i) {
        double a = rng.range(0, 2 * M_PI), d = std::sqrt(rng.next());
        kernel(cr, x + std::cos(a) * rx * d, y + std::sin(a) * ry * d * 0.8 - (1 - d) * ry * 0.5, 6.5,
               rng.range(-1, 1));
    }
}

// Popcorn filling the pot: frame 1 is the kernels, then a heap of puffs that rises to the rim by
// the last frame, with a few kernels popping above it in between.
void popping(Picture& pic, int frame, int frames) {
    cairo_t* cr = pic.cr;
    Space s(pic, 174, 216);
    double t = frames > 1 ? (frame - 1) / double(frames - 1) : 1;
    struct P {
        double x, y;
        unsigned seed;
    };
    std::vector<P> spots;
    Rng rng(21);
    for (double y = kFloorY + 4; y < kRimY + 10; y += 19) {
        for (double x = kWinX0 + 4; x < kWinX1 - 4; x += 26) spots.push_back({x + rng.range(-8, 8) + (int(y) % 2) * 9, y + rng.range(-6, 6), unsigned(spots.size() * 7 + 3)});
    }
    double top = kFloorY + (kRimY + 6 - kFloorY) * t;
    if (frame > 1) {
        kernelHeap(cr, s.x(kPotX), s.y(kFloorY + 6), 100 * (1 - t), 14, 5);
        // Bottom rows first, so the heap's top row overlaps the rows below it.
        for (const P& p : spots)
            if (p.y <= top) puff(cr, s.x(p.x), s.y(p.y), 17, p.seed);
        if (frame < frames) {
            Rng fly(unsigned(frame * 13));
            for (int k = 0; k < 3; ++k)
                puff(cr, s.x(fly.range(kWinX0 + 20, kWinX1 - 20)), s.y(std::min(top + fly.range(30, 70), kRimY + 40)), 15,
                     unsigned(frame * 5 + k));
        }
    } else {
        kernelHeap(cr, s.x(kPotX), s.y(kFloorY + 6), 100, 14, 5);
    }
}

// The butter boat (tool 4): wide, spout at the left, handle right; its butter and label are
// separate pictures in the same frame.
void boatPath(cairo_t* cr, double w, double h) {
    cairo_move_to(cr, w * 0.04, h * 0.3);
    cairo_curve_to(cr, w * 0.3, h * 0.42, w * 0.6, h * 0.34, w * 0.82, h * 0.3);
    cairo_curve_to(cr, w * 0.8, h * 0.78, w * 0.66, h * 0.9, w * 0.46, h * 0.9);
    cairo_curve_to(cr, w * 0.28, h * 0.9, w * 0.18, h * 0.7, w * 0.04, h * 0.3);
    cairo_close_path(cr);
}

void shaker(Picture& pic, bool upside, Color content) {
    cairo_t* cr = pic.cr;
    double w = pic.w(), h = pic.h();
    cairo_save(cr);
    if (upside) {
        cairo_translate(cr, w / 2, h / 2);
        cairo_rotate(cr, M_PI);
        cairo_translate(cr, -w / 2, -h / 2);
    }
    double bw = w * 0.66, bx = (w - bw) / 2;
    draw(
        cr, [&](cairo_t* c) { roundedRect(c, bx, h * 0.26, bw, h * 0.68, bw * 0.3); }, Style{pal::sky.lighter(0.65)});
    draw(
        cr, [&](cairo_t* c) { roundedRect(c, bx + bw * 0.14, h * (upside ? 0.3 : 0.5), bw * 0.72, h * 0.38, bw * 0.2); },
        plain(content));
    draw(
        cr,
        [&](cairo_t* c) {
            cairo_move_to(c, bx + bw * 0.02, h * 0.3);
            cairo_curve_to(c, bx, h * 0.02, bx + bw, h * 0.02, bx + bw * 0.98, h * 0.3);
            cairo_close_path(c);
        },
        Style{pal::purple});
    pal::ink.use(cr);
    for (int i = -1; i <= 1; ++i) {
        circle(cr, w / 2 + i * bw * 0.2, h * 0.15 + std::abs(i) * 3, 2.6);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// A deep metal scoop, handle up, head at the bottom; full, popcorn heaps in it.
void scoop(Picture& pic, bool full) {
    cairo_t* cr = pic.cr;
    double w = pic.w(), h = pic.h();
    draw(
        cr, [&](cairo_t* c) { roundedRect(c, w * 0.4, h * 0.04, w * 0.2, h * 0.5, w * 0.1); }, Style{pal::wood});
    if (full) {
        puff(cr, w * 0.32, h * 0.6, w * 0.17, 3);
        puff(cr, w * 0.66, h * 0.6, w * 0.17, 4);
        puff(cr, w * 0.5, h * 0.54, w * 0.19, 5);
    }
    draw(
        cr,
        [&](cairo_t* c) {
            cairo_move_to(c, w * 0.08, h * 0.62);
            cairo_line_to(c, w * 0.92, h * 0.62);
            cairo_curve_to(c, w * 0.92, h * 0.96, w * 0.08, h * 0.96, w * 0.08, h * 0.62);
            cairo_close_path(c);
        },
        Style{pal::steel});
}

// The red and white striped popcorn box; the back shows its inside above the front's top edge.
void box(Picture& pic, bool front) {
    cairo_t* cr = pic.cr;
    double w = pic.w(), h = pic.h();
    double top = h * 0.1, bottom = h * 0.96;
    auto body = [&](cairo_t* c) {
        cairo_move_to(c, w * 0.04, top);
        cairo_line_to(c, w * 0.96, top);
        cairo_line_to(c, w * 0.82, bottom);
        cairo_line_to(c, w * 0.18, bottom);
        cairo_close_path(c);
    };
    if (!front) {
        Style rimStyle{pal::red.darker(0.15)};
        rimStyle.merge = true;
        draw(
            cr,
            [&](cairo_t* c) {
                for (int k = 0; k < 4; ++k) {  // scalloped back rim
                    double x = w * (0.04 + 0.23 * k);
                    cairo_new_sub_path(c);
                    cairo_arc(c, x + w * 0.115, top + 4, w * 0.115, M_PI, 2 * M_PI);
                    cairo_close_path(c);
                }
                cairo_rectangle(c, w * 0.05, top, w * 0.9, h * 0.05);
            },
            rimStyle);
        return;
    }
    draw(cr, body, Style{pal::white});
    cairo_save(cr);
    body(cr);
    cairo_clip(cr);
    pal::red.use(cr);
    for (int k = 0; k < 5; ++k) {
        double x = w * (0.02 + 0.2 * k);
        cairo_move_to(cr, x, top);
        cairo_line_to(cr, x + w * 0.1, top);
        cairo_line_to(cr, x + w * 0.1 + (0.5 - (x + w * 0.05) / w) * w * -0.28, bottom);
        cairo_line_to(cr, x + (0.5 - (x + w * 0.05) / w) * w * -0.28, bottom);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    body(cr);
    cairo_set_line_width(cr, autoLine(cr));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    pal::ink.use(cr);
    cairo_stroke(cr);
    Style badge{pal::yellow};
    draw(
        cr, [&](cairo_t* c) { circle(c, w / 2, h * 0.52, w * 0.2); }, badge);
    drawEmoji(cr, "1f37f", w / 2, h * 0.52, w * 0.3);
}

}  // namespace

ARTGEN_PAINTER(pop_cooker) {
    cooker(pic, pic.flag("front"));
}

// The lid: a dome that sits on the rim when the game puts it 146 above the pot's centre.
ARTGEN_PAINTER(pop_lid) {
    cairo_t* cr = pic.cr;
    double w = pic.w(), h = pic.h();
    double cy = h - 30, rx = w * 0.47;
    draw(
        cr,
        [&](cairo_t* c) {
            cairo_move_to(c, w / 2 - rx, cy);
            cairo_curve_to(c, w / 2 - rx, cy - h * 0.75, w / 2 + rx, cy - h * 0.75, w / 2 + rx, cy);
            cairo_save(c);
            cairo_translate(c, w / 2, cy);
            cairo_scale(c, rx, 14);
            cairo_arc(c, 0, 0, 1, 0, M_PI);
            cairo_restore(c);
            cairo_close_path(c);
        },
        Style{kPot});
    draw(
        cr, [&](cairo_t* c) { roundedRect(c, w / 2 - 26, 4, 52, 26, 12); }, Style{pal::charcoal});
}

// Pot contents on the floor: oil (1), salt (2), kernels (3), butter over it all (4; 4_1 with the
// sweet sprinkles that the shaker adds).
ARTGEN_PAINTER(pop_item) {
    cairo_t* cr = pic.cr;
    Space s(pic, pic.num("cx", 168), pic.num("cy", 96));
    const std::string& n = pic.name;
    double x = s.x(kPotX), y = s.y(kFloorY);
    if (has(n, "Item1")) {
        Style oil = plain(kButter.alpha(0.9), 0.2);
        draw(
            cr, [&](cairo_t* c) { ellipse(c, x, y, 104, 12); }, oil);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
        ellipse(cr, x - 40, y - 3, 24, 3);
        cairo_fill(cr);
    } else if (has(n, "Item2")) {
        Rng rng(2);
        pal::white.use(cr);
        for (int i = 0; i < 40; ++i) {
            circle(cr, s.x(150) + rng.range(-50, 50), y - 4 + rng.range(-6, 6), rng.range(1.5, 2.8));
            cairo_fill(cr);
        }
    } else if (has(n, "Item3")) {
        kernelHeap(cr, x, y - 6, 84, 16, 5);
    } else {
        Style butter = plain(kButter.alpha(0.75), 0);
        butter.outlined = false;
        draw(
            cr, [&](cairo_t* c) { blob(c, x, y - 6, 96, 18, 0.08, 3); }, butter);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
        ellipse(cr, x - 30, y - 12, 30, 4);
        cairo_fill(cr);
        if (has(n, "_1")) {
            Rng rng(8);
            for (int i = 0; i < 30; ++i) {
                (i % 2 ? kCaramel : pal::pink).use(cr);
                circle(cr, x + rng.range(-80, 80), y - 8 + rng.range(-12, 10), 2.4);
                cairo_fill(cr);
            }
        }
    }
}

ARTGEN_PAINTER(pop_popping) {
    popping(pic, pic.number(0, 1), pic.integer("frames", 15));
}

// The corn bag: upright with a cob on it (thumb), tipped with its open mouth at (22, 24) from
// the bottom-left (where the kernels come out), and the clump of kernels itself.
ARTGEN_PAINTER(pop_bag) {
    cairo_t* cr = pic.cr;
    double w = pic.w(), h = pic.h();
    if (pic.flag("kernels")) {
        Rng rng(9);
        for (int i = 0; i < 14; ++i)
            kernel(cr, w * rng.range(0.2, 0.8), h * rng.range(0.3, 0.75), 6.5, rng.range(-1.2, 1.2));
        return;
    }
    bool tipped = pic.flag("tipped");
    cairo_save(cr);
    double bw = w * 0.8, bh = h * 0.86;
    if (tipped) {
        cairo_translate(cr, 22, h - 24);
        cairo_rotate(cr, -2.3);
        cairo_translate(cr, -bw / 2, 0);
    } else {
        cairo_translate(cr, (w - bw) / 2, h * 0.08);
    }
    draw(
        cr,
        [&](cairo_t* c) {
            cairo_move_to(c, bw * 0.12, bh * 0.1);
            cairo_line_to(c, bw * 0.88, bh * 0.1);
            cairo_line_to(c, bw * 0.96, bh);
            cairo_line_to(c, bw * 0.04, bh);
            cairo_close_path(c);
        },
        Style{pal::woodLight});
    draw(
        cr, [&](cairo_t* c) { roundedRect(c, bw * 0.06, 0, bw * 0.88, bh * 0.16, bh * 0.04); }, Style{pal::green});
    drawEmoji(cr, "1f33d", bw * 0.5, bh * 0.58, bw * 0.56, EmojiStyle{true, false, 1, tipped ? 0.0 : 0.3});
    cairo_restore(cr);
}

ARTGEN_PAINTER(pop_boat) {
    cairo_t* cr = pic.cr;
    double w = pic.w(), h = pic.h();
    if (pic.flag("butter")) {
        Style b = plain(kButter, 0);
        b.line = 2;
        draw(
            cr, [&](cairo_t* c) { ellipse(c, w * 0.44, h * 0.34, w * 0.34, h * 0.06); }, b);
        return;
    }
    if (pic.flag("label")) {
        drawEmoji(cr, "1f9c8", w * 0.46, h * 0.62, h * 0.34);
        return;
    }
    draw(
        cr,
        [&](cairo_t* c) {
            roundedRect(c, w * 0.74, h * 0.34, w * 0.22, h * 0.3, h * 0.14);
            roundedRect(c, w * 0.8, h * 0.42, w * 0.1, h * 0.14, h * 0.06);
            cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
        },
        Style{pal::white});
    draw(
        cr, [&](cairo_t* c) { boatPath(c, w, h); }, Style{pal::white});
    cairo_save(cr);
    boatPath(cr, w, h);
    cairo_clip(cr);
    pal::sky.use(cr);
    cairo_rectangle(cr, 0, h * 0.76, w, h * 0.06);
    cairo_fill(cr);
    cairo_restore(cr);
    draw(
        cr, [&](cairo_t* c) { roundedRect(c, w * 0.36, h * 0.88, w * 0.2, h * 0.08, h * 0.03); }, Style{pal::white});
}

ARTGEN_PAINTER(pop_stream) {
    cairo_t* cr = pic.cr;
    double w = pic.w(), h = pic.h();
    int frame = pic.number(0, 5);
    double ax = w * pic.num("x0", 0.3), bx = w * pic.num("x1", 0.3), by = h * pic.num("end", 0.95);
    double width = pic.num("width", 12), wob = (frame % 2 ? 1 : -1) * width * 0.3;
    Style s{kButter};
    s.shadow = 0;
    s.shade = false;
    streamBand(cr, ax, bx, by, width, wob, s);
}

ARTGEN_PAINTER(pop_shaker) {
    shaker(pic, pic.flag("upside"), kCaramel);
}

ARTGEN_PAINTER(pop_scoop) {
    scoop(pic, pic.flag("full"));
}

ARTGEN_PAINTER(pop_box) {
    box(pic, pic.flag("front"));
}

// The popcorn heaped in the box, spilling over its top edge.
ARTGEN_PAINTER(pop_box_popcorn) {
    cairo_t* cr = pic.cr;
    double w = pic.w(), h = pic.h();
    Rng rng(17);
    for (int row = 0; row < 4; ++row) {
        int n = 6 - row;
        for (int k = 0; k < n; ++k) {
            double x = w / 2 + (k - (n - 1) / 2.0) * w * 0.15 + rng.range(-5, 5);
            double y = h * (0.78 - row * 0.17) + rng.range(-4, 4);
            puff(cr, x, y, w * 0.085, unsigned(row * 10 + k));
        }
    }
}
