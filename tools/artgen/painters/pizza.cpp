// The pizza station's pictures. The pizza and everything laid on it are drawn in the plate's
// space (the plate is 372 x 268 and the pizza sits at its middle, (186, 134)), so sauce, cheese,
// sprinkles and the sixteen vegetable pieces land on the pizza wherever the game hangs them.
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

// The plate and the pizza on it, in the plate's game space.
constexpr double kPlateW = 372, kPlateH = 268;
// Canvas y grows downward while the plate's y grows upward, so plate points are drawn as (x, -y):
// the pizza's middle (186, 134) is drawn at (186, -134).
constexpr double kPX = 186, kPY = 134;            // the pizza's middle
constexpr double kCrustRx = 150, kCrustRy = 104;  // crust edge
// The cheese, both grated and melted, and the scattered bits are sized from these radii too, so
// changing them moves more than the sauce.
constexpr double kSauceRx = 128, kSauceRy = 88;   // inside the crust

const Color kSauce = Color::hex(0xe8412f);
const Color kCheese = Color::hex(0xffe27a);
const Color kCorn = pal::yellow;

void sauce(cairo_t* cr, double cx, double cy, double grow = 1) {
    Style s = flat(kSauce, 0);
    s.shade = false;
    s.line = 3;
    draw(
        cr, [&](cairo_t* k) { blob(k, cx, cy, kSauceRx * grow, kSauceRy * grow, 0.04, 5, 12); }, s);
}

// Melted cheese is one blob with darker spots, used on the finished pizza; otherwise it is 70
// separate shreds, used for the layer laid on by hand. The fixed seed keeps the layout the same
// each time.
void cheese(cairo_t* cr, double cx, double cy, bool melted) {
    Rng rng(23);
    if (melted) {
        // The nominal radii come to about 118 x 79 against the sauce's 128 x 88, which leaves a
        // rim of sauce some 10 wide around the cheese.
        Style s = flat(kCheese, 0);
        s.line = 3;
        draw(
            cr, [&](cairo_t* k) { blob(k, cx, cy, kSauceRx * 0.92, kSauceRy * 0.9, 0.12, 9, 14); }, s);
        kCheese.darker(0.12).use(cr);
        for (int i = 0; i < 10; ++i) {
            ellipse(cr, cx + rng.range(-0.7, 0.7) * kSauceRx, cy + rng.range(-0.6, 0.6) * kSauceRy, 7, 4);
            cairo_fill(cr);
        }
        return;
    }
    // Shreds of grated cheese.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 70; ++i) {
        // The square root spreads the shreds evenly over the area; a plain random distance would
        // crowd them in the middle. A draw of 0.25 gives 0.5 * 0.9 = 0.45 of the sauce radius. The
        // 0.9 keeps shred centres within about 115 x 79.
        double a = rng.range(0, 2 * M_PI), r = std::sqrt(rng.next()) * 0.9;
        double x = cx + std::cos(a) * kSauceRx * r, y = cy + std::sin(a) * kSauceRy * r;
        // Half a turn covers every tilt, since a shred looks the same turned by 180 degrees.
        double t = rng.range(0, M_PI);
        // A dark stroke 8 wide goes under a light one 5 wide, leaving a 1.5 edge on each side.
        // Both passes run before the next shred, so overlapping shreds keep their edges.
        for (int pass = 0; pass < 2; ++pass) {
            (pass ? kCheese : kCheese.darker(0.35)).use(cr);
            cairo_set_line_width(cr, pass ? 5 : 8);
            // The reach is 8 sideways but only 5 up and down, so shreds are foreshortened like the
            // pizza's ellipse.
            cairo_move_to(cr, x - std::cos(t) * 8, y - std::sin(t) * 5);
            cairo_line_to(cr, x + std::cos(t) * 8, y + std::sin(t) * 5);
            cairo_stroke(cr);
        }
    }
}

