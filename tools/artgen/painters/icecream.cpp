// The ice cream station's pictures. The small bowl, the pan and the big bowl each have one set
// of numbers below; backs, fronts and contents are drawn from them in the parent's space (from
// the position the game hangs each child at), so they stack into one bowl or pan. Pourers are
// drawn tipped with their mouth where the game starts the stream.
#include <cmath>
#include <string>

#include "Painter.h"
#include "kit/Draw.h"
#include "kit/Emoji.h"
#include "kit/Kitchenware.h"
#include "kit/Names.h"
#include "kit/Painting.h"

using namespace artgen;
using namespace artgen::kit;

namespace {

const Color kYolk = Color::hex(0xffc93c);
const Color kCustard = Color::hex(0xffe49a);
const Color kStrawberry = Color::hex(0xff8fb0);
const Color kChoc = Color::hex(0x7a4125);
const Color kMilk = Color::hex(0xfbfdff);

// Small bowl on the hob: back 200x200 at (690, 244), front 188x192 at (94, 96).
constexpr BowlShape kSmall{98, 130, 86, 26, 84, 94, 96, 188, 192, pal::sky};
// Big bowl: back 252x280, front 252x228 at (126, 114); the scoop marks sit at (134, 150..218).
constexpr BowlShape kBig{126, 184, 112, 40, 128, 126, 114, 252, 228, pal::lilac};

// Pan: back 464x292, middle of the cooking surface at (146, 146), handle right; the front is
// 464x240 hung at (232, 120), i.e. the same origin.
constexpr double kPanX = 146, kPanY = 146;

// A layer of something in a bowl or pan: an ellipse (its surface) with a shine.
void surface(cairo_t* cr, double x, double y, double rx, double ry, Color c, int seed, double wobble = 0.03) {
    Style s{c};
    s.shadow = 0.25;
    s.shade = false;
    s.shine = false;
    draw(
        cr, [&](cairo_t* p) { blob(p, x, y, rx, ry, wobble, seed, 12); }, s);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    ellipse(cr, x - rx * 0.35, y - ry * 0.35, rx * 0.25, ry * 0.16);
    cairo_fill(cr);
}

// Swirls of `c` over a surface, turned by `turn`.
void swirl(cairo_t* cr, double x, double y, double rx, double ry, Color c, double turn, double width) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx / 100, ry / 100);
    cairo_set_line_width(cr, width * 100 / rx);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    c.use(cr);
    for (int arm = 0; arm < 2; ++arm) {
        double a0 = turn + arm * M_PI;
        for (double a = 0; a < 3.2; a += 0.1) {
            double r = 10 + a * 26;
            double px = std::cos(a0 + a) * r, py = std::sin(a0 + a) * r;
            if (a == 0)
                cairo_move_to(cr, px, py);
            else
                cairo_line_to(cr, px, py);
        }
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// A stream hanging from the top (at x0 of the width) to `end` of the height (at x1).
void stream(Picture& pic, Color c, bool grains, double x0, double x1, double end, int frame) {
    cairo_t* cr = pic.cr;
    double w = pic.w(), h = pic.h();
    double ax = w * x0, bx = w * x1, by = h * end;
    double width = pic.num("width", w * 0.22);
    double wob = (frame % 2 ? 1 : -1) * width * 0.25;
    if (grains) {
        Rng rng(unsigned(frame * 31 + 7));
        for (int i = 0; i < int(by / 6) + 6; ++i) {
            double t = rng.next();
            double x = ax + (bx - ax) * t + rng.range(-0.5, 0.5) * width * (0.5 + t), y = by * t;
            Style s = plain(c);
            s.line = 1.2;
            double r = rng.range(1.8, 3.2);
            draw(
                cr, [&](cairo_t* p) { roundedRect(p, x - r, y - r, r * 2, r * 2, r * 0.5); }, s);
        }
        return;
    }
    Style s{c};
    s.shadow = 0;
    s.shade = false;
    streamBand(cr, ax, bx, by, width, wob, s);
    draw(
        cr, [&](cairo_t* p) { ellipse(p, bx, by, width * (frame % 2 ? 1.1 : 0.9), width * 0.3); }, s);
}

// A glass jug (spout at the top-left, handle right) holding `liquid`, with a sticker saying what
// is in it. Drawn upright in the box (x, y, w, h); the spout's tip is at (x + w * 0.08, y).
void jug(cairo_t* cr, double x, double y, double w, double h, Color liquid, const char* emoji) {
    Style handle{pal::steel};
    handle.shadow = 0.6;
    draw(
        cr,
        [&](cairo_t* c) {
            roundedRect(c, x + w * 0.66, y + h * 0.24, w * 0.32, h * 0.46, w * 0.14);
            roundedRect(c, x + w * 0.72, y + h * 0.32, w * 0.16, h * 0.3, w * 0.07);
            cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
        },
        handle);
    auto body = [&](cairo_t* c) {
        cairo_move_to(c, x + w * 0.08, y);
        cairo_line_to(c, x + w * 0.74, y + h * 0.06);
        cairo_line_to(c, x + w * 0.76, y + h * 0.9);
        cairo_curve_to(c, x + w * 0.76, y + h, x + w * 0.14, y + h, x + w * 0.14, y + h * 0.9);
        cairo_line_to(c, x + w * 0.16, y + h * 0.16);
        cairo_close_path(c);
    };
    draw(cr, body, Style{pal::sky.lighter(0.75)});
    cairo_save(cr);
    body(cr);
    cairo_clip(cr);
    liquid.use(cr);
    cairo_rectangle(cr, x, y + h * 0.36, w, h);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.4);
    cairo_rectangle(cr, x + w * 0.22, y + h * 0.12, w * 0.08, h * 0.76);
    cairo_fill(cr);
    cairo_restore(cr);
    body(cr);
    cairo_set_line_width(cr, autoLine(cr));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    pal::ink.use(cr);
    cairo_stroke(cr);
    drawEmoji(cr, emoji, x + w * 0.45, y + h * 0.64, w * 0.42);
}

