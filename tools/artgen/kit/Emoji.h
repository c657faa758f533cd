#pragma once
// Twemoji artwork (CC-BY 4.0, see assets/CREDITS.md) turned into stickers in our style: the
// emoji itself, a dark ink outline around its silhouette and a soft shadow.
#include <cairo.h>

#include <string>

namespace artgen::kit {

// Folder holding the twemoji SVG files (named by code point, e.g. "1f95a.svg").
void setEmojiDir(const std::string& dir);
bool emojiExists(const std::string& code);

struct EmojiStyle {
    bool outline = true;
    bool shadow = true;
    double outlineScale = 1;  // thicker or thinner ink
    double rotate = 0;        // radians, around the centre
};

// Draws emoji `code` centred at (cx, cy) fitting a size x size square (user space).
// Throws if the emoji file does not exist.
void drawEmoji(cairo_t* cr, const std::string& code, double cx, double cy, double size,
               const EmojiStyle& style = {});

}  // namespace artgen::kit
