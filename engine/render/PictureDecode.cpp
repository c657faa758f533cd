#include "engine/render/PictureDecode.h"

#include <SDL.h>
#include <SDL_image.h>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#if defined(BRIMBEL_HAVE_LIBPNG)
#include <png.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "engine/platform/Files.h"

namespace engine {

namespace {

uint32_t be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
unsigned be16(const uint8_t* p) {
    return unsigned(p[0]) << 8 | p[1];
}

// Returns false so that a bool parser can report and leave in one statement; a null why drops the
// text.
bool fail(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}

// Signature, then the IHDR chunk, which must come first.
bool pngHeader(const uint8_t* d, size_t n, PictureHeader& out, std::string* why) {
    // The size fields end at byte 24, so a caller may pass just the first 24 bytes of a file.
    if (n < 24 || be32(d + 8) != 13 || std::memcmp(d + 12, "IHDR", 4) != 0)
        return fail(why, "a PNG without its header");
    uint32_t w = be32(d + 16), h = be32(d + 20);
    // The upper bound keeps both casts to int below from going negative.
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) return fail(why, "a PNG with an impossible size");
    out = {"PNG", int(w), int(h)};
    return true;
}

// Every chunk must lie inside the data, up to IEND, before libpng sees any: its reader (through
// SDL_image) takes a chunk's length as given and, past the end of the data, goes on "reading"
// what is not there, so a 401-byte file claiming a 900 MB IDAT kept it busy for many seconds.
bool pngChunksFit(const uint8_t* d, size_t n, std::string* why) {
    size_t at = 8;
    bool data = false;
    while (at + 8 <= n) {
        const uint32_t len = be32(d + at);
        char type[5] = {};
        for (int i = 0; i < 4; ++i) {
            const uint8_t c = d[at + 4 + size_t(i)];
            type[i] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ? char(c) : '?';
        }
        // A PNG's lengths stay below 2^31.
        if (len > 0x7fffffffu) return fail(why, std::string("a PNG whose ") + type + " chunk has an impossible length");
        if (uint64_t(len) + 12 > n - at)
            return fail(why, std::string("a PNG cut short (its ") + type + " chunk claims " + std::to_string(len) +
                                 " bytes; " + std::to_string(n - at - 8) + " are left in the file)");
        if (std::memcmp(type, "IDAT", 4) == 0) data = true;
        if (std::memcmp(type, "IEND", 4) == 0) {
            if (!data) return fail(why, "a PNG without picture data");
            return true;
        }
        at += size_t(len) + 12;
    }
    return fail(why, "a PNG cut short (it ends before its IEND chunk)");
}

#if defined(BRIMBEL_HAVE_LIBPNG)
// A PNG that libpng can put straight into RGBA bytes exactly as SDL_image and a conversion to
// RGBA would: 8 bits or fewer a channel, no colour-space chunk (libpng would correct its gamma
// where SDL_image does not), and transparency only through a palette (SDL_image keys any other
// out, and the conversion keeps no colour under it). The chunks have been checked to fit.
bool straightToRgba(const uint8_t* d, size_t n) {
    const uint8_t depth = d[24], colour = d[25];
    if (depth > 8) return false;
    for (size_t at = 8; at + 8 <= n;) {
        const uint8_t* type = d + at + 4;
        for (const char* t : {"gAMA", "cHRM", "iCCP", "sRGB"})
            if (std::memcmp(type, t, 4) == 0) return false;
        if (std::memcmp(type, "tRNS", 4) == 0 && colour != 3) return false;
        if (std::memcmp(type, "IDAT", 4) == 0) return true;
        at += size_t(be32(d + at)) + 12;
    }
    return false;
}

// Offers a big picture's whole 2 MB stretches huge pages where the system has them (on Linux, when
// it is set to give them to those who ask): one page fault each instead of 512, and those faults
// were a quarter of a cold decode. Only a hint; elsewhere the pages fault in as before.
void preferHugePages(void* pixels, size_t size) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr uintptr_t kHuge = uintptr_t(2) << 20;
    const auto from = reinterpret_cast<uintptr_t>(pixels), to = from + size;
    const uintptr_t hugeFrom = (from + kHuge - 1) & ~(kHuge - 1), hugeTo = to & ~(kHuge - 1);
    if (hugeTo > hugeFrom) madvise(reinterpret_cast<void*>(hugeFrom), hugeTo - hugeFrom, MADV_HUGEPAGE);
#else
    (void)pixels;
    (void)size;
#endif
}

