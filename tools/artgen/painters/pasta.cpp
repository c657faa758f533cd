// The pasta station's pictures. The pot and the frying pan are the burger station's pan
// (464 x 264, its cooking surface centred at (146, 144)); everything the game hangs in it is drawn
// in the pan's space so it lies on that surface wherever its anchor is. The seven vegetables share
// one set of pieces: in their bowls, falling, in the pan and on the finished plate.
#include <algorithm>
#include <cmath>
#include <string>

#include "Painter.h"
#include "kit/Draw.h"
#include "kit/Emoji.h"
#include "kit/Food.h"
#include "kit/Kitchenware.h"
#include "kit/Names.h"
#include "kit/Painting.h"

using namespace artgen;
using namespace artgen::kit;

namespace {

// The surface's centre and radii, in pixels of the pan's space. kPanY counts upwards, while
// cairo's y grows downwards, so the drawing code uses -kPanY.
constexpr double kPanX = 146, kPanY = 144, kPanRx = 124, kPanRy = 64;

// Adds only a path, which the caller then clips or fills. The vertical radius loses just 0.55 of
// `shrink`, close to the surface's own flattening (64 / 124), so the smaller ellipse keeps its
// look: a shrink of 4 gives 120 x 61.8.
void panSurface(cairo_t* cr, double shrink = 0) {
    ellipse(cr, kPanX, -kPanY, kPanRx - shrink, kPanRy - shrink * 0.55);
}

// The bottle, its stream, the puddle, the cooked mix and the finished dish share this red, so a
// change here carries through all of them.
const Color kSauce = Color::hex(0xe8412f);
const Color kPasta = kPenne;
const Color kWater = Color::hex(0x9fdcf7);

// The seven vegetables (1 onion, 2 tomato, 3 green pepper, 4 mushroom, 5 corn, 6 carrot, 7 olive)
// as chopped pieces `s` across.
void piece(cairo_t* cr, int kind, double x, double y, double s, double a) {
    // The outline thins with the piece but stops at 1.5 so small pieces stay readable: 24 across
    // gives 2, while 14 would give 1.17 and is raised to 1.5.
    double line = std::max(1.5, s / 12);
    // From here the origin is the piece's middle, so each shape is drawn about (0, 0) and turns on
    // the spot. The restore after the switch undoes this, so a case must leave by break, not by
    // return.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, a);
    auto st = [&](Color c) {
        Style v = flat(c, 0.35);
        v.line = line;
        return v;
    };
    // Any kind outside 1 to 6 ends in the default and comes out as an olive.
    switch (kind) {
        case 1:  // onion: a curved white-lilac slice
            draw(
                cr,
                [&](cairo_t* k) {
                    cairo_new_sub_path(k);
                    cairo_arc(k, 0, s * 0.3, s * 0.5, M_PI * 1.15, M_PI * 1.85);
                    // The inner arc runs backwards, so closing the path joins the two arcs' ends
                    // into a band 0.22 s thick. Their shared centre lies 0.3 s low, which brings
                    // the arch back over the piece's middle.
                    cairo_arc_negative(k, 0, s * 0.3, s * 0.28, M_PI * 1.85, M_PI * 1.15);
                    cairo_close_path(k);
                },
                st(pal::lilac.lighter(0.45)));
            break;
        case 2:  // tomato: a red chunk with seeds
            draw(
                cr, [&](cairo_t* k) { roundedRect(k, -s * 0.4, -s * 0.34, s * 0.8, s * 0.68, s * 0.18); },
                st(pal::red));
            draw(
                cr, [&](cairo_t* k) { ellipse(k, 0, s * 0.02, s * 0.2, s * 0.14); },
                plain(pal::tomato.lighter(0.35)));
            break;
        case 3:  // green pepper
            draw(
                cr,
                [&](cairo_t* k) {
                    cairo_move_to(k, -s * 0.42, -s * 0.2);
                    cairo_curve_to(k, -s * 0.1, -s * 0.42, s * 0.2, -s * 0.4, s * 0.42, -s * 0.2);
                    cairo_line_to(k, s * 0.34, s * 0.3);
                    cairo_curve_to(k, s * 0.1, s * 0.16, -s * 0.1, s * 0.16, -s * 0.34, s * 0.3);
                    cairo_close_path(k);
                },
                st(pal::green));
            break;
        case 4: {  // mushroom slice
            Style m = st(Color::hex(0xf3dcc0));
            m.merge = true;
            draw(
                cr,
                [&](cairo_t* k) {
                    cairo_new_sub_path(k);
                    cairo_move_to(k, -s * 0.46, s * 0.04);
                    cairo_curve_to(k, -s * 0.46, -s * 0.46, s * 0.46, -s * 0.46, s * 0.46, s * 0.04);
                    cairo_close_path(k);
                    // The stem starts at 0, above the cap's lower edge at 0.04 s, so the two
                    // shapes overlap and no gap opens between them.
                    roundedRect(k, -s * 0.14, 0, s * 0.28, s * 0.42, s * 0.1);
                },
                m);
            break;
        }
        case 5:  // corn kernel
            draw(
                cr, [&](cairo_t* k) { roundedRect(k, -s * 0.32, -s * 0.3, s * 0.64, s * 0.6, s * 0.22); },
                st(pal::yellow));
            break;
        case 6:  // carrot coin
            draw(
                cr, [&](cairo_t* k) { circle(k, 0, 0, s * 0.42); }, st(pal::orange));
            draw(
                cr, [&](cairo_t* k) { circle(k, 0, 0, s * 0.2); }, plain(pal::orange.lighter(0.35)));
            break;
        default:  // black olive ring
            draw(
                cr,
                [&](cairo_t* k) {
                    circle(k, 0, 0, s * 0.4);
                    circle(k, 0, 0, s * 0.16);
                    // Even-odd filling turns the inner circle into a hole, so whatever lies under
                    // the ring shows through.
                    cairo_set_fill_rule(k, CAIRO_FILL_RULE_EVEN_ODD);
                },
                st(pal::charcoal));
            break;
    }
    cairo_restore(cr);
}

// Strews pieces over an ellipse. The square root spreads them evenly over the area; a plain random
// radius would crowd them at the centre. The factor 0.9 limits the pieces' centres only, so a
// large piece can still reach past the ellipse. Adding or reordering rng calls rearranges the
// pieces for the same seed.
void scatter(cairo_t* cr, int kind, double cx, double cy, double rx, double ry, int count, double s,
             int seed) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        double a = rng.range(0, 2 * M_PI), r = std::sqrt(rng.next()) * 0.9;
        piece(cr, kind, cx + std::cos(a) * rx * r, cy + std::sin(a) * ry * r, s * rng.range(0.85, 1.1),
              rng.range(-0.8, 0.8));
    }
}

