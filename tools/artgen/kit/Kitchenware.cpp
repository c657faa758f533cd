/*
 * Draws kitchen utensils from simple paths painted by draw(). Bowl, Pan and Pot are worked out by
 * fit() from a box, with room left for outline and shadow, and then painted in two layers: back()
 * first, then front(), so that contents painted in between appear to sit inside. The two layers
 * share the same fields and must keep matching curves. The remaining utensils are painted in one
 * call, and their order of drawing hides the joints between parts.
 */
#include "kit/Kitchenware.h"

#include <algorithm>
#include <cmath>

#include "kit/Draw.h"
#include "kit/Lettering.h"

namespace artgen::kit {

namespace {
// The outline plus shadow reach this far outside a shape.
double pad(double unit) { return lineFor(unit) * 3.5; }

// With y growing downwards, the arc from pi to 2 pi runs over the top of the rim, from left to
// right. The belly curves are the same as in frontWallPath; if they differ, the front wall no
// longer covers the body drawn behind it.
void bowlBodyPath(cairo_t* cr, double cx, double rimY, double rx, double ry, double depth) {
    // Upper half of the rim ellipse, then the round belly below it.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - rx, rimY);
    cairo_save(cr);
    cairo_translate(cr, cx, rimY);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, M_PI, 2 * M_PI);
    cairo_restore(cr);
    cairo_curve_to(cr, cx + rx, rimY + depth * 0.75, cx + rx * 0.55, rimY + depth, cx, rimY + depth);
    cairo_curve_to(cr, cx - rx * 0.55, rimY + depth, cx - rx, rimY + depth * 0.75, cx - rx, rimY);
    cairo_close_path(cr);
}

void frontWallPath(cairo_t* cr, double cx, double rimY, double rx, double ry, double depth) {
    // Lower half of the rim ellipse (left to right), then the belly back to the left.
    cairo_new_sub_path(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, rimY);
    cairo_scale(cr, rx, ry);
    // The negative direction takes the arc from pi down through the near side of the rim to 0. A
    // plain cairo_arc would go over the far side instead.
    cairo_arc_negative(cr, 0, 0, 1, M_PI, 0);
    cairo_restore(cr);
    cairo_curve_to(cr, cx + rx, rimY + depth * 0.75, cx + rx * 0.55, rimY + depth, cx, rimY + depth);
    cairo_curve_to(cr, cx - rx * 0.55, rimY + depth, cx - rx, rimY + depth * 0.75, cx - rx, rimY);
    cairo_close_path(cr);
}
}  // namespace

Bowl Bowl::fit(double x, double y, double w, double h) {
    Bowl b;
    double p = pad(std::min(w, h));
    b.rx = w / 2 - p;
    // For a 320 by 300 box the padding is 24.5, which leaves rx = 135.5 and usable = 251. Then ry
    // is about 37.9 and depth about 128.7, the limit set by the width.
    double usable = h - 2 * p;
    // rim ry + depth + foot = usable; keep ry about a quarter of rx.
    b.ry = std::min(b.rx * 0.28, usable * 0.2);
    // Never deeper than wide: a tall box gets a normal bowl, centred in it.
    b.depth = std::min((usable - b.ry) / 1.1, b.rx * 0.95);
    b.cx = x + w / 2;
    // Height left over is split evenly above and below. The factor 1.1 counts the foot, which
    // front() draws down to 0.92 + 0.18 = 1.1 times the depth.
    b.rimY = y + p + b.ry + (usable - b.ry - b.depth * 1.1) / 2;
    return b;
}

