#pragma once
// Small helpers the station painters share: two common styles, drawing in a parent picture's
// space (so children land inside the parent's rim wherever the game hangs them) and the back and
// front pictures of one bowl.
#include <cairo.h>

#include "Painter.h"
#include "kit/Color.h"
#include "kit/Draw.h"

namespace artgen::kit {

// The house style with a chosen shadow.
Style flat(Color c, double shadow = 1);
// Fill and outline only: no shine, no shade, no shadow unless asked.
Style plain(Color c, double shadow = 0);
// Draws `path` in flat(c, shadow).
void shape(cairo_t* cr, const PathFn& path, Color c, double shadow = 1);

// Draws in a parent's game space: the picture hangs centred at (px, py) of the parent. After this
// call, draw at (X, -Y) for the parent point (X, Y).
void enterParent(Picture& pic, double px, double py);

// Maps the parent's game coordinates (y up) to this picture's canvas, given where the game puts
// the picture's centre in the parent.
struct Space {
    double ox, oy, h;
    Space(const Picture& pic, double cx, double cy)
        : ox(cx - pic.w() / 2), oy(cy - pic.h() / 2), h(pic.h()) {}
    double x(double px) const { return px - ox; }
    double y(double py) const { return h - (py - oy); }
};

// `n` dots of colour `c` scattered over the ellipse (cx, cy, rx, ry), about `r` in radius.
void specks(cairo_t* cr, double cx, double cy, double rx, double ry, Color c, int n, double r, unsigned seed);

// A poured liquid from (ax, 0) at the top of the picture down to (bx, by), `width` wide at the
// top and swaying by `wob` (flip its sign between frames so the stream moves).
void streamBand(cairo_t* cr, double ax, double bx, double by, double width, double wob, const Style& s);

// A bowl in its back picture's space (game coordinates, y up); the front picture hangs centred at
// (frontX, frontY) there.
struct BowlShape {
    double cx, rimY, rx, ry;  // rim ellipse
    double depth;             // rim centre to the bottom of the body
    double frontX, frontY;
    double frontW, frontH;  // front picture
    Color body;
};
// The back (inside, far wall) or the front (near wall, foot) of `b` on this picture.
void drawBowl(Picture& pic, const BowlShape& b, bool front);

}  // namespace artgen::kit
