/*
 * Buttons, panels, ribbons, stars, icons and a backdrop are built here from layered vector shapes.
 * Most are a path handed to draw() with a Style that switches shine, shade or shadow off where a
 * layer should stay flat, followed by highlights and strokes made directly on the context. Layers
 * are painted back to front, so the order of the calls decides what covers what. Sizes are
 * fractions of the given box or radius, while outlines and margins follow autoLine, so a shape
 * keeps its proportions at different scales.
 */
#include "kit/Ui.h"

#include <cmath>
#include <stdexcept>

#include "kit/Draw.h"

namespace artgen::kit {

void candyButton(cairo_t* cr, double x, double y, double w, double h, Color color, double radius) {
    double line = autoLine(cr);
    double m = line * 2.2;
    x += m, y += m * 0.6, w -= 2 * m, h -= 2 * m;
    // A negative radius asks for one derived from the shorter side; zero is a real value and gives
    // square corners.
    double r = radius >= 0 ? radius : std::min(w, h) * 0.42;
    // The face is drawn this much shorter than the darker base, and the strip left showing at the
    // bottom reads as the button's thickness.
    double lip = h * 0.12;
    Style base{color.darker(0.28)};
    base.shine = false;
    base.shade = false;
    draw(cr, [&](cairo_t* c) { roundedRect(c, x, y, w, h, r); }, base);
    Style face{color};
    face.shadow = 0;
    face.shade = false;
    face.shine = false;
    draw(cr, [&](cairo_t* c) { roundedRect(c, x, y, w, h - lip, r); }, face);
    // Gloss band on the upper half.
    cairo_save(cr);
    roundedRect(cr, x + w * 0.08, y + h * 0.08, w * 0.84, (h - lip) * 0.36, r * 0.6);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill(cr);
    cairo_restore(cr);
    // The full-height outline goes on last, so base and face read as one solid piece.
    roundedRect(cr, x, y, w, h, r);
    cairo_set_line_width(cr, line);
    pal::ink.use(cr);
    cairo_stroke(cr);
}

void roundButton(cairo_t* cr, double cx, double cy, double r, Color color) {
    double line = autoLine(cr);
    r -= line * 2.2;
    double lip = r * 0.12;
    Style base{color.darker(0.28)};
    base.shine = base.shade = false;
    // Base and face share the same top edge and part only at the bottom. With r 100 after the
    // margin, lip is 12: both tops sit at cy - 94, while the bottoms are at cy + 106 and cy +
    // 91.6, which shows 14.4 of the dark base.
    draw(cr, [&](cairo_t* c) { circle(c, cx, cy + lip * 0.5, r); }, base);
    Style face{color};
    face.shadow = 0;
    face.shine = face.shade = false;
    draw(cr, [&](cairo_t* c) { ellipse(c, cx, cy - lip * 0.1, r, r - lip * 0.6); }, face);
    cairo_save(cr);
    ellipse(cr, cx, cy - r * 0.45, r * 0.62, r * 0.3);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill(cr);
    cairo_restore(cr);
    circle(cr, cx, cy + lip * 0.5, r);
    cairo_set_line_width(cr, line);
    pal::ink.use(cr);
    cairo_stroke(cr);
}

void panel(cairo_t* cr, double x, double y, double w, double h, Color border, Color field) {
    double line = autoLine(cr);
    double m = line * 3;
    x += m, y += m * 0.6, w -= 2 * m, h -= 2 * m;
    double r = std::min(w, h) * 0.12;
    Style outer{border};
    outer.shine = false;
    draw(cr, [&](cairo_t* c) { roundedRect(c, x, y, w, h, r); }, outer);
    double b = std::min(w, h) * 0.06 + line;
    Style inner{field};
    inner.shadow = 0;
    inner.shine = inner.shade = false;
    inner.line = line * 0.7;
    draw(cr, [&](cairo_t* c) { roundedRect(c, x + b, y + b, w - 2 * b, h - 2 * b, r * 0.7); }, inner);
    // Stitched dashes inside the border, like a felt board.
    cairo_save(cr);
    roundedRect(cr, x + b * 0.5, y + b * 0.5, w - b, h - b, r * 0.85);
    double dash[] = {line * 2.2, line * 2.2};
    // The dash pattern is part of the graphics state, so the save and restore around it keep later
    // strokes solid.
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, line * 0.6);
    pal::white.alpha(0.6).use(cr);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void ribbon(cairo_t* cr, double cx, double cy, double w, double h, Color color) {
    double tail = w * 0.12;
    double bodyW = w - 2 * tail;
    Style t{color.darker(0.25)};
    t.shine = false;
    // Both tails come before the body so that it hides their inner ends. With w 200 the tail is 24
    // and the body reaches 76 from the centre; each tail starts at 68.8, tucked under it, and ends
    // at 100, with its notch cut back to 88.
    for (int side : {-1, 1}) {
        draw(cr, [&](cairo_t* c) {
            double ox = cx + side * (bodyW / 2 - tail * 0.3);
            double ex = cx + side * (w / 2);
            cairo_move_to(c, ox, cy - h * 0.2);
            cairo_line_to(c, ex, cy - h * 0.2);
            cairo_line_to(c, ex - side * tail * 0.5, cy + h * 0.15);
            cairo_line_to(c, ex, cy + h * 0.5);
            cairo_line_to(c, ox, cy + h * 0.5);
            cairo_close_path(c);
        }, t);
    }
    Style body{color};
    draw(cr, [&](cairo_t* c) {
        cairo_move_to(c, cx - bodyW / 2, cy - h * 0.5);
        cairo_curve_to(c, cx - bodyW / 4, cy - h * 0.62, cx + bodyW / 4, cy - h * 0.62, cx + bodyW / 2, cy - h * 0.5);
        cairo_line_to(c, cx + bodyW / 2, cy + h * 0.32);
        // The lower edge bows by the same 0.12 h as the upper one, so the band keeps an even
        // height of 0.82 h along the curve.
        cairo_curve_to(c, cx + bodyW / 4, cy + h * 0.2, cx - bodyW / 4, cy + h * 0.2, cx - bodyW / 2, cy + h * 0.32);
        cairo_close_path(c);
    }, body);
}

void goldStar(cairo_t* cr, double cx, double cy, double r, bool filled) {
    if (filled) {
        draw(cr, [&](cairo_t* c) { softStar(c, cx, cy + r * 0.06, r, r * 0.5); }, Style{pal::yellow});
        cairo_save(cr);
        // The highlight keeps the star's centre and its 2:1 ratio of outer to inner radius, so it
        // leaves a rim of the base colour all round.
        softStar(cr, cx, cy + r * 0.06, r * 0.62, r * 0.31);
        pal::butter.alpha(0.7).use(cr);
        cairo_fill(cr);
        cairo_restore(cr);
    } else {
        // An unearned star is a translucent flat shape without a shadow, so it reads as an empty
        // slot rather than an object.
        Style s{Color::hex(0x8a5a44, 0.55)};
        s.shine = false;
        s.shade = false;
        s.shadow = 0;
        draw(cr, [&](cairo_t* c) { softStar(c, cx, cy + r * 0.06, r, r * 0.5); }, s);
    }
}

// The match is exact and case-sensitive. An unknown name throws instead of falling back to a
// default, so a misspelt icon cannot slip into a picture unnoticed. A new icon needs an entry here
// and a case in drawIcon.
Icon parseIcon(const std::string& n) {
    static const std::pair<const char*, Icon> names[] = {
        {"play", Icon::Play},   {"home", Icon::Home},     {"soundon", Icon::SoundOn}, {"soundoff", Icon::SoundOff},
        {"star", Icon::Star},   {"heart", Icon::Heart},   {"menu", Icon::Menu},       {"levels", Icon::Levels},
        {"next", Icon::Next},   {"replay", Icon::Replay}, {"more", Icon::More},       {"close", Icon::Close},
        {"check", Icon::Check}, {"cross", Icon::Cross},
    };
    for (auto& [name, icon] : names)
        if (n == name) return icon;
    throw std::runtime_error("unknown icon '" + n + "'");
}

void drawIcon(cairo_t* cr, Icon icon, double cx, double cy, double s, Color color) {
    Style st{color};
    st.shadow = 0.5;
    st.shine = false;
    st.shade = false;
    // Every icon is laid out around (cx, cy) in units of h, half the requested size, so the
    // fractions below run roughly from -1 to 1. Icons made of several parts put them in one path,
    // so a single draw() call styles them together.
    double h = s / 2;
    switch (icon) {
        case Icon::Play:
            draw(cr, [&](cairo_t* c) {
                cairo_move_to(c, cx - h * 0.55, cy - h * 0.75);
                cairo_curve_to(c, cx - h * 0.55, cy - h * 0.9, cx - h * 0.4, cy - h * 0.9, cx - h * 0.3, cy - h * 0.84);
                cairo_line_to(c, cx + h * 0.8, cy - h * 0.12);
                cairo_curve_to(c, cx + h * 0.92, cy - h * 0.04, cx + h * 0.92, cy + h * 0.04, cx + h * 0.8, cy + h * 0.12);
                cairo_line_to(c, cx - h * 0.3, cy + h * 0.84);
                cairo_curve_to(c, cx - h * 0.4, cy + h * 0.9, cx - h * 0.55, cy + h * 0.9, cx - h * 0.55, cy + h * 0.75);
                cairo_close_path(c);
            }, st);
            break;
        case Icon::Home:
            draw(cr, [&](cairo_t* c) {
                cairo_move_to(c, cx, cy - h * 0.85);
                cairo_line_to(c, cx + h * 0.9, cy - h * 0.05);
                cairo_line_to(c, cx + h * 0.62, cy - h * 0.05);
                cairo_line_to(c, cx + h * 0.62, cy + h * 0.8);
                // The outline steps up into the bottom edge here and comes back down, leaving a
                // doorway 0.36 h wide and 0.5 h high without a second shape.
                cairo_line_to(c, cx + h * 0.18, cy + h * 0.8);
                cairo_line_to(c, cx + h * 0.18, cy + h * 0.3);
                cairo_line_to(c, cx - h * 0.18, cy + h * 0.3);
                cairo_line_to(c, cx - h * 0.18, cy + h * 0.8);
                cairo_line_to(c, cx - h * 0.62, cy + h * 0.8);
                cairo_line_to(c, cx - h * 0.62, cy - h * 0.05);
                cairo_line_to(c, cx - h * 0.9, cy - h * 0.05);
                cairo_close_path(c);
            }, st);
            break;
        case Icon::SoundOn:
        case Icon::SoundOff: {
            // The speaker is common to both sound icons; only the marks to its right differ.
            draw(cr, [&](cairo_t* c) {
                cairo_move_to(c, cx - h * 0.85, cy - h * 0.3);
                cairo_line_to(c, cx - h * 0.45, cy - h * 0.3);
                cairo_line_to(c, cx + h * 0.05, cy - h * 0.75);
                cairo_line_to(c, cx + h * 0.05, cy + h * 0.75);
                cairo_line_to(c, cx - h * 0.45, cy + h * 0.3);
                cairo_line_to(c, cx - h * 0.85, cy + h * 0.3);
                cairo_close_path(c);
            }, st);
            double line = autoLine(cr);
            cairo_save(cr);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            if (icon == Icon::SoundOn) {
                for (int i = 1; i <= 2; ++i) {
                    // The waves sit at 0.37 h and 0.69 h from a point just right of the centre.
                    double r = h * 0.32 * i + h * 0.05;
                    cairo_new_path(cr);
                    cairo_arc(cr, cx + h * 0.1, cy, r, -0.8, 0.8);
                    cairo_set_line_width(cr, line * 3);
                    pal::ink.use(cr);
                    // Preserving the path lets the same arc be stroked again, narrower and in the
                    // icon colour. Widths of 3 and 1.4 lines leave 0.8 of a line of ink on each
                    // side.
                    cairo_stroke_preserve(cr);
                    cairo_set_line_width(cr, line * 1.4);
                    color.use(cr);
                    cairo_stroke(cr);
                }
            } else {
                // Both diagonals are stroked in ink first and in red second. Finishing one
                // diagonal before starting the other would run ink across the first red bar where
                // they cross.
                for (int k = 0; k < 2; ++k) {
                    cairo_new_path(cr);
                    cairo_move_to(cr, cx + h * 0.3, cy - h * 0.3);
                    cairo_line_to(cr, cx + h * 0.85, cy + h * 0.3);
                    cairo_move_to(cr, cx + h * 0.85, cy - h * 0.3);
                    cairo_line_to(cr, cx + h * 0.3, cy + h * 0.3);
                    cairo_set_line_width(cr, k == 0 ? line * 3.2 : line * 1.6);
                    (k == 0 ? pal::ink : pal::red.lighter(0.2)).use(cr);
                    cairo_stroke(cr);
                }
            }
            cairo_restore(cr);
            break;
        }
        case Icon::Star:
            draw(cr, [&](cairo_t* c) { softStar(c, cx, cy + h * 0.06, h, h * 0.5); }, st);
            break;
        case Icon::Heart:
            draw(cr, [&](cairo_t* c) { heart(c, cx, cy + h * 0.05, s * 0.9); }, st);
            break;
        case Icon::Menu:
            draw(cr, [&](cairo_t* c) {
                // Bars are 0.28 h high and 0.5 h apart, which leaves gaps of 0.22 h.
                for (int i = -1; i <= 1; ++i) roundedRect(c, cx - h * 0.75, cy + i * h * 0.5 - h * 0.14, h * 1.5, h * 0.28, h * 0.14);
            }, st);
            break;
        case Icon::Levels:
            draw(cr, [&](cairo_t* c) {
                // Tiles of 0.65 h at steps of 0.85 h leave a 0.2 h gap and fill -0.75 h to 0.75 h,
                // so the grid is centred.
                for (int i = 0; i < 2; ++i)
                    for (int j = 0; j < 2; ++j)
                        roundedRect(c, cx - h * 0.75 + i * h * 0.85, cy - h * 0.75 + j * h * 0.85, h * 0.65, h * 0.65, h * 0.16);
            }, st);
            break;
        case Icon::Next:
            draw(cr, [&](cairo_t* c) {
                cairo_move_to(c, cx - h * 0.8, cy - h * 0.22);
                cairo_line_to(c, cx + h * 0.05, cy - h * 0.22);
                cairo_line_to(c, cx + h * 0.05, cy - h * 0.7);
                cairo_line_to(c, cx + h * 0.85, cy);
                cairo_line_to(c, cx + h * 0.05, cy + h * 0.7);
                cairo_line_to(c, cx + h * 0.05, cy + h * 0.22);
                cairo_line_to(c, cx - h * 0.8, cy + h * 0.22);
                cairo_close_path(c);
            }, st);
            break;
        case Icon::Replay: {
            draw(cr, [&](cairo_t* c) {
                // Starts a fresh subpath so that cairo_arc does not draw a line from an earlier
                // current point.
                cairo_new_sub_path(c);
                cairo_arc(c, cx, cy, h * 0.78, -M_PI * 0.1, M_PI * 1.45);
                // Running back along the inner radius closes the band. It covers -18 to 261
                // degrees, leaving an opening of 81 degrees at the upper right.
                cairo_arc_negative(c, cx, cy, h * 0.42, M_PI * 1.45, -M_PI * 0.1);
                cairo_close_path(c);
                // Arrow head at the open end.
                double a = -M_PI * 0.1;
                // The head is placed at radius 0.6 h, midway between the band's 0.42 h and 0.78 h.
                double ex = cx + h * 0.6 * std::cos(a), ey = cy + h * 0.6 * std::sin(a);
                cairo_move_to(c, ex - h * 0.45, ey - h * 0.05);
                cairo_line_to(c, ex + h * 0.42, ey - h * 0.05);
                cairo_line_to(c, ex, ey - h * 0.62);
                cairo_close_path(c);
            }, st);
            break;
        }
        case Icon::More:
            draw(cr, [&](cairo_t* c) {
                // The dots are 0.62 h apart with a radius of 0.24 h, so 0.14 h of space stays
                // between them.
                for (int i = -1; i <= 1; ++i) circle(c, cx + i * h * 0.62, cy, h * 0.24);
            }, st);
            break;
        case Icon::Close:
        case Icon::Cross:
            draw(cr, [&](cairo_t* c) {
                for (double a : {M_PI / 4, -M_PI / 4}) {
                    // Cairo stores path points already transformed, so each bar stays rotated
                    // after the restore. Without the save and restore, the second pass would add
                    // its translation and rotation to those of the first.
                    cairo_save(c);
                    cairo_translate(c, cx, cy);
                    cairo_rotate(c, a);
                    roundedRect(c, -h * 0.85, -h * 0.2, h * 1.7, h * 0.4, h * 0.2);
                    cairo_restore(c);
                }
            }, st);
            break;
        case Icon::Check:
            draw(cr, [&](cairo_t* c) {
                cairo_move_to(c, cx - h * 0.85, cy);
                cairo_line_to(c, cx - h * 0.55, cy - h * 0.3);
                cairo_line_to(c, cx - h * 0.2, cy + h * 0.05);
                cairo_line_to(c, cx + h * 0.55, cy - h * 0.75);
                cairo_line_to(c, cx + h * 0.85, cy - h * 0.45);
                cairo_line_to(c, cx - h * 0.2, cy + h * 0.65);
                cairo_close_path(c);
            }, st);
            break;
    }
}

void sunnyBackground(cairo_t* cr, double w, double h, Color top, Color bottom, int seed) {
    gradient(cr, [&](cairo_t* c) { cairo_rectangle(c, 0, 0, w, h); }, top, bottom, 0, h);
    // The bubbles come from a seeded generator, so the seed selects the pattern. Adding or moving
    // a call to rng changes every bubble after it.
    Rng rng{unsigned(seed)};
    cairo_save(cr);
    for (int i = 0; i < 16; ++i) {
        // Bubble size follows the height alone: a picture 1000 high gets radii from 30 to 120.
        // Centres may fall right at the border, where the canvas crops the circle.
        double r = rng.range(h * 0.03, h * 0.12);
        circle(cr, rng.range(0, w), rng.range(0, h), r);
        cairo_set_source_rgba(cr, 1, 1, 1, rng.range(0.08, 0.18));
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

}  // namespace artgen::kit