// r is half the width; the height is 1.7 r. The outline is a quarter of r but at least 1.5, so r =
// 7 gives 1.75 and anything below 6 stays at 1.5.
void kernel(cairo_t* cr, double x, double y, double r) {
    Style s = flat(kCorn, 0.4);
    s.line = std::max(1.5, r / 4);
    draw(
        cr, [&](cairo_t* k) { roundedRect(k, x - r, y - r * 0.85, r * 2, r * 1.7, r * 0.6); }, s);
}

// Small bits scattered over the pizza: corn, herbs, grated parmesan.
void sprinkle(cairo_t* cr, double cx, double cy, const std::string& what, int seed) {
    Rng rng(seed);
    // Corn grains are 14 wide, far larger than the other bits, so fewer are needed. Any name other
    // than corn or herbs is drawn as parmesan.
    int count = what == "corn" ? 16 : 60;
    for (int i = 0; i < count; ++i) {
        double a = rng.range(0, 2 * M_PI), r = std::sqrt(rng.next()) * 0.9;
        double x = cx + std::cos(a) * kSauceRx * r, y = cy + std::sin(a) * kSauceRy * r;
        if (what == "corn") {
            kernel(cr, x, y, 7);
        } else if (what == "herbs") {
            pal::green.darker(0.1).use(cr);
            ellipse(cr, x, y, rng.range(2, 4), rng.range(1.5, 3));
            cairo_fill(cr);
        } else {
            pal::butter.lighter(0.35).use(cr);
            circle(cr, x, y, rng.range(2.2, 3.6));
            cairo_fill(cr);
            pal::crust.alpha(0.5).use(cr);
            cairo_set_line_width(cr, 1);
            // The fill has consumed the path, so the circle is added again for the stroke. This
            // ring has a fixed radius, while the flake under it varies from 2.2 to 3.6.
            circle(cr, x, y, 2.5);
            cairo_stroke(cr);
        }
    }
}

// The four vegetables, as slices a child knows: green pepper ring, mushroom, olive, tomato.
void veg(cairo_t* cr, int kind, double x, double y, double s) {
    // At the size of 56 used on the finished pizza the outline is 4; below 28 it stops shrinking
    // at 2.
    double line = std::max(2.0, s / 14);
    switch (kind) {
        case 1: {
            Style st = flat(pal::green, 0.5);
            st.line = line;
            draw(
                cr,
                [&](cairo_t* k) {
                    blob(k, x, y, s * 0.46, s * 0.42, 0.09, 3, 6);
                    blob(k, x, y, s * 0.3, s * 0.27, 0.09, 3, 6);
                    // Both outlines run the same way round, so cairo's default winding rule would
                    // fill the middle too; even-odd turns the inner one into a hole.
                    cairo_set_fill_rule(k, CAIRO_FILL_RULE_EVEN_ODD);
                },
                st);
            break;
        }
        case 2: {
            Style st = flat(Color::hex(0xf3dcc0), 0.5);
            st.line = line;
            st.merge = true;
            draw(
                cr,
                [&](cairo_t* k) {
                    cairo_new_sub_path(k);
                    cairo_move_to(k, x - s * 0.46, y);
                    // With both control points 0.5 s above the base, the curve peaks at three
                    // quarters of that, 0.375 s, or 21 for a piece of 56.
                    cairo_curve_to(k, x - s * 0.46, y - s * 0.5, x + s * 0.46, y - s * 0.5, x + s * 0.46, y);
                    cairo_close_path(k);
                    // The stem starts 0.04 s above the cap's flat base, so the two parts overlap
                    // and are drawn as one merged shape.
                    roundedRect(k, x - s * 0.15, y - s * 0.04, s * 0.3, s * 0.42, s * 0.1);
                },
                st);
            Style gills = plain(Color::hex(0xc79a6e));
            draw(
                cr,
                [&](cairo_t* k) { roundedRect(k, x - s * 0.4, y - s * 0.08, s * 0.8, s * 0.1, s * 0.05); },
                gills);
            break;
        }
        case 3: {
            Style st = flat(pal::charcoal, 0.5);
            st.line = line;
            draw(
                cr,
                [&](cairo_t* k) {
                    circle(k, x, y, s * 0.36);
                    circle(k, x, y, s * 0.14);
                    cairo_set_fill_rule(k, CAIRO_FILL_RULE_EVEN_ODD);
                },
                st);
            pal::white.alpha(0.5).use(cr);
            // The shine's centre is about 0.23 s from the middle, between the hole's 0.14 s and
            // the edge's 0.36 s, so it lies on the flesh of the ring.
            ellipse(cr, x - s * 0.15, y - s * 0.18, s * 0.08, s * 0.05);
            cairo_fill(cr);
            break;
        }
        // Kind 4 lands here, and so does any number outside 1 to 3.
        default: {
            Style st = flat(pal::red, 0.5);
            st.line = line;
            draw(
                cr, [&](cairo_t* k) { circle(k, x, y, s * 0.44); }, st);
            Style in = plain(pal::tomato.lighter(0.15));
            draw(
                cr, [&](cairo_t* k) { circle(k, x, y, s * 0.32); }, in);
            for (int i = 0; i < 4; ++i) {
                // Seeds sit a quarter turn apart, turned by 0.4 radians so that they don't line up
                // with the axes. They reach at most 0.25 s out, inside the 0.32 s inner disc.
                double a = i * M_PI / 2 + 0.4;
                Style seed = plain(pal::cream);
                draw(
                    cr,
                    [&](cairo_t* k) {
                        ellipse(k, x + std::cos(a) * s * 0.18, y + std::sin(a) * s * 0.18, s * 0.07,
                                s * 0.045);
                    },
                    seed);
            }
            break;
        }
    }
}

