// The donut station's pictures, several of which the pizza, pasta and ice-cream stations borrow
// (the flour sack and scoop, the shaker, the oil bottle, the mixer, the dough on its board).
// Pictures that sit inside a shared parent (the big bowl, the pan) are drawn in the parent's
// space from the parent's geometry, so they land inside its rim wherever the game hangs them.
// Pouring pictures put the container's mouth exactly where the game starts the matching stream.
#include <algorithm>
#include <cmath>
#include <string>

#include "Painter.h"
#include "kit/Draw.h"
#include "kit/Emoji.h"
#include "kit/Kitchenware.h"
#include "kit/Painting.h"

using namespace artgen;
using namespace artgen::kit;

namespace {

// The big mixing bowl as the burger station draws it (back picture 252 x 250): the inside is the
// ellipse below, in the back picture's game space (y up).
constexpr double kBowlW = 252, kBowlH = 250;
constexpr double kInX = 126, kInY = 176, kInRx = 101, kInRy = 27;
// The frying pan (back picture 464 x 264): its cooking surface.
constexpr double kPanX = 146, kPanY = 144, kPanRx = 124, kPanRy = 64;

void bowlInside(cairo_t* cr, double grow = 0) {
    ellipse(cr, kInX, -kInY, kInRx + grow, kInRy + grow);
}

// A soft heap of powder (flour, sugar) on the bowl's inside, in parent space.
void mound(cairo_t* cr, double x, double y, double rx, double ry, double rise, Color c, int seed,
           bool sparkle) {
    Style s = flat(c, 0.5);
    draw(
        cr,
        [&](cairo_t* k) {
            cairo_new_sub_path(k);
            cairo_move_to(k, x - rx, -y);
            cairo_curve_to(k, x - rx * 0.6, -y - rise * 1.1, x + rx * 0.6, -y - rise * 1.1, x + rx, -y);
            cairo_curve_to(k, x + rx * 0.7, -y + ry, x - rx * 0.7, -y + ry, x - rx, -y);
            cairo_close_path(k);
        },
        s);
    Rng rng(seed);
    for (int i = 0; i < int(rx / 3); ++i) {
        double a = rng.range(-0.8, 0.8), r = rng.next();
        double px = x + std::sin(a) * rx * 0.8 * r, py = -y - rise * (1 - r) * 0.7 + ry * 0.2;
        (sparkle ? pal::white : c.darker(0.08)).use(cr);
        circle(cr, px, py, sparkle ? 2.2 : 1.6);
        cairo_fill(cr);
    }
}

// A pool of liquid on the bowl's inside.
void pool(cairo_t* cr, double x, double y, double rx, double ry, Color c, int seed) {
    Style s = flat(c, 0);
    s.shade = false;
    draw(
        cr, [&](cairo_t* k) { blob(k, x, -y, rx, ry, 0.08, seed, 8); }, s);
    pal::white.alpha(0.55).use(cr);
    ellipse(cr, x - rx * 0.3, -y - ry * 0.25, rx * 0.25, ry * 0.18);
    cairo_fill(cr);
}

void yolk(cairo_t* cr, double x, double y, double r) {
    shape(
        cr, [&](cairo_t* k) { blob(k, x, y, r * 1.7, r * 1.2, 0.12, int(x), 7); }, pal::white, 0.4);
    shape(
        cr, [&](cairo_t* k) { circle(k, x + r * 0.1, y - r * 0.1, r); }, pal::orange, 0);
    pal::white.alpha(0.7).use(cr);
    circle(cr, x - r * 0.25, y - r * 0.4, r * 0.28);
    cairo_fill(cr);
}

// ---- containers, drawn upright with the mouth at (0, 0) and the body hanging down to y = len ----

enum class Box { Sugar, Cup, Packet, Milk, Honey, Oil };

Box boxFor(int tool) {
    switch (tool) {
        case 2:
            return Box::Sugar;
        case 3:
            return Box::Cup;
        case 4:
            return Box::Packet;
        case 5:
            return Box::Milk;
        case 6:
            return Box::Honey;
        default:
            return Box::Oil;
    }
}

void container(cairo_t* cr, Box kind, double w, double len, bool pouring = false) {
    double x = -w / 2;
    switch (kind) {
        case Box::Sugar: {  // a pink sugar box with an open spout at the top
            shape(
                cr, [&](cairo_t* k) { roundedRect(k, x, len * 0.12, w, len * 0.88, w * 0.12); }, pal::pink);
            shape(
                cr,
                [&](cairo_t* k) {
                    cairo_move_to(k, -w * 0.22, len * 0.14);
                    cairo_line_to(k, -w * 0.14, 0);
                    cairo_line_to(k, w * 0.14, 0);
                    cairo_line_to(k, w * 0.22, len * 0.14);
                    cairo_close_path(k);
                },
                pal::white, 0);
            Style lab = plain(pal::paper);
            lab.outlined = true;
            draw(
                cr,
                [&](cairo_t* k) { roundedRect(k, x + w * 0.14, len * 0.36, w * 0.72, len * 0.42, w * 0.1); },
                lab);
            for (int i = 0; i < 3; ++i) {  // sugar cubes
                double cx = (i - 1) * w * 0.2, cy = len * (i == 1 ? 0.5 : 0.62);
                Style cube = plain(pal::white);
                cube.outlined = true;
                cube.line = std::max(1.5, w / 50);
                draw(
                    cr,
                    [&](cairo_t* k) {
                        roundedRect(k, cx - w * 0.1, cy - w * 0.09, w * 0.2, w * 0.18, w * 0.04);
                    },
                    cube);
            }
            break;
        }
        case Box::Cup: {  // a blue measuring jug full of flour
            shape(
                cr,
                [&](cairo_t* k) {
                    roundedRect(k, w * 0.3, len * 0.25, w * 0.26, len * 0.42, w * 0.1);
                    roundedRect(k, w * 0.36, len * 0.33, w * 0.1, len * 0.26, w * 0.04);
                    cairo_set_fill_rule(k, CAIRO_FILL_RULE_EVEN_ODD);
                },
                pal::blue);
            shape(
                cr,
                [&](cairo_t* k) {
                    cairo_move_to(k, x, len * 0.08);
                    cairo_line_to(k, -x, len * 0.08);
                    cairo_line_to(k, -x * 0.78, len);
                    cairo_line_to(k, x * 0.78, len);
                    cairo_close_path(k);
                },
                pal::sky);
            draw(
                cr, [&](cairo_t* k) { ellipse(k, 0, len * 0.1, w * 0.46, len * 0.08); }, plain(pal::white));
            pal::white.use(cr);
            cairo_set_line_width(cr, std::max(2.0, w / 30));
            for (int i = 1; i <= 3; ++i) {  // measuring marks
                cairo_move_to(cr, x * 0.7, len * (0.3 + 0.18 * i));
                cairo_line_to(cr, x * 0.35, len * (0.3 + 0.18 * i));
            }
            cairo_stroke(cr);
            break;
        }
        case Box::Packet: {  // a yellow baking-powder packet with a bread label
            shape(
                cr,
                [&](cairo_t* k) {
                    cairo_move_to(k, x, len * 0.1);
                    for (int i = 0; i <= 6; ++i)
                        cairo_line_to(k, x + w * i / 6.0, len * (i % 2 ? 0.02 : 0.1));
                    cairo_line_to(k, -x, len);
                    cairo_line_to(k, x, len);
                    cairo_close_path(k);
                },
                pal::yellow);
            drawEmoji(cr, "1f35e", 0, len * 0.58, w * 0.7, EmojiStyle{true, false, 0.7});
            break;
        }
        case Box::Milk: {  // a milk carton with a gable top
            shape(
                cr,
                [&](cairo_t* k) {
                    cairo_move_to(k, -w * 0.15, 0);
                    cairo_line_to(k, w * 0.15, 0);
                    cairo_line_to(k, -x, len * 0.24);
                    cairo_line_to(k, -x, len);
                    cairo_line_to(k, x, len);
                    cairo_line_to(k, x, len * 0.24);
                    cairo_close_path(k);
                },
                pal::white);
            Style band = plain(pal::sky);
            draw(
                cr, [&](cairo_t* k) { cairo_rectangle(k, x + 2, len * 0.62, w - 4, len * 0.3); }, band);
            drawEmoji(cr, "1f95b", 0, len * 0.56, w * 0.62, EmojiStyle{true, false, 0.7});
            break;
        }
        case Box::Honey: {  // a honey pot
            shape(
                cr, [&](cairo_t* k) { blob(k, 0, len * 0.58, w * 0.5, len * 0.42, 0.03, 3, 10); },
                pal::orange);
            if (!pouring)  // the lid is off while it pours
                shape(
                    cr, [&](cairo_t* k) { roundedRect(k, -w * 0.3, 0, w * 0.6, len * 0.2, w * 0.08); },
                    pal::brown);
            Style lab = plain(pal::paper);
            lab.outlined = true;
            draw(
                cr, [&](cairo_t* k) { roundedRect(k, -w * 0.3, len * 0.46, w * 0.6, len * 0.26, w * 0.08); },
                lab);
            drawEmoji(cr, "1f36f", 0, len * 0.59, len * 0.22, EmojiStyle{false, false});
            break;
        }
        case Box::Oil:
            bottle(cr, x, 0, w, len, Color::hex(0xf4e06a), pal::green);
            drawEmoji(cr, "1fad2", 0, len * 0.64, w * 0.5, EmojiStyle{false, false});
            break;
    }
}

// Where each tool's stream starts, from the tool's centre (game units, y up), and the streams'
// sizes: the stream picture hangs from the mouth into the bowl at the game's positions.
struct Pour {
    int tool;
    double dx, dy;  // mouth from the tool picture's centre
    bool right;     // pours to the right (the tool stands left of the bowl)
};
constexpr Pour kPours[] = {{2, 84, -30, true},    {3, -42, -38, false},  {4, -20, -44, false},
                           {5, -84, -100, false}, {6, -100, -86, false}, {8, -96, -88, false}};

// The upright tool, centred in its picture.
void uprightTool(Picture& pic, int tool) {
    cairo_t* cr = pic.cr;
    double w = pic.w(), h = pic.h();
    double m = lineFor(pic.unit()) * 3;
    Box kind = boxFor(tool);
    double cw = kind == Box::Oil ? w * 0.62 : w - 2 * m;
    cairo_save(cr);
    cairo_translate(cr, w / 2 - (kind == Box::Cup ? w * 0.1 : 0), m);
    container(cr, kind, kind == Box::Cup ? cw * 0.8 : cw, h - 2 * m);
    cairo_restore(cr);
}

void pouringTool(Picture& pic, int tool, double cw, double len) {
    const Pour* p = nullptr;
    for (const auto& q : kPours)
        if (q.tool == tool) p = &q;
    cairo_t* cr = pic.cr;
    double mx = pic.w() / 2 + p->dx, my = pic.h() / 2 - p->dy;
    double phi = pic.num("angle", 35) * M_PI / 180;
    double a = p->right ? M_PI / 2 + phi : -(M_PI / 2 + phi);
    cairo_save(cr);
    cairo_translate(cr, mx, my);
    cairo_rotate(cr, a);
    container(cr, boxFor(tool), cw, len, true);
    cairo_restore(cr);
}

// A falling stream, top to bottom of the picture; powder streams are grainy.
void stream(Picture& pic, Color c, bool powder, int frame) {
    cairo_t* cr = pic.cr;
    double w = pic.w(), h = pic.h();
    double wob = (frame % 2 ? 1 : -1) * w * 0.07;
    Style s = plain(c);
    s.outlined = !powder;
    s.line = 2;
    if (powder) c = c.alpha(0.9);
    draw(
        cr,
        [&](cairo_t* k) {
            cairo_new_sub_path(k);
            cairo_move_to(k, w * 0.34, 0);
            cairo_curve_to(k, w * 0.34 + wob, h * 0.4, w * 0.3 - wob, h * 0.75, w * 0.22, h * 0.96);
            cairo_curve_to(k, w * 0.4, h, w * 0.6, h, w * 0.78, h * 0.96);
            cairo_curve_to(k, w * 0.7 - wob, h * 0.75, w * 0.66 + wob, h * 0.4, w * 0.66, 0);
            cairo_close_path(k);
        },
        s);
    Rng rng(frame * 31 + int(h));
    if (powder) {
        for (int i = 0; i < int(h / 5); ++i) {
            double y = rng.range(0, h), x = w / 2 + rng.range(-0.42, 0.42) * w * (0.6 + y / h * 0.5);
            c.lighter(0.4).use(cr);
            circle(cr, x, y, rng.range(1.2, 2.6));
            cairo_fill(cr);
        }
    } else {
        pal::white.alpha(0.6).use(cr);
        cairo_set_line_width(cr, w * 0.08);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, w * 0.44, h * 0.05);
        cairo_curve_to(cr, w * 0.44 + wob, h * 0.3, w * 0.42 - wob, h * 0.55, w * 0.4, h * 0.7);
        cairo_stroke(cr);
    }
}

