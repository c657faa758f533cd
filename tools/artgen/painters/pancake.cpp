// The pancake station's pictures. Children are drawn in their parent's space (the shared mixing
// bowl, the pan, the plate) from the position the game gives them, so contents land inside the
// rim and the pan's lip covers the pancake's near edge. Streams start at the mouth of the tool
// that pours them (at the tool's pour position and angle) and end on the bowl's or pan's contents.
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

const Color kBatter = Color::hex(0xf7dc9c);
const Color kGolden = Color::hex(0xe8a548);

// The shared mixing bowl's rim (BurgerView_BowlBack, 252x250): the floor the contents lie on.
constexpr double kRimX = 126, kRimY = 176;

// A stream from the tool's mouth (top, at x0 of the width) down to the contents (at `end` of the
// height, x1 of the width), with a small splash there. Liquids are a wavy band, grains a column
// of dots, powder a soft cloud of dots.
void stream(Picture& pic, Color c, const std::string& kind, double x0, double x1, double end, int frame) {
    cairo_t* cr = pic.cr;
    double w = pic.w(), h = pic.h();
    double ax = w * x0, bx = w * x1, by = h * end;
    double width = pic.num("width", w * 0.22);
    double wob = (frame % 2 ? 1 : -1) * width * 0.25;
    if (kind == "liquid") {
        Style s{c};
        s.shadow = 0;
        s.shade = false;
        streamBand(cr, ax, bx, by, width, wob, s);
        draw(
            cr, [&](cairo_t* p) { ellipse(p, bx, by, width * (frame % 2 ? 1.1 : 0.9), width * 0.32); }, s);
        return;
    }
    bool powder = kind == "powder";
    Rng rng(unsigned(frame * 31 + 7));
    int n = int(by / (powder ? 3.5 : 6)) + 6;
    for (int i = 0; i < n; ++i) {
        double t = rng.next();
        double x = ax + (bx - ax) * t + rng.range(-0.5, 0.5) * width * (powder ? 1.2 : 0.7) * (0.5 + t);
        double y = by * t;
        double r = powder ? rng.range(2.5, 5.5) : rng.range(1.8, 3.2);
        Style s = plain(powder ? c.alpha(0.75) : c);
        s.outlined = !powder;
        s.line = 1.2;
        draw(
            cr,
            [&](cairo_t* p) {
                if (powder)
                    circle(p, x, y, r);
                else
                    roundedRect(p, x - r, y - r, r * 2, r * 2, r * 0.5);
            },
            s);
    }
    Style heap = plain(c, 0);
    heap.line = 1.5;
    draw(
        cr, [&](cairo_t* p) { ellipse(p, bx, by, width * 0.9, width * 0.3); }, heap);
}

// A pancake seen a little from above: top face and a thin edge. Raw batter is pale and glossy,
// cooked is golden with a darker rim and a few bubbles.
void pancake(cairo_t* cr, double cx, double cy, double rx, double ry, bool cooked) {
    double thick = ry * 0.22;
    Color top = cooked ? kGolden : kBatter;
    Style edge{cooked ? top.darker(0.18) : top.darker(0.08)};
    edge.shine = false;
    edge.shadow = 0.5;
    draw(
        cr, [&](cairo_t* c) { blob(c, cx, cy + thick, rx, ry, cooked ? 0.02 : 0.04, cooked ? 3 : 5, 11); }, edge);
    Style face{top};
    face.shadow = 0;
    face.shade = false;
    draw(
        cr, [&](cairo_t* c) { blob(c, cx, cy, rx, ry, cooked ? 0.02 : 0.04, cooked ? 3 : 5, 11); }, face);
    if (cooked) {
        Style middle = plain(kGolden.lighter(0.35));
        middle.outlined = false;
        draw(
            cr, [&](cairo_t* c) { ellipse(c, cx, cy, rx * 0.62, ry * 0.58); }, middle);
        specks(cr, cx, cy, rx * 0.8, ry * 0.75, kGolden.darker(0.15), 12, rx * 0.035, 9);
    } else {
        cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
        ellipse(cr, cx - rx * 0.3, cy - ry * 0.3, rx * 0.3, ry * 0.16);
        cairo_fill(cr);
    }
}

