// particlegen: paints one small white particle texture (alpha carries the shape; the emitter's
// colours tint it) and writes it as PNG.
//
//   particlegen SHAPE SIZE OUTPUT.png
//
// Shapes: grain (a salt crystal), dot (soft sugar/flour dust), blob (a soft spatter drop or puff
// of steam), sparkle (a four-point glint), confetti (a rounded paper strip, twice as wide as
// high, in a square canvas), star (a rounded five-point star).
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;

// Signed distance (in pixels, negative inside) for each shape, in a frame centred on the texture.
using Field = std::function<double(double x, double y)>;

double roundedBox(double x, double y, double hw, double hh, double r) {
    const double qx = std::fabs(x) - hw + r, qy = std::fabs(y) - hh + r;
    return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - r;
}

// Distance to a star with `points` tips, outer radius ro and inner radius ri (polygon distance).
double starField(double x, double y, int points, double ro, double ri) {
    const double a = std::atan2(x, y);  // tip at the top
    const double seg = kPi / points;
    double t = std::fmod(a + 2 * kPi, 2 * seg);
    if (t > seg) t = 2 * seg - t;
    const double r = std::hypot(x, y);
    const double px = r * std::cos(t), py = r * std::sin(t);
    // Edge from the tip (ro, 0) to the inner corner (ri cos seg, ri sin seg).
    const double ex = ri * std::cos(seg) - ro, ey = ri * std::sin(seg);
    const double len = std::hypot(ex, ey);
    const double nx = ey / len, ny = -ex / len;  // outward normal
    return (px - ro) * nx + py * ny;
}

struct Image {
    int w, h;
    std::vector<uint8_t> rgba;
};

Image paint(const std::string& shape, int size) {
    // Emitters draw every particle as a square, so the confetti strip sits in a square canvas.
    const int w = size, h = size;
    Image img{w, h, std::vector<uint8_t>(size_t(w * h * 4), 0)};
    const double s = size / 2.0;
    std::function<double(double, double)> alpha;
    auto edge = [](double d) { return std::clamp(0.5 - d, 0.0, 1.0); };  // 1 px anti-aliased edge
    if (shape == "grain") {
        // A slightly turned crystal with a bright face, so falling grains glint.
        alpha = [=](double x, double y) {
            const double c = std::cos(0.35), sn = std::sin(0.35);
            const double rx = x * c - y * sn, ry = x * sn + y * c;
            const double a = edge(roundedBox(rx, ry, s * 0.62, s * 0.55, s * 0.2));
            return a * (0.82 + 0.18 * std::clamp(-(rx + ry) / s, 0.0, 1.0));
        };
    } else if (shape == "dot") {
        alpha = [=](double x, double y) {
            const double r = std::hypot(x, y) / s;
            return std::clamp(std::exp(-r * r * 3.0) * 1.05 - 0.05, 0.0, 1.0);
        };
    } else if (shape == "blob") {
        alpha = [=](double x, double y) {
            const double r = std::hypot(x, y) / s;
            const double k = std::clamp(1.0 - r * r, 0.0, 1.0);
            return std::min(1.0, 1.3 * k * std::sqrt(k));
        };
    } else if (shape == "sparkle") {
        alpha = [=](double x, double y) {
            const double r = std::hypot(x, y) / s;
            const double glow = std::exp(-r * r * 9.0);
            const double rays =
                std::exp(-std::fabs(x) / (s * 0.07)) * std::clamp(1.0 - std::fabs(y) / s, 0.0, 1.0) +
                std::exp(-std::fabs(y) / (s * 0.07)) * std::clamp(1.0 - std::fabs(x) / s, 0.0, 1.0);
            return std::clamp(glow + rays, 0.0, 1.0);
        };
    } else if (shape == "confetti") {
        alpha = [=](double x, double y) { return edge(roundedBox(x, y, w / 2.0 - 1, h / 4.0, 1.5)); };
    } else if (shape == "star") {
        alpha = [=](double x, double y) {
            const double d = starField(x, -y, 5, s * 0.95, s * 0.45) + s * 0.06;
            return edge(d);
        };
    } else {
        throw std::runtime_error("unknown shape '" + shape + "'");
    }
    // 4x4 supersampling per pixel.
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
            double a = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    a += alpha(px + (sx + 0.5) / 4 - w / 2.0, py + (sy + 0.5) / 4 - h / 2.0);
            a /= 16;
            uint8_t* p = &img.rgba[size_t((py * w + px) * 4)];
            p[0] = p[1] = p[2] = 255;
            p[3] = uint8_t(std::lround(std::clamp(a, 0.0, 1.0) * 255));
        }
    return img;
}

void put32(std::string& s, uint32_t v) {
    for (int i = 3; i >= 0; --i) s.push_back(char(v >> (8 * i) & 0xff));
}

void chunk(std::string& png, const char* type, const std::string& data) {
    put32(png, uint32_t(data.size()));
    std::string body = std::string(type, 4) + data;
    png += body;
    put32(png, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

std::string encodePng(const Image& img) {
    std::string raw;
    for (int y = 0; y < img.h; ++y) {
        raw.push_back(0);  // filter: none
        raw.append(reinterpret_cast<const char*>(&img.rgba[size_t(y * img.w * 4)]), size_t(img.w * 4));
    }
    uLongf zlen = compressBound(uLong(raw.size()));
    std::string z(zlen, '\0');
    if (compress2(reinterpret_cast<Bytef*>(z.data()), &zlen, reinterpret_cast<const Bytef*>(raw.data()),
                  uLong(raw.size()), 9) != Z_OK)
        throw std::runtime_error("zlib failed");
    z.resize(zlen);
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string ihdr;
    put32(ihdr, uint32_t(img.w));
    put32(ihdr, uint32_t(img.h));
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA
    chunk(png, "IHDR", ihdr);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", "");
    return png;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: particlegen SHAPE SIZE OUTPUT.png\n";
        return 2;
    }
    try {
        const int size = std::atoi(argv[2]);
        if (size < 4 || size > 256) throw std::runtime_error("size must be 4..256");
        const std::string png = encodePng(paint(argv[1], size));
        const std::string out = argv[3], part = out + ".part";
        {
            std::ofstream f(part, std::ios::binary | std::ios::trunc);
            if (!f.write(png.data(), std::streamsize(png.size())) || !f.flush())
                throw std::runtime_error("cannot write " + part);
        }
        if (std::rename(part.c_str(), out.c_str()) != 0) throw std::runtime_error("cannot write " + out);
    } catch (const std::exception& e) {
        std::cerr << "particlegen: " << argv[3] << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