// An RGBA surface for a decode to fill. SDL's own would be zero-filled first, which is a pass over
// the memory (and all its page faults) just before the decode writes every byte of it.
SDL_Surface* surfaceToFill(int width, int height) {
    const size_t pitch = size_t(width) * 4, size = pitch * size_t(height);
    void* pixels = SDL_SIMDAlloc(size);
    if (!pixels) {
        SDL_OutOfMemory();
        return nullptr;
    }
    preferHugePages(pixels, size);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, int(pitch), SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        SDL_SIMDFree(pixels);
        return nullptr;
    }
    // The surface owns its pixels from here, as one SDL allocated itself does, and frees them so.
    s->flags = (s->flags & ~Uint32(SDL_PREALLOC)) | SDL_SIMD_ALIGNED;
    return s;
}

SDL_Surface* decodePngToRgba(const uint8_t* d, size_t n, const PictureHeader& h, std::string* why) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, d, n)) {
        fail(why, image.message);
        return nullptr;
    }
    image.format = PNG_FORMAT_RGBA;
    SDL_Surface* s = nullptr;
    if (int(image.width) != h.width || int(image.height) != h.height) {
        fail(why, "the picture's size does not match its header");
    } else if (!(s = surfaceToFill(h.width, h.height))) {
        fail(why, SDL_GetError());
    } else if (!png_image_finish_read(&image, nullptr, s->pixels, s->pitch, nullptr)) {
        fail(why, image.message);
        SDL_FreeSurface(s);
        s = nullptr;
    }
    png_image_free(&image);
    return s;
}

// libpng's own expansion of a palette goes a byte at a time; a table of whole RGBA pixels is a
// quarter of the decode faster, and gives the same bytes (libpng's: the palette's colour, its
// tRNS alpha or opaque past the tRNS entries, black past the palette). For palette PNGs that
// are not interlaced; libpng's errors come back here through its jump.
struct PaletteRead {
    const uint8_t* data;
    size_t size, at = 0;
    char error[200] = {};
    // Made after the jump's mark and freed after a jump: volatile, so never kept in a register.
    SDL_Surface* volatile surface = nullptr;
    uint8_t* volatile row = nullptr;
};

void paletteReadFailed(png_structp png, png_const_charp message) {
    auto* r = static_cast<PaletteRead*>(png_get_error_ptr(png));
    std::snprintf(r->error, sizeof r->error, "%s", message);
    png_longjmp(png, 1);
}

void paletteReadWarning(png_structp, png_const_charp) {}

void paletteReadBytes(png_structp png, png_bytep out, png_size_t length) {
    auto* r = static_cast<PaletteRead*>(png_get_io_ptr(png));
    if (length > r->size - r->at) png_error(png, "the picture's data ends early");
    std::memcpy(out, r->data + r->at, length);
    r->at += length;
}

// Everything that may jump back, out of the function that marks the jump (and not inlined into
// it, where its locals would be ones a jump may clobber).
[[gnu::noinline]] void readPaletteRows(png_structp png, png_infop info, const PictureHeader& h, PaletteRead& r) {
    png_set_read_fn(png, &r, paletteReadBytes);
    png_read_info(png, info);
    // 1, 2 and 4 bits a pixel become a byte each.
    png_set_packing(png);
    png_read_update_info(png, info);
    if (int(png_get_image_width(png, info)) != h.width || int(png_get_image_height(png, info)) != h.height)
        png_error(png, "the picture's size does not match its header");
    png_colorp colours = nullptr;
    int count = 0, alphas = 0;
    png_get_PLTE(png, info, &colours, &count);
    png_bytep alpha = nullptr;
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_get_tRNS(png, info, &alpha, &alphas, nullptr);
    uint32_t table[256];
    for (int i = 0; i < 256; ++i) {
        const bool listed = i < count;
        const uint8_t px[4] = {listed ? colours[i].red : uint8_t(0), listed ? colours[i].green : uint8_t(0),
                               listed ? colours[i].blue : uint8_t(0), i < alphas ? alpha[i] : uint8_t(255)};
        std::memcpy(&table[i], px, 4);
    }
    r.surface = surfaceToFill(h.width, h.height);
    r.row = static_cast<uint8_t*>(SDL_malloc(size_t(h.width)));
    if (!r.surface || !r.row) png_error(png, "out of memory");
    SDL_Surface* s = r.surface;
    uint8_t* row = r.row;
    for (int y = 0; y < h.height; ++y) {
        png_read_row(png, row, nullptr);
        auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch));
        for (int x = 0; x < h.width; ++x) out[x] = table[row[x]];
    }
    png_read_end(png, nullptr);
}

SDL_Surface* decodePaletteToRgba(const uint8_t* d, size_t n, const PictureHeader& h, std::string* why) {
    PaletteRead read{d, n};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &read, paletteReadFailed, paletteReadWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool made = info != nullptr;
    if (!made || setjmp(png_jmpbuf(png))) {
        fail(why, made ? read.error : "out of memory");
        png_destroy_read_struct(&png, &info, nullptr);
        SDL_free(read.row);
        if (read.surface) SDL_FreeSurface(read.surface);
        return nullptr;
    }
    readPaletteRows(png, info, h, read);
    png_destroy_read_struct(&png, &info, nullptr);
    SDL_free(read.row);
    return read.surface;
}
#endif

