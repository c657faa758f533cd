/*
 * Converts between WAV bytes and interleaved float samples. The reader loads the whole file and
 * walks its chunks: a fmt chunk sets the rate, channel count and sample layout, and the first data
 * chunk after it is decoded and returned, so later chunks are not looked at. The writer builds the
 * header and 16-bit samples in one string before it opens the output. Both go through byte-by-byte
 * little-endian helpers, so the host's byte order does not matter.
 */
#include "Wave.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "Random.h"

namespace soundgen {
namespace {

uint32_t le32(const unsigned char* p) {
    // The top byte is cast first because shifting a promoted int by 24 could run into its sign
    // bit.
    return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}
uint16_t le16(const unsigned char* p) {
    return uint16_t(p[0] | p[1] << 8);
}

void put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(char(v >> (8 * i) & 0xff));
}
void put16(std::string& s, uint16_t v) {
    s.push_back(char(v & 0xff));
    s.push_back(char(v >> 8));
}

}  // namespace

Wave readWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto fail = [&](const char* why) { return std::runtime_error(path + ": " + why); };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) || std::memcmp(bytes.data() + 8, "WAVE", 4))
        throw fail("not a WAV file");

    int format = 0, bits = 0;
    Wave wave;
    size_t pos = 12;
    bool haveFmt = false;
    while (pos + 8 <= bytes.size()) {
        const unsigned char* chunk = bytes.data() + pos;
        // Held in 64 bits so that adding the body offset below cannot wrap, even where size_t is
        // 32 bits.
        uint64_t size = le32(chunk + 4);
        size_t body = pos + 8;
        // Streaming writers (sox to a pipe, fluidsynth) may leave 0 or 0xffffffff as the size.
        if (size == 0xffffffffu || body + size > bytes.size()) size = bytes.size() - body;
        if (!std::memcmp(chunk, "fmt ", 4)) {
            if (size < 16) throw fail("short fmt chunk");
            format = le16(chunk + 8);
            wave.channels = le16(chunk + 10);
            wave.rate = int(le32(chunk + 12));
            bits = le16(chunk + 22);
            // The extensible form keeps the real format code at the start of its subformat field,
            // 24 bytes into the body, hence 8 + 24 = 32 from the chunk start.
            if (format == 0xfffe && size >= 40) format = le16(chunk + 32);  // WAVE_FORMAT_EXTENSIBLE
            haveFmt = true;
        } else if (!std::memcmp(chunk, "data", 4)) {
            if (!haveFmt) throw fail("data before fmt");
            if (wave.channels < 1 || wave.rate < 1) throw fail("bad format");
            const unsigned char* p = chunk + 8;
            const size_t bytesPer = size_t(bits / 8);
            // Depths under 8 bits divide down to 0 and must stop here, before the division below.
            if (bytesPer == 0) throw fail("bad sample size");
            const size_t count = size / bytesPer;
            wave.samples.resize(count);
            for (size_t i = 0; i < count; ++i, p += bytesPer) {
                float v = 0;
                if (format == 1 && bits == 8)
                    v = (int(p[0]) - 128) / 128.0f;
                else if (format == 1 && bits == 16)
                    v = int16_t(le16(p)) / 32768.0f;
                else if (format == 1 && bits == 24)
                    v = (int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8) /
                        8388608.0f;
                else if (format == 1 && bits == 32)
                    v = float(int32_t(le32(p)) / 2147483648.0);
                else if (format == 3 && bits == 32) {
                    uint32_t u = le32(p);
                    std::memcpy(&v, &u, 4);
                } else if (format == 3 && bits == 64) {
                    uint64_t u = le32(p) | uint64_t(le32(p + 4)) << 32;
                    double d;
                    std::memcpy(&d, &u, 8);
                    v = float(d);
                } else {
                    throw fail("unsupported sample format");
                }
                wave.samples[i] = v;
            }
            // Drops a trailing partial frame: 7 stereo samples make 3 frames, so 6 are kept.
            wave.samples.resize(wave.frames() * wave.channels);
            return wave;
        }
        // RIFF pads odd-sized chunks to an even length: a 5-byte body at 20 puts the next chunk at
        // 26, not 25.
        pos = body + size + (size & 1);
    }
    throw fail("no data chunk");
}

void writeWav16(const std::string& path, const Wave& wave) {
    std::string out;
    const uint32_t dataBytes = uint32_t(wave.samples.size() * 2);
    out += "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);
    put16(out, uint16_t(wave.channels));
    put32(out, uint32_t(wave.rate));
    put32(out, uint32_t(wave.rate * wave.channels * 2));
    put16(out, uint16_t(wave.channels * 2));
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    Random dither(0x5eed);
    for (float s : wave.samples) {
        double v = double(s) * 32767.0 + (dither.uniform() - dither.uniform());
        v = std::round(v);
        // Dither can push a full-scale sample past the 16-bit range, and converting an
        // out-of-range double to int16_t is undefined, so the clamp has to come before the cast.
        if (v > 32767) v = 32767;
        if (v < -32768) v = -32768;
        put16(out, uint16_t(int16_t(v)));
    }
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    // The explicit flush brings a late write error, such as a full disk, to light here; the
    // destructor would swallow it.
    if (!f.write(out.data(), std::streamsize(out.size())) || !f.flush())
        throw std::runtime_error("cannot write " + path);
}

}  // namespace soundgen
