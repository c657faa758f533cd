// Pictures every station shares: the kitchen, the hob, the oven, the clock, the hint hand and
// arrow, and the blockers.
#include <cmath>
#include <string>

#include "Painter.h"
#include "kit/Draw.h"
#include "kit/Emoji.h"
#include "kit/Kitchenware.h"
#include "kit/Lettering.h"
#include "kit/Ui.h"

using namespace artgen;
using namespace artgen::kit;

namespace {

Color colorParam(const Picture& pic, const char* key, Color fallback) {
    return pic.params->has(key) ? parseColor(pic.str(key)) : fallback;
}

// Flat rim used by the hob, the oven and the bin.
Style flat(Color c, double shadow = 1) {
    Style s{c};
    s.shine = false;
    s.shadow = shadow;
    return s;
}

}  // namespace

// The kitchen behind every station: wall with a tiled splash-back, a window and a shelf, a long
// worktop with the hob at (690, 230).
ARTGEN_PAINTER(kitchen) {
    cairo_t* cr = pic.cr;
    const double w = pic.w(), h = pic.h();
    // Most station things stand between y 200 and 540, so the worktop reaches up to y ~560.
    const double edge = pic.num("counterTop", 206);  // px from the top where the worktop starts
    // Wall.
    gradient(cr, [&](cairo_t* c) { cairo_rectangle(c, 0, 0, w, edge); }, pal::wall.lighter(0.4), pal::wall, 0, edge);
    // Splash-back tiles.
    const double tilesTop = edge - 100, tile = 50;
    cairo_save(cr);
    pal::tile.use(cr);
    cairo_rectangle(cr, 0, tilesTop, w, edge - tilesTop);
    cairo_fill(cr);
    pal::white.alpha(0.9).use(cr);
    cairo_set_line_width(cr, 3);
    for (double x = 0; x <= w; x += tile) {
        cairo_move_to(cr, x, tilesTop);
        cairo_line_to(cr, x, edge);
    }
    for (double y = tilesTop; y <= edge; y += tile) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, w, y);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    // Window with a sunny sky and curtains, up and to the right of the hob.
    const double wx = 575, wy = 22, ww = 270, wh = 120;
    draw(cr, [&](cairo_t* c) { roundedRect(c, wx - 14, wy - 14, ww + 28, wh + 28, 22); }, flat(pal::white));
    gradient(cr, [&](cairo_t* c) { roundedRect(c, wx, wy, ww, wh, 12); }, Color::hex(0x6cc6ff), Color::hex(0xc9ecff), wy, wy + wh);
    cairo_save(cr);
    roundedRect(cr, wx, wy, ww, wh, 12);
    cairo_clip(cr);
    Style hill{pal::green};
    hill.shadow = 0;
    hill.shine = false;
    hill.line = 3;
    draw(cr, [&](cairo_t* c) { ellipse(c, wx + ww * 0.3, wy + wh + 40, ww * 0.5, 90); }, hill);
    hill.fill = pal::lime;
    draw(cr, [&](cairo_t* c) { ellipse(c, wx + ww * 0.85, wy + wh + 50, ww * 0.45, 90); }, hill);
    Style sun{pal::yellow};
    sun.shadow = 0;
    sun.line = 3;
    draw(cr, [&](cairo_t* c) { circle(c, wx + ww * 0.78, wy + 48, 26); }, sun);
    cairo_restore(cr);
    cairo_save(cr);
    pal::white.use(cr);
    cairo_rectangle(cr, wx + ww / 2 - 5, wy, 10, wh);
    cairo_rectangle(cr, wx, wy + wh / 2 - 5, ww, 10);
    cairo_fill(cr);
    cairo_restore(cr);
    for (int side : {-1, 1}) {
        double cx = side < 0 ? wx - 10 : wx + ww + 10;
        draw(cr, [&](cairo_t* c) {
            cairo_move_to(c, cx - side * 0, wy - 14);
            cairo_line_to(c, cx - side * 70, wy - 14);
            cairo_curve_to(c, cx - side * 40, wy + wh * 0.5, cx - side * 70, wy + wh * 0.9, cx - side * 10, wy + wh + 20);
            cairo_curve_to(c, cx + side * 20, wy + wh * 0.6, cx + side * 10, wy + wh * 0.2, cx, wy - 14);
            cairo_close_path(c);
        }, Style{pal::rose});
    }
    draw(cr, [&](cairo_t* c) { roundedRect(c, wx - 100, wy - 20, ww + 200, 14, 7); }, flat(pal::wood));
    // A shelf with jars on the right.
    draw(cr, [&](cairo_t* c) { roundedRect(c, 990, 96, 340, 18, 8); }, flat(pal::wood));
    jar(cr, 1010, 30, 58, 68, pal::orange, pal::red, 0.7);
    jar(cr, 1084, 20, 64, 78, pal::cream.darker(0.05), pal::green, 0.8);
    jar(cr, 1166, 34, 56, 64, pal::pink, pal::sky, 0.6);
    bottle(cr, 1244, 14, 40, 84, pal::yellow, pal::red);
    // Hanging utensils on the left.
    draw(cr, [&](cairo_t* c) { roundedRect(c, 160, 16, 260, 12, 6); }, flat(pal::steelDark));
    spoon(cr, 200, 24, 200, 110, 18, pal::wood);
    spoon(cr, 264, 24, 264, 118, 16, pal::steel);
    whisk(cr, 306, 26, 50, 100);
    spoon(cr, 384, 24, 384, 106, 20, pal::red);
    // Worktop: a wooden lip, then the light top that stretches to the bottom of the screen.
    gradient(cr, [&](cairo_t* c) { cairo_rectangle(c, 0, edge, w, h - edge); }, Color::hex(0xf6e7d4), Color::hex(0xead2b4), edge, h);
    // Broad wooden planks, barely there, so the worktop is not a blank field.
    cairo_save(cr);
    for (int i = 0; edge + 20 + i * 96 < h; ++i) {
        double y = edge + 20 + i * 96;
        cairo_rectangle(cr, 0, y, w, 96);
        cairo_set_source_rgba(cr, 0.55, 0.35, 0.2, i % 2 ? 0.05 : 0.0);
        cairo_fill(cr);
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, w, y);
        cairo_set_source_rgba(cr, 0.55, 0.35, 0.2, 0.16);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    cairo_save(cr);
    Rng rng{7};
    for (int i = 0; i < 60; ++i) {
        // Faint speckles: a stone worktop.
        circle(cr, rng.range(0, w), rng.range(edge + 30, h), rng.range(2, 5));
        cairo_set_source_rgba(cr, 0.6, 0.45, 0.3, 0.12);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    draw(cr, [&](cairo_t* c) { cairo_rectangle(c, -10, edge - 6, w + 20, 26); }, flat(pal::wood, 0.8));
    // The hob plate and its burner under the fire at (690, 230).
    const double hx = 690, hy = h - 230;
    draw(cr, [&](cairo_t* c) { roundedRect(c, hx - 190, hy - 96, 380, 200, 40); }, flat(pal::charcoal));
    Style ring{Color::hex(0x2f323b)};
    ring.shadow = 0;
    ring.shine = false;
    ring.line = 3;
    draw(cr, [&](cairo_t* c) { ellipse(c, hx, hy + 4, 120, 62); }, ring);
    ring.fill = Color::hex(0x6b7080);
    draw(cr, [&](cairo_t* c) { ellipse(c, hx, hy + 4, 70, 34); }, ring);
    // Knob spot of the hob (donut and pasta turn the hob on there).
    draw(cr, [&](cairo_t* c) { roundedRect(c, 386 - 80, h - 68 - 46, 160, 92, 30); }, flat(pal::steel, 0.5));
    Style dial{pal::steelDark.lighter(0.4)};
    dial.shadow = 0;
    dial.shine = false;
    draw(cr, [&](cairo_t* c) { ellipse(c, 386, h - 68, 56, 32); }, dial);
    drawEmoji(cr, "1f525", 386 + 62, h - 68 - 30, 26, EmojiStyle{true, false});
    // No bin here: its dark mouth comes with its front picture, so a station without a bin (the
    // pancake's) has no hole in its worktop.
}

