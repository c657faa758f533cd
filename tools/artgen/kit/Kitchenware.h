#pragma once
// Kitchen things every station needs, in the house style. Geometry is explicit so a front and a
// back picture drawn from the same numbers line up when the game stacks them.
#include <cairo.h>

#include <string>

#include "kit/Color.h"

namespace artgen::kit {

// A bowl seen slightly from above. The rim is the ellipse (cx, rimY, rx, ry); the body hangs
// `depth` below the rim's centre. back() is the inside and the far wall (drawn under the
// contents), front() the near wall and foot (drawn over them); whole() is both.
struct Bowl {
    double cx = 0, rimY = 0, rx = 100, ry = 30, depth = 100;
    Color body = pal::sky;
    Color inside = pal::sky.lighter(0.55);
    Color band = pal::white;  // stripe round the near wall
    bool foot = true;

    // The largest bowl that fits the box (x, y, w, h), outline and shadow included.
    static Bowl fit(double x, double y, double w, double h);
    void back(cairo_t* cr) const;
    void front(cairo_t* cr) const;
    void whole(cairo_t* cr) const {
        back(cr);
        front(cr);
    }
    // Bottom of the picture that holds front() (foot included).
    double bottom() const { return rimY + depth + (foot ? depth * 0.1 : 0); }
};

// A frying pan seen slightly from above with its handle to one side.
struct Pan {
    double cx = 0, cy = 0, rx = 120, ry = 60, wall = 18;
    double handle = 120;  // length, pointing right when > 0, left when < 0
    Color body = pal::charcoal;
    Color inside = Color::hex(0x5d6170);
    Color grip = pal::tomato;

    static Pan fit(double x, double y, double w, double h, bool handleRight = true);
    void back(cairo_t* cr) const;   // handle, outer wall and the cooking surface
    void front(cairo_t* cr) const;  // the near lip, drawn over what is in the pan
    void whole(cairo_t* cr) const {
        back(cr);
        front(cr);
    }
};

// A cooking pot with two side handles; same back/front idea as the bowl.
struct Pot {
    double cx = 0, rimY = 0, rx = 120, ry = 30, depth = 140;
    Color body = pal::red;
    Color inside = Color::hex(0x5d6170);

    static Pot fit(double x, double y, double w, double h);
    void back(cairo_t* cr) const;
    void front(cairo_t* cr) const;
    void whole(cairo_t* cr) const {
        back(cr);
        front(cr);
    }
};

void plate(cairo_t* cr, double cx, double cy, double rx, double ry, Color rim = pal::white,
           Color middle = pal::paper);
void tray(cairo_t* cr, double x, double y, double w, double h, Color color = pal::mint);
void board(cairo_t* cr, double x, double y, double w, double h, Color color = pal::wood);
void jar(cairo_t* cr, double x, double y, double w, double h, Color content, Color lid = pal::red,
         double fill = 0.75);
void bottle(cairo_t* cr, double x, double y, double w, double h, Color liquid, Color cap = pal::red,
            const std::string& label = "");
// A spoon from the end of its handle (x0, y0) to the middle of its bowl (x1, y1).
void spoon(cairo_t* cr, double x0, double y0, double x1, double y1, double bowlRadius, Color color = pal::steel);
void rollingPin(cairo_t* cr, double x, double y, double w, double h, Color color = pal::woodLight);
void whisk(cairo_t* cr, double x, double y, double w, double h);
void knife(cairo_t* cr, double x, double y, double w, double h);

}  // namespace artgen::kit
