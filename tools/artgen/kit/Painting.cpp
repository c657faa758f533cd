/*
 * Station painters get shared styles, scatter and pour effects here, along with the conversion
 * from a parent picture's y-up coordinates to Cairo's y-down canvas. That conversion keeps
 * separately drawn pictures aligned when they are stacked.
 */
#include "kit/Painting.h"

#include <cmath>

#include "kit/Kitchenware.h"

namespace artgen::kit {

Style flat(Color c, double shadow) {
    Style s{c};
    s.shadow = shadow;
    return s;
}

Style plain(Color c, double shadow) {
    Style s{c};
    s.shadow = shadow;
    s.shine = false;
    s.shade = false;
    return s;
}

void shape(cairo_t* cr, const PathFn& path, Color c, double shadow) {
    draw(cr, path, flat(c, shadow));
}

void enterParent(Picture& pic, double px, double py) {
    // The parent point (px, py), drawn at (px, -py), lands on (w / 2, h / 2), the middle of this
    // canvas.
    cairo_translate(pic.cr, -(px - pic.w() / 2), pic.h() + (py - pic.h() / 2));
}

void specks(cairo_t* cr, double cx, double cy, double rx, double ry, Color c, int n, double r,
            unsigned seed) {
    Rng rng(seed);
    c.use(cr);
    for (int i = 0; i < n; ++i) {
        // The square root spreads the dots evenly by area; a plain random radius would crowd them
        // at the centre. The 0.85 holds dot centres inside the rim.
        double a = rng.range(0, 2 * M_PI), d = std::sqrt(rng.next()) * 0.85;
        circle(cr, cx + std::cos(a) * rx * d, cy + std::sin(a) * ry * d, r * rng.range(0.6, 1.2));
        cairo_fill(cr);
    }
}

void streamBand(cairo_t* cr, double ax, double bx, double by, double width, double wob, const Style& s) {
    draw(
        cr,
        [&](cairo_t* p) {
            cairo_move_to(p, ax - width / 2, 0);
            cairo_curve_to(p, ax - width / 2 + wob, by * 0.4, bx - width * 0.4 - wob, by * 0.7,
                           bx - width * 0.35, by);
            cairo_line_to(p, bx + width * 0.35, by);
            cairo_curve_to(p, bx + width * 0.4 - wob, by * 0.7, ax + width / 2 + wob, by * 0.4,
                           ax + width / 2, 0);
            cairo_close_path(p);
        },
        s);
}

void drawBowl(Picture& pic, const BowlShape& b, bool front) {
    // Canvas origin in the back picture's space (game coordinates, bottom-left of the canvas).
    double ox = front ? b.frontX - b.frontW / 2 : 0;
    double oy = front ? b.frontY - b.frontH / 2 : 0;
    Bowl bowl;
    bowl.cx = b.cx - ox;
    // Flips y. With a front picture 200 high centred at frontY 150, oy is 50, so a rim at 180
    // lands 70 below the canvas top.
    bowl.rimY = pic.h() - (b.rimY - oy);
    bowl.rx = b.rx;
    bowl.ry = b.ry;
    bowl.depth = b.depth;
    bowl.body = b.body;
    bowl.inside = b.body.lighter(0.6);
    bowl.foot = true;
    if (front)
        bowl.front(pic.cr);
    else
        bowl.back(pic.cr);
}

}  // namespace artgen::kit