// The round cover of the burner (also turned as the hob knob): style colour via color=.
ARTGEN_PAINTER(hob_cap) {
    cairo_t* cr = pic.cr;
    const double w = pic.w(), h = pic.h(), m = lineFor(pic.unit()) * 3;
    const Color body = colorParam(pic, "color", pal::steel);
    draw(cr, [&](cairo_t* c) {
        ellipse(c, w / 2, h * 0.58, w / 2 - m, h * 0.36 - m * 0.5);
    }, Style{body.darker(0.2)});
    draw(cr, [&](cairo_t* c) { ellipse(c, w / 2, h * 0.48, w / 2 - m, h * 0.36 - m * 0.5); }, Style{body});
    const Color grip = colorParam(pic, "grip", pal::red);
    draw(cr, [&](cairo_t* c) {
        roundedRect(c, w / 2 - w * 0.09, h * 0.12, w * 0.18, h * 0.42, w * 0.06);
        ellipse(c, w / 2, h * 0.5, w * 0.2, h * 0.12);
    }, Style{grip, pal::ink, -1, true, 0.6, true, true, true});
}

// Burner flames, frame=1|2 (the game swaps them every 0.2 s).
ARTGEN_PAINTER(hob_fire) {
    cairo_t* cr = pic.cr;
    const double w = pic.w(), h = pic.h();
    const int frame = pic.integer("frame", 1);
    const int n = 9;
    for (int layer = 0; layer < 2; ++layer) {
        Style s{layer == 0 ? Color::hex(0x4aa3ff) : Color::hex(0xffb13b)};
        s.shadow = layer == 0 ? 0.5 : 0;
        s.merge = true;
        draw(cr, [&](cairo_t* c) {
            for (int i = 0; i < n; ++i) {
                double a = M_PI * (0.05 + 0.9 * i / (n - 1));
                double x = w / 2 - std::cos(a) * w * 0.4;
                double base = h * 0.78 + std::sin(a) * h * 0.12;
                bool tall = (i + frame) % 2 == 0;
                double fh = h * (layer == 0 ? (tall ? 0.62 : 0.46) : (tall ? 0.4 : 0.28));
                double fw = w * (layer == 0 ? 0.055 : 0.034);
                // A teardrop whose tip leans a little, the other way in the other frame.
                double lean = fw * (tall ? 0.5 : -0.5);
                cairo_move_to(c, x + lean, base - fh);
                cairo_curve_to(c, x + fw * 1.3, base - fh * 0.42, x + fw * 1.2, base, x, base);
                cairo_curve_to(c, x - fw * 1.2, base, x - fw * 1.3, base - fh * 0.42, x + lean, base - fh);
                cairo_close_path(c);
            }
        }, s);
    }
}