// The mixing bowl's contents, each in its own spot so that all five show together.
void bowlItem(Picture& pic, const std::string& n) {
    cairo_t* cr = pic.cr;
    Space sp(pic, pic.num("cx", 127), pic.num("cy", 121));
    if (has(n, "Egg")) {
        Style white = plain(pal::white.alpha(0.95), 0.3);
        draw(
            cr, [&](cairo_t* c) { blob(c, sp.x(kRimX - 34), sp.y(kRimY - 12), 44, 17, 0.12, 4); }, white);
        Style yolk{pal::yellow};
        yolk.shadow = 0;
        draw(
            cr, [&](cairo_t* c) { circle(c, sp.x(kRimX - 38), sp.y(kRimY - 10), 11); }, yolk);
    } else if (has(n, "Sugar")) {
        Style s = plain(pal::white, 0.3);
        draw(
            cr, [&](cairo_t* c) { blob(c, sp.x(kRimX + 40), sp.y(kRimY - 4), 34, 13, 0.14, 8); }, s);
        specks(cr, sp.x(kRimX + 40), sp.y(kRimY - 4), 30, 10, pal::sky.lighter(0.3), 14, 1.8, 3);
    } else if (has(n, "Milk")) {
        Style s = plain(pal::white.mix(pal::sky, 0.06), 0.3);
        draw(
            cr, [&](cairo_t* c) { ellipse(c, sp.x(kRimX), sp.y(kRimY - 24), 88, 16); }, s);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
        ellipse(cr, sp.x(kRimX - 30), sp.y(kRimY - 22), 26, 4);
        cairo_fill(cr);
    } else if (has(n, "Flour")) {
        Style s{pal::cream.mix(pal::white, 0.5)};
        s.shadow = 0.4;
        draw(
            cr,
            [&](cairo_t* c) {
                cairo_move_to(c, sp.x(kRimX - 50), sp.y(kRimY - 14));
                cairo_curve_to(c, sp.x(kRimX - 30), sp.y(kRimY + 26), sp.x(kRimX + 30), sp.y(kRimY + 26),
                               sp.x(kRimX + 50), sp.y(kRimY - 14));
                cairo_curve_to(c, sp.x(kRimX + 20), sp.y(kRimY - 24), sp.x(kRimX - 20), sp.y(kRimY - 24),
                               sp.x(kRimX - 50), sp.y(kRimY - 14));
                cairo_close_path(c);
            },
            s);
    } else {  // oil: a golden pool with a shine
        Style s = plain(pal::butter.mix(pal::orange, 0.25).alpha(0.9), 0.2);
        draw(
            cr, [&](cairo_t* c) { blob(c, sp.x(kRimX + 22), sp.y(kRimY - 30), 34, 10, 0.08, 6); }, s);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
        ellipse(cr, sp.x(kRimX + 14), sp.y(kRimY - 28), 12, 3);
        cairo_fill(cr);
    }
}

// Egg with a crack (frame 1) that opens (2), lets the yolk drop (3) and leaves two empty shell
// halves (4). The picture sits just above the bowl; the yolk falls to its bottom edge.
void eggCrack(Picture& pic, int frame) {
    cairo_t* cr = pic.cr;
    double w = pic.w(), h = pic.h();
    double cx = w / 2, cy = h * 0.32, rx = w * 0.22, ry = h * 0.22;
    Color shell = pal::cream.mix(pal::woodLight, 0.35);
    auto half = [&](double side, double gap, double tilt) {
        cairo_save(cr);
        cairo_translate(cr, cx + side * gap, cy);
        cairo_rotate(cr, side * tilt);
        draw(
            cr,
            [&](cairo_t* c) {
                cairo_move_to(c, 0, -ry);
                cairo_curve_to(c, side * rx * 1.35, -ry, side * rx * 1.35, ry, 0, ry);
                for (int k = 1; k <= 4; ++k) cairo_line_to(c, side * (k % 2 ? rx * 0.18 : 0), ry - k * ry * 0.5);
                cairo_close_path(c);
            },
            Style{shell});
        cairo_restore(cr);
    };
    if (frame <= 1) {
        draw(
            cr, [&](cairo_t* c) { ellipse(c, cx, cy, rx, ry); }, Style{shell});
        cairo_set_line_width(cr, 2.5);
        pal::ink.use(cr);
        cairo_move_to(cr, cx - rx * 0.8, cy);
        for (int k = 1; k <= 6; ++k) cairo_line_to(cr, cx - rx * 0.8 + k * rx * 0.27, cy + (k % 2 ? -ry * 0.12 : ry * 0.1));
        cairo_stroke(cr);
        return;
    }
    double gap = frame == 2 ? rx * 0.15 : rx * 0.6;
    double tilt = frame == 2 ? 0.15 : 0.5;
    if (frame == 2 || frame == 3) {
        double drop = frame == 2 ? cy + ry * 0.9 : h * 0.78;
        Style white = plain(pal::white.alpha(0.92), 0.2);
        draw(
            cr, [&](cairo_t* c) { blob(c, cx, (cy + drop) / 2 + 4, rx * 0.45, (drop - cy) / 2 + 6, 0.08, 3); }, white);
        Style yolk{pal::yellow};
        yolk.shadow = 0.3;
        draw(
            cr, [&](cairo_t* c) { circle(c, cx, drop, rx * 0.4); }, yolk);
    }
    half(-1, gap, tilt);
    half(1, gap, tilt);
}

