#pragma once
// Pictures as they ship: each one drawn is offered to pngquant (a palette of at most 256 colours)
// and the palette form is kept only when it is smaller and shows no difference a child could
// see; otherwise the picture stays exactly as drawn. The game, its package and the web page all
// load what this keeps, so the web page's first visit is small without a second set of art.
#include <filesystem>
#include <string>

#include "PixelDiff.h"

namespace artgen {

// What a picture may differ by as shown on any background (PixelDiff) and still ship in its
// palette form. Measured over every picture: the largest differences sit on single
// anti-aliased edge pixels; a noticeable shift of a flat colour or banding in a soft shadow
// shows as a PSNR well below the bound.
constexpr int kShrinkLargestDifference = 48;
constexpr double kShrinkLowestPsnr = 45.0;

struct Shrunk {
    std::string png;         // the bytes to ship
    bool palette = false;    // the palette form was kept
    PixelDiff diff;          // palette form against the drawn picture (when pngquant made one)
    bool attempted = false;  // pngquant made a palette form at all (it refuses what it cannot keep near)
};

// `pngquant` is the program's path; `scratch` a folder of this thread's own for its files.
// Throws std::runtime_error when pngquant cannot be run or fails other than by refusing.
Shrunk shrinkPicture(const std::string& drawn, const std::string& pngquant, const std::filesystem::path& scratch);

// The program's version line, part of every picture's key (a new pngquant redraws the set).
std::string pngquantVersion(const std::string& pngquant, const std::filesystem::path& scratch);

}  // namespace artgen