// Spreads its dots as scatter does, but fills them without an outline, which would swamp shapes
// this small. Width and height are drawn separately from r0 to r1 and the height is cut to 0.8, so
// the grains look uneven and lie flat.
void grains(cairo_t* cr, double cx, double cy, double rx, double ry, Color c, int count, double r0, double r1,
            int seed) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        double a = rng.range(0, 2 * M_PI), r = std::sqrt(rng.next()) * 0.9;
        double x = cx + std::cos(a) * rx * r, y = cy + std::sin(a) * ry * r;
        c.use(cr);
        ellipse(cr, x, y, rng.range(r0, r1), rng.range(r0, r1) * 0.8);
        cairo_fill(cr);
    }
}

void leaves(cairo_t* cr, double cx, double cy, double rx, double ry, int count, double s, int seed) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        double a = rng.range(0, 2 * M_PI), r = std::sqrt(rng.next()) * 0.9;
        double x = cx + std::cos(a) * rx * r, y = cy + std::sin(a) * ry * r;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, rng.range(0, M_PI));
        Style l = flat(pal::green, 0.3);
        // The floor matters for the small herbs: size 9 would give 1.125 and gets 1.2, while size
        // 14 gets 1.75.
        l.line = std::max(1.2, s / 8);
        draw(
            cr,
            [&](cairo_t* k) {
                for (int j = 0; j < 3; ++j) {
                    double b = j * 2.1;
                    circle(k, std::cos(b) * s * 0.26, std::sin(b) * s * 0.26, s * 0.26);
                }
            },
            l);
        cairo_restore(cr);
    }
}

