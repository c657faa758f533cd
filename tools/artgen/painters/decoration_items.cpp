// The finished dishes and everything the child can dress them with. Every item is drawn at its
// real place on the dish, in the game's design space, so a use item lines up with the dish and
// the other items whatever its picture size; its thumbnail is the same drawing cropped to what
// was drawn and fitted onto a little tile.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Painter.h"
#include "kit/Color.h"
#include "kit/Draw.h"
#include "kit/Emoji.h"
#include "kit/Food.h"
#include "kit/Names.h"

using namespace artgen;
using namespace artgen::kit;

namespace {

// Height of the design space. The item functions think in y-up coordinates while cairo counts y
// downwards, so heights pass through Y() once before they reach cairo: design y 240 becomes canvas
// y 528. drawnBox() measures on a scratch surface of the same height, so the two numbers must stay
// equal or the thumbnails would be cropped in the wrong place.
constexpr double kDesignH = 768;

// Design y (up) to canvas y (down) in the design-space frame the item functions draw in.
double Y(double y) {
    // The flip is its own inverse, so applying it twice gives the design height back and silently
    // puts a shape at the wrong end. Helpers such as sticker(), scoop(), candle() and drizzle()
    // flip inside themselves and must be given plain design heights; paths handed to shape() or
    // bit() flip their own points.
    return kDesignH - y;
}

// Where each use item sits in the game (dish layer space), by dish and category; index 0 is the
// dish's own base row (unused).
struct At {
    // A point in design space, with y up. It serves both as the anchor that placeAt() puts at a
    // picture's centre and as a topping position from pizzaSpots().
    double x, y;
};
// First index is the dish, second the category, both counted from 1. Rows shorter than eight are
// filled up with zeros, so kUseAt[2][6] is {0, 0}, for which drawUseItem() has no case either. The
// point says which spot of the design space lands at the centre of the item's picture, so it
// belongs with the coordinates in the draw function: moving a drawing without moving its point
// shifts it inside the picture.
const At kUseAt[8][8] = {
    {},
    {{}, {696, 258}, {696, 272}, {696, 276}, {700, 298}, {698, 306}, {702, 312}, {692, 420}},
    {{}, {706, 272}, {712, 272}, {712, 256}, {704, 292}, {712, 338}},
    {{}, {696, 270}, {694, 274}, {696, 262}, {696, 262}, {718, 344}},
    {{}, {702, 276}, {716, 284}, {700, 314}, {712, 292}, {696, 304}, {702, 302}},
    {{}, {708, 336}, {708, 342}, {708, 342}, {708, 450}, {702, 494}},
    {{}, {708, 374}, {712, 390}, {702, 410}, {704, 408}, {730, 314}, {722, 574}},
    {{}, {698, 322}, {716, 446}, {504, 384}, {870, 340}, {958, 474}, {852, 452}},
};
// Dish 1's waiting top bun is drawn where it ends up, on top of the burger.
constexpr At kTopBunAt{696, 378};

// Choices count from 1 and wrap round: in a list of five, j = 1 takes the first, j = 5 the last
// and j = 6 the first again. Zero and negative numbers are raised to 1 and give the first entry
// too. The list must not be empty, since its length is the divisor. The order of a list is what
// ties a choice number to its look, so inserting a colour in the middle changes the later choices.
Color pick(std::initializer_list<Color> colours, int j) {
    const int n = int(colours.size());
    return *(colours.begin() + ((std::max(j, 1) - 1) % n));
}

// The same wrapping as for colours, used for emoji codes. What comes back is a pointer to a string
// literal, which outlives the temporary list, so the caller may keep it.
const char* pickCode(std::initializer_list<const char*> codes, int j) {
    const int n = int(codes.size());
    return *(codes.begin() + ((std::max(j, 1) - 1) % n));
}

// The usual way an item is drawn: one filled path in the kit's default style, with the shadow and
// shine set per call. Parts laid on top of an already drawn body pass a shadow of 0 so that they
// look painted on and not raised.
void shape(cairo_t* cr, const PathFn& path, Color fill, double shadow = 0.6, bool shine = true) {
    Style s{fill};
    s.shadow = shadow;
    s.shine = shine;
    draw(cr, path, s);
}

// Small bits (sprinkles, seeds): a thin outline, or the ink would swallow their colour.
void bit(cairo_t* cr, const PathFn& path, Color fill) {
    // Everything that adds weight is switched off besides the thin line: shadow, shine and shade.
    // Pieces here are as small as 3 units high, as the coconut flakes are.
    Style s{fill};
    s.line = 1.4;
    s.shadow = 0;
    s.shine = false;
    s.shade = false;
    draw(cr, path, s);
}

// Thumbnails show one piece where the dish gets several spread out. One per drawing thread:
// shared, another thread's thumbnail could switch it off between measuring and drawing.
thread_local bool gThumb = false;

// Centres an emoji on a design point. The height is flipped here, so callers pass y as it stands
// in design space, and wrapping it in Y() first would mirror the sticker to the other end of the
// frame.
void sticker(cairo_t* cr, const char* code, double x, double y, double size, double turn = 0) {
    EmojiStyle st;
    st.rotate = turn;
    drawEmoji(cr, code, x, Y(y), size, st);
}

// ---- shared bits: sprinkles, drizzles, blobs of cream, scoops ----

// Sprinkles of kind `kind` scattered in the ellipse (cx, cy, rx, ry) (design space), skipping
// an optional hole.
void sprinkles(cairo_t* cr, int kind, double cx, double cy, double rx, double ry, int count, unsigned seed,
               double holeRx = 0, double holeRy = 0) {
    // The generator starts afresh from the caller's seed on each call, so the same choice scatters
    // the same way each time. deco_thumb counts on that, because it draws an item once to measure
    // it and again to show it. Adding, removing or reordering a random draw below moves the pieces
    // that follow.
    Rng rng{seed};
    const Color rainbow[] = {pal::red, pal::orange, pal::yellow, pal::green,
                             pal::sky, pal::purple, pal::pink};
    // A try that falls into the hole costs a turn without placing a piece, so tries are capped at
    // six times the count: 34 sprinkles get at most 204 tries. If the cap is hit, fewer pieces
    // appear and the loop still ends.
    for (int i = 0, placed = 0; placed < count && i < count * 6; ++i) {
        // The square root spreads pieces evenly over the area; a plain random radius would crowd
        // them in the middle. The lower bound of 0.05 keeps them about 0.22 of the radius away
        // from the exact centre.
        double a = rng.range(0, 2 * M_PI), r = std::sqrt(rng.range(0.05, 1.0));
        double x = cx + std::cos(a) * rx * r, y = cy + std::sin(a) * ry * r;
        // A hole is asked for by its x radius, and then its y radius must be non-zero as well
        // because it is divided by. The offset is measured in hole radii, and 1.4 is a squared
        // distance, so pieces keep out to about 1.18 times the hole: for the donut's 52 by 28 hole
        // that is roughly 61 by 33, which leaves a margin for the size of the pieces.
        if (holeRx > 0) {
            double dx = (x - cx) / holeRx, dy = (y - cy) / holeRy;
            if (dx * dx + dy * dy < 1.4) continue;
        }
        ++placed;
        // The colour follows the try number and not the number placed, so skipped tries also use
        // up a colour.
        const Color c = rainbow[i % 7];
        const double turn = rng.range(0, M_PI);
        cairo_save(cr);
        // From here the origin is the middle of the piece and y points down, so the small paths
        // below use plain local numbers without Y(). The save and restore around it keep one
        // piece's turn from adding to the next.
        cairo_translate(cr, x, Y(y));
        cairo_rotate(cr, turn);
        // Callers for a sprinkle category pass j - 1, so choice 1 is kind 0 and choice 10 is kind
        // 9, the default branch. Other dishes call with fixed kinds, for example 1 for chocolate
        // chips on ice cream or 8 for crumbs in a pasta sauce, so renumbering the kinds would
        // change those dishes as well.
        switch (kind % 10) {
            case 0:  // rainbow strands
                bit(
                    cr, [](cairo_t* c) { roundedRect(c, -7, -2.5, 14, 5, 2.5); }, c);
                break;
            case 1:  // chocolate chips
                bit(
                    cr, [](cairo_t* c) { roundedRect(c, -5, -3, 10, 6, 3); }, pal::chocolate);
                break;
            case 2:  // hearts
                bit(
                    cr, [](cairo_t* c) { heart(c, 0, 0, 10); }, i % 2 ? pal::red : pal::pink);
                break;
            case 3:  // stars
                bit(
                    cr, [](cairo_t* c) { softStar(c, 0, 0, 7, 3.2); }, i % 2 ? pal::yellow : pal::white);
                break;
            case 4:  // dots
                bit(
                    cr, [](cairo_t* c) { circle(c, 0, 0, 3.2); }, c);
                break;
            case 5:  // silver pearls
                bit(
                    cr, [](cairo_t* c) { circle(c, 0, 0, 3.6); }, pal::steel.lighter(0.3));
                break;
            case 6:  // confetti discs
                bit(
                    cr, [](cairo_t* c) { ellipse(c, 0, 0, 5, 3.5); }, c.lighter(0.2));
                break;
            case 7:  // coconut flakes
                bit(
                    cr, [](cairo_t* c) { roundedRect(c, -6, -1.5, 12, 3, 1.5); }, pal::white);
                break;
            case 8:  // crushed nuts
                bit(
                    cr, [&](cairo_t* c) { blob(c, 0, 0, 4.5, 3.5, 0.3, int(i)); }, pal::wood);
                break;
            default:  // mini marshmallows
                bit(
                    cr, [](cairo_t* c) { roundedRect(c, -4.5, -3.5, 9, 7, 2.5); },
                    (i % 3 == 0   ? pal::rose
                     : i % 3 == 1 ? pal::mint
                                  : pal::butter));
                break;
        }
        cairo_restore(cr);
    }
}

// A zigzag drizzle across an ellipse area.
void drizzle(cairo_t* cr, Color c, double cx, double cy, double rx, double ry, int zigs, double width) {
    // Draws the zigzag as one open path and strokes it three times. `zigs` must be at least 1, as
    // the position along the line is divided by it.
    cairo_save(cr);
    cairo_new_path(cr);
    for (int i = 0; i <= zigs; ++i) {
        double t = double(i) / zigs;
        double x = cx - rx + 2 * rx * t;
        // Half the height of the ellipse at this x, so the zigzag widens towards the middle and
        // closes to a point at both ends. With ry = 54 and 11 zigs, point 0 lies on the centre
        // line and point 5 rises by about 46 after the 0.85 below. The max() stops a tiny negative
        // rounding error from reaching the square root.
        double span = ry * std::sqrt(std::max(0.0, 1 - std::pow(2 * t - 1, 2)));
        double y = cy + (i % 2 ? span : -span) * 0.85;
        if (i == 0)
            cairo_move_to(cr, x, Y(y));
        else
            cairo_line_to(cr, x, Y(y));
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Widest stroke first, so each later one leaves an edge of the one before: at width 6 the ink
    // is 10 wide, the colour 6 and the highlight 1.8. The first two strokes must preserve the
    // path, since a plain stroke clears it and would leave nothing for the next.
    pal::ink.use(cr);
    cairo_set_line_width(cr, width + 4);
    cairo_stroke_preserve(cr);
    c.use(cr);
    cairo_set_line_width(cr, width);
    cairo_stroke_preserve(cr);
    c.lighter(0.45).use(cr);
    cairo_set_line_width(cr, width * 0.3);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A glossy round scoop of ice cream (or cream), with a wavy skirt.
void scoop(cairo_t* cr, double x, double y, double r, Color c, int seed) {
    shape(
        cr, [&](cairo_t* k) { blob(k, x, Y(y), r, r * 0.92, 0.08, seed, 11); }, c, 0.7);
    if (c.r < 0.9 || c.g < 0.9) return;
}

// A swirl of whipped cream: three stacked blobs narrowing to a tip.
void creamSwirl(cairo_t* cr, double x, double y, double w, Color c) {
    // All sizes are shares of w, and y is the middle of the lowest blob, not its foot. With w = 90
    // and y = 424 the swirl reaches from about 404 up to a tip at about 480, before outlines.
    // Drawn from the bottom up, so each tier covers the back of the one below.
    shape(
        cr, [&](cairo_t* k) { ellipse(k, x, Y(y), w / 2, w * 0.22); }, c, 0.6);
    shape(
        cr, [&](cairo_t* k) { ellipse(k, x, Y(y + w * 0.2), w * 0.38, w * 0.18); }, c, 0.3);
    shape(
        cr,
        [&](cairo_t* k) {
            cairo_move_to(k, x - w * 0.22, Y(y + w * 0.3));
            cairo_curve_to(k, x - w * 0.2, Y(y + w * 0.5), x + w * 0.02, Y(y + w * 0.55), x + w * 0.05,
                           Y(y + w * 0.62));
            cairo_curve_to(k, x + w * 0.1, Y(y + w * 0.5), x + w * 0.24, Y(y + w * 0.42), x + w * 0.22,
                           Y(y + w * 0.3));
            cairo_close_path(k);
        },
        c, 0.2);
}

// A candle on a little stand, flame on top.
void candle(cairo_t* cr, double x, double y, double h, Color c) {
    // y is the foot of the candle and h the height of the wax alone; the flame adds another 28 on
    // top. The donut's candle at y = 300 with h = 40 therefore ends at 368. A rectangle starts at
    // its upper edge on the canvas, which is why the top, y + h, is the height that gets flipped.
    shape(
        cr, [&](cairo_t* k) { roundedRect(k, x - 8, Y(y + h), 16, h, 5); }, c, 0.5);
    c.lighter(0.6).use(cr);
    // Stripes at a quarter, a half and three quarters of the wax, so they stay evenly spread for
    // any height.
    for (int i = 1; i < 4; ++i) {
        cairo_rectangle(cr, x - 7, Y(y + h * i / 4.0) - 2, 14, 3.5);
        cairo_fill(cr);
    }
    shape(
        cr,
        [&](cairo_t* k) {
            cairo_move_to(k, x, Y(y + h + 28));
            cairo_curve_to(k, x + 12, Y(y + h + 12), x + 9, Y(y + h + 1), x, Y(y + h + 1));
            cairo_curve_to(k, x - 9, Y(y + h + 1), x - 12, Y(y + h + 12), x, Y(y + h + 28));
            cairo_close_path(k);
        },
        pal::orange, 0, true);
    shape(
        cr, [&](cairo_t* k) { ellipse(k, x, Y(y + h + 8), 3.5, 6); }, pal::yellow, 0, false);
}

// A pick stuck upright: a wooden stick with something on top.
void pick(cairo_t* cr, double x, double y0, double y1) {
    // An overload that shares its name with the colour chooser and is told apart by its arguments.
    // The line is stroked twice, 7 wide in ink and 3.5 in wood, which leaves an outline of 1.75 on
    // either side. The ends are heights in design space.
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    pal::ink.use(cr);
    cairo_set_line_width(cr, 7);
    cairo_move_to(cr, x, Y(y0));
    cairo_line_to(cr, x, Y(y1));
    cairo_stroke(cr);
    pal::woodLight.use(cr);
    cairo_set_line_width(cr, 3.5);
    cairo_move_to(cr, x, Y(y0));
    cairo_line_to(cr, x, Y(y1));
    cairo_stroke(cr);
    cairo_restore(cr);
}

// ---- dish 1: the burger, layer by layer ----

Color bunColour(int j) {
    // The bottom bun, the top bun and the list's bun all take their colour from here, so the three
    // stay alike for a given choice. The other burger colours below are shared between stack and
    // thumbnail in the same way.
    return pick({pal::crust, pal::brown, pal::orange, pal::charcoal, pal::pink}, j);
}

// The lowest layer of the stack: it covers design heights 228 to 268, with the pale cut face at
// 264. The later layers sit at fixed heights above it, the patty around 279, cheese near 300,
// greens just above, slices at 324 and toppings from about 336, so making one layer thicker means
// moving those above it.
void burgerBottomBun(cairo_t* cr, int j) {
    const Color c = bunColour(j);
    shape(
        cr, [](cairo_t* k) { roundedRect(k, 571, Y(268), 250, 40, 20); }, c, 1.0);
    shape(
        cr, [](cairo_t* k) { ellipse(k, 696, Y(264), 118, 7); }, c.lighter(0.5), 0, false);
}

// Drawn at its final place on the burger, although it is a picture of its own; deco_use centres it
// on kTopBunAt. The curves reach three quarters of the way to their control heights, so the dome
// spans about 332 to 407 and not 330 to 430.
void burgerTopBun(cairo_t* cr, int j) {
    const Color c = bunColour(j);
    auto dome = [](cairo_t* k) {
        cairo_move_to(k, 566, Y(340));
        cairo_curve_to(k, 566, Y(430), 826, Y(430), 826, Y(340));
        cairo_curve_to(k, 826, Y(330), 566, Y(330), 566, Y(340));
        cairo_close_path(k);
    };
    shape(cr, dome, c, 0.8);
    Rng rng{unsigned(40 + j)};
    const Color seed = j == 4 ? pal::cream : pal::paper;
    for (int i = 0; i < 16; ++i) {
        // Seeds are lowered towards the sides to follow the dome: none at x = 696, about 12 units
        // at x = 792. The generator is seeded by the choice, so each bun colour has its own fixed
        // pattern.
        double x = rng.range(600, 792), y = rng.range(360, 400) - std::pow((x - 696) / 110, 2) * 16;
        cairo_save(cr);
        cairo_translate(cr, x, Y(y));
        cairo_rotate(cr, rng.range(-0.6, 0.6));
        bit(
            cr, [](cairo_t* k) { ellipse(k, 0, 0, 4.5, 2.6); }, seed);
        cairo_restore(cr);
    }
}

Color pattyColour(int j) {
    return pick({Color::hex(0x7a4526), pal::crust, pal::green.darker(0.15), pal::orange, Color::hex(0x5e321c)}, j);
}

Color cheeseColour(int j) {
    return pick({pal::orange, pal::yellow, pal::cream, pal::butter, pal::yellow.mix(pal::orange, 0.5)}, j);
}

Color greensColour(int j) {
    return pick({pal::lime, pal::purple, pal::green.darker(0.2), pal::lime.lighter(0.4), pal::green}, j);
}

// A slice's skin and flesh: tomato, cucumber, pineapple, pickle, salmon.
Color sliceColour(int j) {
    return pick({pal::red, pal::green.darker(0.1), pal::yellow, pal::lime.darker(0.15), pal::tomato}, j);
}

Color sliceInside(int j) {
    return pick({pal::tomato.lighter(0.3), pal::lime.lighter(0.35), pal::butter, pal::butter.mix(pal::lime, 0.4),
                 pal::tomato.lighter(0.5)},
                j);
}

// Choice 5 is a double patty: two slabs 20 apart, the lower one first so that the upper covers its
// edge. The other choices draw one slab, slightly lower than the upper slab of the double.
void burgerPatty(cairo_t* cr, int j) {
    const Color c = pattyColour(j);
    auto slab = [](double y0) {
        // The inner function must copy y0, because it is returned and used after this call has
        // ended; a reference would point at a dead parameter.
        return [y0](cairo_t* k) { blob(k, 696, Y(y0 + 15), 134, 16, 0.04, 7, 14); };
    };
    if (j == 5) shape(cr, slab(256), c, 0.6);
    shape(cr, slab(j == 5 ? 276 : 264), c, 0.8);
    c.darker(0.35).use(cr);
    // The middle of the uppermost slab, its base plus 15: 276 + 15 for the double patty, 264 + 15
    // for the single one. The marks follow the slab only if both places are changed together.
    const double yTop = j == 5 ? 291 : 279;
    for (int i = 0; i < 5; ++i) {
        cairo_rectangle(cr, 610 + i * 40, Y(yTop) - 2, 22, 4);
        cairo_fill(cr);
    }
}

// A thin slab between heights 292 and 302 with two corners hanging down to 274 and 270 over the
// patty. The extras belong to a choice number, and so to a position in the list of cheese colours:
// reordering that list would give the holes or the red specks to another cheese.
void burgerCheese(cairo_t* cr, int j) {
    const Color c = cheeseColour(j);
    auto slab = [](cairo_t* k) {
        cairo_move_to(k, 556, Y(302));
        cairo_line_to(k, 836, Y(302));
        cairo_line_to(k, 836, Y(292));
        cairo_line_to(k, 790, Y(292));
        cairo_line_to(k, 770, Y(274));
        cairo_line_to(k, 750, Y(292));
        cairo_line_to(k, 660, Y(292));
        cairo_line_to(k, 636, Y(270));
        cairo_line_to(k, 612, Y(292));
        cairo_line_to(k, 556, Y(292));
        cairo_close_path(k);
    };
    shape(cr, slab, c, 0.5);
    if (j == 2) {
        c.darker(0.2).use(cr);
        for (double x : {590.0, 700.0, 808.0}) {
            ellipse(cr, x, Y(297), 7, 3);
            cairo_fill(cr);
        }
    }
    if (j == 4) {
        pal::red.use(cr);
        for (double x = 575; x < 830; x += 37) {
            circle(cr, x, Y(297), 2.4);
            cairo_fill(cr);
        }
    }
}

void burgerGreens(cairo_t* cr, int j) {
    const Color c = greensColour(j);
    // Choice 5 is frillier. The lower edge swings between 300 - amp and 300 + 0.3 * amp, so 293 to
    // about 302 for it and 295.5 to about 301 for the others.
    const double amp = j == 5 ? 7 : 4.5;
    auto leaf = [amp](cairo_t* k) {
        cairo_move_to(k, 551, Y(306));
        for (int i = 0; i <= 14; ++i) {
            double x = 551 + i * 290.0 / 14;
            cairo_line_to(k, x, Y(i % 2 ? 300 - amp : 300 + amp * 0.3));
        }
        cairo_line_to(k, 841, Y(312));
        cairo_curve_to(k, 760, Y(320), 630, Y(320), 551, Y(312));
        cairo_close_path(k);
    };
    shape(cr, leaf, c, 0.5);
}

// Three slices seen from the side, 84 apart and 88 wide, so neighbours overlap a little and read
// as a row. The flesh is smaller and one unit higher than the skin, which leaves a rim of skin
// that is thickest at the front.
void burgerSlices(cairo_t* cr, int j) {
    const Color c = sliceColour(j), inner = sliceInside(j);
    for (double x : {612.0, 696.0, 780.0}) {
        shape(
            cr, [x](cairo_t* k) { ellipse(k, x, Y(324), 44, 10); }, c, 0.5);
        shape(
            cr, [x](cairo_t* k) { ellipse(k, x, Y(325), 33, 6.5); }, inner, 0, false);
    }
}

// A wavy strip of bacon from x0 (design space), `steps` waves of `step`, its top edge between
// y + up and y + down, `thick` deep.
void bacon(cairo_t* cr, double x0, double y, double step, int steps, double up, double down, double thick, Color c,
           double shadow) {
    shape(
        cr,
        [&](cairo_t* k) {
            // Goes along one edge from left to right, then back along the other, `thick` higher.
            // Both loops choose up or down by the same odd or even test, so the edges wave in step
            // and the strip keeps its thickness. For the burger, 8 steps of 30 from 580 end at
            // 820.
            cairo_move_to(k, x0, Y(y));
            for (int i = 1; i <= steps; ++i) cairo_line_to(k, x0 + i * step, Y(y + (i % 2 ? up : down)));
            cairo_line_to(k, x0 + steps * step, Y(y + up));
            for (int i = steps; i >= 0; --i) cairo_line_to(k, x0 + i * step, Y(y + thick + (i % 2 ? up : down)));
            cairo_close_path(k);
        },
        c, shadow);
}

void burgerTopping(cairo_t* cr, int j) {
    // Five kinds, repeating after that, so choice 6 is the onion rings again. toppingThumb() must
    // keep the same order of cases, or the list would show one topping and the burger get another.
    switch ((j - 1) % 5) {
        case 0:  // onion rings
            for (double x : {620.0, 690.0, 760.0}) {
                shape(
                    cr,
                    [x](cairo_t* k) {
                        ellipse(k, x, Y(336), 38, 9);
                        cairo_new_sub_path(k);
                        ellipse(k, x, Y(336), 24, 4.5);
                    },
                    pal::lilac.lighter(0.3), 0.4);
            }
            break;
        case 1:  // bacon strips
            for (int s = 0; s < 2; ++s)
                bacon(cr, 580, 334 + s * 4, 30, 8, 7, -3, 10, s ? pal::tomato : pal::red.darker(0.1), 0.4);
            break;
        case 2:  // a fried egg
            shape(
                cr, [](cairo_t* k) { blob(k, 700, Y(336), 118, 14, 0.15, 3, 10); }, pal::white, 0.5);
            shape(
                cr, [](cairo_t* k) { ellipse(k, 704, Y(341), 30, 10); }, pal::yellow, 0, true);
            break;
        case 3:  // mushroom slices
            for (double x : {610.0, 665.0, 720.0, 778.0}) {
                shape(
                    cr,
                    [x](cairo_t* k) {
                        cairo_move_to(k, x - 26, Y(332));
                        cairo_curve_to(k, x - 26, Y(352), x + 26, Y(352), x + 26, Y(332));
                        cairo_close_path(k);
                    },
                    pal::woodLight, 0.4);
            }
            break;
        default:  // ketchup and mustard
            drizzle(cr, pal::red, 696, 336, 110, 8, 9, 6);
            drizzle(cr, pal::yellow, 700, 338, 100, 6, 8, 4);
            break;
    }
}

void burgerPick(cairo_t* cr, int j) {
    // The stick is drawn first and the flag or sticker over its upper end at 468. Its foot at 395
    // lies inside the top bun, which is about 407 high, so it looks stuck into it.
    pick(cr, 692, 395, 468);
    switch ((j - 1) % 5) {
        case 0:
            shape(
                cr,
                [](cairo_t* k) {
                    cairo_move_to(k, 694, Y(468));
                    cairo_line_to(k, 744, Y(456));
                    cairo_line_to(k, 694, Y(442));
                    cairo_close_path(k);
                },
                pal::red, 0.4);
            break;
        case 1:
            sticker(cr, "1fad2", 692, 470, 40);
            break;
        case 2:
            sticker(cr, "1f345", 692, 472, 44);
            break;
        case 3:
            sticker(cr, "2b50", 692, 474, 48);
            break;
        default:
            sticker(cr, "2764", 692, 472, 44);
            break;
    }
}

// ---- dish 1 as its item lists show it: each layer seen from above, a whole thing a child knows
// (a bun, a patty, a slice of cheese, a leaf...), not the thin side view it makes in the stack ----

void bunThumb(cairo_t* cr, int j) {
    // Where a thumbnail is drawn hardly matters, as deco_thumb measures what was painted and
    // centres that; it just has to lie within the scratch surface. What counts is how the parts
    // lie to one another.
    const Color c = bunColour(j);
    shape(
        cr, [](cairo_t* k) { roundedRect(k, 640, Y(262), 120, 26, 12); }, c, 0.8);
    shape(
        cr,
        [](cairo_t* k) {
            cairo_move_to(k, 636, Y(270));
            cairo_curve_to(k, 636, Y(330), 764, Y(330), 764, Y(270));
            cairo_curve_to(k, 764, Y(262), 636, Y(262), 636, Y(270));
            cairo_close_path(k);
        },
        c, 0.6);
    const Color seed = j == 4 ? pal::cream : pal::paper;
    // The first entry is spelled out as a std::pair so that the type of the whole list can be
    // worked out; with bare braces throughout, the loop would not compile.
    for (auto [x, y] : {std::pair{668.0, 296.0}, {690.0, 308.0}, {712.0, 300.0}, {734.0, 306.0}, {700.0, 288.0},
                        {746.0, 290.0}, {656.0, 284.0}})
        bit(
            cr, [x = x, y = y](cairo_t* k) { ellipse(k, x, Y(y), 5, 3); }, seed);
}

void pattyThumb(cairo_t* cr, int j) {
    const Color c = pattyColour(j);
    // One patty at an angle: a darker ellipse 8 units lower gives the side, the lighter one over
    // it the face. The double patty of choice 5 draws the lower disc first so that the upper one
    // hides its back.
    auto disc = [&](double y) {
        shape(
            cr, [y](cairo_t* k) { ellipse(k, 700, Y(y - 8), 62, 34); }, c.darker(0.2), 0.8, false);
        shape(
            cr, [y](cairo_t* k) { ellipse(k, 700, Y(y), 62, 34); }, c, 0);
    };
    if (j == 5) disc(286);
    disc(j == 5 ? 306 : 296);
    const double top = j == 5 ? 306 : 296;
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 6);
    c.darker(0.4).use(cr);
    // The slanted marks are gathered into one path and stroked once after the loop. They are
    // centred on the top disc, so `top` has to match the height passed to the last disc() call.
    for (int i = -1; i <= 1; ++i) {  // grill marks
        cairo_move_to(cr, 680 + i * 26, Y(top + 20));
        cairo_line_to(cr, 706 + i * 26, Y(top - 20));
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

void cheeseThumb(cairo_t* cr, int j) {
    const Color c = cheeseColour(j);
    cairo_save(cr);
    // Moves the origin to the middle of the slice and tilts it about 11 degrees anticlockwise.
    // From here y points down and numbers are local, so Y() must not be used; the holes and specks
    // are drawn before the restore in order to tilt along with the slice.
    cairo_translate(cr, 700, Y(300));
    cairo_rotate(cr, -0.2);
    shape(
        cr,
        [](cairo_t* k) {
            cairo_move_to(k, -50, -46);
            cairo_line_to(k, 50, -46);
            cairo_line_to(k, 50, 34);
            cairo_curve_to(k, 50, 50, 34, 50, 34, 34);  // a corner melting over the edge
            cairo_line_to(k, 18, 46);
            cairo_line_to(k, -50, 46);
            cairo_close_path(k);
        },
        c, 0.8);
    if (j == 2 || j == 3)  // the holey ones
        for (auto [x, y, r] : {std::tuple{-22.0, -18.0, 9.0}, {18.0, -8.0, 7.0}, {-8.0, 22.0, 8.0}, {26.0, 24.0, 5.0}})
            bit(
                cr, [x = x, y = y, r = r](cairo_t* k) { circle(k, x, y, r); }, c.darker(0.18));
    if (j == 4)
        for (auto [x, y] : {std::pair{-24.0, -20.0}, {14.0, -26.0}, {-6.0, 4.0}, {24.0, 14.0}, {-28.0, 26.0}})
            bit(
                cr, [x = x, y = y](cairo_t* k) { circle(k, x, y, 4); }, pal::red);
    cairo_restore(cr);
}

void greensThumb(cairo_t* cr, int j) {
    const Color c = greensColour(j);
    // A ruffled leaf, its stalk at the lower left.
    shape(
        cr, [](cairo_t* k) { blob(k, 704, Y(304), 60, 42, 0.14, 21, 13); }, c, 0.8);
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    c.lighter(0.45).use(cr);
    cairo_set_line_width(cr, 5);
    cairo_move_to(cr, 660, Y(276));
    cairo_curve_to(cr, 690, Y(300), 720, Y(314), 752, Y(326));
    cairo_stroke(cr);
    cairo_set_line_width(cr, 3);
    // Side veins step 22 to the right and 9 up, which keeps their starting points close to the
    // curved rib. Each start sends one vein up to the left and one down to the right, all in a
    // single path with one stroke.
    for (int i = 0; i < 3; ++i) {
        const double x = 682 + i * 22, y = 291 + i * 9;
        cairo_move_to(cr, x, Y(y));
        cairo_line_to(cr, x - 8, Y(y + 22));
        cairo_move_to(cr, x, Y(y));
        cairo_line_to(cr, x + 12, Y(y - 18));
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

void sliceThumb(cairo_t* cr, int j) {
    const Color c = sliceColour(j), inner = sliceInside(j);
    for (auto [x, y] : {std::pair{672.0, 284.0}, {728.0, 292.0}, {696.0, 326.0}}) {
        shape(
            cr, [x = x, y = y](cairo_t* k) { circle(k, x, Y(y), 34); }, c, 0.6);
        shape(
            cr, [x = x, y = y](cairo_t* k) { circle(k, x, Y(y), 25); }, inner, 0, false);
        // Five seeds, 72 degrees apart on a circle of radius 13, well inside the flesh of radius
        // 25. The 0.4 turns the ring a little so that no seed sits exactly level with the middle.
        for (int s = 0; s < 5; ++s) {  // seeds round the middle
            const double a = s * 2 * M_PI / 5 + 0.4;
            bit(
                cr, [&](cairo_t* k) { ellipse(k, x + std::cos(a) * 13, Y(y + std::sin(a) * 13), 4, 3); },
                c.darker(0.1));
        }
    }
}

void toppingThumb(cairo_t* cr, int j) {
    switch ((j - 1) % 5) {
        case 0:  // onion rings
            for (auto [x, y] : {std::pair{676.0, 292.0}, {724.0, 300.0}, {700.0, 330.0}})
                shape(
                    cr,
                    [x = x, y = y](cairo_t* k) {
                        circle(k, x, Y(y), 30);
                        // Starts a separate outline. Without it cairo would join the end of the
                        // first circle to the start of the second with a line across the ring.
                        cairo_new_sub_path(k);
                        circle(k, x, Y(y), 19);
                        // With the even-odd rule the area inside both circles counts as outside,
                        // which leaves the middle of the ring open.
                        cairo_set_fill_rule(k, CAIRO_FILL_RULE_EVEN_ODD);
                    },
                    pal::lilac.lighter(0.3), 0.5);
            break;
        case 1:  // two wavy bacon strips
            for (int s = 0; s < 2; ++s)
                bacon(cr, 640, 280 + s * 40, 20, 6, 10, -2, 22, s ? pal::tomato : pal::red.darker(0.1), 0.5);
            break;
        case 2:  // a fried egg
            shape(
                cr, [](cairo_t* k) { blob(k, 700, Y(302), 62, 46, 0.16, 3, 10); }, pal::white, 0.6);
            shape(
                cr, [](cairo_t* k) { circle(k, 706, Y(306), 22); }, pal::yellow, 0);
            break;
        case 3:  // mushroom slices
            for (auto [x, y] : {std::pair{674.0, 286.0}, {728.0, 294.0}, {700.0, 326.0}})
                shape(
                    cr,
                    [x = x, y = y](cairo_t* k) {
                        cairo_move_to(k, x - 30, Y(y));
                        cairo_curve_to(k, x - 30, Y(y + 34), x + 30, Y(y + 34), x + 30, Y(y));
                        cairo_line_to(k, x + 10, Y(y));
                        cairo_line_to(k, x + 12, Y(y - 22));
                        cairo_line_to(k, x - 12, Y(y - 22));
                        cairo_line_to(k, x - 10, Y(y));
                        cairo_close_path(k);
                    },
                    pal::woodLight, 0.5);
            break;
        default:  // ketchup and mustard, on a patty
            // Sauce alone would be a few thin lines, so a patty of choice 1 goes under it. It
            // becomes part of the measured box, and the thumbnail is framed on the patty.
            pattyThumb(cr, 1);
            drizzle(cr, pal::red, 700, 298, 50, 22, 6, 6);
            drizzle(cr, pal::yellow, 702, 300, 44, 16, 5, 4);
            break;
    }
}

// The thumbnail's drawing for dish 1's category k, choice j; false where the use item itself
// serves (the pick stands upright and reads as it is).
bool burgerThumb(cairo_t* cr, int k, int j) {
    // The comma runs the drawing and then yields true as the result. On false nothing has been
    // drawn, and deco_thumb goes on with the backdrop and the use item.
    switch (k) {
        case 1:
            return bunThumb(cr, j), true;
        case 2:
            return pattyThumb(cr, j), true;
        case 3:
            return cheeseThumb(cr, j), true;
        case 4:
            return greensThumb(cr, j), true;
        case 5:
            return sliceThumb(cr, j), true;
        case 6:
            return toppingThumb(cr, j), true;
        default:
            return false;
    }
}

// ---- dish 2: the donut ----

constexpr double kDonutX = 706, kDonutY = 250;

// The dough is drawn twice: a darker ring 16 lower for the side, then the golden top. The hole
// sits 4 units above the middle of the ring, which makes the front of the donut look a bit wider
// than the back.
void donutBase(cairo_t* cr) {
    auto ring = [](double dy, double rx, double ry) {
        return [=](cairo_t* k) {
            ellipse(k, kDonutX, Y(kDonutY - dy), rx, ry);
            cairo_new_sub_path(k);
            ellipse(k, kDonutX, Y(kDonutY + 4 - dy), 40, 20);
        };
    };
    // The hole depends on this rule, since each ring path holds an outer and an inner ellipse. It
    // is set on the shared context, so it has to be put back to winding afterwards, or overlapping
    // parts of later paths would be left open.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    shape(cr, ring(16, 128, 72), pal::crust.darker(0.1), 1.0);
    shape(cr, ring(0, 128, 72), pal::crust, 0);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

Color icingColour(int j) {
    return pick({pal::pink, pal::chocolate, pal::cream, pal::sky, pal::mint, pal::yellow, pal::wood, pal::red,
                 pal::lilac, pal::purple},
                j);
}

void donutIcing(cairo_t* cr, int j) {
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    shape(
        cr,
        [j](cairo_t* k) {
            // The edge is wavy and its seed depends on the choice, so each icing runs a little
            // differently. At 114 by 60 it stays inside the 128 by 72 dough, and its hole of 50 by
            // 27 is larger than the dough's 40 by 20, so a band of dough shows on both sides.
            blob(k, kDonutX, Y(kDonutY + 6), 114, 60, 0.07, 20 + j, 16);
            cairo_new_sub_path(k);
            ellipse(k, kDonutX, Y(kDonutY + 6), 50, 27);
        },
        icingColour(j), 0.3);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // The last icing comes with its own dots. They are given the icing's hole, so none are placed
    // over the opening.
    if (j == 10) sprinkles(cr, 4, kDonutX, kDonutY + 6, 100, 50, 20, 99, 50, 27);
}

void donutSprinkles(cairo_t* cr, int j) {
    // The choice number picks the kind of sprinkle and also the seed, so no two choices share a
    // pattern. The area is a bit smaller than the icing and the hole a bit larger, to keep pieces
    // off the edges.
    sprinkles(cr, j - 1, kDonutX + 4, kDonutY + 6, 104, 54, 34, unsigned(200 + j), 52, 28);
}

void donutDrizzle(cairo_t* cr, int j) {
    const Color c = pick({pal::chocolate, pal::white, pal::wood, pal::pink, pal::red, pal::mint, pal::yellow,
                          pal::sky, pal::purple, pal::orange},
                         j);
    drizzle(cr, c, kDonutX + 4, kDonutY + 6, 108, 54, 11, 6);
}

void donutCandies(cairo_t* cr, int j) {
    const char* code = pickCode(
        {"1f353", "1f352", "1f36c", "1f36d", "1f36a", "1fad0", "1f95d", "1f34c", "1f36b", "1f338"}, j);
    // Uneven angles in radians, so the candies look placed by hand. They go round an ellipse of 82
    // by 42, flattened like the donut itself, and each is turned a little further than the one
    // before.
    const double angles[] = {0.3, 1.5, 2.6, 3.6, 4.7, 5.7};
    for (double a : angles)
        sticker(cr, code, kDonutX + std::cos(a) * 82, kDonutY + 6 + std::sin(a) * 42, 34, a * 0.2);
}

void donutTopper(cairo_t* cr, int j) {
    if (j == 1) {
        candle(cr, 712, 300, 40, pal::sky);
        return;
    }
    // Choice 1 has already returned with the candle, and its slot in the list is kept so that the
    // others stay in step: j = 2 takes the second code. Removing the slot would move the toppers
    // up by one.
    sticker(
        cr,
        pickCode({"", "1f31f", "1f496", "1f352", "1f380", "1f33b", "1f98b", "1f984", "1f9f8", "1f389"}, j),
        712, 330, 72);
}

// ---- dish 3: pasta ----

void pastaPlate(cairo_t* cr) {
    shape(
        cr, [](cairo_t* k) { ellipse(k, 702, Y(240), 168, 64); }, pal::white, 1.0);
    shape(
        cr, [](cairo_t* k) { ellipse(k, 702, Y(246), 118, 40); }, pal::sky.lighter(0.6), 0, false);
}

// A heap of penne (design space), the pasta the station cooks.
void penne(cairo_t* cr, Color c, double cx, double cy, double rx, double ry, int count, unsigned seed) {
    // Takes design coordinates like its neighbours and flips the height for the kit, which draws
    // in canvas coordinates.
    kit::penneHeap(cr, cx, Y(cy), rx, ry, 42, count, c, int(seed));
}

// The dish as it left the pan: penne in tomato sauce.
void pastaBase(cairo_t* cr) {
    shape(
        cr, [](cairo_t* k) { blob(k, 706, Y(262), 112, 40, 0.1, 8, 12); }, Color::hex(0xe8412f), 0.6);
    penne(cr, kPenne.mix(Color::hex(0xf49a5a), 0.6), 706, 266, 100, 32, 44, 5);
}

// A helping of penne on top, in the pasta the child picks.
void pastaNest(cairo_t* cr, int j) {
    const Color c = pick({pal::butter, pal::green, pal::tomato, pal::wood, pal::yellow, pal::orange,
                          pal::lilac, pal::pink, pal::cream, pal::lime},
                         j);
    // Smaller than the base heap and 16 units higher, so the cooked pasta still shows around the
    // new helping. The seed changes with the choice.
    penne(cr, c, 700, 282, 66, 28, 26, unsigned(30 + j));
}

void pastaSauce(cairo_t* cr, int j) {
    const Color c =
        pick({pal::red, pal::green.darker(0.1), pal::cream, Color::hex(0x9c3b22), pal::orange}, j);
    shape(
        cr, [j](cairo_t* k) { blob(k, 694, Y(284), 66, 24, 0.22, 50 + j, 9); }, c, 0.3);
    if (j == 4) sprinkles(cr, 8, 694, 284, 50, 16, 12, 77);
}

void pastaCheese(cairo_t* cr, int j) {
    // Three of the five cheeses are borrowed sprinkle kinds: 7 for white flakes, 0 for rainbow
    // strands and 3 for stars. The seeds are fixed numbers, so a cheese falls the same way each
    // time.
    switch ((j - 1) % 5) {
        case 0:
            sprinkles(cr, 7, 700, 286, 80, 24, 30, 81);
            break;
        case 1:
            for (double x : {650.0, 700.0, 748.0})
                shape(
                    cr, [x](cairo_t* k) { circle(k, x, Y(290), 13); }, pal::white, 0.4);
            break;
        case 2:
            sprinkles(cr, 0, 700, 288, 80, 22, 26, 82);
            break;
        case 3:
            for (double x : {640.0, 690.0, 740.0, 770.0})
                shape(
                    cr, [x](cairo_t* k) { roundedRect(k, x - 9, Y(292) - 9, 18, 18, 4); }, pal::paper, 0.3);
            break;
        default:
            sprinkles(cr, 3, 700, 288, 80, 22, 14, 84);
            break;
    }
}

void pastaGreens(cairo_t* cr, int j) {
    switch ((j - 1) % 5) {
        case 0:
            // Three leaves round a flat ellipse of 55 by 16, each turned by the angle it sits at.
            // The first is at 755, 288, the second at about 677, 302. The leaf path is written
            // round the origin, which is why the context is moved and turned for it.
            for (double a : {0.0, 2.0, 4.1}) {
                double x = 700 + std::cos(a) * 55, y = 288 + std::sin(a) * 16;
                cairo_save(cr);
                cairo_translate(cr, x, Y(y));
                cairo_rotate(cr, a);
                shape(
                    cr,
                    [](cairo_t* k) {
                        cairo_move_to(k, -16, 0);
                        cairo_curve_to(k, -8, -12, 8, -12, 16, 0);
                        cairo_curve_to(k, 8, 12, -8, 12, -16, 0);
                        cairo_close_path(k);
                    },
                    pal::green, 0.3);
                cairo_restore(cr);
            }
            break;
        case 1:
            sprinkles(cr, 8, 700, 288, 80, 22, 30, 91);
            break;
        case 2:
            for (double x : {648.0, 700.0, 752.0})
                shape(
                    cr,
                    [x](cairo_t* k) {
                        circle(k, x, Y(290), 10);
                        cairo_new_sub_path(k);
                        circle(k, x, Y(290), 4);
                    },
                    pal::charcoal, 0.3);
            break;
        case 3:
            for (double x : {650.0, 706.0, 756.0}) sticker(cr, "1f345", x, 292, 30);
            break;
        default:
            for (double x : {652.0, 704.0, 754.0}) sticker(cr, "1f966", x, 294, 32);
            break;
    }
}

void pastaTopper(cairo_t* cr, int j) {
    sticker(
        cr,
        pickCode({"1f374", "1f33f", "1f6a9", "1f56f", "2764", "2b50", "1f380", "1f336", "1f345", "1f9c0"}, j),
        718, 338, 64, j == 1 ? 0.3 : 0);
}

// ---- dish 4: pizza ----

constexpr double kPizzaX = 706, kPizzaY = 266;

// The base as it came out of the oven: a golden crust.
void pizzaBase(cairo_t* cr) {
    kit::pizzaCrust(cr, kPizzaX, Y(kPizzaY + 3), 152, 83, 1);
}

// Spots on the pizza where toppings go, spread evenly.
std::vector<At> pizzaSpots(int n, unsigned seed) {
    // Gives n spots round the pizza and one more in the middle, so asking for 7 returns 8. Angles
    // are even steps with a random shift of up to a fifth of a step, so neighbours in the circle
    // cannot swap places or meet. Odd spots lie at 0.72 of the radius and even ones at 0.4, which
    // makes an outer and an inner ring.
    std::vector<At> spots;
    Rng rng{seed};
    for (int i = 0; i < n; ++i) {
        double a = (i + rng.range(-0.2, 0.2)) * 2 * M_PI / n, r = i % 2 ? 0.72 : 0.4;
        spots.push_back({kPizzaX + std::cos(a) * 112 * r, kPizzaY + 2 + std::sin(a) * 60 * r});
    }
    // The middle spot is the same for all toppings that use this function, so with several on one
    // pizza they pile up there, in the order they are laid on. It comes last and is drawn over its
    // neighbours.
    spots.push_back({kPizzaX, kPizzaY + 2});
    return spots;
}

void pizzaSauce(cairo_t* cr, int j) {
    const Color c = pick({pal::red, pal::tomato, pal::green.darker(0.1), pal::cream, Color::hex(0x8a3b1e),
                          pal::pink, pal::orange, pal::yellow},
                         j);
    // At 124 by 64 the sauce stays inside the crust of 152 by 83, and the toppings from
    // pizzaSpots() stay inside the sauce.
    shape(
        cr, [j](cairo_t* k) { blob(k, kPizzaX, Y(kPizzaY + 2), 124, 64, 0.05, 60 + j, 14); }, c, 0.2, false);
}

void pizzaCheese(cairo_t* cr, int j) {
    const Color c = pick({pal::butter, pal::yellow, pal::cream, pal::orange.lighter(0.3), pal::white,
                          pal::butter.mix(pal::orange, 0.3), pal::paper, pal::yellow.lighter(0.3),
                          pal::lilac.lighter(0.5), pal::mint.lighter(0.4)},
                         j);
    // Nine blobs plus the middle one. The spot's own x is used as the outline's seed, so the blobs
    // of one pizza differ from each other yet stay the same from one drawing to the next.
    for (const At& s : pizzaSpots(9, unsigned(70 + j)))
        shape(
            cr, [&](cairo_t* k) { blob(k, s.x, Y(s.y), 24, 13, 0.3, int(s.x)); }, c, 0.2);
}

void pizzaMeat(cairo_t* cr, int j) {
    // Seeds are spaced by category, 70 and up for cheese, 80 for meat, 90 for vegetables and 100
    // for the small toppings, so toppings chosen with the same number do not share their random
    // shifts.
    const auto spots = pizzaSpots(7, unsigned(80 + j));
    const int kind = (j - 1) % 10;
    for (const At& s : spots) {
        switch (kind) {
            case 0:
                shape(
                    cr, [&](cairo_t* k) { ellipse(k, s.x, Y(s.y), 17, 11); }, pal::red.darker(0.1), 0.3);
                break;
            case 1:
                shape(
                    cr, [&](cairo_t* k) { roundedRect(k, s.x - 14, Y(s.y) - 9, 28, 18, 4); }, pal::rose, 0.3);
                break;
            case 2:
                sticker(cr, "1f953", s.x, s.y, 34);
                break;
            case 3:
                shape(
                    cr, [&](cairo_t* k) { blob(k, s.x, Y(s.y), 13, 9, 0.3, int(s.y)); },
                    pal::crust.lighter(0.2), 0.3);
                break;
            case 4:
                shape(
                    cr, [&](cairo_t* k) { ellipse(k, s.x, Y(s.y), 16, 10); }, Color::hex(0x9c2b3a), 0.3);
                break;
            case 5:
                shape(
                    cr, [&](cairo_t* k) { circle(k, s.x, Y(s.y), 10); }, pal::chocolate.lighter(0.2), 0.3);
                break;
            case 6:
                sticker(cr, "1f364", s.x, s.y, 32);
                break;
            case 7:
                sticker(cr, "1f32d", s.x, s.y, 32);
                break;
            case 8:
                sticker(cr, "1f373", s.x, s.y, 34);
                break;
            default:
                sticker(cr, "1f41f", s.x, s.y, 30);
                break;
        }
    }
}

void pizzaVeg(cairo_t* cr, int j) {
    const auto spots = pizzaSpots(6, unsigned(90 + j));
    // The table below is indexed with this, so the divisor has to equal its number of entries.
    // Choices count from 1 here, which keeps the index between 0 and 9; unlike pick(), nothing
    // raises a zero.
    const int kind = (j - 1) % 10;
    const char* codes[] = {"1f344", "", "", "", "1f33d", "", "1f34d", "1f966", "1f96c", "1f336"};
    for (const At& s : spots) {
        // Kinds with a code become stickers. The others go on to a drawn ring, whose colour
        // depends on the kind: green, lilac, red or charcoal.
        if (*codes[kind]) {
            sticker(cr, codes[kind], s.x, s.y, 32);
            continue;
        }
        const Color c = kind == 1   ? pal::green
                        : kind == 2 ? pal::lilac
                        : kind == 3 ? pal::red
                                    : pal::charcoal;
        shape(
            cr,
            [&](cairo_t* k) {
                ellipse(k, s.x, Y(s.y), 14, 9);
                cairo_new_sub_path(k);
                ellipse(k, s.x, Y(s.y), 8, 4.5);
            },
            c, 0.3);
    }
}

void pizzaSmall(cairo_t* cr, int j) {
    const auto spots = pizzaSpots(8, unsigned(100 + j));
    const char* codes[] = {"1fad2", "", "1f33f", "1f9c4", "1f951", "1f352", "1f353", "1fad0"};
    // Eight kinds here and not ten, to match the table above. As with the vegetables, j has to be
    // at least 1.
    const int kind = (j - 1) % 8;
    for (const At& s : spots) {
        if (*codes[kind]) {
            sticker(cr, codes[kind], s.x, s.y, 26);
            continue;
        }
        shape(
            cr,
            [&](cairo_t* k) {
                circle(k, s.x, Y(s.y), 8);
                cairo_new_sub_path(k);
                circle(k, s.x, Y(s.y), 3);
            },
            pal::lime.darker(0.1), 0.3);
    }
}

void pizzaFinish(cairo_t* cr, int j) {
    // Two families in one category: choices 1 to 4 are loose flakes, later ones a drizzle. A new
    // flake has to be added to this limit, to its colour list and to the j - 4 further down
    // together.
    if (j <= 4) {  // herbs and flakes
        const Color c = pick({pal::green.darker(0.3), pal::red, pal::cream, pal::charcoal}, j);
        Rng rng{unsigned(110 + j)};
        c.use(cr);
        for (int i = 0; i < 70; ++i) {
            // The square root again spreads the flakes evenly over the area, and the 0.9 holds
            // them back from the edge of the sauce.
            double a = rng.range(0, 2 * M_PI), r = std::sqrt(rng.next()) * 0.9;
            circle(cr, kPizzaX + std::cos(a) * 124 * r, Y(kPizzaY + 2 + std::sin(a) * 64 * r),
                   rng.range(1.5, 3.2));
            cairo_fill(cr);
        }
        return;
    }
    // Shifts the count so that the drizzles start at the front of their own list: choice 5 is red,
    // choice 8 green.
    const Color c = pick({pal::red, pal::cream, pal::yellow, pal::green}, j - 4);
    drizzle(cr, c, kPizzaX, kPizzaY + 2, 120, 58, 12, 5);
}

// ---- dish 5: pancakes ----

// Choice 0 is the stack as it left the pan: golden, as the station fried it.
Color pancakeColour(int j, int layer) {
    // Zero has to be caught first, since pick() would treat it as choice 1.
    if (j == 0) return Color::hex(0xe8a548);
    // The rainbow stack, the one choice where the layer matters. Layers count from 0 and pick()
    // from 1, hence the + 1: the bottom pancake is red, the top one sky. The eighth entry in the
    // list below keeps the later choices in place.
    if (j == 8) return pick({pal::red, pal::orange, pal::yellow, pal::green, pal::sky}, layer + 1);
    return pick({pal::crust, pal::chocolate.lighter(0.2), pal::pink, pal::lilac, pal::lime,
                 pal::red.darker(0.1), pal::butter, pal::crust, pal::brown, pal::dough},
                j);
}

void pancakeStack(cairo_t* cr, int j) {
    for (int i = 0; i < 5; ++i) {
        // Pancakes are 38 thick but rise by 34, so each overlaps the one under it by 4 and no gap
        // shows. They are drawn from the bottom up, the last covering 376 to 414. Syrup, cream,
        // fruit and topper are placed for a stack of this height, so another pancake would mean
        // raising all of them.
        const double yb = 240 + i * 34;
        const Color c = pancakeColour(j, i);
        shape(
            cr, [yb](cairo_t* k) { roundedRect(k, 583, Y(yb + 38), 250, 38, 19); }, c, i == 0 ? 1.0 : 0.3);
    }
    // The visible face of the top pancake, in the colour of layer 4, the last one in the loop,
    // made lighter.
    shape(
        cr, [](cairo_t* k) { ellipse(k, 708, Y(412), 118, 16); }, pancakeColour(j, 4).lighter(0.3), 0, false);
    if (j == 4) sprinkles(cr, 4, 708, 412, 100, 12, 12, 120);
}

void pancakeSyrup(cairo_t* cr, int j) {
    const Color c = pick({pal::orange.darker(0.15), pal::chocolate, pal::red, pal::yellow, pal::wood,
                          pal::purple, pal::white, pal::mint, pal::orange, pal::pink},
                         j);
    // Slightly see-through, so the edges of the pancakes still show under the drips.
    Color glossy = c.alpha(0.92);
    shape(
        cr,
        [](cairo_t* k) {
            // One closed outline for the pool and the drips. The pool bulges up to about 433; then
            // the path comes back from right to left along the front with three drips, the middle
            // one longest, down to about 346. The curves stop short of their control points, so
            // those have to lie lower than the drip should end.
            cairo_move_to(k, 600, Y(412));
            cairo_curve_to(k, 600, Y(440), 816, Y(440), 816, Y(412));
            // drips down the front of the stack
            cairo_line_to(k, 800, Y(404));
            cairo_curve_to(k, 800, Y(360), 784, Y(360), 784, Y(398));
            cairo_line_to(k, 730, Y(394));
            cairo_curve_to(k, 730, Y(330), 712, Y(330), 712, Y(394));
            cairo_line_to(k, 650, Y(396));
            cairo_curve_to(k, 650, Y(370), 634, Y(370), 634, Y(398));
            cairo_close_path(k);
        },
        glossy, 0.2);
}

void pancakeCream(cairo_t* cr, int j) {
    // The swirls differ in colour alone and share one size and place. In the case with dots, the
    // blob comes first and the sprinkles second, or the cream would hide them.
    switch ((j - 1) % 10) {
        case 0:
            shape(
                cr, [](cairo_t* k) { roundedRect(k, 686, Y(440), 44, 26, 5); }, pal::butter, 0.5);
            break;
        case 1:
            creamSwirl(cr, 708, 424, 90, pal::white);
            break;
        case 2:
            creamSwirl(cr, 708, 424, 90, pal::rose);
            break;
        case 3:
            creamSwirl(cr, 708, 424, 90, pal::chocolate.lighter(0.3));
            break;
        case 4:
            creamSwirl(cr, 708, 424, 90, pal::mint.lighter(0.3));
            break;
        case 5:
            shape(
                cr, [](cairo_t* k) { blob(k, 708, Y(428), 40, 14, 0.2, 3); }, pal::paper, 0.4);
            break;
        case 6:
            sprinkles(cr, 1, 708, 418, 90, 12, 18, 130);
            break;
        case 7:
            drizzle(cr, pal::chocolate, 708, 418, 96, 12, 8, 7);
            break;
        case 8:
            shape(
                cr, [](cairo_t* k) { blob(k, 708, Y(428), 44, 14, 0.25, 9); }, pal::cream, 0.4);
            sprinkles(cr, 4, 708, 430, 30, 8, 6, 131);
            break;
        default:
            creamSwirl(cr, 708, 424, 90, pal::lilac);
            break;
    }
}

void pancakeFruit(cairo_t* cr, int j) {
    const char* code = pickCode(
        {"1f353", "1fad0", "1f34c", "1f95d", "1f352", "1f347", "1f351", "1f34a", "1f34d", "1f349"}, j);
    // Two pieces lean outwards to the left and right, and the third, slightly larger and higher,
    // is drawn last so that it lies in front of both.
    sticker(cr, code, 664, 446, 46, -0.3);
    sticker(cr, code, 752, 446, 46, 0.3);
    sticker(cr, code, 708, 462, 50);
}

void pancakeTopper(cairo_t* cr, int j) {
    const Color c = pick({pal::white, pal::pink, pal::mint, pal::chocolate.lighter(0.2), pal::butter,
                          pal::sky, pal::lilac, pal::red, pal::lime, pal::orange},
                         j);
    // A darker melted puddle first, then the scoop resting in it and the cherry on top. The
    // outline seed passed to the scoop depends on the choice.
    shape(
        cr, [](cairo_t* k) { blob(k, 702, Y(486), 34, 12, 0.1, 4); }, c.darker(0.05), 0.5);
    scoop(cr, 702, 500, 30, c, 140 + j);
    sticker(cr, "1f352", 706, 536, 24);
}

// ---- dish 6: the sundae glass ----

constexpr double kGlassX = 708, kRimY = 360, kRimRx = 124, kRimRy = 24;

// The part of the glass behind the ice cream: foot, stem and the inside of the far wall, seen
// through the rim. glassFront() is the near wall. deco_base centres both pictures on the same
// design point, so the halves meet exactly when they are laid over each other.
void glassBack(cairo_t* cr) {
    // stem and foot
    shape(
        cr, [](cairo_t* k) { ellipse(k, kGlassX, Y(186), 78, 16); }, pal::sky.lighter(0.3), 1.0);
    shape(
        cr, [](cairo_t* k) { roundedRect(k, kGlassX - 12, Y(262), 24, 76, 8); }, pal::sky.lighter(0.3), 0.2);
    // the far inside wall
    shape(
        cr, [](cairo_t* k) { ellipse(k, kGlassX, Y(kRimY), kRimRx, kRimRy); }, pal::sky.lighter(0.55), 0.2,
        false);
}

void glassFront(cairo_t* cr) {
    auto cup = [](cairo_t* k) {
        // Runs down the left side to the bottom at 256, up the right side, and back along the near
        // lip. That lip dips to about 339 in the middle while the far rim lies around 360, which
        // leaves the opening where the scoops show. Both halves use the same rim constants, so the
        // glass can be resized without them coming apart.
        cairo_move_to(k, kGlassX - kRimRx, Y(kRimY));
        cairo_curve_to(k, kGlassX - kRimRx, Y(kRimY - 30 - kRimRy), kGlassX - kRimRx, Y(262), kGlassX,
                       Y(256));
        cairo_curve_to(k, kGlassX + kRimRx, Y(262), kGlassX + kRimRx, Y(kRimY - 30 - kRimRy),
                       kGlassX + kRimRx, Y(kRimY));
        cairo_curve_to(k, kGlassX + kRimRx, Y(kRimY - kRimRy - 4), kGlassX - kRimRx, Y(kRimY - kRimRy - 4),
                       kGlassX - kRimRx, Y(kRimY));
        cairo_close_path(k);
    };
    shape(cr, cup, pal::sky.lighter(0.2).alpha(0.96), 0.3);
    pal::white.alpha(0.7).use(cr);
    roundedRect(cr, kGlassX - 96, Y(kRimY - 12), 16, 62, 8);
    cairo_fill(cr);
    pal::pink.use(cr);
    cairo_rectangle(cr, kGlassX - 112, Y(kRimY - 30), 224, 8);
    cairo_fill(cr);
}

// Choice 0 is the ice cream as the station made it: strawberry with chocolate chips.
Color scoopColour(int j, int which) {
    // As with the pancakes, zero needs its own line before the lists. Choice 10 mixes three
    // flavours by scoop, 0 pink, 1 mint, 2 butter; the list below ends at nine because ten has
    // already returned.
    if (j == 0) return Color::hex(0xff8fb0);
    if (j == 10) return pick({pal::pink, pal::mint, pal::butter}, which + 1);
    return pick({pal::pink, pal::chocolate.lighter(0.25), pal::cream, pal::mint, pal::lilac, pal::orange,
                 pal::lime.lighter(0.2), pal::paper, pal::yellow},
                j);
}

void sundaeScoops(cairo_t* cr, int j) {
    // The two lower scoops come first and the upper one last, so it rests in front of them. Each
    // gets a seed from its own range, which keeps their wavy outlines from being copies.
    scoop(cr, kGlassX - 44, 376, 46, scoopColour(j, 0), 150 + j);
    scoop(cr, kGlassX + 44, 376, 46, scoopColour(j, 1), 160 + j);
    scoop(cr, kGlassX, 426, 48, scoopColour(j, 2), 170 + j);
    if (j == 0) sprinkles(cr, 1, kGlassX, 402, 62, 38, 16, 180);
    if (j == 4 || j == 8) {
        sprinkles(cr, 1, kGlassX, 400, 80, 50, 20, unsigned(180 + j));
    }
}

void sundaeSauce(cairo_t* cr, int j) {
    const Color c = pick({pal::chocolate, pal::red, pal::wood, pal::purple, pal::white, pal::mint,
                          pal::yellow, pal::pink, pal::orange, pal::crust},
                         j);
    shape(
        cr,
        [](cairo_t* k) {
            // A cap over the top scoop, which is centred at 426, with two drips running down its
            // front. The numbers are fitted to that scoop, so moving it means moving this path
            // too.
            cairo_move_to(k, kGlassX - 44, Y(446));
            cairo_curve_to(k, kGlassX - 40, Y(486), kGlassX + 40, Y(486), kGlassX + 44, Y(446));
            cairo_line_to(k, kGlassX + 36, Y(432));
            cairo_curve_to(k, kGlassX + 34, Y(404), kGlassX + 22, Y(404), kGlassX + 20, Y(430));
            cairo_line_to(k, kGlassX - 6, Y(428));
            cairo_curve_to(k, kGlassX - 8, Y(394), kGlassX - 22, Y(394), kGlassX - 24, Y(430));
            cairo_close_path(k);
        },
        c, 0.3);
}

void sundaeSprinkles(cairo_t* cr, int j) {
    sprinkles(cr, j - 1, kGlassX, 420, 64, 40, 26, unsigned(190 + j));
}

void sundaeFruit(cairo_t* cr, int j) {
    const char* code = pickCode(
        {"1f353", "1f34c", "1fad0", "1f95d", "1f351", "1f347", "1f34a", "1f34d", "1f349", "1f965"}, j);
    // With both pieces the measured box would be wide and mostly empty, and each fruit would
    // shrink to a small mark on the tile. One piece in the middle fills it.
    if (gThumb) {
        sticker(cr, code, kGlassX, 410, 42);
        return;
    }
    sticker(cr, code, kGlassX - 70, 410, 42, -0.4);
    sticker(cr, code, kGlassX + 70, 410, 42, 0.4);
}

void sundaeStick(cairo_t* cr, int j) {
    // Kinds 0 to 4 are things stuck into the cream, kinds 5 to 9 spoons and straws. The small
    // table is read for kinds 1 to 4, as the wafer of kind 0 is drawn by hand; its slot keeps the
    // index equal to the kind.
    const int kind = (j - 1) % 10;
    if (kind <= 4) {  // a wafer or cookie standing in the cream
        const char* codes[] = {"", "1f36a", "1f968", "1f36b", "1f361"};
        if (kind == 0) {
            cairo_save(cr);
            cairo_translate(cr, kGlassX + 56, Y(420));
            cairo_rotate(cr, 0.35);
            shape(
                cr, [](cairo_t* k) { roundedRect(k, -12, -60, 24, 100, 5); }, pal::woodLight, 0.5);
            cairo_restore(cr);
        } else {
            sticker(cr, codes[kind], kGlassX + 60, 452, 52, 0.3);
        }
        return;
    }
    // a long spoon or straw standing in the glass, its top above the rim
    const Color c = pick({pal::steel, pal::pink, pal::sky, pal::lime, pal::red}, kind - 4);
    // The same line stroked twice, 14 wide in ink and then 9 in colour, which leaves a 2.5
    // outline. Colours start at kind 5, so kind - 4 counts them from 1 as pick() expects.
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    pal::ink.use(cr);
    cairo_set_line_width(cr, 14);
    cairo_move_to(cr, kGlassX + 40, Y(290));
    cairo_line_to(cr, kGlassX + 86, Y(452));
    cairo_stroke(cr);
    c.use(cr);
    cairo_set_line_width(cr, 9);
    cairo_move_to(cr, kGlassX + 40, Y(290));
    cairo_line_to(cr, kGlassX + 86, Y(452));
    cairo_stroke(cr);
    cairo_restore(cr);
    // The last two kinds also carry a sticker at the upper end of the straw, so its position has
    // to follow the line's end point.
    if (kind >= 8) sticker(cr, kind == 8 ? "1f387" : "1f36d", kGlassX + 88, 462, 40);
}

void sundaeTopper(cairo_t* cr, int j) {
    if (j == 3) {
        candle(cr, kGlassX + 4, 470, 36, pal::pink);
        return;
    }
    sticker(cr,
            pickCode({"1f352", "1f353", "", "2b50", "2764", "1f36b", "1f36a", "1f6a9", "1f451", "1f338"}, j),
            kGlassX + 4, 494, 54);
}

// ---- dish 7: the popcorn box ----

auto boxPath = [](cairo_t* k) {
    // The front of the box, narrower at the foot (160) than at the top (220) and centred on x =
    // 698. It serves as body, clip and outline in boxFront(), so one change keeps the three in
    // line.
    cairo_move_to(k, 618, Y(240));
    cairo_line_to(k, 778, Y(240));
    cairo_line_to(k, 808, Y(420));
    cairo_line_to(k, 588, Y(420));
    cairo_close_path(k);
};

void popcornPlate(cairo_t* cr) {
    shape(
        cr, [](cairo_t* k) { ellipse(k, 712, Y(244), 176, 52); }, pal::sky.lighter(0.35), 1.0);
    shape(
        cr, [](cairo_t* k) { ellipse(k, 712, Y(248), 140, 36); }, pal::white, 0, false);
}

void boxBack(cairo_t* cr) {
    shape(
        cr,
        [](cairo_t* k) {
            cairo_move_to(k, 588, Y(420));
            cairo_line_to(k, 808, Y(420));
            cairo_line_to(k, 798, Y(402));
            cairo_line_to(k, 598, Y(402));
            cairo_close_path(k);
        },
        pal::red.darker(0.35), 0.4, false);
}

void boxFront(cairo_t* cr, int j) {
    const Color c = j == 0 ? pal::red
                           : pick({pal::red, pal::sky, pal::green, pal::purple, pal::orange, pal::pink,
                                   pal::yellow, pal::mint, pal::navy, pal::red},
                                  j);
    // White body first, then the pattern clipped to it, the outline, and the star on top. Choice 0
    // is the plain box with a red band, choice 10 has a different colour per stripe, and the rest
    // have stripes in one colour.
    shape(cr, boxPath, pal::white, 1.0, false);
    cairo_save(cr);
    boxPath(cr);
    cairo_clip(cr);
    const Color rainbow[] = {pal::red, pal::orange, pal::yellow, pal::green, pal::sky, pal::purple};
    for (int s = 0; s < 6; ++s) {
        (j == 10 ? rainbow[s] : c).use(cr);
        // Six stripes 20 wide, one every 40, starting at the left edge of the top. Their feet are
        // shifted by (s - 2.5) * 4, from -10 for the first to +10 for the last, so they fan out
        // slightly. What reaches past the slanted sides is cut off by the clip.
        const double x0 = 588 + s * 40;
        cairo_move_to(cr, x0, Y(420));
        cairo_line_to(cr, x0 + 20, Y(420));
        cairo_line_to(cr, x0 + 20 + (s - 2.5) * 4, Y(240));
        cairo_line_to(cr, x0 + (s - 2.5) * 4, Y(240));
        cairo_close_path(cr);
        // The plain box drops each stripe's path without painting it. The path has to be cleared
        // and not just left, or the stripes would be filled together with the band below.
        if (j != 0)
            cairo_fill(cr);
        else
            cairo_new_path(cr);
    }
    if (j == 0) {
        pal::red.use(cr);
        cairo_rectangle(cr, 580, Y(330), 240, 30);
        cairo_fill(cr);
    }
    // The clip has to go before the outline is stroked, or the outer half of the line would be cut
    // away. Clipping also used up the path, so the box is traced again.
    cairo_restore(cr);
    boxPath(cr);
    pal::ink.use(cr);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    shape(
        cr, [](cairo_t* k) { softStar(k, 698, Y(318), 26, 12); }, pal::yellow, 0.3);
}

void popcornHeap(cairo_t* cr, int j) {
    const Color base =
        j == 0 ? pal::paper
               : pick({pal::butter, pal::wood.lighter(0.3), pal::paper, pal::rose, pal::paper}, j);
    const Color rainbow[] = {pal::rose, pal::mint, pal::butter, pal::lilac, pal::sky};
    Rng rng{unsigned(210 + j)};
    for (int i = 0; i < 34; ++i) {
        // The heap is highest in the middle: at x = 698 a piece can lie up to 70 above the base
        // line at 408, at x = 600 just about 22. Random heights below that limit fill the mound
        // all the way down.
        double x = rng.range(600, 796), y = 408 + rng.range(0, 1) * (70 - std::pow((x - 698) / 100, 2) * 50);
        const Color c = j == 5 ? rainbow[i % 5] : base;
        // The outline seed mixes the piece number with the choice, so the pieces in a heap differ
        // from one another.
        shape(
            cr, [&](cairo_t* k) { blob(k, x, Y(y), 17, 15, 0.25, i + 3 * j, 6); }, c, 0.3);
    }
    if (j == 3) drizzle(cr, pal::chocolate, 698, 440, 90, 20, 9, 5);
}

void balloon(cairo_t* cr, int j) {
    const Color c = pick({pal::red, pal::sky, pal::yellow, pal::green, pal::purple, pal::orange, pal::pink,
                          pal::mint, pal::navy, pal::lilac},
                         j);
    cairo_save(cr);
    pal::ink.use(cr);
    cairo_set_line_width(cr, 2.5);
    // String first, then the knot, then the balloon, whose lower edge at 418 hides the top of the
    // knot at 422.
    cairo_move_to(cr, 504, Y(416));
    cairo_curve_to(cr, 490, Y(380), 520, Y(340), 500, Y(300));
    cairo_stroke(cr);
    cairo_restore(cr);
    shape(
        cr,
        [](cairo_t* k) {
            cairo_move_to(k, 498, Y(412));
            cairo_line_to(k, 510, Y(412));
            cairo_line_to(k, 504, Y(422));
            cairo_close_path(k);
        },
        c, 0);
    shape(
        cr, [](cairo_t* k) { ellipse(k, 504, Y(462), 36, 44); }, c, 0.6);
}

void drinkCup(cairo_t* cr, int j) {
    const Color c = pick({pal::red, pal::sky, pal::green, pal::orange, pal::pink, pal::purple, pal::yellow,
                          pal::mint, pal::navy, pal::lime},
                         j);
    const double x = 870;
    // Cup, band, lid, then straw, from back to front. The lid spans 378 to 392 and so covers the
    // cup's upper edge at 380; the straw starts at the top of the lid.
    shape(
        cr,
        [x](cairo_t* k) {
            cairo_move_to(k, x - 28, Y(276));
            cairo_line_to(k, x + 28, Y(276));
            cairo_line_to(k, x + 38, Y(380));
            cairo_line_to(k, x - 38, Y(380));
            cairo_close_path(k);
        },
        c, 0.8);
    pal::white.use(cr);
    cairo_rectangle(cr, x - 33, Y(340), 66, 14);
    cairo_fill(cr);
    shape(
        cr, [x](cairo_t* k) { roundedRect(k, x - 42, Y(392), 84, 14, 6); }, pal::white, 0.2);
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    pal::ink.use(cr);
    cairo_set_line_width(cr, 10);
    cairo_move_to(cr, x + 4, Y(392));
    cairo_line_to(cr, x + 18, Y(420));
    cairo_stroke(cr);
    c.lighter(0.4).use(cr);
    cairo_set_line_width(cr, 6);
    cairo_move_to(cr, x + 4, Y(392));
    cairo_line_to(cr, x + 18, Y(420));
    cairo_stroke(cr);
    cairo_restore(cr);
}

void partyStar(cairo_t* cr, int j) {
    // The sticker is centred on the very point kUseAt gives for this item, 958, 474, so it fills
    // its picture evenly. The candy below follows the same pattern with 852, 452.
    sticker(cr,
            pickCode(
                {"2b50", "1f31f", "1fa84", "1f389", "1f38a", "1f451", "1f3c6", "1f39f", "1f3ac", "1f387"}, j),
            958, 474, 74);
}

void candy(cairo_t* cr, int j) {
    sticker(
        cr,
        pickCode({"1f36c", "1f36d", "1f36b", "1f36a", "1f369", "1f968", "1f366", "1f9c1", "1f361", "1f36f"},
                 j),
        852, 452, 66);
}

// ---- what to draw for a name ----

// Draws dish d's use item of category k, choice j (0 = the plain one some dishes start with),
// in design space.
void drawUseItem(cairo_t* cr, int d, int k, int j) {
    // Dish and category are joined into one number, so 23 is dish 2, category 3. This is
    // unambiguous as long as the category stays below 10. A pair without a case draws nothing, and
    // a new item needs a case here as well as a point in kUseAt.
    switch (d * 10 + k) {
        case 11:
            return burgerBottomBun(cr, j);
        case 12:
            return burgerPatty(cr, j);
        case 13:
            return burgerCheese(cr, j);
        case 14:
            return burgerGreens(cr, j);
        case 15:
            return burgerSlices(cr, j);
        case 16:
            return burgerTopping(cr, j);
        case 17:
            return burgerPick(cr, j);
        case 21:
            return donutIcing(cr, j);
        case 22:
            return donutSprinkles(cr, j);
        case 23:
            return donutDrizzle(cr, j);
        case 24:
            return donutCandies(cr, j);
        case 25:
            return donutTopper(cr, j);
        case 31:
            return pastaNest(cr, j);
        case 32:
            return pastaSauce(cr, j);
        case 33:
            return pastaCheese(cr, j);
        case 34:
            return pastaGreens(cr, j);
        case 35:
            return pastaTopper(cr, j);
        case 41:
            return pizzaSauce(cr, j);
        case 42:
            return pizzaCheese(cr, j);
        case 43:
            return pizzaMeat(cr, j);
        case 44:
            return pizzaVeg(cr, j);
        case 45:
            return pizzaSmall(cr, j);
        case 46:
            return pizzaFinish(cr, j);
        case 51:
            return pancakeStack(cr, j);
        case 52:
            return pancakeSyrup(cr, j);
        case 53:
            return pancakeCream(cr, j);
        case 54:
            return pancakeFruit(cr, j);
        case 55:
            return pancakeTopper(cr, j);
        case 61:
            return sundaeScoops(cr, j);
        case 62:
            return sundaeSauce(cr, j);
        case 63:
            return sundaeSprinkles(cr, j);
        case 64:
            return sundaeFruit(cr, j);
        case 65:
            return sundaeStick(cr, j);
        case 66:
            return sundaeTopper(cr, j);
        case 71:
            return boxFront(cr, j);
        case 72:
            return popcornHeap(cr, j);
        case 73:
            return balloon(cr, j);
        case 74:
            return drinkCup(cr, j);
        case 75:
            return partyStar(cr, j);
        case 76:
            return candy(cr, j);
        default:
            return;
    }
}

// Draws `fn` (design space) with the design point `at` at the centre of the picture.
void placeAt(Picture& pic, At at, const std::function<void(cairo_t*)>& fn) {
    // Moves the frame without scaling it. For a picture of 200 by 100 and the point 708, 336, the
    // shift is -608, -382, which takes the canvas position 708, 432 to 100, 50, the centre. What
    // lies beyond the picture's edge is cut off. The callback runs before this returns, so it may
    // hold references to the caller's locals.
    cairo_save(pic.cr);
    cairo_translate(pic.cr, pic.w() / 2 - at.x, pic.h() / 2 - Y(at.y));
    fn(pic.cr);
    cairo_restore(pic.cr);
}

// The box of what `fn` draws in design space (canvas coordinates, y down), found by drawing it
// once into a scratch surface the size of the screen.
struct Box {
    // The lower bounds are the first painted pixel and the upper ones one past the last, so x1 -
    // x0 is the width with nothing to add.
    double x0, y0, x1, y1;
};
Box drawnBox(const std::function<void(cairo_t*)>& fn) {
    const int W = 1400, H = 768;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
    cairo_t* cr = cairo_create(s);
    fn(cr);
    // The context is done with before the pixels are read, and the flush makes sure pending
    // drawing has reached memory. The data belongs to the surface, so the surface itself may be
    // destroyed only after the scan.
    cairo_destroy(cr);
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    // Starts inside out, with the lower bounds at the far edge and the upper ones at zero, so the
    // first painted pixel sets all four.
    Box b{double(W), double(H), 0, 0};
    for (int y = 0; y < H; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < W; ++x) {
            // The top byte of an ARGB32 pixel is its alpha. Pixels under 24 of 255 are skipped, so
            // that faint fringes do not make the box larger than what the eye sees.
            if ((row[x] >> 24) < 24) continue;
            b.x0 = std::min(b.x0, double(x));
            b.x1 = std::max(b.x1, double(x + 1));
            b.y0 = std::min(b.y0, double(y));
            b.y1 = std::max(b.y1, double(y + 1));
        }
    }
    cairo_surface_destroy(s);
    // Nothing was painted. A box of one unit keeps the caller's divisions by width and height away
    // from zero.
    if (b.x1 <= b.x0) b = {0, 0, 1, 1};
    return b;
}

// The dish each category is seen on in its thumbnail: layers of a burger or a sundae make
// sense on their own; sprinkles and drizzles need the dish under them.
void thumbBackdrop(cairo_t* cr, int d, int k) {
    // Runs inside the drawing that gets measured, so the thumbnail is framed on the dish with its
    // topping and not on a few scattered sprinkles. It must come before the item, which would
    // otherwise be hidden under the dish.
    switch (d) {
        case 2:
            if (k >= 2 && k <= 3) donutBase(cr);
            break;
        case 4:
            if (k >= 2) pizzaBase(cr);
            break;
        case 6:
            if (k >= 2 && k <= 3) sundaeScoops(cr, 0);
            break;
        default:
            break;
    }
}

}  // namespace

ARTGEN_PAINTER(deco_use) {
    // The numbers in the file name decide everything: dish, category, choice. The numbers 2, 3, 5,
    // for example, give the donut's fifth drizzle, red, centred on 712, 256. A name with too few
    // numbers leaves the picture empty.
    const auto n = digitsOf(pic.name);  // DV d _UseItem k _ j  [_ j]
    if (n.size() < 3) return;
    const int d = n[0], k = n[1];
    // Has to come before the table is read: with both numbers between 1 and 7 the look-up stays
    // inside its eight by eight entries.
    if (d < 1 || d > 7 || k < 1 || k > 7) return;
    // For the burger a fourth number means the top bun, and that number is the choice; the third
    // is not used. It has its own anchor, since the table's row describes the bottom bun.
    if (d == 1 && n.size() >= 4) {  // the waiting top bun
        const int j = n[3];
        placeAt(pic, kTopBunAt, [j](cairo_t* cr) { burgerTopBun(cr, j); });
        return;
    }
    const int j = n[2];
    placeAt(pic, {kUseAt[d][k].x, kUseAt[d][k].y}, [&](cairo_t* cr) { drawUseItem(cr, d, k, j); });
}

ARTGEN_PAINTER(deco_thumb) {
    const auto n = digitsOf(pic.name);  // DV d _ItemThumb k _ j
    if (n.size() < 3) return;
    const int d = n[0], k = n[1], j = n[2];
    cairo_t* cr = pic.cr;
    const double w = pic.w(), h = pic.h();
    // The tile's colour goes by category, not by choice, so the thumbnails of one list share a
    // background.
    const Color tile = pick(
        {pal::rose, pal::butter, pal::mint, pal::sky, pal::lilac, pal::lime, pal::orange.lighter(0.4)}, k);
    shape(
        cr, [&](cairo_t* c) { roundedRect(c, 7, 6, w - 14, h - 14, 18); }, pal::paper, 0.8, false);
    shape(
        cr, [&](cairo_t* c) { roundedRect(c, 14, 13, w - 28, h - 28, 13); }, tile.lighter(0.35), 0, false);

    // Called twice below, once to measure and once to draw, so it must paint the same both times.
    // That holds because the scattered pieces start from fixed seeds and gThumb stays on across
    // both calls.
    auto item = [&](cairo_t* c) {
        if (d == 1 && burgerThumb(c, k, j)) return;
        thumbBackdrop(c, d, k);
        // Popcorn goes behind the box front, so the box is shown filled; drawn after it, the heap
        // would cover the upper edge.
        if (d == 7 && k == 1) popcornHeap(c, 0);
        drawUseItem(c, d, k, j);
    };
    // Must be on before measuring and stay on until the drawing is finished, or the box would
    // belong to another picture than the one shown. It is switched off at the end because the same
    // thread may go on to draw the full item.
    gThumb = true;
    const Box b = drawnBox(item);
    const double side = std::min(w, h) - 30;
    // Long flat layers (a burger's, syrup) are shown close up, cut by the tile, so their colour
    // and texture read at thumbnail size.
    const double stretch = (b.x1 - b.x0) > 2.5 * (b.y1 - b.y0) ? 2.6 : 1.0;
    // The smaller of the two scales wins, so the height always fits. For a box of 300 by 60 and a
    // side of 120, the stretch applies and gives min(2, 1.04) = 1.04: the item is 312 wide and its
    // ends are cut by the tile. Without the stretch it would be scaled by 0.4 and be just 24 high.
    const double scale = std::min(side / (b.y1 - b.y0), stretch * side / (b.x1 - b.x0));
    cairo_save(cr);
    // Clips to the inner coloured tile, with the same corners, so enlarged items end at its edge
    // and leave the paper border free.
    roundedRect(cr, 14, 13, w - 28, h - 28, 13);
    cairo_clip(cr);
    // Cairo applies these to a point in reverse order: the middle of the box goes to the origin,
    // is scaled there, and is then moved to the middle of the tile. In another order the item
    // would slide away from the centre as the scale changes.
    cairo_translate(cr, w / 2, h / 2);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -(b.x0 + b.x1) / 2, -(b.y0 + b.y1) / 2);
    item(cr);
    cairo_restore(cr);
    gThumb = false;
}

// The dishes' own pictures that the items stand on.
ARTGEN_PAINTER(deco_base) {
    // Pictures are matched by their exact file name, and a name not listed is left empty. The
    // choice 0 pictures go through the same functions as the items the child picks, and the box
    // and the popcorn heap also use the same anchors as in kUseAt, so they line up with their
    // replacements. An anchor changed in one place has to be changed in the other.
    const std::string& n = pic.name;
    if (n == "Decoration_Donut.png")
        placeAt(pic, {706, 244}, donutBase);
    else if (n == "Decorate_PastaPlate.png")
        placeAt(pic, {702, 244}, pastaPlate);
    else if (n == "Decorate_PastaSos.png")
        placeAt(pic, {706, 264}, pastaBase);
    else if (n == "PlayArea5_PizzaUse.png")
        placeAt(pic, {706, 264}, pizzaBase);
    else if (n == "Decoration_PanCakeUse.png")
        placeAt(pic, {708, 334}, [](cairo_t* c) { pancakeStack(c, 0); });
    else if (n == "DV6_BowlBack.png")
        placeAt(pic, {656, 284}, glassBack);
    else if (n == "DV6_BowlFront.png")
        placeAt(pic, {656, 284}, glassFront);
    else if (n == "DV6_UseItem1_0.png")
        placeAt(pic, {708, 372}, [](cairo_t* c) { sundaeScoops(c, 0); });
    else if (n == "DecorationPopcornPlate.png")
        placeAt(pic, {712, 248}, popcornPlate);
    else if (n == "PopcornBoxBack.png")
        placeAt(pic, {698, 324}, boxBack);
    else if (n == "DV7_UseItem1_0.png")
        placeAt(pic, {698, 322}, [](cairo_t* c) { boxFront(c, 0); });
    else if (n == "DV7_UseItem2_0.png")
        placeAt(pic, {716, 446}, [](cairo_t* c) { popcornHeap(c, 0); });
}