void sugarBag(cairo_t* cr, double w, double h) {
    draw(
        cr,
        [&](cairo_t* c) {
            cairo_move_to(c, w * 0.18, h * 0.2);
            cairo_line_to(c, w * 0.82, h * 0.12);
            cairo_line_to(c, w * 0.86, h * 0.94);
            cairo_line_to(c, w * 0.14, h * 0.94);
            cairo_close_path(c);
        },
        Style{pal::rose.lighter(0.3)});
    // The open top folded back, white sugar peeking out.
    Style sugar = plain(pal::white);
    draw(
        cr, [&](cairo_t* c) { ellipse(c, w * 0.5, h * 0.17, w * 0.3, h * 0.06); }, sugar);
    for (int i = 0; i < 3; ++i) {
        double x = w * (0.3 + 0.2 * i), y = h * (0.48 + (i % 2) * 0.12);
        Style cube{pal::white};
        cube.shadow = 0.4;
        draw(
            cr, [&](cairo_t* c) { roundedRect(c, x - w * 0.09, y, w * 0.18, w * 0.18, w * 0.04); }, cube);
    }
}

void milkCarton(cairo_t* cr, double w, double h, bool open) {
    double x = w * 0.16, bw = w * 0.68, top = h * 0.26;
    draw(
        cr, [&](cairo_t* c) { roundedRect(c, x, top, bw, h * 0.7, w * 0.06); }, Style{pal::white});
    Style blue = plain(pal::sky);
    blue.outlined = false;
    draw(
        cr, [&](cairo_t* c) { roundedRect(c, x + 2, top + h * 0.4, bw - 4, h * 0.28, 2); }, blue);
    draw(
        cr,
        [&](cairo_t* c) {
            cairo_move_to(c, x, top);
            cairo_line_to(c, w * 0.5, h * 0.08);
            cairo_line_to(c, x + bw, top);
            cairo_close_path(c);
        },
        Style{pal::blue});
    if (open) {  // the spout opened at the top-left corner
        draw(
            cr,
            [&](cairo_t* c) {
                cairo_move_to(c, x - w * 0.1, h * 0.16);
                cairo_line_to(c, x + bw * 0.2, h * 0.13);
                cairo_line_to(c, x + bw * 0.12, top);
                cairo_close_path(c);
            },
            Style{pal::white});
    }
    drawEmoji(cr, "1f95b", w * 0.5, top + h * 0.2, bw * 0.62);
}