// A liquid puddle on the pan's surface.
void puddle(cairo_t* cr, double cx, double cy, double rx, double ry, Color c, int seed) {
    Style s = flat(c, 0);
    s.shade = false;
    s.line = 2.5;
    draw(
        cr, [&](cairo_t* k) { blob(k, cx, cy, rx, ry, 0.12, seed, 9); }, s);
    // The highlight goes on after the liquid, up and to the left, and its offset and radii are
    // shares of the puddle's, so it stays inside at any size.
    pal::white.alpha(0.45).use(cr);
    ellipse(cr, cx - rx * 0.3, cy - ry * 0.3, rx * 0.25, ry * 0.16);
    cairo_fill(cr);
}

// The sauce that the vegetables cook into: chunky (0) to smooth (1).
void sauceMix(cairo_t* cr, double t, int seed) {
    // `t` drives everything at once: the colour moves from orange to kSauce while the pieces
    // become fewer and smaller. It is meant to run from 0 to 1.
    Color c = Color::hex(0xf07a3c).mix(kSauce, t);
    Style s = flat(c, 0);
    s.shade = false;
    s.line = 3;
    draw(
        cr, [&](cairo_t* k) { blob(k, kPanX, -kPanY + 2, kPanRx - 12, kPanRy - 8, 0.05, seed, 12); }, s);
    Rng rng(seed);
    // Gives 34 pieces at t = 0, 21 at 0.5 and 8 at 1, so even the smooth sauce keeps a few bits.
    int count = int(26 * (1 - t) + 8);
    for (int i = 0; i < count; ++i) {
        double a = rng.range(0, 2 * M_PI), r = std::sqrt(rng.next()) * 0.8;
        // The cast applies before the modulo, so this yields kinds 1 to 7; the modulo would turn a
        // draw of exactly 1.0 into kind 1 instead of 8.
        int kind = 1 + int(rng.next() * 7) % 7;
        // Centres stay within 0.8 of 104 x 50, about 83 x 40, well inside the 112 x 56 sauce, so
        // the bits don't float beyond its edge.
        piece(cr, kind, kPanX + std::cos(a) * (kPanRx - 20) * r, -kPanY + std::sin(a) * (kPanRy - 14) * r,
              14 - 5 * t, rng.range(0, 3));
    }
}

// The small bowls (back, contents and rim share one 100 x 76 frame: the rim's centre at (50, 48)).
Bowl smallBowl(const Picture& pic, Color body) {
    Bowl b;
    b.cx = 50;
    // Measured from the bottom edge, so a change in the picture's height leaves the bowl standing
    // at the same distance from it.
    b.rimY = pic.h() - 48;
    b.rx = 43;
    b.ry = 13;
    b.depth = 30;
    b.body = body;
    b.inside = body.lighter(0.6);
    return b;
}

}  // namespace

