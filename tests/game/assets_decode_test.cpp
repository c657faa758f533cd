// Every picture of the game decodes, through the game's own decoder, to exactly the RGBA bytes
// SDL_image and a conversion to RGBA give: most go straight into RGBA with libpng, and the
// pictures must not change by a bit for it.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <png.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/PictureDecode.h"

namespace {

struct Freed {
    SDL_Surface* s;
    ~Freed() {
        if (s) SDL_FreeSurface(s);
    }
};

void chunk(std::string& png, const char* type, const std::string& body) {
    auto be32 = [&](uint32_t v) {
        for (int i = 3; i >= 0; --i) png += char((v >> (8 * i)) & 0xff);
    };
    be32(uint32_t(body.size()));
    const std::string typed = std::string(type, 4) + body;
    png += typed;
    be32(uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()))));
}

// A 3 x 2 PNG of the given depth and colour type, its rows of ramps, with extra chunks before
// its data.
std::string png(int depth, int colour, const std::vector<std::pair<const char*, std::string>>& extra) {
    const int channels = colour == 6 ? 4 : colour == 2 ? 3 : 1;
    const int w = 3, h = 2, bytes = channels * depth / 8;
    std::string raw;
    for (int y = 0; y < h; ++y) {
        raw += '\0';
        for (int i = 0; i < w * bytes; ++i) raw += char(40 + 70 * y + 13 * i);
    }
    std::vector<Bytef> packed(compressBound(uLong(raw.size())));
    uLongf size = uLongf(packed.size());
    compress(packed.data(), &size, reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()));
    std::string out = "\x89PNG\r\n\x1a\n";
    chunk(out, "IHDR", std::string("\0\0\0\3\0\0\0\2", 8) + char(depth) + char(colour) + std::string(3, '\0'));
    for (const auto& [type, body] : extra) chunk(out, type, body);
    chunk(out, "IDAT", std::string(reinterpret_cast<const char*>(packed.data()), size));
    chunk(out, "IEND", "");
    return out;
}

// A 5 x 3 palette PNG written by libpng: `depth` bits a pixel, `colours` palette entries of
// which the first `alphas.size()` have those alphas, optionally interlaced.
std::string palettePng(int depth, int colours, const std::vector<uint8_t>& alphas, bool interlaced) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &out, [](png_structp p, png_bytep d, png_size_t n) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(d), n);
        },
        nullptr);
    const int w = 5, h = 3;
    png_set_IHDR(png, info, w, h, depth, PNG_COLOR_TYPE_PALETTE,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    for (int i = 0; i < colours; ++i) palette.push_back({uint8_t(20 + 37 * i), uint8_t(250 - 11 * i), uint8_t(97 * i)});
    png_set_PLTE(png, info, palette.data(), colours);
    if (!alphas.empty()) png_set_tRNS(png, info, alphas.data(), int(alphas.size()), nullptr);
    png_write_info(png, info);
    png_set_packing(png);
    std::vector<uint8_t> pixels(w * h);
    for (int i = 0; i < w * h; ++i) pixels[size_t(i)] = uint8_t((i * 7) % colours);
    std::vector<png_bytep> rows;
    for (int y = 0; y < h; ++y) rows.push_back(pixels.data() + y * w);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace

// Palette pictures, the game's kind, come out as SDL_image and its conversion make them, whatever
// their depth and transparency (SDL_image keys out a single clear entry and expands the rest).
TEST(PictureDecoding, PalettePicturesDecodeAsSdlImageDecodesThem) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"8 bits, opaque", palettePng(8, 200, {}, false)},
        {"8 bits, see-through entries", palettePng(8, 200, {0, 40, 128, 255, 7}, false)},
        {"8 bits, one clear entry", palettePng(8, 200, {255, 0, 255}, false)},
        {"4 bits, see-through entries", palettePng(4, 16, {0, 90, 180}, false)},
        {"2 bits", palettePng(2, 4, {60}, false)},
        {"1 bit", palettePng(1, 2, {}, false)},
        {"a short palette", palettePng(8, 3, {}, false)},
        {"interlaced", palettePng(8, 200, {0, 40}, true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty());
        const auto* data = reinterpret_cast<const uint8_t*>(c.bytes.data());
        std::string why;
        bool rgba = false;
        Freed ours{engine::decodePicture(data, c.bytes.size(), &why, &rgba)};
        ASSERT_NE(ours.s, nullptr) << why;
        EXPECT_TRUE(rgba);
        SDL_RWops* rw = SDL_RWFromConstMem(c.bytes.data(), int(c.bytes.size()));
        Freed loaded{IMG_LoadPNG_RW(rw)};
        SDL_RWclose(rw);
        ASSERT_NE(loaded.s, nullptr) << IMG_GetError();
        Freed theirs{SDL_ConvertSurfaceFormat(loaded.s, SDL_PIXELFORMAT_RGBA32, 0)};
        ASSERT_EQ(ours.s->w, 5);
        ASSERT_EQ(ours.s->h, 3);
        for (int y = 0; y < 3; ++y)
            EXPECT_EQ(std::memcmp(static_cast<uint8_t*>(ours.s->pixels) + y * ours.s->pitch,
                                  static_cast<uint8_t*>(theirs.s->pixels) + y * theirs.s->pitch, 20),
                      0)
                << "row " << y;
    }
}