// Front lip of the bin the game drops used things into.
ARTGEN_PAINTER(bin_front) {
    cairo_t* cr = pic.cr;
    const double w = pic.w(), h = pic.h(), m = lineFor(pic.unit()) * 3;
    const Color body = colorParam(pic, "color", pal::green);
    // The open mouth, behind the front's rim.
    Style mouth{Color::hex(0x3a3f4b)};
    mouth.shine = false;
    draw(cr, [&](cairo_t* c) { ellipse(c, w / 2, h * 0.36, w / 2 - m, h * 0.3); }, mouth);
    draw(cr, [&](cairo_t* c) {
        cairo_move_to(c, m, h * 0.35);
        cairo_curve_to(c, w * 0.3, h * 0.62, w * 0.7, h * 0.62, w - m, h * 0.35);
        cairo_line_to(c, w - m * 2, h);
        cairo_line_to(c, m * 2, h);
        cairo_close_path(c);
    }, Style{body});
    draw(cr, [&](cairo_t* c) {
        cairo_move_to(c, m, h * 0.35);
        cairo_curve_to(c, w * 0.3, h * 0.62, w * 0.7, h * 0.62, w - m, h * 0.35);
        cairo_curve_to(c, w * 0.7, h * 0.78, w * 0.3, h * 0.78, m, h * 0.35);
        cairo_close_path(c);
    }, Style{body.lighter(0.3), pal::ink, -1, true, 0, false, false});
    drawEmoji(cr, "267b", w / 2, h * 0.66, h * 0.3, EmojiStyle{true, false});
}