// Electric hand mixer, beaters down: their tips are 80 below the picture's centre, where the
// game tests the stirring.
void handMixer(Picture& pic, bool spinning) {
    cairo_t* cr = pic.cr;
    double w = pic.w(), h = pic.h();
    double tip = h / 2 + 80 * h / 230;
    for (int side : {-1, 1}) {
        double bx = w / 2 + side * w * 0.16;
        cairo_set_line_width(cr, 4);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        pal::ink.use(cr);
        cairo_move_to(cr, bx, h * 0.42);
        cairo_line_to(cr, bx, tip - 20);
        cairo_stroke(cr);
        double sway = spinning ? side * 0.35 : 0;
        cairo_save(cr);
        cairo_translate(cr, bx, tip - 12);
        cairo_rotate(cr, sway);
        Style beater = plain(pal::steel, 0.3);
        beater.line = 3;
        draw(
            cr,
            [&](cairo_t* c) {
                ellipse(c, 0, 0, w * 0.1, 16);
                ellipse(c, 0, 0, w * 0.04, 11);
                cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
            },
            beater);
        cairo_restore(cr);
    }
    // Housing with a handle loop on top.
    Style housing{pal::mint};
    housing.merge = true;
    draw(
        cr,
        [&](cairo_t* c) {
            roundedRect(c, w * 0.08, h * 0.2, w * 0.84, h * 0.24, h * 0.09);
            roundedRect(c, w * 0.16, h * 0.03, w * 0.68, h * 0.2, h * 0.08);
        },
        housing);
    // The hole of the handle loop, cut through.
    cairo_save(cr);
    roundedRect(cr, w * 0.3, h * 0.08, w * 0.4, h * 0.09, h * 0.04);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill_preserve(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_line_width(cr, autoLine(cr));
    pal::ink.use(cr);
    cairo_stroke(cr);
    cairo_restore(cr);
    draw(
        cr, [&](cairo_t* c) { circle(c, w * 0.68, h * 0.31, w * 0.07); }, Style{spinning ? pal::red : pal::white});
    if (spinning) {  // motion arcs round the beaters
        cairo_set_line_width(cr, 3);
        pal::white.use(cr);
        for (int side : {-1, 1}) {
            cairo_arc(cr, w / 2 + side * w * 0.16, tip - 12, w * 0.2, M_PI * 0.1, M_PI * 0.5);
            cairo_stroke(cr);
        }
    }
}

// The turner: a wide blade centred at (bladeX, cy), handle to the right.
void turner(cairo_t* cr, double bladeX, double cy, double bladeW, double bladeH, double handleEnd) {
    draw(
        cr,
        [&](cairo_t* c) { roundedRect(c, bladeX + bladeW * 0.4, cy - bladeH * 0.16, handleEnd - bladeX - bladeW * 0.4, bladeH * 0.32, bladeH * 0.16); },
        Style{pal::wood});
    draw(
        cr,
        [&](cairo_t* c) { roundedRect(c, bladeX - bladeW / 2, cy - bladeH / 2, bladeW, bladeH, bladeH * 0.3); },
        Style{pal::steel});
    pal::steelDark.use(cr);
    for (int k = -1; k <= 1; ++k) {
        roundedRect(cr, bladeX + k * bladeW * 0.25 - 3, cy - bladeH * 0.25, 6, bladeH * 0.5, 3);
        cairo_fill(cr);
    }
}

// A small pouring pan (the batter ladle): the middle of its rim at (cx, cy), where the game puts
// its fill, the opening turned by `tilt`, a handle sticking out to the cup's right.
void ladle(cairo_t* cr, double cx, double cy, double r, double tilt, double handle) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, tilt);
    draw(
        cr, [&](cairo_t* c) { roundedRect(c, r * 0.7, -r * 0.17, handle, r * 0.3, r * 0.15); }, Style{pal::tomato});
    Bowl b;
    b.cx = 0;
    b.rimY = 0;
    b.rx = r;
    b.ry = r * 0.3;
    b.depth = r * 1.05;
    b.body = pal::steel;
    b.inside = pal::steel.lighter(0.4);
    b.band = pal::steel.lighter(0.5);
    b.foot = false;
    b.whole(cr);
    cairo_restore(cr);
}

}  // namespace

ARTGEN_PAINTER(pc_bowl_item) {
    bowlItem(pic, pic.name);
}

