/*
 * Paints penne and pizza bases straight in canvas coordinates, with y down and no flipping.
 * penneHeap scatters calls to penne, later tubes covering earlier ones, while pizzaCrust stacks
 * ellipses from the underside up. Random placement comes from seeded generators, so a picture does
 * not change from run to run.
 */
#include "kit/Food.h"

#include <algorithm>
#include <cmath>

#include "kit/Draw.h"
#include "kit/Painting.h"

namespace artgen::kit {

void penne(cairo_t* cr, double x, double y, double len, double a, Color c) {
    double r = len * 0.2, cut = r * 1.3;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, a);
    Style s = flat(c, 0.4);
    s.line = std::max(1.5, len / 18);
    // A parallelogram: for len 100, r is 20 and cut 26, so the top edge runs from -24 to 50 and
    // the bottom from -50 to 24.
    auto body = [&](cairo_t* k) {
        cairo_move_to(k, -len / 2 + cut, -r);
        cairo_line_to(k, len / 2, -r);
        cairo_line_to(k, len / 2 - cut, r);
        cairo_line_to(k, -len / 2, r);
        cairo_close_path(k);
    };
    draw(cr, body, s);
    cairo_save(cr);
    body(cr);
    // Ridges are upright but the ends slant, so the outer ones would stick out without the clip.
    // It must be undone before the hole is drawn, or it would trim that too.
    cairo_clip(cr);
    c.darker(0.16).use(cr);
    cairo_set_line_width(cr, std::max(1.0, len / 28));
    for (int i = 1; i < 5; ++i) {  // ridges
        double t = -len / 2 + len * i / 5;
        cairo_move_to(cr, t, -r);
        cairo_line_to(cr, t, r);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    Style hole = plain(c.darker(0.35));
    hole.outlined = true;
    hole.line = std::max(1.2, len / 24);
    // Centred on the slanted right end: for len 100 that is x = 37, midway between 50 and 24.
    draw(
        cr, [&](cairo_t* k) { ellipse(k, len / 2 - cut / 2, 0, cut * 0.42, r * 0.9); }, hole);
    cairo_restore(cr);
}

void penneHeap(cairo_t* cr, double cx, double cy, double rx, double ry, double len, int count, Color c,
               int seed) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        // The square root spreads centres evenly over the area; a plain random radius would crowd
        // the middle. The 0.85 keeps centres inside the edge, though tubes may reach past it.
        double a = rng.range(0, 2 * M_PI), r = std::sqrt(rng.next()) * 0.85;
        penne(cr, cx + std::cos(a) * rx * r, cy + std::sin(a) * ry * r, len * rng.range(0.85, 1.1),
              rng.range(0, M_PI), c);
    }
}

void pizzaCrust(cairo_t* cr, double cx, double cy, double rx, double ry, double baked, double rim) {
    Color top = pal::dough.mix(Color::hex(0xf5c070), baked);
    Color edge = pal::dough.darker(0.05).mix(pal::crust, baked);
    // Drawn 6 lower, this ellipse shows as the base's thickness and carries the only drop shadow.
    Style side = flat(edge.darker(0.12));
    draw(
        cr, [&](cairo_t* k) { ellipse(k, cx, cy + 6, rx, ry); }, side);
    Style s = flat(edge, 0);
    draw(
        cr, [&](cairo_t* k) { ellipse(k, cx, cy, rx, ry); }, s);
    if (rim > 0) {
        // The inset grows with `rim`: at rim 1, a 100 x 80 base gets an 84 x 67 field. The radii
        // must exceed the inset.
        Style in = plain(top);
        in.outlined = true;
        in.outline = edge.darker(0.3);
        in.line = 2.5;
        draw(
            cr, [&](cairo_t* k) { ellipse(k, cx, cy + 2, rx - 16 * rim, ry - 13 * rim); }, in);
    }
    if (baked > 0.5) {  // toasted spots on the crust
        // The fixed seed keeps the spots in place across bakes. Only the angle varies; 8 and 6
        // inside the edge is about mid-rim at rim 1.
        Rng rng(17);
        edge.darker(0.35).alpha(0.6).use(cr);
        for (int i = 0; i < 14; ++i) {
            double a = rng.range(0, 2 * M_PI);
            ellipse(cr, cx + std::cos(a) * (rx - 8), cy + std::sin(a) * (ry - 6), 4, 2.5);
            cairo_fill(cr);
        }
    }
}

}  // namespace artgen::kit