// Everything hung in the pot or the pan, by what it is.
ARTGEN_PAINTER(pasta_in_pan) {
    cairo_t* cr = pic.cr;
    std::string what = pic.str("what", "water");
    // Two saves are nested here: the outer one undoes the move into the pan's space, the inner one
    // the clip. Both restores at the end are needed.
    cairo_save(cr);
    // px and py say where this picture's anchor sits in the pan's space, the surface's middle by
    // default. Everything after this call can use the pan's coordinates.
    enterParent(pic, pic.num("px", kPanX), pic.num("py", kPanY));
    double cx = kPanX, cy = -kPanY;
    cairo_save(cr);
    // Cuts all the contents at the surface's edge, so heaps and scattered pieces may be drawn
    // generously without spilling over the wall.
    panSurface(cr, 2);
    cairo_clip(cr);
    // The tests that follow are independent of each other, and a `what` that matches none of them
    // leaves the picture empty.
    if (what == "oil") puddle(cr, cx - 10, cy + 4, 60, 24, Color::hex(0xf4e06a).alpha(0.9), 3);
    if (what == "salt") grains(cr, cx, cy, 60, 28, pal::white, 40, 1.8, 3.2, 5);
    if (what == "water" || what == "boilwater") {
        // Both kinds of water share this code; the boiling one is nearly clear, at 0.25, so that
        // what lies beneath it can be seen.
        Style w = flat(kWater.alpha(what == "water" ? 0.92 : 0.25), 0);
        w.outlined = false;
        w.shade = false;
        draw(
            cr, [&](cairo_t* k) { panSurface(k, 4); }, w);
        pal::white.alpha(0.7).use(cr);
        cairo_set_line_width(cr, 3);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // The seed is the length of the name, 5 for "water" and 9 for "boilwater", so the two get
        // different ripples.
        Rng rng(what.size());
        for (int i = 0; i < 6; ++i) {  // ripples
            double x = cx + rng.range(-0.6, 0.6) * kPanRx, y = cy + rng.range(-0.5, 0.5) * kPanRy;
            cairo_new_sub_path(cr);
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_scale(cr, 1, 0.45);
            cairo_arc(cr, 0, 0, rng.range(10, 18), M_PI * 1.1, M_PI * 1.9);
            // Restoring before the stroke matters: the path keeps its flattened shape, but the pen
            // is no longer squashed, so the line is 3 wide all along the arc.
            cairo_restore(cr);
            cairo_stroke(cr);
        }
    }
    if (what == "shallow") puddle(cr, cx + 6, cy + 6, 84, 34, kWater.alpha(0.85), 9);
    if (what == "pastawater")
        penneHeap(cr, cx, cy + 4, kPanRx - 30, kPanRy - 20, 34, 22, kPasta.lighter(0.3), 7);
    if (what == "bubbles") {
        Rng rng(21);
        for (int i = 0; i < 26; ++i) {
            double a = rng.range(0, 2 * M_PI), r = std::sqrt(rng.next()) * 0.85;
            Style b = plain(pal::white.alpha(0.55));
            b.outlined = true;
            b.outline = pal::white;
            b.line = 2;
            // Picked outside the lambda, so tracing the path takes nothing from rng and gives the
            // same circle however often draw runs it.
            double br = rng.range(4, 9);
            draw(
                cr,
                [&](cairo_t* k) {
                    circle(k, cx + std::cos(a) * kPanRx * r, cy + std::sin(a) * kPanRy * r, br);
                },
                b);
        }
    }
    if (what == "veg") {
        int kind = pic.integer("kind", 1);
        double offx = pic.num("ox", 0), offy = pic.num("oy", 0);
        // `oy` counts upwards, hence the minus. The seed depends on the kind, so vegetables
        // sharing the pan get different layouts instead of landing on the same spots. Corn gets 14
        // pieces, the others 10.
        scatter(cr, kind, cx + offx, cy - offy, 70, 28, kind == 5 ? 14 : 10, 24, kind * 13);
    }
    if (what == "herbs") leaves(cr, cx - 30, cy + 4, 50, 22, 12, 9, 3);
    if (what == "chili") grains(cr, cx + 24, cy - 4, 50, 22, pal::red, 36, 1.8, 3.2, 6);
    if (what == "sauce") puddle(cr, cx - 24, cy + 2, 50, 22, kSauce, 4);
    if (what == "cream") puddle(cr, cx + 30, cy - 2, 32, 14, pal::paper, 8);
    // Names numbered 1, 2 and 3 give t = 0, 0.5 and 1. Dividing by 2.0 rather than 2 keeps the
    // middle step from being rounded to 0.
    if (what == "mix") sauceMix(cr, (nameNumber(pic) - 1) / 2.0, 12);
    if (what == "pasta") penneHeap(cr, cx, cy - 2, kPanRx - 36, kPanRy - 24, 34, 30, kPasta, 15);
    if (what == "pastamix") {
        // Steps 1 to 3 tint the pasta by 0.35, 0.6 and 0.85 and add 10, 25 and 40 flecks of sauce.
        // The heap's seed changes with the step too, so the penne shift as if stirred.
        double t = (nameNumber(pic) - 1) / 2.0;
        penneHeap(cr, cx, cy - 2, kPanRx - 30, kPanRy - 20, 34, 30,
                  kPasta.mix(Color::hex(0xf49a5a), 0.35 + t * 0.5), 15 + nameNumber(pic));
        grains(cr, cx, cy, kPanRx - 30, kPanRy - 20, kSauce, int(30 * t) + 10, 2, 4, 4);
    }
    if (what == "garnish") leaves(cr, cx, cy, kPanRx - 40, kPanRy - 26, 16, 12, 8);
    cairo_restore(cr);
    cairo_restore(cr);
}