// The dough from a ball to a flat round sheet (t 0..1), centred in its picture.
void doughSheet(cairo_t* cr, double cx, double cy, double t, double maxRx, double maxRy, int seed) {
    Color top = pal::dough, side = pal::crust.mix(pal::dough, 0.45);
    double rx = 62 + (maxRx - 62) * t, ry = 50 + (maxRy - 50) * t;
    double thick = 30 * (1 - t) + 10;
    if (t <= 0) {  // a soft round ball
        rx = 64;
        ry = 54;
        thick = 0;
        Style ball = flat(top);
        draw(
            cr, [&](cairo_t* k) { blob(k, cx, cy, rx, ry, 0.04, seed, 9); }, ball);
    } else {
        double wob = 0.04 * (1 - t) + 0.015;
        Style s = flat(side);
        s.merge = true;
        draw(
            cr,
            [&](cairo_t* k) {
                blob(k, cx, cy + thick / 2, rx, ry, wob, seed, 10);
                cairo_rectangle(k, cx - rx * 0.98, cy - thick / 2, rx * 1.96, thick);
                blob(k, cx, cy - thick / 2, rx, ry, wob, seed, 10);
            },
            s);
        Style topS = flat(top, 0);
        topS.shade = false;
        draw(
            cr, [&](cairo_t* k) { blob(k, cx, cy - thick / 2, rx, ry, wob, seed, 10); }, topS);
    }
    Rng rng(seed);
    pal::crust.alpha(0.5).use(cr);
    for (int i = 0; i < 10; ++i) {  // a few flour specks
        circle(cr, cx + rng.range(-0.6, 0.6) * rx, cy - thick / 2 + rng.range(-0.5, 0.5) * ry, 2);
        cairo_fill(cr);
    }
}

