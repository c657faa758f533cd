#pragma once
// How far one picture is from another as it shows on screen: both are laid over black and over
// white (what any background does lies between the two) and every colour channel is compared.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace artgen {

// Straight (not premultiplied) RGBA, 8 bits a channel, rows top to bottom.
struct Rgba {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

// Any PNG (palette, grey, 16-bit...) as RGBA; throws std::runtime_error on a broken file.
Rgba decodePng(std::string_view png);

struct PixelDiff {
    bool sameSize = true;
    int largest = 0;      // the largest channel difference on any background, 0-255
    double psnr = 0;      // dB over both backgrounds; +infinity when equal
    uint64_t changed = 0; // pixels that show any difference
};

PixelDiff comparePictures(const Rgba& a, const Rgba& b);

}  // namespace artgen
