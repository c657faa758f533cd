/*
 * Finds the LAME extension in the first frame of an encoded mp3 and reads or rewrites, in place,
 * the two trim counts packed there. Reading and widening go through the same search, so both throw
 * when the header is absent. Widening alters bytes the checksum covers, so it ends by computing
 * and storing a new one.
 */
#include "LameTag.h"

#include <cstdint>
#include <stdexcept>

namespace soundgen {
namespace {

// Offsets inside the LAME extension, counted from its "LAME" signature.
constexpr size_t kTrimOffset = 21;  // 12 bits delay, 12 bits padding
constexpr size_t kCrcOffset = 34;   // CRC-16 of the frame up to here

size_t lameOffset(const std::string& mp3) {
    if (mp3.size() < 200 || uint8_t(mp3[0]) != 0xff || (uint8_t(mp3[1]) & 0xe0) != 0xe0)
        throw std::runtime_error("the mp3 does not start with a frame");
    for (const char* tag : {"Xing", "Info"}) {
        const size_t at = mp3.find(tag, 4);
        if (at != std::string::npos && at < 64) {
            const size_t lame = mp3.find("LAME", at);
            if (lame != std::string::npos && lame < 200 && lame + kCrcOffset + 2 <= mp3.size()) return lame;
        }
    }
    throw std::runtime_error("the mp3 has no LAME header");
}

uint16_t crc16(const std::string& bytes, size_t count) {
    uint16_t crc = 0;  // CRC-16/ARC, as the LAME header uses
    for (size_t i = 0; i < count; ++i) {
        crc ^= uint8_t(bytes[i]);
        for (int b = 0; b < 8; ++b) crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
    }
    return crc;
}

}  // namespace

GaplessTrim readGaplessTrim(const std::string& mp3) {
    const size_t at = lameOffset(mp3) + kTrimOffset;
    const auto b = [&](size_t i) { return int(uint8_t(mp3[at + i])); };
    // Three bytes carry two 12-bit numbers that share the middle one: 0x24 0x05 0x28 gives delay
    // 0x240 = 576 and padding 0x528 = 1320.
    return {b(0) << 4 | b(1) >> 4, (b(1) & 0x0f) << 8 | b(2)};
}

void widenGaplessTrim(std::string& mp3, int extraDelay, int extraPadding) {
    const size_t lame = lameOffset(mp3);
    GaplessTrim t = readGaplessTrim(mp3);
    t.delay += extraDelay;
    t.padding += extraPadding;
    // Checked before the first write, so a throw leaves the bytes untouched.
    if (t.delay > 4095 || t.padding > 4095 || t.delay < 0 || t.padding < 0)
        throw std::runtime_error("gapless trim does not fit the LAME header");
    const size_t at = lame + kTrimOffset;
    mp3[at] = char(t.delay >> 4);
    mp3[at + 1] = char((t.delay & 0x0f) << 4 | t.padding >> 8);
    mp3[at + 2] = char(t.padding & 0xff);
    // Has to follow the three writes above, because they lie inside the summed range, which runs
    // from the file's first byte.
    const uint16_t crc = crc16(mp3, lame + kCrcOffset);
    mp3[lame + kCrcOffset] = char(crc >> 8);
    mp3[lame + kCrcOffset + 1] = char(crc & 0xff);
}

}  // namespace soundgen