// The oven (style=freezer gives the freezer, which shares its door, switch and lamp):
// part=back|front|door|dooropen|heat|switch|lamp.
// Geometry in the game's coordinates: body centred at (182, 496), 350 x 320; door at
// (276, 504); controls at x 155 (switch at y 420, lamp at y 530).
ARTGEN_PAINTER(oven) {
    cairo_t* cr = pic.cr;
    const double w = pic.w(), h = pic.h();
    const std::string part = pic.str("part", "front");
    const bool freezer = pic.str("style", "oven") == "freezer";
    // The freezer reuses the oven's door, switch and lamp pictures, so it keeps the oven's red and
    // only differs inside and by its sticker.
    const Color body = pal::red;
    const Color inside = freezer ? Color::hex(0xdff6ff) : Color::hex(0x4b3a3a);
    const double m = lineFor(320) * 3;
    // Where the door opening sits in the body picture (the door is 164 x 206 at (276, 504)).
    const double holeX = w / 2 + (276 - 182) - 82, holeY = h / 2 - (504 - 496) - 103;
    auto hole = [&](cairo_t* c) { roundedRect(c, holeX, holeY, 164, 206, 18); };
    if (part == "back") {
        draw(cr, [&](cairo_t* c) { roundedRect(c, m, m, w - 2 * m, h - 2 * m, 30); }, Style{body.darker(0.2)});
        Style in{inside};
        in.shadow = 0;
        in.shine = false;
        draw(cr, hole, in);
        cairo_save(cr);
        hole(cr);
        cairo_clip(cr);
        (freezer ? pal::white : Color::hex(0x8a7070)).alpha(0.8).use(cr);
        cairo_set_line_width(cr, 5);
        for (int i = 1; i <= 2; ++i) {
            cairo_move_to(cr, holeX, holeY + 206 * i / 3.0);
            cairo_line_to(cr, holeX + 164, holeY + 206 * i / 3.0);
        }
        cairo_stroke(cr);
        cairo_restore(cr);
    } else if (part == "front") {
        // The body with the door opening cut out, so what is inside shows when the door opens.
        cairo_push_group(cr);
        draw(cr, [&](cairo_t* c) { roundedRect(c, m, m, w - 2 * m, h - 2 * m, 30); }, Style{body});
        // Control panel on the left.
        Style panel{body.lighter(0.25)};
        panel.shadow = 0;
        panel.shine = false;
        draw(cr, [&](cairo_t* c) { roundedRect(c, m * 3, m * 3, holeX - m * 5, h - m * 6, 18); }, panel);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        hole(cr);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        hole(cr);
        cairo_set_line_width(cr, autoLine(cr));
        pal::ink.use(cr);
        cairo_stroke(cr);
        cairo_pop_group_to_source(cr);
        cairo_paint(cr);
        drawEmoji(cr, freezer ? "2744" : "1f525", m * 3 + (holeX - m * 5) / 2, h * 0.5, 44);
        // Little feet.
        for (double fx : {w * 0.18, w * 0.82})
            draw(cr, [&](cairo_t* c) { roundedRect(c, fx - 24, h - m - 6, 48, 12, 6); }, flat(pal::charcoal, 0));
    } else if (part == "door") {
        const double dm = lineFor(200) * 2;
        draw(cr, [&](cairo_t* c) { roundedRect(c, dm, dm, w - 2 * dm, h - 2 * dm, 18); }, Style{body.lighter(0.1)});
        Style glass{freezer ? pal::sky.lighter(0.6).alpha(0.9) : Color::hex(0x2b2226, 0.85)};
        glass.shadow = 0;
        glass.shine = false;
        glass.shade = false;
        draw(cr, [&](cairo_t* c) { roundedRect(c, w * 0.16, h * 0.26, w * 0.68, h * 0.56, 14); }, glass);
        cairo_save(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
        cairo_move_to(cr, w * 0.24, h * 0.74);
        cairo_line_to(cr, w * 0.44, h * 0.3);
        cairo_line_to(cr, w * 0.52, h * 0.3);
        cairo_line_to(cr, w * 0.32, h * 0.74);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_restore(cr);
        draw(cr, [&](cairo_t* c) { roundedRect(c, w * 0.2, h * 0.08, w * 0.6, h * 0.09, h * 0.045); }, Style{pal::steel});
    } else if (part == "dooropen") {
        // Swung open to the right: hinge on the picture's left edge, seen at a slant.
        const double dm = lineFor(200) * 2;
        auto panelPath = [&](cairo_t* c) {
            cairo_move_to(c, dm, dm);
            cairo_line_to(c, w * 0.55, h * 0.16);
            cairo_line_to(c, w * 0.55, h * 0.84);
            cairo_line_to(c, dm, h - dm);
            cairo_close_path(c);
        };
        draw(cr, panelPath, Style{body.lighter(0.1)});
        Style glass{freezer ? pal::sky.lighter(0.6) : Color::hex(0x2b2226, 0.85)};
        glass.shadow = 0;
        glass.shine = glass.shade = false;
        draw(cr, [&](cairo_t* c) {
            cairo_move_to(c, w * 0.1, h * 0.28);
            cairo_line_to(c, w * 0.45, h * 0.32);
            cairo_line_to(c, w * 0.45, h * 0.7);
            cairo_line_to(c, w * 0.1, h * 0.74);
            cairo_close_path(c);
        }, glass);
        draw(cr, [&](cairo_t* c) { roundedRect(c, w * 0.58, h * 0.38, w * 0.12, h * 0.24, 10); }, Style{pal::steel});
    } else if (part == "heat") {
        // A warm (or frosty) glow, faded in by the game while it bakes.
        cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h / 2, 4, w / 2, h / 2, std::min(w, h) / 2);
        Color c = freezer ? pal::sky.lighter(0.5) : pal::orange;
        cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, 0.85);
        cairo_pattern_add_color_stop_rgba(g, 0.6, c.r, c.g, c.b, 0.45);
        cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
        cairo_set_source(cr, g);
        roundedRect(cr, 0, 0, w, h, 24);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    } else if (part == "switch") {
        double r = std::min(w, h) / 2 - lineFor(pic.unit()) * 2.5;
        draw(cr, [&](cairo_t* c) { circle(c, w / 2, h / 2, r); }, Style{pal::steel});
        draw(cr, [&](cairo_t* c) { roundedRect(c, w / 2 - r * 0.2, h / 2 - r * 0.85, r * 0.4, r * 1.1, r * 0.2); }, Style{pal::charcoal, pal::ink, -1, true, 0});
    } else if (part == "lamp") {
        const bool on = pic.integer("on", 0) != 0;
        double r = std::min(w, h) / 2 - lineFor(pic.unit()) * 2.5;
        if (on) {
            cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h / 2, r * 0.5, w / 2, h / 2, r * 1.05);
            cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.9, 0.3, 0.8);
            cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.9, 0.3, 0);
            cairo_set_source(cr, g);
            cairo_paint(cr);
            cairo_pattern_destroy(g);
        }
        draw(cr, [&](cairo_t* c) { circle(c, w / 2, h / 2, r * 0.72); },
             Style{on ? (freezer ? pal::sky : pal::yellow) : pal::steelDark});
    }
}