// Paints the complete body and not just the far wall, then lays the opening over it. The opening
// is slightly smaller than the rim, and the ring of body colour left between them reads as the
// edge.
void Bowl::back(cairo_t* cr) const {
    Style s{body};
    s.shine = false;
    draw(cr, [&](cairo_t* c) { bowlBodyPath(c, cx, rimY, rx, ry, depth); }, s);
    double line = autoLine(cr);
    Style in{inside};
    in.shadow = 0;
    in.shine = false;
    in.shade = false;
    in.line = line * 0.7;
    draw(cr, [&](cairo_t* c) { ellipse(c, cx, rimY, rx - line * 1.6, ry - line * 1.3); }, in);
    // The far wall's inner shadow gives the inside depth.
    cairo_save(cr);
    ellipse(cr, cx, rimY, rx - line * 1.6, ry - line * 1.3);
    cairo_clip(cr);
    inside.darker(0.18).use(cr);
    // Even-odd filling darkens what lies outside this lowered ellipse. Its top is at rimY - 0.35 *
    // ry, so within the clipped opening the dark part is the strip along the far wall.
    ellipse(cr, cx, rimY + ry * 0.55, rx * 1.05, ry * 0.9);
    cairo_rectangle(cr, cx + rx * 2, rimY - ry * 2, -rx * 4, ry * 4);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
    cairo_restore(cr);
}

void Bowl::front(cairo_t* cr) const {
    // The foot goes first so that the wall covers its top: it starts at 0.92 of the depth and the
    // wall ends at 1. When there is a foot, it casts the shadow in this layer and the wall casts
    // none.
    if (foot) {
        Style f{body.darker(0.1)};
        f.shine = false;
        draw(cr, [&](cairo_t* c) { roundedRect(c, cx - rx * 0.35, rimY + depth * 0.92, rx * 0.7, depth * 0.18, depth * 0.06); }, f);
    }
    Style s{body};
    s.shadow = foot ? 0 : 1;
    draw(cr, [&](cairo_t* c) { frontWallPath(c, cx, rimY, rx, ry, depth); }, s);
    // A stripe round the belly, the friendly mixing-bowl look.
    cairo_save(cr);
    frontWallPath(cr, cx, rimY, rx, ry, depth);
    cairo_clip(cr);
    double bandY = rimY + depth * 0.38;
    cairo_new_path(cr);
    // Even-odd filling keeps the areas covered by exactly one of the two shifted ellipses. They
    // are wider than the bowl, so their ends fall outside the clip.
    ellipse(cr, cx, bandY, rx * 1.2, ry * 1.05);
    ellipse(cr, cx, bandY + depth * 0.12, rx * 1.2, ry * 1.05);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    band.alpha(0.85).use(cr);
    cairo_fill(cr);
    cairo_restore(cr);
    // Outline again so the stripe sits inside it.
    frontWallPath(cr, cx, rimY, rx, ry, depth);
    // Set outside any save, so line width, join and ink colour remain on the context after the
    // call.
    cairo_set_line_width(cr, autoLine(cr));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    pal::ink.use(cr);
    cairo_stroke(cr);
}

// A 420 by 280 box gives a margin of 24.5, a handle of 151.2 and rx = 109.9. With the handle on
// the right, cx is x + 134.4 and the handle ends at x + 395.5, which is the margin away from the
// right edge.
Pan Pan::fit(double x, double y, double w, double h, bool handleRight) {
    Pan p;
    double m = pad(std::min(w, h));
    double handle = w * 0.36;
    p.rx = (w - 2 * m - handle) / 2;
    p.ry = std::min(p.rx * 0.55, (h - 2 * m) / 2 - p.rx * 0.05);
    p.wall = p.ry * 0.22;
    // Raises the rim by half the wall height, so that rim and wall together are centred in the
    // box.
    p.cy = y + h / 2 - p.wall / 2;
    p.cx = handleRight ? x + m + p.rx : x + w - m - p.rx;
    // The sign stores the side: back() draws the handle to the left when it is negative.
    p.handle = handleRight ? handle : -handle;
    return p;
}