// The jug tipped over: its spout at canvas (mx, my), its body rising up and to the right.
void tippedJug(cairo_t* cr, double mx, double my, double w, double h, double angle, Color liquid,
               const char* emoji) {
    cairo_save(cr);
    cairo_translate(cr, mx, my);
    cairo_rotate(cr, angle);
    cairo_translate(cr, -w * 0.08, 0);
    jug(cr, 0, 0, w, h, liquid, emoji);
    cairo_restore(cr);
}

// Whisk, handle up; the wire head's middle 90 below the picture's centre (where the game tests
// the whisking). `tilt` leans it, as when it is beating.
void whisk(Picture& pic, double tilt) {
    cairo_t* cr = pic.cr;
    double w = pic.w(), h = pic.h();
    double headY = h / 2 + 90 * h / 240;
    cairo_save(cr);
    cairo_translate(cr, w / 2, headY);
    cairo_rotate(cr, tilt);
    cairo_set_line_width(cr, 3.5);
    pal::steelDark.darker(0.1).use(cr);
    for (int k = -2; k <= 2; ++k) {
        double sx = k * w * 0.09;
        cairo_move_to(cr, 0, -h * 0.22);
        cairo_curve_to(cr, sx * 3.2, -h * 0.12, sx * 3.2, h * 0.1, 0, h * 0.12);
    }
    cairo_stroke(cr);
    draw(
        cr, [&](cairo_t* c) { roundedRect(c, -w * 0.12, -headY + h * 0.04, w * 0.24, headY - h * 0.24, w * 0.12); },
        Style{pal::tomato});
    cairo_restore(cr);
}

