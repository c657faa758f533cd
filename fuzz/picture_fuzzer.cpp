// The picture decoder itself: the bytes as a picture file (its size read from the header, then
// decoded, as the game's picture workers do), and as a picture embedded in a particle file
// (base64, plain and zlib-compressed). None may crash, hang, or allocate without bound; a
// picture that decodes has the size its header gives.
#include <SDL.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/particles/EmbeddedImage.h"
#include "engine/render/PictureDecode.h"
#include "engine/render/PictureDecoder.h"
#include "engine/render/Texture.h"
#include "fuzz_support.h"

namespace {

std::string base64(const uint8_t* d, size_t n) {
    static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < n; i += 3) {
        uint32_t v = uint32_t(d[i]) << 16 | (i + 1 < n ? uint32_t(d[i + 1]) << 8 : 0) | (i + 2 < n ? d[i + 2] : 0);
        out += kDigits[v >> 18 & 63];
        out += kDigits[v >> 12 & 63];
        out += i + 1 < n ? kDigits[v >> 6 & 63] : '=';
        out += i + 2 < n ? kDigits[v & 63] : '=';
    }
    return out;
}

void embedded(const std::string& text) {
    std::string why;
    if (engine::Texture* t = engine::decodeEmbeddedImage(text, "fuzz", &why)) t->release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string dir = fuzz_support::scratchFolder("pictures");
    const std::string file = dir + "/fuzz.png";
    fuzz_support::writeFile(file, data, size);

    int w = 0, h = 0;
    const bool sized = engine::readPngSize(file, w, h);
    std::string error;
    if (SDL_Surface* s = engine::decodePictureFile(file, error)) {
        // What the header said is what the pixels are: a pending texture is laid out from it.
        if (sized && (s->w != w || s->h != h)) std::abort();
        SDL_FreeSurface(s);
    }

    embedded(base64(data, size));
    uLongf packed = compressBound(uLong(size));
    std::vector<uint8_t> z(packed);
    if (compress2(z.data(), &packed, data, uLong(size), 1) == Z_OK) embedded(base64(z.data(), packed));
    fuzz_support::emptyFolder(dir);
    return 0;
}