void Pan::back(cairo_t* cr) const {
    double dir = handle >= 0 ? 1 : -1;
    // Starts inside the rim, at 0.92 of rx, so the body painted afterwards covers the joint.
    double hx0 = cx + dir * rx * 0.92;
    double hx1 = cx + dir * (rx + std::abs(handle));
    double hw = ry * 0.22;
    Style g{grip};
    draw(cr, [&](cairo_t* c) {
        // A left-hand handle has its end before its start, and roundedRect needs a positive width.
        double a = std::min(hx0, hx1), b = std::max(hx0, hx1);
        roundedRect(c, a, cy - hw, b - a, hw * 2, hw);
    }, g);
    // The three parts run in the same direction, so the default winding rule fills them as one
    // solid shape. The outline is off, because it would trace the parts where they overlap; the
    // wall is stroked separately at the end.
    draw(cr, [&](cairo_t* c) {
        ellipse(c, cx, cy + wall, rx, ry);
        ellipse(c, cx, cy, rx, ry);
        cairo_rectangle(c, cx - rx, cy, rx * 2, wall);
    }, Style{body, pal::ink, -1, false, 1, false, false});
    draw(cr, [&](cairo_t* c) { ellipse(c, cx, cy, rx, ry); }, Style{body, pal::ink, -1, true, 0, false, false});
    double line = autoLine(cr);
    Style in{inside};
    in.shadow = 0;
    in.shine = false;
    in.shade = false;
    draw(cr, [&](cairo_t* c) { ellipse(c, cx, cy, rx - wall * 0.9, ry - wall * 0.6); }, in);
    // A soft sheen on the cooking surface.
    cairo_save(cr);
    ellipse(cr, cx - rx * 0.25, cy - ry * 0.2, rx * 0.35, ry * 0.22);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
    cairo_fill(cr);
    cairo_restore(cr);
    // Outer wall below the rim, outlined.
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, cy + wall);
    cairo_scale(cr, rx, ry);
    cairo_arc_negative(cr, 0, 0, 1, M_PI, 0);
    // The scale is undone before stroking, otherwise the pen would be flattened along with the
    // ellipse.
    cairo_restore(cr);
    cairo_set_line_width(cr, line);
    pal::ink.use(cr);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - rx, cy);
    cairo_line_to(cr, cx - rx, cy + wall);
    cairo_move_to(cr, cx + rx, cy);
    cairo_line_to(cr, cx + rx, cy + wall);
    cairo_stroke(cr);
}

void Pan::front(cairo_t* cr) const {
    double line = autoLine(cr);
    // The near lip: a crescent between the rim and the inner edge.
    auto lip = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_save(c);
        cairo_translate(c, cx, cy);
        cairo_scale(c, rx, ry);
        cairo_arc_negative(c, 0, 0, 1, M_PI, 0);
        cairo_restore(c);
        cairo_save(c);
        cairo_translate(c, cx, cy);
        // These radii match the cooking surface in back(). Change both together, or a gap opens
        // between the lip and the surface.
        cairo_scale(c, rx - wall * 0.9, ry - wall * 0.6);
        // Runs back from right to left, so the two arcs enclose a crescent.
        cairo_arc(c, 0, 0, 1, 0, M_PI);
        cairo_restore(c);
        cairo_close_path(c);
    };
    Style s{body};
    s.shadow = 0;
    s.shine = false;
    s.shade = false;
    s.line = line * 0.8;
    draw(cr, lip, s);
}

Pot Pot::fit(double x, double y, double w, double h) {
    Pot p;
    double m = pad(std::min(w, h));
    // The factor 0.82 leaves room for the side handles, which stick out by 0.22 * rx. With 100
    // available on each side, rx is 82 and a handle reaches 82 * 1.22, or about 100.
    p.rx = (w - 2 * m) / 2 * 0.82;
    p.ry = p.rx * 0.24;
    // Takes what is left after half an ellipse above the rim and half an ellipse below the base,
    // so the pot's bottom lands exactly on the lower margin. The box must be tall enough for this
    // to stay positive.
    p.depth = h - 2 * m - p.ry * 2;
    p.cx = x + w / 2;
    p.rimY = y + m + p.ry;
    return p;
}