// Where the game lays the vegetable pieces on the plate (kind 1..4, piece 1..4).
constexpr double kToppings[4][4][2] = {{{184, 224}, {302, 134}, {64, 156}, {148, 94}},
                                       {{256, 108}, {236, 202}, {198, 154}, {104, 128}},
                                       {{120, 208}, {130, 160}, {196, 110}, {292, 176}},
                                       {{244, 128}, {166, 136}, {164, 192}, {244, 174}}};
constexpr double kVegSize = 56;  // drawn size; the pieces' pictures are larger touch boxes

// A shaker for herbs or cheese; upside down its holes sit at (42, 2), where the spray hangs.
void shaker(Picture& pic, Color cap, const char* emoji, double turn) {
    cairo_t* cr = pic.cr;
    double w = pic.w(), h = pic.h();
    cairo_save(cr);
    // Moving the centre to the origin and back makes the shaker turn about the picture's middle.
    // Everything below is laid out as if upright, and the restore at the end undoes the turn.
    cairo_translate(cr, w / 2, h / 2);
    cairo_rotate(cr, turn);
    cairo_translate(cr, -w / 2, -h / 2);
    // The body starts at 0.26 h and the cap ends at 0.28 h, so the cap must be drawn after the
    // body to cover the join, and the holes after the cap.
    double bw = w * 0.7, bx = (w - bw) / 2, top = h * 0.06;
    shape(
        cr, [&](cairo_t* k) { roundedRect(k, bx, top + h * 0.2, bw, h * 0.72, bw * 0.25); }, pal::paper);
    drawEmoji(cr, emoji, w / 2, top + h * 0.58, bw * 0.72, EmojiStyle{true, false, 0.6});
    shape(
        cr, [&](cairo_t* k) { roundedRect(k, bx - 3, top, bw + 6, h * 0.22, h * 0.07); }, cap);
    pal::ink.use(cr);
    for (int i = -1; i <= 1; ++i) {
        circle(cr, w / 2 + i * bw * 0.22, top + h * 0.09, 2.4);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

}  // namespace

// Pizza dough rolled from the ball (frame 1 is the shared dough ball) to a round base (5).
ARTGEN_PAINTER(pizza_dough) {
    // Frames 1, 3 and 5 give t = 0, 0.5 and 1, so radii of 64 x 52, 107 x 72 and 150 x 92 and a
    // thickness of 34, 21 and 8. Nothing clamps t: a frame of 7 would make the thickness negative.
    double t = (nameNumber(pic) - 1) / 4.0;
    double rx = 64 + (150 - 64) * t, ry = 52 + (92 - 52) * t;
    double thick = 26 * (1 - t) + 8;
    cairo_t* cr = pic.cr;
    double cx = pic.w() / 2, cy = pic.h() / 2 + 4;
    // The side is a bottom ellipse, a rectangle and a top ellipse merged into one solid; the paler
    // top face is then laid over its upper end.
    Style side = flat(pal::dough.mix(pal::crust, 0.4));
    side.merge = true;
    draw(
        cr,
        [&](cairo_t* k) {
            ellipse(k, cx, cy + thick / 2, rx, ry);
            cairo_rectangle(k, cx - rx, cy - thick / 2, rx * 2, thick);
            ellipse(k, cx, cy - thick / 2, rx, ry);
        },
        side);
    Style top = flat(pal::dough, 0);
    top.shade = false;
    draw(
        cr, [&](cairo_t* k) { ellipse(k, cx, cy - thick / 2, rx, ry); }, top);
    // Frame 5 gives exactly 4 / 4.0 = 1, so the comparison is reliable, and the pressed inner
    // circle marks the finished base.
    if (t >= 1) {
        Style in = plain(pal::dough.lighter(0.1));
        in.outlined = true;
        in.outline = pal::crust.darker(0.1);
        in.line = 2.5;
        draw(
            cr, [&](cairo_t* k) { ellipse(k, cx, cy - thick / 2 + 2, rx - 16, ry - 13); }, in);
    }
}

ARTGEN_PAINTER(pizza_plate) {
    // For a plate of 372 x 268 the radii are 178 x 122, which leaves 28 at the sides and 18 at top
    // and bottom around the crust.
    kit::plate(pic.cr, pic.w() / 2, pic.h() / 2, pic.w() / 2 - 8, pic.h() / 2 - 12, pal::white,
               pal::sky.lighter(0.7));
}

// The pizza on its plate: raw base, baked base, or the finished pizza with everything on it.
ARTGEN_PAINTER(pizza_on_plate) {
    cairo_t* cr = pic.cr;
    std::string stage = pic.str("stage", "raw");
    cairo_save(cr);
    enterParent(pic, kPX, kPY);
    double cx = kPX, cy = -kPY;
    // Any stage but "raw" gets the baked crust, and only "ready" gets toppings.
    pizzaCrust(cr, cx, cy, kCrustRx, kCrustRy, stage == "raw" ? 0 : 1);
    // Painted from the bottom up: vegetables cover the corn, while herbs and parmesan fall on top
    // of them.
    if (stage == "ready") {
        sauce(cr, cx, cy);
        cheese(cr, cx, cy, true);
        // The corn is centred 24 right of and 16 above the pizza's middle. Its grain centres reach
        // x = 325 at most, past the sauce's edge at 314 but short of the crust's at 336.
        sprinkle(cr, 210, -150, "corn", 31);
        for (int kind = 0; kind < 4; ++kind)
            for (int p = 0; p < 4; ++p)
                veg(cr, kind + 1, kToppings[kind][p][0], -kToppings[kind][p][1], kVegSize);
        sprinkle(cr, 198, -130, "herbs", 41);
        sprinkle(cr, 188, -140, "parmesan", 43);
    }
    cairo_restore(cr);
}

// The layers laid on the pizza one by one (sauce, cheese, corn, herbs, parmesan).
ARTGEN_PAINTER(pizza_layer) {
    cairo_t* cr = pic.cr;
    // Where the layer hangs on the plate; without these values it is taken to hang at the pizza's
    // middle. The drawing below uses the pizza's own coordinates either way.
    double px = pic.num("px", kPX), py = pic.num("py", kPY);
    std::string what = pic.str("what", "sauce");
    cairo_save(cr);
    enterParent(pic, px, py);
    if (what == "sauce") sauce(cr, kPX, -kPY);
    if (what == "cheese") cheese(cr, kPX, -kPY, false);
    // The seed comes from the name's length: 28 for corn, 35 for herbs, 56 for parmesan. A new
    // layer whose name is as long as one of these would repeat its scatter. Unknown names draw
    // nothing.
    if (what == "corn" || what == "herbs" || what == "parmesan")
        sprinkle(cr, kPX + 14, -kPY - 8, what, what.size() * 7);
    cairo_restore(cr);
}

ARTGEN_PAINTER(pizza_veg) {
    // The name's number picks the vegetable, and the shorter side sets its size so that it fits a
    // picture that isn't square.
    veg(pic.cr, nameNumber(pic), pic.w() / 2, pic.h() / 2, std::min(pic.w(), pic.h()) * 0.95);
}

// Small bowls, trays and their fills.
ARTGEN_PAINTER(pizza_tray) {
    cairo_t* cr = pic.cr;
    double w = pic.w(), h = pic.h();
    Style rim = flat(pal::mint);
    draw(
        cr, [&](cairo_t* k) { ellipse(k, w / 2, h / 2, w / 2 - 8, h / 2 - 10); }, rim);
    Style in = plain(pal::mint.lighter(0.45));
    in.outlined = true;
    in.line = 2;
    // The hollow is shifted down by 2, so the rim shows 12 wide at the top and sides but 8 at the
    // bottom. Both sides of the picture must exceed 40 for its radii to stay positive.
    draw(
        cr, [&](cairo_t* k) { ellipse(k, w / 2, h / 2 + 2, w / 2 - 20, h / 2 - 20); }, in);
}

ARTGEN_PAINTER(pizza_fill) {
    cairo_t* cr = pic.cr;
    double w = pic.w(), h = pic.h();
    std::string what = pic.str("what", "cheese");
    if (what == "cheese") {
        Rng rng(5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int i = 0; i < 40; ++i) {
            // Unlike the layer on the pizza, these shreds scatter over a rectangle, 0.76 of the
            // width by 0.6 of the height.
            double x = w / 2 + rng.range(-0.38, 0.38) * w, y = h / 2 + rng.range(-0.3, 0.3) * h;
            double t = rng.range(0, M_PI);
            for (int pass = 0; pass < 2; ++pass) {
                (pass ? kCheese : kCheese.darker(0.35)).use(cr);
                cairo_set_line_width(cr, pass ? 5 : 8);
                cairo_move_to(cr, x - std::cos(t) * 8, y - std::sin(t) * 5);
                cairo_line_to(cr, x + std::cos(t) * 8, y + std::sin(t) * 5);
                cairo_stroke(cr);
            }
        }
    } else if (what == "corn") {
        Rng rng(9);
        for (int i = 0; i < 14; ++i)
            kernel(cr, w / 2 + rng.range(-0.34, 0.34) * w, h / 2 + rng.range(-0.25, 0.2) * h,
                   std::min(w, h) * 0.12);
    } else if (what == "kernel") {
        kernel(cr, w / 2, h / 2, std::min(w, h) * 0.36);
    } else if (what == "butter") {
        shape(
            cr, [&](cairo_t* k) { roundedRect(k, w * 0.12, h * 0.2, w * 0.76, h * 0.6, h * 0.16); },
            pal::butter);
    }
}

// The butter pack the butter dish rests against.
ARTGEN_PAINTER(pizza_butter_pack) {
    cairo_t* cr = pic.cr;
    double w = pic.w(), h = pic.h();
    shape(
        cr, [&](cairo_t* k) { roundedRect(k, w * 0.06, h * 0.3, w * 0.88, h * 0.6, 12); }, pal::paper);
    shape(
        cr, [&](cairo_t* k) { roundedRect(k, w * 0.14, h * 0.16, w * 0.62, h * 0.5, 10); }, pal::butter);
    drawEmoji(cr, "1f9c8", w * 0.5, h * 0.72, h * 0.34, EmojiStyle{false, false});
}

// Tomato sauce squeeze bottle: upright, held, squeezing with its nozzle where the stream starts.
ARTGEN_PAINTER(pizza_sauce_bottle) {
    cairo_t* cr = pic.cr;
    double w = pic.w(), h = pic.h();
    bool pouring = pic.flag("pouring");
    cairo_save(cr);
    // Both poses put the origin at the nozzle tip, so one set of body coordinates serves for
    // either.
    double bw = 58, bh = 100;
    if (pouring) {
        // Nozzle 106 left of and 33 below the picture's centre; body up and to the right.
        cairo_translate(cr, w / 2 - 106, h / 2 + 33);
        // This turn of about -124 degrees swings the body's far end, 134 from the tip, to roughly
        // 111 right of and 76 above it.
        cairo_rotate(cr, -(M_PI / 2 + 0.6));
    } else {
        cairo_translate(cr, w / 2, h * 0.06);
        // The tilt is in degrees and turns the bottle about its nozzle tip, not its middle; it is
        // ignored while pouring.
        cairo_rotate(cr, pic.num("tilt", 0) * M_PI / 180);
    }
    // Local: nozzle tip at (0, 0), body down to y = 22 + bh.
    shape(
        cr,
        [&](cairo_t* k) {
            cairo_move_to(k, -4, 0);
            cairo_line_to(k, 4, 0);
            cairo_line_to(k, 12, 24);
            cairo_line_to(k, -12, 24);
            cairo_close_path(k);
        },
        pal::white);
    shape(
        cr, [&](cairo_t* k) { roundedRect(k, -bw / 2, 22, bw, bh + 12, bw * 0.35); }, kSauce);
    drawEmoji(cr, "1f345", 0, 22 + bh * 0.6, bw * 0.7, EmojiStyle{true, false, 0.6});
    cairo_restore(cr);
}

ARTGEN_PAINTER(pizza_stream) {
    cairo_t* cr = pic.cr;
    double w = pic.w(), h = pic.h();
    Style s = plain(kSauce);
    s.outlined = true;
    s.line = 2;
    draw(
        cr,
        [&](cairo_t* k) {
            // The band stops at 0.92 h, where a wider ellipse forms the splash and ends at 0.98 h.
            roundedRect(k, w * 0.3, 0, w * 0.4, h * 0.92, w * 0.2);
            ellipse(k, w / 2, h * 0.92, w * 0.36, h * 0.06);
        },
        s);
}

ARTGEN_PAINTER(pizza_shaker) {
    bool herbs = pic.str("what", "herbs") == "herbs";
    // The turn is counted in half turns, so 1 puts the shaker upside down. Anything but herbs gets
    // the cheese look.
    shaker(pic, herbs ? pal::green : pal::yellow, herbs ? "1f33f" : "1f9c0", pic.num("turn", 0) * M_PI);
}

// What falls from an upturned shaker: flakes in the lower half of the picture, below the holes.
ARTGEN_PAINTER(pizza_spray) {
    cairo_t* cr = pic.cr;
    double w = pic.w(), h = pic.h();
    bool herbs = pic.str("what", "herbs") == "herbs";
    // The picture's index shifts the seed, so successive pictures scatter their flakes
    // differently.
    Rng rng(herbs ? 3 + pic.index : 11 + pic.index);
    for (int i = 0; i < 26; ++i) {
        double f = rng.next();
        // One draw sets both the fall and the spread, which makes a cone: f = 0 gives 0.52 h with
        // up to 0.125 w to either side, f = 1 gives 0.98 h with up to 0.5 w.
        double y = h * (0.52 + 0.46 * f), x = w / 2 + rng.range(-0.5, 0.5) * w * (0.25 + 0.75 * f);
        Style flake = flat(herbs ? pal::green : pal::paper, 0);
        flake.line = 1.5;
        draw(
            cr, [&](cairo_t* k) { ellipse(k, x, y, herbs ? 3.5 : 3, herbs ? 2.2 : 3); }, flake);
    }
}
