/*
 * Decodes PNG bytes into straight RGBA and scores two such pictures by what shows once they are
 * laid over black and over white. Both pictures go through the decoder first; the comparison then
 * works on the plain pixel arrays and gives up early when their sizes differ.
 */
#include "PixelDiff.h"

#include <png.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace artgen {

Rgba decodePng(std::string_view png) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size()))
        throw std::runtime_error(std::string("not a readable PNG: ") + image.message);
    image.format = PNG_FORMAT_RGBA;
    Rgba out;
    out.width = int(image.width);
    out.height = int(image.height);
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        std::string message = image.message;
        png_image_free(&image);
        throw std::runtime_error("broken PNG: " + message);
    }
    return out;
}

PixelDiff comparePictures(const Rgba& a, const Rgba& b) {
    PixelDiff d;
    if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size()) {
        d.sameSize = false;
        d.largest = 255;
        return d;
    }
    double squares = 0;
    const size_t count = a.pixels.size() / 4;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = &a.pixels[i * 4];
        const uint8_t* q = &b.pixels[i * 4];
        const int pa = p[3], qa = q[3];
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
            // Shown over black: colour x alpha; over white: that plus (255 - alpha) x 255.
            const int overBlack = p[c] * pa - q[c] * qa;
            // An opaque 200 against a fully transparent pixel gives 51000 over black and 51000 -
            // 65025 = -14025 over white, so after the division by 255 the differences are 200 and
            // -55.
            const int overWhite = overBlack - 255 * (pa - qa);
            for (int v : {overBlack, overWhite}) {
                const double e = v / 255.0;
                squares += e * e;
                worst = std::max(worst, int(std::lround(std::abs(e))));
            }
        }
        // Differences that round to 0 leave the pixel uncounted but still lower the PSNR.
        if (worst > 0) ++d.changed;
        d.largest = std::max(d.largest, worst);
    }
    // Each pixel adds six squares: three channels on two backgrounds.
    const double mse = count ? squares / double(count * 6) : 0;
    d.psnr = mse > 0 ? 10 * std::log10(255.0 * 255.0 / mse) : std::numeric_limits<double>::infinity();
    return d;
}

}  // namespace artgen