// The spider strainer, its basket in the middle of the picture where the pasta hangs.
ARTGEN_PAINTER(pasta_scoop) {
    cairo_t* cr = pic.cr;
    double w = pic.w(), h = pic.h();
    double cx = w / 2, cy = h / 2;
    cairo_save(cr);
    // The handle is drawn first so that the rim covers its lower end. A negative angle turns
    // anticlockwise here, so it rises to the right at about 60 degrees.
    cairo_translate(cr, cx + 50, cy - 36);
    cairo_rotate(cr, -1.05);
    shape(
        cr, [&](cairo_t* k) { roundedRect(k, 0, -8, 112, 16, 8); }, pal::woodLight);
    cairo_restore(cr);
    Style rim = flat(pal::steel);
    draw(
        cr,
        [&](cairo_t* k) {
            ellipse(k, cx, cy, 84, 50);
            ellipse(k, cx, cy, 76, 43);
            cairo_set_fill_rule(k, CAIRO_FILL_RULE_EVEN_ODD);
        },
        rim);
    cairo_save(cr);
    // One pixel larger than the hole in the rim (76 x 43), so no gap shows between the mesh and
    // the ring.
    ellipse(cr, cx, cy, 77, 44);
    cairo_clip(cr);
    pal::steelDark.alpha(0.25).use(cr);
    cairo_paint(cr);
    pal::steelDark.use(cr);
    cairo_set_line_width(cr, 2);
    // The wires run out to 80 on each side, past the clip's 77, and the clip trims them to the
    // basket. They form one path, stroked once after the loop.
    for (int i = -8; i <= 8; ++i) {
        cairo_move_to(cr, cx + i * 10, cy - 50);
        cairo_line_to(cr, cx + i * 10, cy + 50);
        cairo_move_to(cr, cx - 90, cy + i * 10);
        cairo_line_to(cr, cx + 90, cy + i * 10);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The heap's spread follows the picture's size, but `len` is in pixels, so a picture of another
// size needs its own `len` to keep the same proportions.
ARTGEN_PAINTER(pasta_heap) {
    double w = pic.w(), h = pic.h();
    penneHeap(pic.cr, w / 2, h / 2, w * 0.34, h * 0.3, pic.num("len", 34), pic.integer("count", 18), kPasta,
              4);
}

ARTGEN_PAINTER(pasta_piece) {
    penne(pic.cr, pic.w() / 2, pic.h() / 2, pic.w() * 0.82, -0.25);
}

// The margins are fixed pixels, 8 at the sides and 10 above and below, and don't grow with the
// picture.
ARTGEN_PAINTER(pasta_plate) {
    double w = pic.w(), h = pic.h();
    kit::plate(pic.cr, w / 2, h / 2, w / 2 - 8, h / 2 - 10, pal::white, pal::rose.lighter(0.5));
}

// The finished dish: penne in tomato sauce with cream, coriander and a few vegetables.
ARTGEN_PAINTER(pasta_done) {
    // Painted from back to front: plate, sauce, penne, vegetables, cream, leaves. Each layer may
    // hide part of the one before, so the order decides what stays visible.
    cairo_t* cr = pic.cr;
    double w = pic.w(), h = pic.h();
    kit::plate(cr, w / 2, h * 0.55, w / 2 - 10, h * 0.4, pal::white, pal::sky.lighter(0.7));
    double cx = w / 2, cy = h * 0.5;
    Style s = flat(kSauce, 0.6);
    draw(
        cr, [&](cairo_t* k) { blob(k, cx, cy + 6, w * 0.3, h * 0.22, 0.08, 3, 11); }, s);
    penneHeap(cr, cx, cy - 4, w * 0.24, h * 0.16, 44, 34, kPasta.mix(Color::hex(0xf49a5a), 0.7), 9);
    Rng rng(5);
    // Each vegetable appears once. The list's order is also the stacking order, so the onion,
    // being last, can cover the others.
    for (int kind : {2, 3, 4, 6, 7, 5, 1})
        piece(cr, kind, cx + rng.range(-0.22, 0.22) * w, cy + rng.range(-0.14, 0.12) * h, 20,
              rng.range(0, 3));
    puddle(cr, cx + w * 0.06, cy - h * 0.08, 30, 12, pal::paper, 6);
    leaves(cr, cx, cy - 6, w * 0.2, h * 0.12, 10, 14, 7);
}

// Small bowls: back (body and inside), the rim drawn over the contents, and the contents.
ARTGEN_PAINTER(pasta_bowl) {
    // Back and front are built from the same bowl, so the rim lines up with the body when the
    // contents are shown between the two pictures.
    Bowl b = smallBowl(pic, parseColor(pic.str("color", "sky")));
    if (pic.flag("front"))
        b.front(pic.cr);
    else
        b.back(pic.cr);
}

ARTGEN_PAINTER(pasta_bowl_fill) {
    cairo_t* cr = pic.cr;
    double cx = 50, cy = pic.h() - 50;
    std::string what = pic.str("what", "veg");
    cairo_save(cr);
    // The clip joins two areas: the ellipse cuts the contents along the bowl's near edge, and the
    // rectangle leaves them free to heap up to 40 above its middle. The ellipse is a little
    // smaller than the rim of 43 x 13, so nothing pokes out over it.
    ellipse(cr, cx, cy, 40, 11);
    cairo_rectangle(cr, cx - 40, cy - 40, 80, 40);
    cairo_clip(cr);
    if (what == "veg" || what == "corn") {
        // "corn" is a shorthand for kind 5 and ignores the `kind` parameter.
        int kind = what == "corn" ? 5 : pic.integer("kind", 1);
        Rng rng(kind * 3);
        for (int i = 0; i < 11; ++i) {
            // The last term raises pieces near the middle to form a mound: by 8 at the centre,
            // about 4.5 at 15 to the side and under 1 at 30.
            double x = cx + rng.range(-30, 30), y = cy + rng.range(-14, 4) - (1 - std::abs(x - cx) / 34) * 8;
            piece(cr, kind, x, y, 17, rng.range(-0.7, 0.7));
        }
    } else if (what == "garnish") {
        leaves(cr, cx, cy - 6, 30, 9, 9, 12, 5);
    }
    cairo_restore(cr);
}

// One falling piece of a vegetable.
ARTGEN_PAINTER(pasta_drop) {
    // The piece takes 0.8 of the shorter side, which leaves room for its tilt and outline.
    piece(pic.cr, nameNumber(pic), pic.w() / 2, pic.h() / 2, std::min(pic.w(), pic.h()) * 0.8, 0.3);
}

// The little board each bowl stands on, the whole vegetable at its back.
ARTGEN_PAINTER(pasta_stand) {
    cairo_t* cr = pic.cr;
    double w = pic.w(), h = pic.h();
    // The order must match the kinds in `piece`, or a bowl would stand in front of the wrong
    // vegetable.
    static const char* kWhole[] = {"1f9c5", "1f345", "1fad1", "1f344", "1f33d", "1f955", "1fad2"};
    // An explicit `kind` wins over the number in the picture's name. It must be 1 or more, as kind
    // - 1 is the index below; 8 wraps round to the first entry.
    int kind = pic.integer("kind", nameNumber(pic));
    shape(
        cr, [&](cairo_t* k) { ellipse(k, w / 2, h / 2 + 6, w / 2 - 8, h / 2 - 14); }, pal::woodLight);
    Style in = plain(pal::wood.lighter(0.2));
    in.outlined = true;
    in.line = 2;
    draw(
        cr, [&](cairo_t* k) { ellipse(k, w / 2, h / 2 + 8, w / 2 - 22, h / 2 - 26); }, in);
    drawEmoji(cr, kWhole[(kind - 1) % 7], w * 0.72, h * 0.36, h * 0.5, EmojiStyle{true, true, 0.8, 0.2});
}

// Spice jars the spoons dip into, open at the top.
ARTGEN_PAINTER(pasta_spice_jar) {
    cairo_t* cr = pic.cr;
    double w = pic.w(), h = pic.h();
    // Anything other than "herbs" is drawn as chili.
    bool herbs = pic.str("what", "herbs") == "herbs";
    Color c = herbs ? pal::green : pal::red;
    shape(
        cr, [&](cairo_t* k) { roundedRect(k, w * 0.12, h * 0.18, w * 0.76, h * 0.74, w * 0.18); },
        pal::sky.lighter(0.7));
    draw(
        cr, [&](cairo_t* k) { roundedRect(k, w * 0.18, h * 0.42, w * 0.64, h * 0.44, w * 0.12); }, plain(c));
    grains(cr, w / 2, h * 0.64, w * 0.26, h * 0.16, herbs ? pal::lime : pal::tomato.lighter(0.3), 20, 1.5, 3,
           3);
    draw(
        cr, [&](cairo_t* k) { ellipse(k, w / 2, h * 0.2, w * 0.38, h * 0.07); }, plain(c.darker(0.2)));
    Style lab = plain(pal::paper);
    lab.outlined = true;
    lab.line = 2;
    // The label goes on after the grains and hides those beneath it, leaving the rest visible
    // around it.
    draw(
        cr, [&](cairo_t* k) { circle(k, w / 2, h * 0.62, w * 0.2); }, lab);
    drawEmoji(cr, herbs ? "1f33f" : "1f336", w / 2, h * 0.62, w * 0.3, EmojiStyle{false, false});
}

// A spoon, its bowl at (16, 20) from the bottom-left where the game hangs its load.
ARTGEN_PAINTER(pasta_spoon) {
    // The spoon's bowl keeps fixed distances from the bottom-left corner, while the handle's end
    // follows the picture's size. Resizing the picture therefore changes the handle but not where
    // the load sits.
    double bx = 16, by = pic.h() - 20;
    kit::spoon(pic.cr, pic.w() * 0.94, pic.h() * 0.08, bx, by, 14, pal::steel);
}

ARTGEN_PAINTER(pasta_spoonful) {
    cairo_t* cr = pic.cr;
    double w = pic.w(), h = pic.h();
    bool herbs = pic.str("what", "herbs") == "herbs";
    Style s = flat(herbs ? pal::green : pal::red, 0.3);
    s.line = 1.5;
    draw(
        cr, [&](cairo_t* k) { blob(k, w / 2, h / 2, w * 0.4, h * 0.34, 0.15, herbs ? 3 : 5, 8); }, s);
    // The grains spread less widely than the mound (0.3 against 0.4 of the width), so they stay on
    // top of it.
    grains(cr, w / 2, h / 2, w * 0.3, h * 0.22, herbs ? pal::lime : pal::orange, 10, 1, 1.8, 2);
}

// Sauce bottles: upright, or pouring with the mouth where the game starts the stream.
ARTGEN_PAINTER(pasta_bottle) {
    cairo_t* cr = pic.cr;
    double w = pic.w(), h = pic.h();
    bool cream = pic.str("what", "sauce") == "cream";
    Color liquid = cream ? pal::paper : kSauce, cap = cream ? pal::sky : pal::green;
    const char* label = cream ? "1f95b" : "1f345";
    // Used only when pouring; the upright bottle takes its size from the picture instead.
    double bw = 64, bh = 150;
    cairo_save(cr);
    if (pic.flag("pouring")) {
        // mx and my place the mouth relative to the picture's centre, with my counting upwards:
        // the defaults put it 100 to the left and 40 below. They must agree with the point where
        // the stream begins.
        cairo_translate(cr, w / 2 + pic.num("mx", -100), h / 2 - pic.num("my", -40));
        // The origin is the middle of the bottle's top, so it turns about its mouth, which stays
        // put at any angle. The turn goes 0.55 radians, about 32 degrees, past lying flat, so the
        // body rises to the right and the mouth is lowest.
        cairo_rotate(cr, -(M_PI / 2 + 0.55));
    } else {
        bw = w * 0.8;
        bh = h - 12;
        cairo_translate(cr, w / 2, 6);
    }
    bottle(cr, -bw / 2, 0, bw, bh, liquid, cap);
    // Drawn before the restore, so the label tilts along with the bottle.
    drawEmoji(cr, label, 0, bh * 0.64, bw * 0.55, EmojiStyle{false, false});
    cairo_restore(cr);
}

ARTGEN_PAINTER(pasta_stream) {
    cairo_t* cr = pic.cr;
    double w = pic.w(), h = pic.h();
    Color c = pic.str("what", "sauce") == "cream" ? pal::paper : kSauce;
    Style s = plain(c);
    s.outlined = true;
    s.line = 2;
    draw(
        cr,
        [&](cairo_t* k) {
            // The column starts at the picture's top edge and ends in the middle of the splash, at
            // 0.9 of the height; the splash reaches 0.96, leaving a little room for its outline.
            // Both are one path, so they share fill and style.
            roundedRect(k, w * 0.3, 0, w * 0.4, h * 0.9, w * 0.2);
            ellipse(k, w / 2, h * 0.9, w * 0.38, h * 0.06);
        },
        s);
}
