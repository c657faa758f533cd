/*
 * Turns picture text from a data file into a texture in three stages: base64 to bytes, inflating
 * if a gzip or zlib header is found, then picture decoding. Each stage reports failure through its
 * return value and an optional reason, and the chain stops at the first one. After a failure the
 * output vectors may hold partial data, so callers go by the return value.
 */
#include "engine/particles/EmbeddedImage.h"

#include <SDL.h>
#include <zlib.h>

#include "engine/render/PictureDecode.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// Embedded particle pictures are small; anything this big is a damaged or hostile file.
constexpr size_t kMaxImageBytes = 16u << 20;

// Accepts the standard alphabet and the URL variant, which has - and _ in place of + and /.
int base64Value(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+' || c == '-') return 62;
    if (c == '/' || c == '_') return 63;
    return -1;
}

}  // namespace

bool decodeBase64(const std::string& text, std::vector<uint8_t>& out, std::string* error) {
    out.clear();
    out.reserve(text.size() * 3 / 4);
    uint32_t acc = 0;
    int bits = 0, padding = 0;
    for (unsigned char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        int v = base64Value(c);
        if (v < 0 || padding > 0) {
            if (error) *error = padding > 0 ? "data after the padding" : "a character outside base64";
            return false;
        }
        // Each character adds six bits, and a byte leaves as soon as eight are there. "TQ==" gives
        // 19 and 16, twelve bits: one byte 0x4D is written and four bits are left over. Older bits
        // shift out of the top of acc harmlessly.
        acc = (acc << 6) | uint32_t(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(uint8_t((acc >> bits) & 0xff));
        }
    }
    // Left-over bits must be fewer than a byte and padding at most two characters.
    if (padding > 2 || bits >= 6) {
        // One lone character in the last group leaves six bits, which cannot form a byte. Missing
        // padding is accepted: "TQ" decodes like "TQ==".
        if (error) *error = "truncated base64";
        return false;
    }
    return true;
}

bool inflateIfCompressed(const std::vector<uint8_t>& in, std::vector<uint8_t>& out, size_t maxBytes,
                         std::string* error) {
    bool gzip = in.size() >= 2 && in[0] == 0x1f && in[1] == 0x8b;
    // A zlib header has 8 (deflate) in its low four bits and is a multiple of 31 as a big-endian
    // number: 0x789C is 30876 = 31 * 996. A PNG begins with 0x89, so it matches neither test.
    bool zlib = in.size() >= 2 && (in[0] & 0x0f) == 8 && ((in[0] << 8) | in[1]) % 31 == 0;
    if (!gzip && !zlib) {
        out = in;
        return true;
    }
    z_stream zs{};
    // 15 + 32: detect gzip or zlib headers by themselves.
    if (inflateInit2(&zs, 15 + 32) != Z_OK) {
        if (error) *error = "cannot start inflating";
        return false;
    }
    out.clear();
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = uInt(in.size());
    uint8_t buf[16384];
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        zs.next_out = buf;
        zs.avail_out = sizeof buf;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.insert(out.end(), buf, buf + (sizeof buf - zs.avail_out));
        // Checked after each 16 KB chunk, so a small input that expands enormously stops soon
        // after the limit.
        if (out.size() > maxBytes) {
            rc = Z_MEM_ERROR;
            break;
        }
        // With no input left and room still in the buffer, another call could make no progress.
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) {
            rc = Z_DATA_ERROR;  // input ended before the stream did
            break;
        }
    }
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) {
        if (error) *error = rc == Z_MEM_ERROR ? "compressed picture too large" : "corrupt compressed data";
        return false;
    }
    return true;
}

Texture* decodeEmbeddedImage(const std::string& base64, const std::string& name, std::string* error) {
    std::vector<uint8_t> raw, image;
    if (!decodeBase64(base64, raw, error)) return nullptr;
    // Text that is empty or only white space decodes successfully to no bytes, so it is caught
    // here.
    if (raw.empty()) {
        if (error) *error = "empty picture data";
        return nullptr;
    }
    if (!inflateIfCompressed(raw, image, kMaxImageBytes, error)) return nullptr;
    SDL_Surface* s = decodePicture(image.data(), image.size(), error);
    if (!s) return nullptr;
    return Texture::createFromSurface(s, name);
}

}  // namespace engine