// A palette picture damaged inside its data is refused with libpng's reason, not half shown.
TEST(PictureDecoding, ADamagedPalettePictureIsRefusedWithItsReason) {
    std::string bytes = palettePng(8, 200, {0, 40}, false);
    ASSERT_FALSE(bytes.empty());
    // Past IDAT's length, type and the two bytes of its zlib header: the compressed rows, with
    // the chunk's check sum made right again so that only the rows are wrong.
    const size_t idat = bytes.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    const uint32_t length = uint32_t(uint8_t(bytes[idat - 4])) << 24 | uint32_t(uint8_t(bytes[idat - 3])) << 16 |
                            uint32_t(uint8_t(bytes[idat - 2])) << 8 | uint8_t(bytes[idat - 1]);
    for (size_t i = idat + 6; i < idat + 4 + length; ++i) bytes[i] = char(~bytes[i]);
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + idat), uInt(length + 4));
    for (int k = 0; k < 4; ++k) bytes[idat + 4 + length + size_t(k)] = char((crc >> (24 - 8 * k)) & 0xff);
    std::string why;
    SDL_Surface* s = engine::decodePicture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &why, nullptr);
    EXPECT_EQ(s, nullptr);
    if (s) SDL_FreeSurface(s);
    EXPECT_FALSE(why.empty());
}

// What libpng would change (a gamma, 16-bit samples, a colour keyed out) goes through SDL_image as
// before: the pictures come out as SDL_image and its conversion make them.
TEST(PictureDecoding, PicturesLibpngWouldChangeGoThroughSdlImage) {
    const std::string gamma1{"\0\x01\x86\xa0", 4};  // 1.0: libpng would brighten the mid-tones
    struct Case {
        const char* name;
        std::string bytes;
        bool straight;
    };
    const Case cases[] = {
        {"8-bit RGBA", png(8, 6, {}), true},
        {"8-bit RGBA with a gamma of 1", png(8, 6, {{"gAMA", gamma1}}), false},
        {"8-bit RGB with sRGB", png(8, 2, {{"sRGB", std::string(1, '\0')}}), false},
        {"16-bit RGBA", png(16, 6, {}), false},
        {"RGB with a colour keyed out", png(8, 2, {{"tRNS", std::string("\0\x28\0\x35\0\x42", 6)}}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto* data = reinterpret_cast<const uint8_t*>(c.bytes.data());
        std::string why;
        bool rgba = false;
        Freed ours{engine::decodePicture(data, c.bytes.size(), &why, &rgba)};
        ASSERT_NE(ours.s, nullptr) << why;
        EXPECT_EQ(rgba, c.straight);
        if (!rgba) {
            Freed decoded{ours.s};
            ours.s = SDL_ConvertSurfaceFormat(decoded.s, SDL_PIXELFORMAT_RGBA32, 0);
        }
        SDL_RWops* rw = SDL_RWFromConstMem(c.bytes.data(), int(c.bytes.size()));
        Freed loaded{IMG_LoadPNG_RW(rw)};
        SDL_RWclose(rw);
        ASSERT_NE(loaded.s, nullptr) << IMG_GetError();
        Freed theirs{SDL_ConvertSurfaceFormat(loaded.s, SDL_PIXELFORMAT_RGBA32, 0)};
        for (int y = 0; y < 2; ++y)
            EXPECT_EQ(std::memcmp(static_cast<uint8_t*>(ours.s->pixels) + y * ours.s->pitch,
                                  static_cast<uint8_t*>(theirs.s->pixels) + y * theirs.s->pitch, 12),
                      0)
                << "row " << y;
    }
}

TEST(PictureDecoding, EveryPictureOfTheGameDecodesAsSdlImageDecodesIt) {
    int pictures = 0, straight = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(BRIMBEL_ASSET_DIR)) {
        if (entry.path().extension() != ".png") continue;
        const std::string path = entry.path().string();
        SCOPED_TRACE(path);
        ++pictures;
        std::string why;
        bool rgba = false;
        Freed ours{engine::loadPicture(path, &why, &rgba)};
        ASSERT_NE(ours.s, nullptr) << why;
        Freed theirs{nullptr};
        if (rgba) {
            ++straight;
            Freed loaded{IMG_Load(path.c_str())};
            ASSERT_NE(loaded.s, nullptr) << IMG_GetError();
            theirs.s = SDL_ConvertSurfaceFormat(loaded.s, SDL_PIXELFORMAT_RGBA32, 0);
            ASSERT_EQ(ours.s->format->format, unsigned(SDL_PIXELFORMAT_RGBA32));
        } else {
            theirs.s = IMG_Load(path.c_str());
            ASSERT_NE(theirs.s, nullptr) << IMG_GetError();
            ASSERT_EQ(ours.s->format->format, theirs.s->format->format);
        }
        ASSERT_EQ(ours.s->w, theirs.s->w);
        ASSERT_EQ(ours.s->h, theirs.s->h);
        const size_t row = size_t(ours.s->w) * ours.s->format->BytesPerPixel;
        for (int y = 0; y < ours.s->h; ++y)
            ASSERT_EQ(std::memcmp(static_cast<uint8_t*>(ours.s->pixels) + y * ours.s->pitch,
                                  static_cast<uint8_t*>(theirs.s->pixels) + y * theirs.s->pitch, row),
                      0)
                << "row " << y;
    }
    EXPECT_GT(pictures, 1000);
    // The game's pictures are all ones that can go straight into RGBA.
    EXPECT_EQ(straight, pictures);
}
