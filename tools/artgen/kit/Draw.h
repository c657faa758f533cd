#pragma once
// The house style in one place: a flat fill, a soft highlight, a dark rounded outline and a soft
// drop shadow. Every picture is drawn through these so the game looks like one game.
#include <cairo.h>

#include <functional>

#include "kit/Color.h"

namespace artgen::kit {

using PathFn = std::function<void(cairo_t*)>;

struct Style {
    Color fill = pal::white;
    Color outline = pal::ink;
    double line = -1;        // outline width; < 0 picks one from the picture size
    bool outlined = true;
    double shadow = 1;       // 0 = none; otherwise scales the default offset and blur
    bool shine = true;       // light band near the top of the shape
    bool shade = true;       // darker band near the bottom of the shape
    // Several overlapping parts drawn as one shape: outline only round the union (the outline
    // is stroked first, twice as wide, then the fill covers its inner half).
    bool merge = false;
};

// Outline width that suits a picture whose short side is `unit` pixels.
double lineFor(double unit);
// Line width for the current target (uses its size).
double autoLine(cairo_t* cr);
// Pixel size of the current target: an image, or a bounded recording surface (what vector
// output such as the icon's SVG is drawn on). False for anything else.
bool canvasSize(cairo_t* cr, int& width, int& height);

// Fill + shine + shade + outline (+ shadow) of the path built by `path`.
void draw(cairo_t* cr, const PathFn& path, const Style& style);
// Only the soft shadow of a path, drawn below it.
void softShadow(cairo_t* cr, const PathFn& path, double offset, double blur, Color color = pal::shadow);
// Fills the path with a vertical gradient.
void gradient(cairo_t* cr, const PathFn& path, Color top, Color bottom, double y0, double y1);

// Path builders (they only add to the current path).
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void circle(cairo_t* cr, double cx, double cy, double r);
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points = 5, double turn = 0);
// A rounded star (points softened), friendlier for small children.
void softStar(cairo_t* cr, double cx, double cy, double outer, double inner, int points = 5);
// A wobbly round blob (dough, batter, splats); `seed` picks the wobble.
void blob(cairo_t* cr, double cx, double cy, double rx, double ry, double wobble, int seed, int lobes = 9);
void heart(cairo_t* cr, double cx, double cy, double size);

// Box-blurs an A8 or ARGB32 image surface in place (three passes ~ gaussian).
void blurSurface(cairo_surface_t* surface, int radius);
// Grows the alpha of an A8 surface by `radius` pixels (for sticker outlines).
void dilateAlpha(cairo_surface_t* a8, int radius);

// Deterministic pseudo-random numbers for scattering sprinkles, seeds, crumbs.
class Rng {
public:
    explicit Rng(unsigned seed) : state_(seed * 2654435761u + 1u) {}
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return (state_ & 0xffffff) / double(0x1000000);
    }
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }

private:
    unsigned state_;
};

}  // namespace artgen::kit