// Kitchen timer. The game turns the hand round (124, 126) and puts a dot at (124, 164).
ARTGEN_PAINTER(clock_face) {
    cairo_t* cr = pic.cr;
    const double w = pic.w(), h = pic.h();
    const double cx = 124, cy = h - 126, r = 104;
    for (int side : {-1, 1}) {
        draw(cr, [&](cairo_t* c) {
            cairo_save(c);
            cairo_translate(c, cx + side * r * 0.62, cy - r * 0.86);
            cairo_rotate(c, side * 0.55);
            ellipse(c, 0, 0, 34, 22);
            cairo_restore(c);
        }, Style{pal::yellow});
        draw(cr, [&](cairo_t* c) { roundedRect(c, cx + side * r * 0.62 - 8, h - 34, 16, 30, 8); }, Style{pal::charcoal});
    }
    draw(cr, [&](cairo_t* c) { circle(c, cx, cy, r); }, Style{pal::red});
    Style face{pal::paper};
    face.shadow = 0;
    face.shine = false;
    draw(cr, [&](cairo_t* c) { circle(c, cx, cy, r * 0.82); }, face);
    cairo_save(cr);
    pal::ink.use(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 12; ++i) {
        double a = 2 * M_PI * i / 12;
        double r0 = i % 3 == 0 ? r * 0.6 : r * 0.68;
        cairo_set_line_width(cr, i % 3 == 0 ? 7 : 4);
        cairo_move_to(cr, cx + r0 * std::sin(a), cy - r0 * std::cos(a));
        cairo_line_to(cr, cx + r * 0.74 * std::sin(a), cy - r * 0.74 * std::cos(a));
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    (void)w;
}

// The clock's hand: pivot at the bottom middle (the game anchors it there).
ARTGEN_PAINTER(clock_hand) {
    cairo_t* cr = pic.cr;
    const double w = pic.w(), h = pic.h();
    Style s{pal::ink.lighter(0.1), pal::ink, 2, true, 0, false, false};
    draw(cr, [&](cairo_t* c) {
        cairo_move_to(c, w / 2, 2);
        cairo_line_to(c, w - 3, h * 0.3);
        cairo_line_to(c, w / 2 + 3, h * 0.3);
        cairo_line_to(c, w / 2 + 3, h - 2);
        cairo_line_to(c, w / 2 - 3, h - 2);
        cairo_line_to(c, w / 2 - 3, h * 0.3);
        cairo_line_to(c, 3, h * 0.3);
        cairo_close_path(c);
    }, s);
}

// A round dot (clock centre cap, markers): color=...
ARTGEN_PAINTER(dot) {
    cairo_t* cr = pic.cr;
    const double w = pic.w(), h = pic.h();
    Style s{colorParam(pic, "color", pal::red), pal::ink, std::max(1.5, pic.unit() / 10), true, 0};
    draw(cr, [&](cairo_t* c) { circle(c, w / 2, h / 2, std::min(w, h) / 2 - 2); }, s);
}

// The hint hand: a white glove pointing up, fingertip at 30 % across the top edge (the game
// anchors it there).
ARTGEN_PAINTER(hint_hand) {
    cairo_t* cr = pic.cr;
    // cuff=0: the bare hand, ending under the palm, in a frame that much shorter. The fingertip
    // is the anchor, so the hand hangs below it: on a spot near the bottom edge (the donut's
    // knob) less of it is cut off.
    const bool cuff = pic.num("cuff", 1) != 0;
    const double w = pic.w(), h = cuff ? pic.h() : pic.h() / 0.88;
    const double line = lineFor(pic.unit());
    const double tipX = w * 0.3, fw = w * 0.2;
    Style glove{pal::white};
    glove.merge = true;
    glove.line = line;
    draw(cr, [&](cairo_t* c) {
        roundedRect(c, tipX - fw / 2, line, fw, h * 0.6, fw / 2);          // index finger
        roundedRect(c, tipX - fw * 0.3, h * 0.36, w * 0.62, h * 0.44, w * 0.16);  // palm
        for (int i = 0; i < 3; ++i)                                          // curled fingers
            circle(c, tipX + fw * (0.75 + i * 0.8), h * 0.42 + i * h * 0.01, fw * 0.45);
        cairo_save(c);
        cairo_translate(c, tipX - fw * 0.35, h * 0.58);
        cairo_rotate(c, -0.7);
        roundedRect(c, -fw * 0.35, -fw * 1.2, fw * 0.7, fw * 1.5, fw * 0.35);  // thumb
        cairo_restore(c);
    }, glove);
    // Knuckle creases.
    cairo_save(cr);
    pal::ink.alpha(0.6).use(cr);
    cairo_set_line_width(cr, line * 0.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 2; ++i) {
        double x = tipX + fw * (1.15 + i * 0.8);
        cairo_move_to(cr, x, h * 0.36);
        cairo_line_to(cr, x, h * 0.47);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    if (cuff)
        draw(cr, [&](cairo_t* c) { roundedRect(c, tipX - fw * 0.2, h * 0.76, w * 0.58, h * 0.2, h * 0.06); },
             Style{pal::sky});
}

// The hint arrow: points down, its tip at the bottom middle (the game anchors it there).
ARTGEN_PAINTER(hint_arrow) {
    cairo_t* cr = pic.cr;
    const double w = pic.w(), h = pic.h(), m = lineFor(pic.unit()) * 2.5;
    Style s{colorParam(pic, "color", pal::orange)};
    draw(cr, [&](cairo_t* c) {
        double sw = w * 0.22;
        cairo_move_to(c, w / 2 - sw, m);
        cairo_line_to(c, w / 2 + sw, m);
        cairo_line_to(c, w / 2 + sw, h * 0.5);
        cairo_line_to(c, w - m, h * 0.5);
        cairo_line_to(c, w / 2, h - m * 0.6);
        cairo_line_to(c, m, h * 0.5);
        cairo_line_to(c, w / 2 - sw, h * 0.5);
        cairo_close_path(c);
    }, s);
}

// A full-screen veil that blocks touches: alpha=0 for fully clear.
ARTGEN_PAINTER(veil) {
    cairo_t* cr = pic.cr;
    Color c = colorParam(pic, "color", Color::hex(0x2a1a10));
    cairo_set_source_rgba(cr, c.r, c.g, c.b, pic.num("alpha", 0.4));
    cairo_paint(cr);
}