// Pink strawberry ice cream with chocolate bits.
void iceCream(cairo_t* cr, double cx, double cy, double r, int seed) {
    Style s{kStrawberry};
    s.shadow = 0.6;
    s.merge = true;
    draw(
        cr,
        [&](cairo_t* c) {
            blob(c, cx, cy - r * 0.1, r, r * 0.82, 0.05, seed, 9);
            for (int k = -2; k <= 2; ++k) circle(c, cx + k * r * 0.4, cy + r * 0.55, r * 0.26);
        },
        s);
    Rng rng{unsigned(seed)};
    for (int i = 0; i < 6; ++i) {
        double x = cx + rng.range(-0.6, 0.6) * r, y = cy + rng.range(-0.55, 0.35) * r;
        Style chip = plain(kChoc);
        chip.outlined = false;
        draw(
            cr, [&](cairo_t* c) { roundedRect(c, x - r * 0.07, y - r * 0.05, r * 0.14, r * 0.1, r * 0.03); }, chip);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
    ellipse(cr, cx - r * 0.35, cy - r * 0.45, r * 0.25, r * 0.14);
    cairo_fill(cr);
}

// Frozen cream in the big bowl: rough scooped ridges.
void frozenCream(cairo_t* cr, double x, double y, double rx, double ry) {
    surface(cr, x, y, rx, ry, kStrawberry, 4, 0.05);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    kStrawberry.darker(0.15).use(cr);
    for (int k = 0; k < 3; ++k) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, 1, ry / rx);
        cairo_arc(cr, 0, 0, rx * (0.3 + 0.2 * k), M_PI * (1.1 + 0.1 * k), M_PI * (1.7 + 0.1 * k));
        cairo_restore(cr);
        cairo_stroke(cr);
    }
    specks(cr, x, y, rx * 0.85, ry * 0.8, kChoc, 14, rx * 0.03, 5);
}

}  // namespace

ARTGEN_PAINTER(ic_bowl) {
    bool front = has(pic.name, "Front");
    drawBowl(pic, has(pic.name, "Small") ? kSmall : kBig, front);
}

// Small bowl: yolks (1) and milk (2), then the whisked mixture (frames 1..5, streaks to smooth).
ARTGEN_PAINTER(ic_small_bowl_item) {
    cairo_t* cr = pic.cr;
    Space sp(pic, pic.num("cx", 98), pic.num("cy", 116));
    double x = sp.x(kSmall.cx), y = sp.y(kSmall.rimY - 6);
    if (has(pic.name, "Item1")) {
        Style yolk{kYolk};
        yolk.shadow = 0.3;
        for (int k = 0; k < 3; ++k)
            draw(
                cr, [&](cairo_t* c) { ellipse(c, x - 30 + k * 26, y - 4 + (k % 2) * 6, 15, 9); }, yolk);
        return;
    }
    if (has(pic.name, "Item2")) {
        surface(cr, x, y + 2, 70, 16, kMilk, 2);
        return;
    }
    int frame = pic.number(0, 5);
    double t = (frame - 1) / 4.0;
    surface(cr, x, y, 72, 17, kMilk.mix(kCustard, 0.4 + 0.6 * t), 3);
    if (frame < 5) swirl(cr, x, y, 62, 13, kYolk.alpha(1 - t * 0.7), frame * 0.9, 6 - frame);
}

ARTGEN_PAINTER(ic_pan) {
    Pan p;
    p.cx = kPanX;
    p.cy = pic.h() - kPanY;
    p.rx = 136;
    p.ry = 72;
    p.wall = 16;
    p.handle = 166;
    if (pic.flag("front"))
        p.front(pic.cr);
    else
        p.back(pic.cr);
}

// Pan contents: milk (1), the small bowl's mixture (2), sugar (3); cooking (anim 1..4) from
// runny pale custard to thick golden custard.
ARTGEN_PAINTER(ic_pan_item) {
    cairo_t* cr = pic.cr;
    Space sp(pic, pic.num("cx", 146), pic.num("cy", 142));
    double x = sp.x(kPanX), y = sp.y(kPanY);
    const std::string& n = pic.name;
    if (has(n, "Anim")) {
        int frame = pic.number(0, 1);
        double t = (frame - 1) / 3.0;
        surface(cr, x, y, 112, 56, kCustard.mix(kYolk, t * 0.6), 7 + frame);
        swirl(cr, x, y, 90, 42, kCustard.lighter(0.5).alpha(0.8 - t * 0.5), frame * 1.1, 5);
        return;
    }
    if (has(n, "Item1")) {
        surface(cr, x, y, 110, 54, kMilk, 1);
    } else if (has(n, "Item2")) {
        surface(cr, x + 10, y + 4, 66, 30, kCustard, 5, 0.08);
    } else {
        Style s{pal::white};
        s.shadow = 0.3;
        draw(
            cr, [&](cairo_t* c) { blob(c, x - 40, y - 14, 30, 14, 0.15, 6); }, s);
        specks(cr, x - 40, y - 14, 26, 11, pal::sky.lighter(0.3), 12, 1.8, 3);
    }
}