// Segments up to the first start-of-frame, which holds the size.
bool jpegHeader(const uint8_t* d, size_t n, PictureHeader& out, std::string* why) {
    // Starts after the two-byte start marker. With FF E0 00 10 at offset 2, i becomes 4, the
    // length reads 16, and the next marker is looked for at 20.
    size_t i = 2;
    while (i + 1 < n) {
        if (d[i] != 0xff) return fail(why, "a JPEG with a damaged header");
        uint8_t marker = d[i + 1];
        if (marker == 0xff) {  // fill byte
            ++i;
            continue;
        }
        i += 2;
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) continue;  // no length
        if (marker == 0xd9 || marker == 0xda) break;                          // end, or data before a frame
        if (i + 2 > n) break;
        unsigned len = be16(d + i);
        // The length counts its own two bytes, so a smaller value cannot be a real segment.
        if (len < 2) return fail(why, "a JPEG with a damaged header");
        // C4, C8 and CC lie in the same range but do not start a frame.
        bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame) {
            // Length (2 bytes), precision (1), height (2) and width (2) make the 7 bytes needed
            // here.
            if (len < 7 || i + 7 > n) break;
            unsigned h = be16(d + i + 3), w = be16(d + i + 5);
            if (w == 0 || h == 0) return fail(why, "a JPEG with an impossible size");
            out = {"JPG", int(w), int(h)};
            return true;
        }
        i += len;
    }
    return fail(why, "a JPEG without its size");
}

}  // namespace

// The length is tested before any byte is read, so empty data may come with a null pointer.
bool readPictureHeader(const uint8_t* d, size_t n, PictureHeader& out, std::string* why) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (n >= 8 && std::memcmp(d, kPng, 8) == 0) return pngHeader(d, n, out, why);
    if (n >= 3 && d[0] == 0xff && d[1] == 0xd8 && d[2] == 0xff) return jpegHeader(d, n, out, why);
    return fail(why, n == 0 ? "an empty file" : "not a PNG or JPEG picture");
}

SDL_Surface* decodePicture(const uint8_t* data, size_t size, std::string* why, bool* rgba) {
    if (rgba) *rgba = false;
    PictureHeader h;
    if (!readPictureHeader(data, size, h, why)) return nullptr;
    if (h.width > kMaxPictureSide || h.height > kMaxPictureSide ||
        int64_t(h.width) * h.height > kMaxPicturePixels) {
        fail(why, std::to_string(h.width) + "x" + std::to_string(h.height) + " pixels is larger than a picture may be");
        return nullptr;
    }
    if (size > size_t(INT32_MAX)) {
        fail(why, "the file is too large");
        return nullptr;
    }
    if (std::strcmp(h.format, "PNG") == 0 && !pngChunksFit(data, size, why)) return nullptr;
#if defined(BRIMBEL_HAVE_LIBPNG)
    if (std::strcmp(h.format, "PNG") == 0 && straightToRgba(data, size)) {
        const bool palette = data[25] == 3, interlaced = data[28] != 0;
        SDL_Surface* s = palette && !interlaced ? decodePaletteToRgba(data, size, h, why)
                                                : decodePngToRgba(data, size, h, why);
        if (s && rgba) *rgba = true;
        return s;
    }
#endif
    // The decoder for that format itself: IMG_Load*_RW's detection would try every format it
    // knows on data its own check does not take (a damaged JPEG could be read as an SVG of any
    // size).
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    if (!rw) {
        fail(why, SDL_GetError());
        return nullptr;
    }
    SDL_Surface* s = std::strcmp(h.format, "PNG") == 0 ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
    SDL_RWclose(rw);
    if (!s) {
        fail(why, IMG_GetError());
        return nullptr;
    }
    // The decoder must have read the header we checked; anything else is not trusted.
    if (s->w != h.width || s->h != h.height) {
        SDL_FreeSurface(s);
        fail(why, "the picture's size does not match its header");
        return nullptr;
    }
    return s;
}

SDL_Surface* loadPicture(const std::string& path, std::string* why, bool* rgba) {
    std::string data;
    FileProblem problem;
    if (!readRegularFile(path, kMaxPictureFileBytes, data, problem)) {
        switch (problem.kind) {
            case FileProblem::NotRegular:
                fail(why, "not a regular file");
                break;
            case FileProblem::TooLarge:
                fail(why, "the file is larger than a picture may be");
                break;
            default:
                fail(why, "cannot read it: " + problem.text());
        }
        return nullptr;
    }
    return decodePicture(reinterpret_cast<const uint8_t*>(data.data()), data.size(), why, rgba);
}

}  // namespace engine
