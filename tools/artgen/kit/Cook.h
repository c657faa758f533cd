#pragma once
// The game's cartoon cook. The game stacks the cook from several pictures placed at fixed points
// of one group (body, eye whites, eyeballs, face or eyelids), so every part is drawn from one
// set of numbers in that group's coordinates: y up, as the game places things.
#include <cairo.h>

#include "kit/Color.h"

namespace artgen::kit {

// Makes (gx, -gy) in the group's coordinates land on the picture whose centre the game puts at
// (centreX, centreY): draw at (x, -y).
void groupFrame(cairo_t* cr, double width, double height, double centreX, double centreY);

struct CookHead {
    double x = 0, y = 0, r = 130;  // face circle centre and radius (group coordinates)
    double eyeGap = 55;           // each eye's distance from the middle
    double eyeY = 0;              // eye centre height
    double eyeRx = 30, eyeRy = 38;
    // A head drawn on its own (the application icon) gets its eyes painted in, looking by
    // (lookX, lookY), instead of holes for the game's eye pictures.
    bool eyesDrawnIn = false;
    double lookX = 0, lookY = 0;

    double eyeX(int side) const { return x + side * eyeGap; }
};

namespace cook {
inline constexpr Color skin = Color::hex(0xffd3ac);
inline constexpr Color cheek = Color::hex(0xff9c9c);
inline constexpr Color hair = Color::hex(0x8a5232);
inline constexpr Color hat = Color::hex(0xffffff);
inline constexpr Color jacket = Color::hex(0xfdfdfb);
}  // namespace cook

// The head with its hat; the eyes are holes (the eye pictures show through from below) unless
// drawn in.
void cookHead(cairo_t* cr, const CookHead& h);
void cookEyeWhites(cairo_t* cr, const CookHead& h);
// Pupils looking by (dx, dy) from the eye centres.
void cookPupils(cairo_t* cr, const CookHead& h, double dx, double dy);
void cookEyelids(cairo_t* cr, const CookHead& h);

// Torso in a chef's jacket from the shoulders (top) down to `bottom` (group y), centred on x.
void cookTorso(cairo_t* cr, double x, double top, double bottom, double width, Color jacket, Color scarf);
// A sleeve from the shoulder (x0, y0) to the wrist (x1, y1).
void cookSleeve(cairo_t* cr, double x0, double y0, double x1, double y1, double thickness, Color color);
// An open cartoon hand centred at (x, y), `size` across, fingers pointing `angle` (radians,
// 0 = up, positive = to the left).
void cookHand(cairo_t* cr, double x, double y, double size, double angle);

}  // namespace artgen::kit