// The raw (t = 0) to fried (t = 1) ring: a donut seen a little from above.
void ring(cairo_t* cr, double cx, double cy, double rx, double ry, double fried, bool glaze = false) {
    Color top = pal::dough.mix(Color::hex(0xd98a3a), fried);
    Color side = top.darker(0.18);
    double thick = ry * 0.42;
    auto outer = [&](cairo_t* k, double dy) { ellipse(k, cx, cy + dy, rx, ry); };
    auto hole = [&](cairo_t* k, double dy) { ellipse(k, cx, cy + dy, rx * 0.36, ry * 0.32); };
    Style s = flat(side);
    draw(
        cr,
        [&](cairo_t* k) {
            outer(k, thick * 0.5);
            cairo_rectangle(k, cx - rx, cy - thick * 0.5, rx * 2, thick);
            outer(k, -thick * 0.5);
            cairo_set_fill_rule(k, CAIRO_FILL_RULE_WINDING);
        },
        s);
    Style t = flat(top, 0);
    t.shade = false;
    draw(
        cr,
        [&](cairo_t* k) {
            outer(k, -thick * 0.5);
            hole(k, -thick * 0.5);
            cairo_set_fill_rule(k, CAIRO_FILL_RULE_EVEN_ODD);
        },
        t);
    // The hole's inner wall.
    Style in = plain(side.darker(0.15));
    in.outlined = true;
    draw(
        cr, [&](cairo_t* k) { hole(k, -thick * 0.5); }, in);
    draw(
        cr,
        [&](cairo_t* k) {
            ellipse(k, cx, cy - thick * 0.5, rx * 0.36, ry * 0.32);
            ellipse(k, cx, cy - thick * 0.5 + thick * 0.6, rx * 0.36, ry * 0.32);
            cairo_set_fill_rule(k, CAIRO_FILL_RULE_EVEN_ODD);
        },
        plain(top.darker(0.05)));
    if (fried > 0.5) {  // a pale ring round the middle where the oil line was
        cairo_save(cr);
        outer(cr, 0);
        cairo_clip(cr);
        pal::butter.alpha(0.55 * (fried - 0.5) * 2).use(cr);
        cairo_set_line_width(cr, thick * 0.35);
        cairo_new_path(cr);
        cairo_save(cr);
        cairo_translate(cr, cx, cy + thick * 0.35);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, 0.1, M_PI - 0.1);
        cairo_restore(cr);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    if (glaze) {
        (void)glaze;
    }
    pal::white.alpha(0.4).use(cr);
    ellipse(cr, cx - rx * 0.5, cy - thick * 0.5 - ry * 0.45, rx * 0.2, ry * 0.1);
    cairo_fill(cr);
}

