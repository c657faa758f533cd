#pragma once
// Words on pictures, in the game's child-friendly face (Comic Neue Bold): a coloured fill, a
// thick dark outline and a soft shadow, shrunk until it fits its box.
#include <cairo.h>

#include <string>

#include "kit/Color.h"

namespace artgen::kit {

struct TextStyle {
    std::string family = "Comic Neue";
    bool bold = true;
    double size = 48;          // pixels, the largest it may be
    Color fill = pal::white;
    Color outline = pal::ink;
    double outlineWidth = -1;  // < 0: from the size
    bool shadow = true;
    double maxWidth = 0;       // 0 = unlimited
    double maxHeight = 0;
    double arc = 0;            // > 0 bends the words along an arch of this much rise (pixels)
    double letterSpacing = 0;  // extra pixels between letters
};

// Draws `text` centred at (cx, cy). Returns the size used.
double drawText(cairo_t* cr, const std::string& text, double cx, double cy, const TextStyle& style);

// Plain small text for contact sheets (no outline).
void drawLabel(cairo_t* cr, const std::string& text, double x, double y, double size, Color color,
               double maxWidth);

}  // namespace artgen::kit
