#pragma once
// Buttons, panels and icons shared by the menus, popups and the decoration screen.
#include <cairo.h>

#include <string>

#include "kit/Color.h"

namespace artgen::kit {

// A chunky candy button: coloured face, darker lip below, gloss on top, thick ink outline.
void candyButton(cairo_t* cr, double x, double y, double w, double h, Color color, double radius = -1);
void roundButton(cairo_t* cr, double cx, double cy, double r, Color color);
// A board with a thick border, a paler inner field and a soft shadow.
void panel(cairo_t* cr, double x, double y, double w, double h, Color border, Color field);
// A ribbon banner with folded tails, for headings.
void ribbon(cairo_t* cr, double cx, double cy, double w, double h, Color color);

enum class Icon { Play, Home, SoundOn, SoundOff, Star, Heart, Menu, Levels, Next, Replay, More, Close, Check, Cross };
// A white (or `color`) icon with an ink outline, centred at (cx, cy), `size` across.
void drawIcon(cairo_t* cr, Icon icon, double cx, double cy, double size, Color color = pal::white);
// Parses "play", "home", ...; throws on anything else.
Icon parseIcon(const std::string& name);

// A golden star with a face-free soft look; `filled` false gives the empty slot.
void goldStar(cairo_t* cr, double cx, double cy, double r, bool filled = true);

// Sky-and-hills sort of background field for menus: vertical gradient with soft bubbles.
void sunnyBackground(cairo_t* cr, double w, double h, Color top, Color bottom, int seed);

}  // namespace artgen::kit
