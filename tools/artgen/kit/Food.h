#pragma once
// Food that pictures of more than one screen show the same way: the penne and the pizza base a
// station cooks are the ones on the decoration plate.
#include <cairo.h>

#include "kit/Color.h"

namespace artgen::kit {

inline constexpr Color kPenne = Color::hex(0xffd66b);

// One penne tube, centred at (x, y), `len` long, turned by `a`: slanted cut ends, both open.
void penne(cairo_t* cr, double x, double y, double len, double a, Color c = kPenne);
// A heap of penne filling an ellipse.
void penneHeap(cairo_t* cr, double cx, double cy, double rx, double ry, double len, int count, Color c,
               int seed);
// A pizza base, raw dough (baked 0) to a golden crust (baked 1): a flat round base with a raised
// rim (rim 0: none).
void pizzaCrust(cairo_t* cr, double cx, double cy, double rx, double ry, double baked, double rim = 1);

}  // namespace artgen::kit