void Pot::back(cairo_t* cr) const {
    double line = autoLine(cr);
    Style h{body.darker(0.15)};
    h.shine = false;
    // Drawn before the body, which then covers the small part of each handle that overlaps the
    // wall.
    for (int side : {-1, 1}) {
        double hx = cx + side * rx;
        draw(cr, [&](cairo_t* c) {
            roundedRect(c, side < 0 ? hx - rx * 0.22 : hx - rx * 0.02, rimY + depth * 0.12, rx * 0.24, depth * 0.14, depth * 0.07);
        }, h);
    }
    // The sides get no outline here; the one that front() draws round the wall supplies it.
    draw(cr, [&](cairo_t* c) {
        ellipse(c, cx, rimY, rx, ry);
        cairo_rectangle(c, cx - rx, rimY, rx * 2, depth);
        ellipse(c, cx, rimY + depth, rx, ry);
    }, Style{body, pal::ink, -1, false, 1, false, false});
    Style in{inside};
    in.shadow = 0;
    in.shine = false;
    in.shade = false;
    draw(cr, [&](cairo_t* c) { ellipse(c, cx, rimY, rx - line, ry - line * 0.6); }, Style{body.lighter(0.2), pal::ink, -1, true, 0, false, false});
    draw(cr, [&](cairo_t* c) { ellipse(c, cx, rimY, rx - line * 2.5, ry - line * 1.6); }, in);
}

void Pot::front(cairo_t* cr) const {
    Style s{body};
    s.shadow = 0;
    s.shine = false;
    // Follows the near rim from left to right, goes down the right side and returns along the
    // base; closing the path adds the left side. It serves both as the painted shape and as the
    // clip.
    auto wall = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_save(c);
        cairo_translate(c, cx, rimY);
        cairo_scale(c, rx, ry);
        cairo_arc_negative(c, 0, 0, 1, M_PI, 0);
        cairo_restore(c);
        cairo_line_to(c, cx + rx, rimY + depth);
        cairo_save(c);
        cairo_translate(c, cx, rimY + depth);
        cairo_scale(c, rx, ry);
        cairo_arc(c, 0, 0, 1, 0, M_PI);
        cairo_restore(c);
        cairo_close_path(c);
    };
    draw(cr, wall, s);
    // Two white stripes: the enamel pot look.
    cairo_save(cr);
    wall(cr);
    cairo_clip(cr);
    pal::white.alpha(0.8).use(cr);
    cairo_rectangle(cr, cx - rx, rimY + depth * 0.45, rx * 2, depth * 0.08);
    cairo_fill(cr);
    cairo_restore(cr);
}

void plate(cairo_t* cr, double cx, double cy, double rx, double ry, Color rim, Color middle) {
    draw(cr, [&](cairo_t* c) { ellipse(c, cx, cy, rx, ry); }, Style{rim});
    Style in{middle};
    in.shadow = 0;
    in.shine = false;
    in.line = autoLine(cr) * 0.5;
    // A thin, faint line makes the middle read as a ridge in the plate and not as a second object
    // lying on it.
    in.outline = pal::ink.alpha(0.35);
    draw(cr, [&](cairo_t* c) { ellipse(c, cx, cy + ry * 0.04, rx * 0.72, ry * 0.7); }, in);
}

void tray(cairo_t* cr, double x, double y, double w, double h, Color color) {
    double r = std::min(w, h) * 0.18;
    draw(cr, [&](cairo_t* c) { roundedRect(c, x, y, w, h, r); }, Style{color});
    Style in{color.lighter(0.35)};
    in.shadow = 0;
    in.shine = false;
    in.line = autoLine(cr) * 0.6;
    // Insets the inner panel by a tenth of the shorter side. A 200 by 100 tray has corners of 18,
    // and an inner panel of 180 by 80 with corners of 10.8.
    double m = std::min(w, h) * 0.1;
    draw(cr, [&](cairo_t* c) { roundedRect(c, x + m, y + m, w - 2 * m, h - 2 * m, r * 0.6); }, in);
}