// Bubbles on the hot custard and the steam rising from the pan.
ARTGEN_PAINTER(ic_pan_bubbles) {
    cairo_t* cr = pic.cr;
    Space sp(pic, 146, 142);
    Rng rng(3);
    for (int i = 0; i < 9; ++i) {
        double a = rng.range(0, 2 * M_PI), d = std::sqrt(rng.next()) * 0.8;
        double x = sp.x(kPanX) + std::cos(a) * 100 * d, y = sp.y(kPanY) + std::sin(a) * 48 * d;
        Style b = plain(kCustard.lighter(0.5), 0);
        b.line = 2;
        draw(
            cr, [&](cairo_t* c) { circle(c, x, y, rng.range(5, 10)); }, b);
    }
}

ARTGEN_PAINTER(ic_pan_steam) {
    cairo_t* cr = pic.cr;
    double w = pic.w(), h = pic.h();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int k = -1; k <= 1; ++k) {
        double x = w / 2 + k * w * 0.24;
        for (int pass = 0; pass < 2; ++pass) {
            cairo_set_line_width(cr, pass ? 9 : 14);
            if (pass)
                cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
            else
                pal::steelDark.alpha(0.45).use(cr);
            cairo_move_to(cr, x, h * 0.4);
            cairo_curve_to(cr, x - 18, h * 0.3, x + 18, h * 0.2, x, h * 0.06);
            cairo_stroke(cr);
        }
    }
}

// Big bowl: the cooked custard (1), strawberries (2), chocolate (3); mixing (anim 1..5) turns it
// all pink; frozen (cream) it becomes ice cream.
ARTGEN_PAINTER(ic_big_bowl_item) {
    cairo_t* cr = pic.cr;
    Space sp(pic, pic.num("cx", 128), pic.num("cy", 140));
    double x = sp.x(kBig.cx), y = sp.y(kBig.rimY - 4);
    const std::string& n = pic.name;
    if (has(n, "BowlCream")) {
        frozenCream(cr, x, y, 100, 32);
    } else if (has(n, "Anim")) {
        int frame = pic.number(0, 1);
        double t = (frame - 1) / 4.0;
        surface(cr, x, y, 100, 32, kCustard.mix(kStrawberry, 0.2 + 0.8 * t), 9);
        if (frame < 5) swirl(cr, x, y, 84, 24, kChoc.alpha(0.8 - 0.5 * t), frame * 1.2, 6);
        specks(cr, x, y, 86, 26, kChoc, int(6 + 8 * t), 2.6, unsigned(frame));
    } else if (has(n, "Item1")) {
        surface(cr, x, y, 100, 32, kCustard.mix(kYolk, 0.4), 1);
    } else if (has(n, "Item2")) {
        Style berry{kStrawberry.darker(0.1)};
        berry.shadow = 0.3;
        Rng rng(4);
        for (int k = 0; k < 7; ++k) {
            double bx = x + rng.range(-60, 60), by = y + rng.range(-14, 12);
            draw(
                cr, [&](cairo_t* c) { blob(c, bx, by, 13, 8, 0.12, k); }, berry);
        }
    } else {
        cairo_set_line_width(cr, 6);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        kChoc.use(cr);
        cairo_move_to(cr, x - 60, y);
        for (int k = 0; k < 6; ++k) cairo_line_to(cr, x - 40 + k * 20, y + (k % 2 ? -10 : 10));
        cairo_stroke(cr);
    }
}

// A scooped-out hole in the frozen cream.
ARTGEN_PAINTER(ic_scoop_mark) {
    cairo_t* cr = pic.cr;
    double w = pic.w(), h = pic.h();
    Style hole = plain(kStrawberry.darker(0.2));
    hole.line = 2;
    draw(
        cr, [&](cairo_t* c) { ellipse(c, w / 2, h / 2, w * 0.4, h * 0.32); }, hole);
    kStrawberry.darker(0.35).use(cr);
    ellipse(cr, w / 2, h * 0.42, w * 0.3, h * 0.16);
    cairo_fill(cr);
}

ARTGEN_PAINTER(ic_ball) {
    iceCream(pic.cr, pic.w() / 2, pic.h() * 0.5, pic.unit() * 0.4, pic.number(0, 1) * 3 + 1);
}