// The batter while stirring (frames 1..5 turn a swirl round; the thin lumps smooth out) and the
// smooth batter (6), which also fills the ladle.
ARTGEN_PAINTER(pc_batter) {
    cairo_t* cr = pic.cr;
    Space sp(pic, pic.num("cx", 127), pic.num("cy", 151));
    int frame = pic.number(0, 6);
    double x = sp.x(kRimX), y = sp.y(kRimY - 14);
    Style s{kBatter};
    s.shadow = 0.3;
    s.shade = false;
    draw(
        cr, [&](cairo_t* c) { ellipse(c, x, y, 96, 26); }, s);
    if (frame < 6) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, 1, 0.27);
        cairo_set_line_width(cr, 5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        kBatter.darker(0.12).use(cr);
        double turn = frame * M_PI * 0.4;
        for (int arm = 0; arm < 3; ++arm) {
            double a0 = turn + arm * 2 * M_PI / 3;
            for (double a = 0; a < 2.4; a += 0.1) {
                double r = 14 + a * 28;
                double px = std::cos(a0 + a) * r, py = std::sin(a0 + a) * r;
                if (a == 0)
                    cairo_move_to(cr, px, py);
                else
                    cairo_line_to(cr, px, py);
            }
            cairo_stroke(cr);
        }
        cairo_restore(cr);
        specks(cr, x, y, 80, 20, pal::white.alpha(0.8), 18 - frame * 3, 3, unsigned(frame));
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
    ellipse(cr, x - 40, y - 10, 26, 5);
    cairo_fill(cr);
}

ARTGEN_PAINTER(pc_egg) {
    drawEmoji(pic.cr, "1f95a", pic.w() / 2, pic.h() / 2, pic.unit() * 0.96);
}

// The egg basket the two eggs wait in.
ARTGEN_PAINTER(pc_egg_basket) {
    Bowl b = Bowl::fit(0, pic.h() * 0.05, pic.w(), pic.h() * 0.95);
    b.body = pal::wood;
    b.inside = pal::woodLight;
    b.band = pal::crust;
    b.whole(pic.cr);
}

ARTGEN_PAINTER(pc_egg_crack) {
    eggCrack(pic, pic.number(0, 1));
}

ARTGEN_PAINTER(pc_stream) {
    stream(pic, parseColor(pic.str("color", "white")), pic.str("kind", "liquid"), pic.num("x0", 0.5),
           pic.num("x1", 0.5), pic.num("end", 0.9), pic.number(0, 1));
}

ARTGEN_PAINTER(pc_sugar) {
    sugarBag(pic.cr, pic.w(), pic.h());
}

ARTGEN_PAINTER(pc_milk) {
    milkCarton(pic.cr, pic.w(), pic.h(), pic.flag("open"));
}

// Baking powder tin: a white tin with a red lid and a little cloud on the label.
ARTGEN_PAINTER(pc_baking) {
    cairo_t* cr = pic.cr;
    double w = pic.w(), h = pic.h();
    kit::jar(cr, w * 0.12, h * 0.1, w * 0.76, h * 0.84, pal::white, pal::red, 0.85);
    Style cloud = plain(pal::sky.lighter(0.4), 0.3);
    cloud.line = 2;
    cloud.merge = true;
    draw(
        cr,
        [&](cairo_t* c) {
            circle(c, w * 0.4, h * 0.62, w * 0.12);
            circle(c, w * 0.56, h * 0.58, w * 0.14);
            circle(c, w * 0.66, h * 0.65, w * 0.1);
        },
        cloud);
}

// Salt shaker; the cap (with its holes) at the top.
ARTGEN_PAINTER(pc_salt) {
    cairo_t* cr = pic.cr;
    double w = pic.w(), h = pic.h();
    double bw = w * 0.64, bx = (w - bw) / 2;
    draw(
        cr, [&](cairo_t* c) { roundedRect(c, bx, h * 0.28, bw, h * 0.66, bw * 0.3); }, Style{pal::sky.lighter(0.6)});
    draw(
        cr, [&](cairo_t* c) { roundedRect(c, bx + bw * 0.12, h * 0.52, bw * 0.76, h * 0.36, bw * 0.2); },
        plain(pal::white));
    draw(
        cr,
        [&](cairo_t* c) {
            cairo_move_to(c, bx, h * 0.32);
            cairo_curve_to(c, bx, h * 0.02, bx + bw, h * 0.02, bx + bw, h * 0.32);
            cairo_close_path(c);
        },
        Style{pal::steel});
    pal::ink.use(cr);
    for (int i = -1; i <= 1; ++i) {
        circle(cr, w / 2 + i * bw * 0.2, h * 0.17 + std::abs(i) * 3, 2.6);
        cairo_fill(cr);
    }
}

