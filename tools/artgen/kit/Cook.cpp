/*
 * Paints the cook part by part in cairo, turning the group's upward heights into cairo's downward
 * y by negating them. The head, eye whites, pupils and lids all take eye positions and sizes from
 * CookHead, so pictures drawn from equal values line up when stacked. Within a function later
 * shapes cover earlier ones, so the order of the draw calls decides what is visible. Sizes are
 * fractions of one measure (head radius, half torso width, sleeve thickness, half hand size),
 * while the line widths set here come from autoLine and so follow the target's size.
 */
#include "kit/Cook.h"

#include <cmath>

#include "kit/Draw.h"

namespace artgen::kit {

// For a 200 x 100 picture centred at (50, 30) this shifts by (50, 80), so the group point (50,
// 30), drawn at (50, -30), lands at (100, 50), the middle of the picture.
void groupFrame(cairo_t* cr, double width, double height, double centreX, double centreY) {
    cairo_translate(cr, width / 2 - centreX, height / 2 + centreY);
}

namespace {
// Adds the path without painting it, so the cut and the outline in cookHead follow exactly the
// same edge.
void eyeHolePath(cairo_t* cr, const CookHead& h, int side) { ellipse(cr, h.eyeX(side), -h.eyeY, h.eyeRx, h.eyeRy); }
}  // namespace

// Works from back to front and cuts the eyes after the face is finished, because anything painted
// later could fill the holes again. The cut also erases whatever the target already holds there,
// so eye whites must not be painted first on the same surface.
void cookHead(cairo_t* cr, const CookHead& h) {
    const double X = h.x, Y = -h.y, r = h.r;
    // Ears, then the face, then hair peeking out under the hat.
    for (int side : {-1, 1})
        draw(cr, [&](cairo_t* c) { ellipse(c, X + side * r * 0.98, Y + r * 0.05, r * 0.2, r * 0.26); }, Style{cook::skin});
    draw(cr, [&](cairo_t* c) { ellipse(c, X, Y, r, r * 0.96); }, Style{cook::skin});
    // Each lock's upper end reaches Y - 0.9r, and the hat band drawn later spans Y - 0.98r to Y -
    // 0.62r, which hides the ends.
    for (int side : {-1, 1}) {
        Style hs{cook::hair};
        hs.shadow = 0;
        draw(cr, [&](cairo_t* c) {
            cairo_move_to(c, X + side * r * 0.98, Y - r * 0.05);
            cairo_curve_to(c, X + side * r * 1.05, Y - r * 0.6, X + side * r * 0.7, Y - r * 0.92, X + side * r * 0.2, Y - r * 0.9);
            cairo_curve_to(c, X + side * r * 0.5, Y - r * 0.62, X + side * r * 0.78, Y - r * 0.45, X + side * r * 0.98, Y - r * 0.05);
            cairo_close_path(c);
        }, hs);
    }
    // Chef's hat: a band and three puffs.
    Style hat{cook::hat};
    // The puffs and the block under them overlap; merged, they get one outline round the whole hat
    // instead of lines crossing inside it. The block ends 0.1r below the top of the band, so no
    // gap opens between the two.
    hat.merge = true;
    const double bandY = Y - r * 0.78;
    draw(cr, [&](cairo_t* c) {
        circle(c, X - r * 0.5, bandY - r * 0.52, r * 0.42);
        circle(c, X + r * 0.5, bandY - r * 0.52, r * 0.42);
        circle(c, X, bandY - r * 0.72, r * 0.5);
        cairo_rectangle(c, X - r * 0.78, bandY - r * 0.5, r * 1.56, r * 0.4);
    }, hat);
    draw(cr, [&](cairo_t* c) { roundedRect(c, X - r * 0.86, bandY - r * 0.2, r * 1.72, r * 0.36, r * 0.12); }, Style{Color::hex(0xf2f2ee)});
    const double line = autoLine(cr);
    // Eyebrows, nose, smile, cheeks.
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    pal::ink.use(cr);
    cairo_set_line_width(cr, line * 1.6);
    for (int side : {-1, 1}) {
        // Brows are placed from the top of the eye, so they move with eyeY and eyeRy. With the
        // default head the base is -0 - 38 - 18.2 = -56.2.
        double ex = h.eyeX(side), ey = -h.eyeY - h.eyeRy - r * 0.14;
        cairo_move_to(cr, ex - r * 0.14, ey + r * 0.02);
        cairo_curve_to(cr, ex - r * 0.05, ey - r * 0.06, ex + r * 0.05, ey - r * 0.06, ex + r * 0.14, ey + r * 0.02);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    for (int side : {-1, 1}) {
        cairo_save(cr);
        ellipse(cr, X + side * r * 0.62, Y + r * 0.32, r * 0.16, r * 0.1);
        cook::cheek.alpha(0.75).use(cr);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    Style nose{cook::skin.darker(0.08)};
    nose.shadow = 0;
    nose.shine = false;
    draw(cr, [&](cairo_t* c) { ellipse(c, X, Y + r * 0.16, r * 0.13, r * 0.1); }, nose);
    Style mouth{Color::hex(0xc0392b)};
    mouth.shadow = 0;
    mouth.shine = false;
    // Two curves share the mouth corners and the lower one sags further, which makes a crescent.
    // In the middle it is open from about Y + 0.435r to Y + 0.675r.
    draw(cr, [&](cairo_t* c) {
        cairo_move_to(c, X - r * 0.36, Y + r * 0.36);
        cairo_curve_to(c, X - r * 0.2, Y + r * 0.78, X + r * 0.2, Y + r * 0.78, X + r * 0.36, Y + r * 0.36);
        cairo_curve_to(c, X + r * 0.15, Y + r * 0.46, X - r * 0.15, Y + r * 0.46, X - r * 0.36, Y + r * 0.36);
        cairo_close_path(c);
    }, mouth);
    // The tongue spans Y + 0.54r to Y + 0.66r, inside the mouth's opening at the middle, so it has
    // to follow the mouth.
    cairo_save(cr);
    ellipse(cr, X, Y + r * 0.6, r * 0.14, r * 0.06);
    Color::hex(0xff8a8a).use(cr);
    cairo_fill(cr);
    cairo_restore(cr);
    // Cut the eye holes, then outline them: the whites below show through.
    cairo_save(cr);
    if (h.eyesDrawnIn) {
        pal::white.use(cr);
    } else {
        // CLEAR ignores the source colour and makes the filled pixels transparent. The restore
        // after the fill matters: with this operator still set, the outline stroke below would
        // erase instead of paint.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    }
    for (int side : {-1, 1}) eyeHolePath(cr, h, side);
    cairo_fill(cr);
    cairo_restore(cr);
    // Pupils go in before the outline so that the ink rim stays on top of them.
    if (h.eyesDrawnIn) cookPupils(cr, h, h.lookX, h.lookY);
    cairo_save(cr);
    for (int side : {-1, 1}) eyeHolePath(cr, h, side);
    cairo_set_line_width(cr, line * 1.2);
    pal::ink.use(cr);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void cookEyeWhites(cairo_t* cr, const CookHead& h) {
    for (int side : {-1, 1}) {
        cairo_save(cr);
        // Five units larger than the hole all round (35 x 43 for the default 30 x 38), so the
        // white runs on under the face and no gap shows at the rim.
        ellipse(cr, h.eyeX(side), -h.eyeY, h.eyeRx + 5, h.eyeRy + 5);
        pal::white.use(cr);
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

// Positive dy looks up, hence the subtraction. The pupil radius is 0.62 of eyeRx, 18.6 for the
// default 30, so with dy = 0 it can move 11.4 sideways before touching the eye's edge; nothing
// here clips it beyond that.
void cookPupils(cairo_t* cr, const CookHead& h, double dx, double dy) {
    for (int side : {-1, 1}) {
        double px = h.eyeX(side) + dx, py = -h.eyeY - dy;
        double pr = h.eyeRx * 0.62;
        cairo_save(cr);
        circle(cr, px, py, pr);
        Color::hex(0x3b2418).use(cr);
        cairo_fill(cr);
        circle(cr, px - pr * 0.3, py - pr * 0.35, pr * 0.32);
        pal::white.use(cr);
        cairo_fill(cr);
        circle(cr, px + pr * 0.35, py + pr * 0.3, pr * 0.14);
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

void cookEyelids(cairo_t* cr, const CookHead& h) {
    const double line = autoLine(cr);
    for (int side : {-1, 1}) {
        double ex = h.eyeX(side), ey = -h.eyeY;
        Style lid{cook::skin};
        lid.shadow = 0;
        lid.shine = false;
        lid.shade = false;
        lid.line = line * 1.2;
        // Two units larger than the eye hole, so the skin-coloured lid covers the whole opening.
        draw(cr, [&](cairo_t* c) { ellipse(c, ex, ey, h.eyeRx + 2, h.eyeRy + 2); }, lid);
        // The closed eye: a happy downward arc with lashes.
        cairo_save(cr);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        pal::ink.use(cr);
        cairo_set_line_width(cr, line * 1.5);
        cairo_move_to(cr, ex - h.eyeRx * 0.8, ey + h.eyeRy * 0.05);
        cairo_curve_to(cr, ex - h.eyeRx * 0.4, ey + h.eyeRy * 0.55, ex + h.eyeRx * 0.4, ey + h.eyeRy * 0.55,
                       ex + h.eyeRx * 0.8, ey + h.eyeRy * 0.05);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

// Curves and trimmings scale with half the width, not the height. The shoulders take up 0.55 of it
// before the straight sides begin, so `bottom` has to lie further than that below `top`.
void cookTorso(cairo_t* cr, double x, double top, double bottom, double width, Color jacket, Color scarf) {
    const double T = -top, B = -bottom, hw = width / 2;
    draw(cr, [&](cairo_t* c) {
        cairo_move_to(c, x - hw * 0.55, T);
        cairo_curve_to(c, x - hw * 0.95, T + hw * 0.05, x - hw, T + hw * 0.25, x - hw, T + hw * 0.55);
        cairo_line_to(c, x - hw * 1.02, B);
        cairo_line_to(c, x + hw * 1.02, B);
        cairo_line_to(c, x + hw, T + hw * 0.55);
        cairo_curve_to(c, x + hw, T + hw * 0.25, x + hw * 0.95, T + hw * 0.05, x + hw * 0.55, T);
        cairo_close_path(c);
    }, Style{jacket});
    // Double row of buttons and the overlap line of the jacket.
    const double line = autoLine(cr);
    cairo_save(cr);
    pal::ink.alpha(0.5).use(cr);
    cairo_set_line_width(cr, line);
    // Starts just above the neckerchief's lower edge at this x, so the scarf painted later hides
    // the line's upper end.
    cairo_move_to(cr, x + hw * 0.18, T + hw * 0.3);
    cairo_line_to(cr, x + hw * 0.18, B);
    cairo_stroke(cr);
    cairo_restore(cr);
    for (int row = 0; row < 3; ++row)
        for (int side : {-1, 1}) {
            Style b{scarf};
            b.shadow = 0;
            b.line = line * 0.7;
            double by = T + hw * (0.55 + row * 0.42);
            // Rows sit at 0.55, 0.97 and 1.39 half widths below the top. With width 200, top 0 and
            // bottom -120 they fall at 55, 97 and 139, and the last is skipped because it would
            // lie below the hem.
            if (by > B) continue;
            draw(cr, [&](cairo_t* c) { circle(c, x + hw * 0.18 + side * hw * 0.3, by, hw * 0.06); }, b);
        }
    // Neckerchief.
    Style s{scarf};
    draw(cr, [&](cairo_t* c) {
        cairo_move_to(c, x - hw * 0.55, T - hw * 0.02);
        cairo_curve_to(c, x - hw * 0.2, T + hw * 0.18, x + hw * 0.2, T + hw * 0.18, x + hw * 0.55, T - hw * 0.02);
        cairo_line_to(c, x + hw * 0.35, T + hw * 0.18);
        cairo_line_to(c, x + hw * 0.05, T + hw * 0.42);
        cairo_line_to(c, x - hw * 0.12, T + hw * 0.2);
        cairo_curve_to(c, x - hw * 0.3, T + hw * 0.16, x - hw * 0.45, T + hw * 0.1, x - hw * 0.55, T - hw * 0.02);
        cairo_close_path(c);
    }, s);
}

void cookSleeve(cairo_t* cr, double x0, double y0, double x1, double y1, double thickness, Color color) {
    // The y difference is reversed because cairo's y points down: from (0, 0) to (100, 100) the
    // angle is -45 degrees, up and to the right. After the rotation x runs from shoulder to wrist,
    // so sleeve and cuff are plain upright boxes. If both points coincide, angle and length are 0
    // and a short stub remains.
    double a = std::atan2(-y1 + y0, x1 - x0);
    double len = std::hypot(x1 - x0, y1 - y0);
    cairo_save(cr);
    cairo_translate(cr, x0, -y0);
    cairo_rotate(cr, a);
    draw(cr, [&](cairo_t* c) { roundedRect(c, -thickness * 0.4, -thickness / 2, len + thickness * 0.4, thickness, thickness * 0.5); }, Style{color});
    // Cuff.
    Style cuff{color.darker(0.06)};
    cuff.shadow = 0;
    // Runs from 0.35 thickness before the wrist to 0.1 beyond it and is slightly wider than the
    // sleeve, so it hides the sleeve's rounded end.
    draw(cr, [&](cairo_t* c) { roundedRect(c, len - thickness * 0.35, -thickness * 0.56, thickness * 0.45, thickness * 1.12, thickness * 0.2); }, cuff);
    cairo_restore(cr);
}

void cookHand(cairo_t* cr, double x, double y, double size, double angle) {
    cairo_save(cr);
    cairo_translate(cr, x, -y);
    // A positive cairo angle turns clockwise on a y-down canvas, so the sign is flipped to make
    // positive lean left.
    cairo_rotate(cr, -angle);
    const double s = size / 2;
    Style skin{cook::skin};
    skin.merge = true;
    draw(cr, [&](cairo_t* c) {
        // Four fingers fanning up, a thumb to the side, a round palm.
        for (int i = 0; i < 4; ++i) {
            // Finger bases sit at -0.42, -0.14, 0.14 and 0.42 of s, turned by -0.18 to 0.18
            // radians, with the middle two longer. Each restore drops the finger's transform but
            // keeps its path, so all parts gather in one path, and their lower ends overlap the
            // palm for the merged outline.
            double fx = -s * 0.42 + i * s * 0.28;
            double len = i == 1 || i == 2 ? s * 0.62 : s * 0.5;
            cairo_save(c);
            cairo_translate(c, fx, -s * 0.05);
            cairo_rotate(c, (i - 1.5) * 0.12);
            roundedRect(c, -s * 0.13, -len - s * 0.2, s * 0.26, len + s * 0.3, s * 0.13);
            cairo_restore(c);
        }
        cairo_save(c);
        cairo_translate(c, s * 0.45, s * 0.15);
        cairo_rotate(c, 0.9);
        roundedRect(c, -s * 0.13, -s * 0.5, s * 0.26, s * 0.6, s * 0.13);
        cairo_restore(c);
        ellipse(c, 0, s * 0.2, s * 0.5, s * 0.45);
    }, skin);
    cairo_restore(cr);
}

}  // namespace artgen::kit