ARTGEN_PAINTER(ic_plate) {
    kit::plate(pic.cr, pic.w() / 2, pic.h() * 0.55, pic.w() * 0.47, pic.h() * 0.38, pal::white, pal::sky.lighter(0.6));
}

// The ice cream scoop: its cup at (44, 38) from the bottom-left, over the bowl when the game
// holds the scoop above it; the stem leaves the cup's far rim and runs up and to the right to a
// grip that ends well inside the picture. Full, a ball sits in the cup, its lower half behind the
// cup's near wall.
ARTGEN_PAINTER(ic_scoop) {
    cairo_t* cr = pic.cr;
    const double w = pic.w(), h = pic.h();
    const double cx = 44, cy = h - 38;          // the cup, where the game expects it
    const double rimY = cy - 6, rx = 34, ry = 10;  // the cup's opening
    const double depth = 30;                      // rim to the bottom of the cup
    // The handle's end stays clear of the canvas: room for its rounded cap and outline.
    const double ex = w - 30, ey = 28;
    const double len = std::hypot(ex - cx, cy - ey), turn = std::atan2(ey - cy, ex - cx);
    auto along = [&](cairo_t* c, double from, double to, double width) {
        cairo_save(c);
        cairo_translate(c, cx, cy);
        cairo_rotate(c, turn);
        roundedRect(c, from, -width / 2, to - from, width, width / 2);
        cairo_restore(c);
    };
    Style steel{pal::steel};
    steel.shadow = 0.6;
    // The stem starts inside the cup (hidden by it), so the two are one piece.
    draw(cr, [&](cairo_t* c) { along(c, 0, len * 0.62, 16); }, steel);
    Style grip{pal::mint};
    grip.shadow = 0.6;
    draw(cr, [&](cairo_t* c) { along(c, len * 0.48, len, 28); }, grip);
    Style body{pal::steel};
    body.shadow = 0.5;
    body.merge = true;
    // Half of an ellipse round the rim's centre, from angle a0 to a1 (either way round).
    auto arc = [&](cairo_t* c, double ry2, double a0, double a1) {
        cairo_save(c);
        cairo_translate(c, cx, rimY);
        cairo_scale(c, rx, ry2);
        (a1 > a0 ? cairo_arc : cairo_arc_negative)(c, 0, 0, 1, a0, a1);
        cairo_restore(c);
    };
    auto cupOutside = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        arc(c, depth, 0, M_PI);
        arc(c, ry, M_PI, 2 * M_PI);
        cairo_close_path(c);
    };
    draw(cr, cupOutside, body);
    Style inside = plain(pal::steelDark);
    inside.outlined = true;
    draw(cr, [&](cairo_t* c) { ellipse(c, cx, rimY, rx - 2, ry - 1); }, inside);
    if (pic.flag("full")) iceCream(cr, cx, rimY - 12, 30, 2);
    // The near wall, over the lower half of a ball.
    Style front{pal::steel};
    front.shadow = 0;
    draw(
        cr,
        [&](cairo_t* c) {
            cairo_new_sub_path(c);
            arc(c, depth, 0, M_PI);
            arc(c, ry, M_PI, 0);
            cairo_close_path(c);
        },
        front);
}

// Pourers: a jug upright (thumb, held) and tipped, its spout at (mx, my) of the canvas.
ARTGEN_PAINTER(ic_jug) {
    Color liquid = parseColor(pic.str("color", "yellow"));
    std::string emoji = pic.str("emoji", "1f95a");
    if (pic.flag("tipped")) {
        double s = pic.num("size", 70);
        tippedJug(pic.cr, pic.w() * pic.num("mx", 0.16), pic.h() * pic.num("my", 0.7), s, s * 1.3, -1.9, liquid,
                  emoji.c_str());
        return;
    }
    jug(pic.cr, pic.w() * 0.04, pic.h() * 0.06, pic.w() * 0.92, pic.h() * 0.9, liquid, emoji.c_str());
}

ARTGEN_PAINTER(ic_stream) {
    stream(pic, parseColor(pic.str("color", "white")), pic.flag("grains"), pic.num("x0", 0.5), pic.num("x1", 0.5),
           pic.num("end", 0.9), pic.number(0, 1));
}

ARTGEN_PAINTER(ic_whisk) {
    whisk(pic, pic.num("tilt", 0) * M_PI / 180);
}