int toolNumber(const Picture& pic) {
    if (pic.params->has("tool")) return pic.integer("tool", 1);
    size_t at = pic.name.find_first_of("0123456789");
    return at == std::string::npos ? 1 : std::stoi(pic.name.substr(at));
}

}  // namespace

// Flour sack with its top rolled down, open and heaped with flour up to its picture's top edge:
// the scoop (the tool in use, a separate picture hung 16 right of and 164 above the sack's
// centre) rests on that heap, its cup in the flour and its handle over the rim, so the sack and
// its scoop read as one thing, the sack the big part a child reaches for.
ARTGEN_PAINTER(donut_sack) {
    cairo_t* cr = pic.cr;
    const double w = pic.w(), h = pic.h(), m = lineFor(pic.unit()) * 3;
    const double mouthY = h * 0.17, mouthRx = w / 2 - m - w * 0.04;
    const Color paper = pal::cream.mix(pal::woodLight, 0.3);
    shape(
        cr,
        [&](cairo_t* k) {
            cairo_new_sub_path(k);
            cairo_move_to(k, w / 2 - mouthRx, mouthY);
            cairo_curve_to(k, m - 2, h * 0.5, m - 4, h * 0.9, w * 0.2, h - m);
            cairo_line_to(k, w * 0.8, h - m);
            cairo_curve_to(k, w - m + 4, h * 0.9, w - m + 2, h * 0.5, w / 2 + mouthRx, mouthY);
            cairo_close_path(k);
        },
        paper);
    // Paper folds down the sides.
    paper.darker(0.18).use(cr);
    cairo_set_line_width(cr, lineFor(pic.unit()) * 0.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int side : {-1, 1}) {
        cairo_move_to(cr, w / 2 + side * w * 0.3, h * 0.3);
        cairo_curve_to(cr, w / 2 + side * w * 0.33, h * 0.5, w / 2 + side * w * 0.33, h * 0.7, w / 2 + side * w * 0.29,
                       h * 0.86);
    }
    cairo_stroke(cr);
    // The flour heaped in the open mouth, highest under the scoop's cup (up and right of the
    // middle), then the rolled-down rim in front of it.
    cairo_save(cr);
    mound(cr, w * 0.54, -mouthY - h * 0.02, mouthRx - 10, h * 0.035, 58, pal::white, 5, false);
    cairo_restore(cr);
    shape(
        cr, [&](cairo_t* k) { roundedRect(k, w / 2 - mouthRx - 4, mouthY, mouthRx * 2 + 8, h * 0.08, h * 0.04); },
        pal::woodLight, 0.4);
    Style lab = plain(pal::paper);
    lab.outlined = true;
    draw(
        cr, [&](cairo_t* k) { circle(k, w / 2, h * 0.6, w * 0.28); }, lab);
    drawEmoji(cr, "1f33e", w / 2, h * 0.6, w * 0.38, EmojiStyle{false, false});
}

// The measuring scoop, its cup in the picture's middle where the game hangs the flour heap; its
// handle in the sack's rim colour, so at rest it reads as the sack's own scoop.
ARTGEN_PAINTER(donut_scoop) {
    cairo_t* cr = pic.cr;
    double w = pic.w(), h = pic.h();
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_rotate(cr, pic.num("tilt", 0) * M_PI / 180);
    shape(
        cr, [&](cairo_t* k) { roundedRect(k, 30, -6, 42, 16, 8); }, pal::wood);
    shape(
        cr,
        [&](cairo_t* k) {
            cairo_move_to(k, -44, 2);
            cairo_curve_to(k, -44, 50, 44, 50, 44, 2);
            cairo_close_path(k);
        },
        pal::steel);
    draw(
        cr, [&](cairo_t* k) { ellipse(k, 0, 2, 44, 12); }, plain(pal::steelDark));
    cairo_restore(cr);
}

