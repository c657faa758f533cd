#pragma once
// Every picture the game reads (assets, the saved photo, pictures inside particle files) is
// decoded here, and only after its header has been read: a small file can declare 30000 x 30000
// pixels and make a decoder allocate gigabytes before it finds anything wrong. PNG and JPEG are
// the formats read; the header decides which decoder runs (and no other is ever tried),
// whatever the file is called.
#include <cstddef>
#include <cstdint>
#include <string>

struct SDL_Surface;

namespace engine {

// Far above the largest real picture (800 x 1900 today); a 4096 x 4096 picture is 64 MB decoded.
inline constexpr int kMaxPictureSide = 8192;
inline constexpr int64_t kMaxPicturePixels = int64_t(4096) * 4096;
inline constexpr size_t kMaxPictureFileBytes = size_t(64) << 20;

struct PictureHeader {
    const char* format = nullptr;  // "PNG" or "JPG"
    int width = 0, height = 0;
};

// The format and size the data declares; false (with *why) when it is neither PNG nor JPEG or
// its header is cut short.
bool readPictureHeader(const uint8_t* data, size_t size, PictureHeader& out, std::string* why);

// A decoded surface (owned by the caller), or nullptr with *why set: not a picture, too large,
// or the decoder failed. *rgba (when given) says the surface is RGBA32 already and made here:
// most PNGs are decoded straight into RGBA, in one pass.
SDL_Surface* decodePicture(const uint8_t* data, size_t size, std::string* why, bool* rgba = nullptr);
// The same for a file, read whole (at most kMaxPictureFileBytes).
SDL_Surface* loadPicture(const std::string& path, std::string* why, bool* rgba = nullptr);

}  // namespace engine