ARTGEN_PAINTER(pc_oil) {
    cairo_t* cr = pic.cr;
    double w = pic.w(), h = pic.h();
    kit::bottle(cr, w * 0.2, h * (pic.flag("open") ? 0.1 : 0.04), w * 0.6, h * (pic.flag("open") ? 0.86 : 0.92),
                pal::butter.mix(pal::orange, 0.2), pal::green, "");
    if (pic.flag("open")) {  // cap off: a drop hangs at the mouth
        Style drop{pal::butter.mix(pal::orange, 0.2)};
        drop.shadow = 0;
        draw(
            cr, [&](cairo_t* c) { ellipse(c, w * 0.5, h * 0.06, w * 0.07, h * 0.03); }, drop);
    }
}

// Flour sack with wheat on it.
ARTGEN_PAINTER(pc_flour) {
    cairo_t* cr = pic.cr;
    double w = pic.w(), h = pic.h();
    draw(
        cr,
        [&](cairo_t* c) {
            cairo_move_to(c, w * 0.22, h * 0.2);
            cairo_curve_to(c, w * 0.02, h * 0.5, w * 0.04, h * 0.95, w * 0.3, h * 0.95);
            cairo_line_to(c, w * 0.7, h * 0.95);
            cairo_curve_to(c, w * 0.96, h * 0.95, w * 0.98, h * 0.5, w * 0.78, h * 0.2);
            cairo_close_path(c);
        },
        Style{pal::cream.mix(pal::woodLight, 0.3)});
    Style top = plain(pal::white);
    draw(
        cr, [&](cairo_t* c) { ellipse(c, w * 0.5, h * 0.2, w * 0.28, h * 0.08); }, top);
    draw(
        cr, [&](cairo_t* c) { roundedRect(c, w * 0.26, h * 0.08, w * 0.48, h * 0.1, h * 0.04); },
        Style{pal::tomato});
    drawEmoji(cr, "1f33e", w * 0.5, h * 0.6, w * 0.5);
}

// The flour spoon: its bowl at (76, 64) from the bottom-left, where the spoonful sits.
ARTGEN_PAINTER(pc_flour_spoon) {
    double bx = 76, by = pic.h() - 64;
    kit::spoon(pic.cr, pic.w() - 8, by - 26, bx, by, 44, pal::steel);
}

ARTGEN_PAINTER(pc_mixer) {
    handMixer(pic, pic.flag("spinning"));
}

// The ladle: for the working tool the cup sits at (57, 66) with its opening turned 45 degrees
// back, so that it is level when the game holds the tool at 45 degrees.
ARTGEN_PAINTER(pc_ladle) {
    if (pic.flag("thumb")) {
        ladle(pic.cr, pic.w() * 0.34, pic.h() * 0.36, pic.w() * 0.26, -0.5, pic.w() * 0.36);
        return;
    }
    ladle(pic.cr, 57, pic.h() - 66, 48, -M_PI / 4, 90);
}

ARTGEN_PAINTER(pc_turner) {
    double w = pic.w(), h = pic.h();
    if (pic.flag("thumb")) {
        turner(pic.cr, w * 0.3, h / 2, w * 0.42, h * 0.6, w * 0.95);
        return;
    }
    turner(pic.cr, w / 2, h / 2, 150, h * 0.62, w - 6);
}

// Pan (back and lip) in one frame: the cooking surface's middle at (148, 126), handle right.
ARTGEN_PAINTER(pc_pan) {
    Pan p;
    p.cx = 148;
    p.cy = pic.h() - 126;
    p.rx = 138;
    p.ry = 76;
    p.wall = 16;
    p.handle = 166;
    if (pic.flag("front"))
        p.front(pic.cr);
    else
        p.back(pic.cr);
}

ARTGEN_PAINTER(pc_pancake) {
    pancake(pic.cr, pic.w() / 2, pic.h() * 0.44, pic.w() * 0.45, pic.h() * 0.36, pic.flag("cooked"));
}

// Serving plate: the first pancake lands on its middle at (139, 83); the stack grows upwards.
ARTGEN_PAINTER(pc_plate) {
    kit::plate(pic.cr, pic.w() / 2, pic.h() - 78, pic.w() * 0.47, 62, pal::white, pal::rose.lighter(0.5));
}