// A heap of flour or sugar on its own (the scoop's load).
ARTGEN_PAINTER(donut_heap) {
    cairo_t* cr = pic.cr;
    double w = pic.w(), h = pic.h();
    cairo_save(cr);
    cairo_translate(cr, 0, h);
    mound(cr, w / 2, h * 0.38, w * 0.46, h * 0.2, h * 0.5, pal::white, 5, false);
    cairo_restore(cr);
}

ARTGEN_PAINTER(donut_tool) {
    int tool = toolNumber(pic);
    if (pic.flag("pouring")) {
        pouringTool(pic, tool, pic.num("cw", 80), pic.num("len", 130));
        return;
    }
    uprightTool(pic, tool);
}

ARTGEN_PAINTER(donut_stream) {
    Color c = parseColor(pic.str("color", "white"));
    int frame = pic.number(1, pic.index);
    stream(pic, c, pic.flag("powder"), frame);
}

// Salt shaker; upside down (salting) its holes sit at (40, 12), where the salt particles start.
ARTGEN_PAINTER(donut_shaker) {
    cairo_t* cr = pic.cr;
    double w = pic.w(), h = pic.h();
    bool upside = pic.flag("upside");
    cairo_save(cr);
    if (upside) {
        cairo_translate(cr, w / 2, h / 2);
        cairo_rotate(cr, M_PI * pic.num("turn", 0.85));
        cairo_translate(cr, -w / 2, -h / 2);
    }
    double bw = w * 0.66, bx = (w - bw) / 2;
    Color cap = parseColor(pic.str("cap", "red"));
    shape(
        cr, [&](cairo_t* k) { roundedRect(k, bx, h * 0.26, bw, h * 0.68, bw * 0.3); },
        pal::sky.lighter(0.65));
    draw(
        cr, [&](cairo_t* k) { roundedRect(k, bx + bw * 0.14, h * 0.5, bw * 0.72, h * 0.38, bw * 0.2); },
        plain(parseColor(pic.str("fill", "white"))));
    shape(
        cr,
        [&](cairo_t* k) {
            cairo_move_to(k, bx + bw * 0.05, h * 0.3);
            cairo_curve_to(k, bx, h * 0.02, bx + bw, h * 0.02, bx + bw * 0.95, h * 0.3);
            cairo_close_path(k);
        },
        cap);
    pal::ink.use(cr);
    for (int i = -1; i <= 1; ++i) {
        circle(cr, w / 2 + i * bw * 0.2, h * 0.15 + std::abs(i) * 3, 2.6);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// Eggs: whole, cracked over the bowl (its yolk falls from the lower-left), one falling yolk.
ARTGEN_PAINTER(donut_egg) {
    cairo_t* cr = pic.cr;
    double w = pic.w(), h = pic.h();
    std::string mode = pic.str("mode", "whole");
    if (mode == "whole") {
        drawEmoji(cr, "1f95a", w * 0.56, h * 0.52, std::min(w, h) * 0.8, EmojiStyle{true, true, 1, 0.25});
        drawEmoji(cr, "1f95a", w * 0.36, h * 0.6, std::min(w, h) * 0.62, EmojiStyle{true, true, 1, -0.3});
        return;
    }
    if (mode == "drop") {
        yolk(cr, w / 2, h / 2, std::min(w, h) * 0.22);
        return;
    }
    // Two shell halves parted over the point where the yolks fall (56 left, 50 below centre).
    double ox = w / 2 - 56, oy = h / 2 + 50;
    for (int side : {-1, 1}) {
        cairo_save(cr);
        cairo_translate(cr, ox + side * 34 + 10, oy - 56);
        cairo_rotate(cr, -side * 0.7);
        shape(
            cr,
            [&](cairo_t* k) {
                cairo_move_to(k, -24, 0);
                cairo_curve_to(k, -26, -46, 26, -46, 26, 0);
                for (int i = 0; i < 4; ++i) cairo_line_to(k, 26 - 13 * (i + 1), (i % 2 ? 0 : 8));
                cairo_close_path(k);
            },
            pal::cream);
        cairo_restore(cr);
    }
    yolk(cr, ox + 10, oy - 18, 11);
}

// Electric hand mixer, beaters down; frames 1 and 2 show the beaters spinning.
ARTGEN_PAINTER(donut_mixer) {
    cairo_t* cr = pic.cr;
    double w = pic.w(), h = pic.h();
    int frame = pic.integer("frame", 0);
    double line = autoLine(cr);
    // Beaters.
    for (int side : {-1, 1}) {
        double bx = w / 2 + side * w * 0.14;
        pal::steelDark.use(cr);
        cairo_set_line_width(cr, line * 1.6);
        cairo_move_to(cr, bx, h * 0.42);
        cairo_line_to(cr, bx, h * 0.66);
        cairo_stroke(cr);
        double spread = frame == 0 ? 1 : (frame == 1 ? (side < 0 ? 0.45 : 1) : (side < 0 ? 1 : 0.45));
        Style wire = plain(pal::steel);
        wire.outlined = true;
        wire.line = line * 0.9;
        for (int k2 = 0; k2 < 2; ++k2) {
            double rx = w * 0.1 * (k2 ? spread : 1);
            draw(
                cr,
                [&](cairo_t* k) {
                    ellipse(k, bx, h * 0.8, rx, h * 0.14);
                    ellipse(k, bx, h * 0.8, std::max(1.0, rx - line * 1.2), h * 0.14 - line * 1.2);
                    cairo_set_fill_rule(k, CAIRO_FILL_RULE_EVEN_ODD);
                },
                wire);
        }
    }
    if (frame) {  // spin marks
        pal::white.alpha(0.9).use(cr);
        cairo_set_line_width(cr, line);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int side : {-1, 1}) {
            double bx = w / 2 + side * w * 0.14;
            cairo_new_sub_path(cr);
            cairo_arc(cr, bx, h * 0.8, w * 0.16, frame == 1 ? 0.3 : 3.4, frame == 1 ? 1.6 : 4.7);
            cairo_stroke(cr);
        }
    }
    // Body with the handle on top.
    shape(
        cr,
        [&](cairo_t* k) {
            roundedRect(k, w * 0.12, h * 0.04, w * 0.76, h * 0.12, h * 0.06);
            roundedRect(k, w * 0.16, h * 0.04, w * 0.12, h * 0.24, w * 0.06);
            roundedRect(k, w * 0.72, h * 0.04, w * 0.12, h * 0.24, w * 0.06);
        },
        pal::purple);
    shape(
        cr, [&](cairo_t* k) { roundedRect(k, w * 0.08, h * 0.22, w * 0.84, h * 0.22, h * 0.08); },
        pal::lilac);
    shape(
        cr, [&](cairo_t* k) { circle(k, w * 0.72, h * 0.33, w * 0.07); }, frame ? pal::lime : pal::red, 0);
}

// A wooden spoon, bowl down.
ARTGEN_PAINTER(donut_spoon) {
    cairo_t* cr = pic.cr;
    double w = pic.w(), h = pic.h();
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_rotate(cr, pic.num("tilt", 20) * M_PI / 180);
    double L = h * 0.86;
    shape(
        cr,
        [&](cairo_t* k) {
            roundedRect(k, -w * 0.07, -L / 2, w * 0.14, L * 0.7, w * 0.07);
            ellipse(k, 0, L / 2 - L * 0.14, w * 0.24, L * 0.16);
        },
        pal::woodLight);
    draw(
        cr, [&](cairo_t* k) { ellipse(k, 0, L / 2 - L * 0.15, w * 0.15, L * 0.1); }, plain(pal::wood));
    cairo_restore(cr);
}

// The wooden spoon standing in the batter: drawn in the bowl's space (the picture hangs on the
// bowl front, which the game centres at (126, 118) of the back), only what rises above the batter.
ARTGEN_PAINTER(donut_spoon_in_bowl) {
    cairo_t* cr = pic.cr;
    cairo_save(cr);
    enterParent(pic, 128, 118);
    double x0 = 148, y0 = 182, x1 = 214, y1 = 312;
    double ang = std::atan2(-(y1 - y0), x1 - x0);
    cairo_translate(cr, x0, -y0);
    cairo_rotate(cr, ang);
    double len = std::hypot(x1 - x0, y1 - y0);
    shape(
        cr, [&](cairo_t* k) { roundedRect(k, -6, -9, len, 18, 9); }, pal::woodLight);
    cairo_restore(cr);
    cairo_save(cr);
    enterParent(pic, 128, 118);
    draw(
        cr, [&](cairo_t* k) { blob(k, x0, -y0 + 2, 20, 8, 0.1, 4, 7); }, flat(pal::dough, 0));
    cairo_restore(cr);
}

// Bowl contents, each in its own spot of the bowl so every addition shows.
ARTGEN_PAINTER(donut_bowl_item) {
    cairo_t* cr = pic.cr;
    cairo_save(cr);
    enterParent(pic, pic.num("px", 134), pic.num("py", 142));
    cairo_save(cr);
    // Nothing spills over the rim sideways: clip to the inside and the space above it.
    bowlInside(cr);
    cairo_rectangle(cr, kInX - kInRx, -kInY - 200, kInRx * 2, 200);
    cairo_clip(cr);
    std::string what = pic.str("what", "flour");
    if (what == "flour") mound(cr, 146, 172, 72, 20, 46, pal::white, 3, false);
    if (what == "sugar") mound(cr, 80, 176, 40, 13, 28, Color::hex(0xfdf6ff), 9, true);
    if (what == "milk") pool(cr, 118, 158, 66, 9, Color::hex(0xf6fbff), 2);
    if (what == "honey") pool(cr, 62, 184, 30, 9, pal::orange.lighter(0.2), 5);
    if (what == "oil") pool(cr, 190, 186, 28, 8, Color::hex(0xf4e06a), 7);
    if (what == "butter") pool(cr, 70, 182, 32, 9, pal::butter, 5);
    if (what == "water") pool(cr, 180, 160, 52, 9, pal::sky.lighter(0.5).alpha(0.9), 8);
    if (what == "butterlump")
        shape(
            cr, [&](cairo_t* k) { roundedRect(k, 78, -196, 46, 30, 9); }, pal::butter, 0.5);
    if (what == "eggs") {
        yolk(cr, 128, -184, 11);
        yolk(cr, 160, -172, 10);
    }
    cairo_restore(cr);
    cairo_restore(cr);
}

// Mixing: lumpy and streaky at first, a smooth batter at the end (frames 1..7); frame 8 is the
// dough ball that the game then lifts out, drawn where the loose dough ball appears.
ARTGEN_PAINTER(donut_batter) {
    cairo_t* cr = pic.cr;
    int frame = toolNumber(pic);
    cairo_save(cr);
    enterParent(pic, 130, 150);
    if (frame >= 8) {
        draw(
            cr, [&](cairo_t* k) { ellipse(k, kInX, -kInY + 6, kInRx * 0.7, kInRy * 0.6); },
            plain(pal::dough.darker(0.08)));
        cairo_restore(cr);
        cairo_save(cr);
        // The loose dough ball hangs at (918, 488) when the bowl stands at (904, 452).
        enterParent(pic, 130, 150);
        doughSheet(cr, 140, -155, 0, 160, 95, 11);
        cairo_restore(cr);
        return;
    }
    double t = (frame - 1) / 6.0;
    Color body = Color::hex(0xfbf3e4).mix(pal::dough.lighter(0.2), t);
    Style s = flat(body, 0);
    s.shade = false;
    draw(
        cr, [&](cairo_t* k) { ellipse(k, kInX, -kInY + 2, kInRx - 2, kInRy - 1); }, s);
    cairo_save(cr);
    bowlInside(cr);
    cairo_clip(cr);
    // Two spiral streaks (a pale one and a golden one) turning with each frame; they fade as the
    // batter smooths out.
    double turn = frame * 0.8;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 2; ++i) {
        Color c = i == 0 ? pal::white : pal::yellow.mix(pal::dough, 0.3);
        c.alpha(0.85 * (1 - t) + 0.3).use(cr);
        cairo_set_line_width(cr, 9 - 5 * t);
        cairo_save(cr);
        cairo_translate(cr, kInX, -kInY);
        cairo_scale(cr, 1, kInRy / kInRx);
        for (int k = 0; k <= 40; ++k) {
            double f = k / 40.0, ang = turn + i * M_PI + f * 3 * M_PI, r = kInRx * (0.12 + 0.78 * f);
            double x = std::cos(ang) * r, y = std::sin(ang) * r;
            if (k == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        cairo_restore(cr);
        cairo_stroke(cr);
    }
    Rng rng(frame * 7);
    for (int i = 0; i < int(12 * (1 - t)); ++i) {  // lumps
        double a = rng.range(0, 2 * M_PI), r = std::sqrt(rng.next()) * 0.8;
        Style lump = flat(pal::white, 0);
        lump.line = 1.5;
        draw(
            cr,
            [&](cairo_t* k) {
                circle(k, kInX + std::cos(a) * kInRx * r, -kInY + std::sin(a) * kInRy * r, rng.range(3, 6));
            },
            lump);
    }
    cairo_restore(cr);
    cairo_restore(cr);
}

// The dough on the board: ball, flatter and flatter, then the sheet with the ring cut out.
ARTGEN_PAINTER(donut_dough) {
    cairo_t* cr = pic.cr;
    double w = pic.w(), h = pic.h();
    int n = toolNumber(pic);
    bool cut = n >= 6;
    double t = std::min(1.0, (n - 1) / 4.0);
    if (!cut) {
        doughSheet(cr, w / 2, h / 2 + 6, t, w * 0.45, h * 0.38, 11);
        return;
    }
    cairo_save(cr);
    // The ring lies at (6, 8) from the sheet's centre (game units): cut its shape out.
    double rx = 74, ry = 44, rcx = w / 2 + 6, rcy = h / 2 - 8;
    cairo_rectangle(cr, 0, 0, w, h);
    ellipse(cr, rcx, rcy, rx + 4, ry + 4);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    doughSheet(cr, w / 2, h / 2 + 6, 1, w * 0.45, h * 0.38, 11);
    cairo_restore(cr);
    // The cut's edge: the board shows through, a darker rim of dough round it.
    Style edge = plain(pal::crust.mix(pal::dough, 0.4));
    edge.outlined = true;
    draw(
        cr,
        [&](cairo_t* k) {
            ellipse(k, rcx, rcy, rx + 4, ry + 4);
            ellipse(k, rcx, rcy + 6, rx + 4, ry + 2);
            cairo_set_fill_rule(k, CAIRO_FILL_RULE_EVEN_ODD);
        },
        edge);
}

// The cut ring, raw; in the pan it fries golden (frames 1..4), with oil bubbles until the last.
ARTGEN_PAINTER(donut_ring) {
    cairo_t* cr = pic.cr;
    double w = pic.w(), h = pic.h();
    double fried = pic.num("fried", 0);
    bool bubbles = pic.flag("bubbles");
    double rx = pic.num("rx", 72), ry = pic.num("ry", 42);
    if (bubbles) {
        Rng rng(int(fried * 10) + 3);
        for (int i = 0; i < 14; ++i) {
            double a = rng.range(0, 2 * M_PI);
            double bx = w / 2 + std::cos(a) * (rx + rng.range(2, 14)),
                   by = h / 2 + 4 + std::sin(a) * (ry + rng.range(2, 10));
            Style b = plain(pal::white.alpha(0.75));
            b.outlined = true;
            b.outline = pal::butter.darker(0.3);
            b.line = 1.5;
            draw(
                cr, [&](cairo_t* k) { circle(k, bx, by, rng.range(2.5, 5.5)); }, b);
        }
    }
    ring(cr, w / 2, h / 2, rx, ry, fried);
}

// Steam rising from the hot pan: soft puffs along three wavy columns (two frames sway apart).
ARTGEN_PAINTER(donut_smoke) {
    cairo_t* cr = pic.cr;
    double w = pic.w(), h = pic.h();
    int frame = toolNumber(pic) == 2 ? 1 : 0;
    for (int i = 0; i < 3; ++i) {
        double x = w * (0.26 + 0.24 * i), sway = (frame ? 1 : -1) * (i % 2 ? -1 : 1) * w * 0.07;
        for (int k2 = 0; k2 < 4; ++k2) {
            double f = k2 / 3.0;
            double px = x + sway * std::sin(f * 3.0 + i), py = h * (0.42 - 0.36 * f) - i * 4;
            double r = w * (0.065 - 0.012 * k2);
            Style puff = plain(pal::white.alpha(0.85 - 0.15 * k2));
            puff.outlined = true;
            puff.outline = pal::steelDark.alpha(0.5);
            puff.line = 2;
            draw(
                cr, [&](cairo_t* k) { circle(k, px, py, r); }, puff);
        }
    }
}

ARTGEN_PAINTER(donut_board) {
    kit::board(pic.cr, 6, 8, pic.w() - 12, pic.h() - 20, pal::wood);
}

// Rolling pin; the two rolling frames turn the grain so it looks like it rolls.
ARTGEN_PAINTER(donut_rolling_pin) {
    cairo_t* cr = pic.cr;
    double w = pic.w(), h = pic.h();
    int frame = pic.integer("frame", 0);
    double m = lineFor(pic.unit()) * 2.5;
    kit::rollingPin(cr, m, m, w - 2 * m, h - 2 * m - 4, pal::woodLight);
    cairo_save(cr);
    roundedRect(cr, m + (w - 2 * m) * 0.14, m, (w - 2 * m) * 0.72, h - 2 * m - 4, (h - 2 * m) * 0.3);
    cairo_clip(cr);
    pal::wood.use(cr);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 6; ++i) {
        double x = m + (w - 2 * m) * (0.2 + 0.12 * i) + frame * 14;
        cairo_move_to(cr, x, h * 0.3 + (i % 2) * 6);
        cairo_line_to(cr, x + 10, h * 0.62 + (i % 2) * 4);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    if (frame) {  // motion puffs of flour
        pal::white.alpha(0.9).use(cr);
        for (int i = 0; i < 3; ++i) {
            circle(cr, frame == 1 ? m + 6 : w - m - 6, h * (0.35 + 0.15 * i), 4);
            cairo_fill(cr);
        }
    }
}

// The ring cutter; when cutting, its blade's bottom ring sits on the ring in the dough
// (4 right of and 40 below the picture's centre).
ARTGEN_PAINTER(donut_cutter) {
    cairo_t* cr = pic.cr;
    double w = pic.w(), h = pic.h();
    bool pressing = pic.flag("pressing");
    double cx = w / 2 + 4, by = h / 2 + 40, rx = 76, ry = 44, tall = pressing ? 20 : 30;
    shape(
        cr,
        [&](cairo_t* k) {
            ellipse(k, cx, by, rx, ry);
            cairo_rectangle(k, cx - rx, by - tall, rx * 2, tall);
            ellipse(k, cx, by - tall, rx, ry);
        },
        pal::steel);
    draw(
        cr, [&](cairo_t* k) { ellipse(k, cx, by - tall, rx - 6, ry - 5); }, plain(pal::steelDark));
    Style inner = plain(pal::steel);
    inner.outlined = true;
    draw(
        cr, [&](cairo_t* k) { ellipse(k, cx, by - tall, rx * 0.36, ry * 0.34); }, inner);
    // Handle bar across the top.
    shape(
        cr, [&](cairo_t* k) { roundedRect(k, cx - rx * 0.7, by - tall - ry - 20, rx * 1.4, 22, 11); },
        pal::red);
    if (pressing) {
        pal::ink.use(cr);
        cairo_set_line_width(cr, 3);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int side : {-1, 1}) {
            cairo_move_to(cr, cx + side * (rx + 10), by - tall - 10);
            cairo_line_to(cr, cx + side * (rx + 18), by - tall + 10);
        }
        cairo_stroke(cr);
    }
}

// The tray the ring rests on, with baking paper.
ARTGEN_PAINTER(donut_tray) {
    cairo_t* cr = pic.cr;
    double w = pic.w(), h = pic.h(), m = lineFor(pic.unit()) * 3;
    kit::tray(cr, m, m, w - 2 * m, h - 2 * m - 4, pal::steel);
    Style paper = plain(pal::paper);
    paper.outlined = true;
    paper.outline = pal::ink.alpha(0.4);
    draw(
        cr, [&](cairo_t* k) { roundedRect(k, w * 0.14, h * 0.16, w * 0.72, h * 0.62, 10); }, paper);
}