void board(cairo_t* cr, double x, double y, double w, double h, Color color) {
    double r = std::min(w, h) * 0.16;
    double handleW = w * 0.16;
    draw(cr, [&](cairo_t* c) {
        // Body and handle overlap on purpose: for w = 100 the body ends at 90.4 and the handle
        // begins at 80.8.
        roundedRect(c, x, y, w - handleW * 0.6, h, r);
        roundedRect(c, x + w - handleW * 1.2, y + h * 0.36, handleW * 1.2, h * 0.28, h * 0.14);
    }, Style{color});
    double line = autoLine(cr);
    // Hanging hole and a few grain lines.
    Style hole{pal::white.alpha(0)};
    hole.fill = color.darker(0.3);
    hole.shadow = 0;
    hole.shine = hole.shade = false;
    draw(cr, [&](cairo_t* c) { circle(c, x + w - handleW * 0.45, y + h / 2, h * 0.05); }, hole);
    cairo_save(cr);
    color.darker(0.18).use(cr);
    cairo_set_line_width(cr, line * 0.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Each line starts further right and ends further left than the one above it, so the grain
    // gets shorter towards the bottom.
    for (int i = 0; i < 3; ++i) {
        double gy = y + h * (0.28 + 0.22 * i);
        cairo_move_to(cr, x + w * (0.1 + 0.06 * i), gy);
        cairo_curve_to(cr, x + w * 0.3, gy - h * 0.04, x + w * 0.45, gy + h * 0.04, x + w * (0.55 - 0.05 * i), gy);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// `fill` is the filled share from 0 to 1, measured below the lid. With h = 100 the lid takes 16,
// so a fill of 0.5 puts the surface at y + 58.
void jar(cairo_t* cr, double x, double y, double w, double h, Color content, Color lid, double fill) {
    double lidH = h * 0.16;
    auto body = [&](cairo_t* c) { roundedRect(c, x, y + lidH * 0.8, w, h - lidH * 0.8, w * 0.22); };
    draw(cr, body, Style{pal::sky.lighter(0.7).alpha(0.9)});
    cairo_save(cr);
    body(cr);
    cairo_clip(cr);
    double top = y + lidH + (h - lidH) * (1 - fill);
    Style c{content};
    c.shadow = 0;
    c.outlined = false;
    // The rectangle is as tall as the whole jar and runs past its bottom; the clip cuts it to the
    // rounded glass.
    draw(cr, [&](cairo_t* p) { cairo_rectangle(p, x, top, w, h); }, c);
    cairo_restore(cr);
    // The contents have covered the inner half of the glass outline, so it is stroked again once
    // the clip is gone.
    body(cr);
    cairo_set_line_width(cr, autoLine(cr));
    pal::ink.use(cr);
    cairo_stroke(cr);
    // Comes last because the glass starts at 0.8 of the lid's height and the lid has to hide that
    // edge.
    draw(cr, [&](cairo_t* c2) { roundedRect(c2, x + w * 0.06, y, w * 0.88, lidH, lidH * 0.35); }, Style{lid});
}

void bottle(cairo_t* cr, double x, double y, double w, double h, Color liquid, Color cap, const std::string& label) {
    double neckW = w * 0.38, capH = h * 0.12, neckH = h * 0.16;
    auto shape = [&](cairo_t* c) {
        double nx = x + (w - neckW) / 2;
        cairo_new_sub_path(c);
        cairo_move_to(c, nx, y + capH * 0.8);
        cairo_line_to(c, nx + neckW, y + capH * 0.8);
        cairo_line_to(c, nx + neckW, y + capH + neckH);
        // The shoulders widen from the neck to the full width. With h = 100 the neck ends at 28
        // and the full width is reached at 47.2, just above the label, which starts at 50.
        cairo_curve_to(c, x + w, y + capH + neckH * 1.3, x + w, y + capH + neckH * 1.6, x + w, y + capH + neckH * 2.2);
        cairo_line_to(c, x + w, y + h - w * 0.2);
        cairo_curve_to(c, x + w, y + h, x + w, y + h, x + w * 0.8, y + h);
        cairo_line_to(c, x + w * 0.2, y + h);
        cairo_curve_to(c, x, y + h, x, y + h, x, y + h - w * 0.2);
        cairo_line_to(c, x, y + capH + neckH * 2.2);
        cairo_curve_to(c, x, y + capH + neckH * 1.6, x, y + capH + neckH * 1.3, nx, y + capH + neckH);
        cairo_close_path(c);
    };
    draw(cr, shape, Style{liquid});
    // Covers the open top of the neck, which begins at 0.8 of the cap's height.
    draw(cr, [&](cairo_t* c) { roundedRect(c, x + (w - neckW * 1.2) / 2, y, neckW * 1.2, capH, capH * 0.3); }, Style{cap});
    double ly = y + h * 0.5, lh = h * 0.28;
    Style l{pal::paper};
    l.shadow = 0;
    l.shine = false;
    draw(cr, [&](cairo_t* c) { roundedRect(c, x + w * 0.12, ly, w * 0.76, lh, lh * 0.2); }, l);
    if (!label.empty()) {
        TextStyle t;
        t.size = lh * 0.6;
        t.fill = liquid.darker(0.2);
        // Slightly less than the label's own width of 0.76 * w. An empty text leaves the label
        // blank.
        t.maxWidth = w * 0.7;
        t.shadow = false;
        t.outlineWidth = 0;
        drawText(cr, label, x + w / 2, ly + lh / 2, t);
    }
}

void spoon(cairo_t* cr, double x0, double y0, double x1, double y1, double bowlRadius, Color color) {
    double angle = std::atan2(y1 - y0, x1 - x0);
    double len = std::hypot(x1 - x0, y1 - y0);
    cairo_save(cr);
    // Moves the origin to the handle's end and turns the x axis along the spoon, so the shape can
    // be built lying flat. From (10, 20) to (40, 60) the length is 50, and the local point (50, 0)
    // lands on (40, 60). The shadow still falls straight down, as softShadow shifts it in device
    // space.
    cairo_translate(cr, x0, y0);
    cairo_rotate(cr, angle);
    double hw = bowlRadius * 0.28;
    draw(cr, [&](cairo_t* c) {
        // The handle stops 0.8 radii short of the bowl's centre. The bowl extends 1.25 radii from
        // that centre, so the two overlap.
        roundedRect(c, 0, -hw, len - bowlRadius * 0.8, hw * 2, hw);
        ellipse(c, len, 0, bowlRadius * 1.25, bowlRadius);
    }, Style{color});
    cairo_restore(cr);
}

void rollingPin(cairo_t* cr, double x, double y, double w, double h, Color color) {
    double hw = w * 0.14;
    Style handle{color.darker(0.12)};
    // One bar runs the full length, and the roller painted over it leaves 14% showing at both
    // ends: 28 each for w = 200.
    draw(cr, [&](cairo_t* c) { roundedRect(c, x, y + h * 0.3, w, h * 0.4, h * 0.2); }, handle);
    draw(cr, [&](cairo_t* c) { roundedRect(c, x + hw, y, w - 2 * hw, h, h * 0.3); }, Style{color});
}

void whisk(cairo_t* cr, double x, double y, double w, double h) {
    double handleH = h * 0.4;
    double line = autoLine(cr);
    cairo_save(cr);
    cairo_set_line_width(cr, line * 1.4);
    pal::steelDark.use(cr);
    // Five wires fan out from the handle and meet again near the top; for w = 100 the spreads are
    // -45, -22.5, 0, 22.5 and 45. They are plain strokes without outline or shadow, and the handle
    // painted afterwards hides their lower ends.
    for (int i = -2; i <= 2; ++i) {
        double spread = w * 0.45 * i / 2.0;
        cairo_move_to(cr, x + w / 2, y + h - handleH);
        cairo_curve_to(cr, x + w / 2 + spread * 1.6, y + h * 0.35, x + w / 2 + spread * 1.2, y, x + w / 2, y + line);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    draw(cr, [&](cairo_t* c) { roundedRect(c, x + w * 0.38, y + h - handleH, w * 0.24, handleH, w * 0.1); }, Style{pal::tomato});
}

void knife(cairo_t* cr, double x, double y, double w, double h) {
    draw(cr, [&](cairo_t* c) { roundedRect(c, x, y + h * 0.3, w * 0.38, h * 0.4, h * 0.18); }, Style{pal::brown});
    // The blade starts at 0.36 of the width while the handle runs to 0.38, so it covers the
    // handle's end.
    draw(cr, [&](cairo_t* c) {
        cairo_move_to(c, x + w * 0.36, y + h * 0.25);
        cairo_line_to(c, x + w * 0.92, y + h * 0.2);
        cairo_curve_to(c, x + w, y + h * 0.2, x + w, y + h * 0.5, x + w * 0.9, y + h * 0.7);
        cairo_line_to(c, x + w * 0.36, y + h * 0.75);
        cairo_close_path(c);
    }, Style{pal::steel});
}

}  // namespace artgen::kit
