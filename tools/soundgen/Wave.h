#pragma once
// Float sample buffers and the WAV files the external tools exchange with us.
#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

constexpr int kRate = 44100;

// Interleaved float samples in [-1, 1].
struct Wave {
    int rate = kRate;
    int channels = 1;
    std::vector<float> samples;

    size_t frames() const { return channels ? samples.size() / channels : 0; }
    double seconds() const { return double(frames()) / rate; }
};

// Reads 8/16/24/32-bit PCM and 32/64-bit float WAV; throws std::runtime_error naming the file.
Wave readWav(const std::string& path);
// Writes 16-bit PCM with triangular dither from a fixed seed, so the same samples always give
// the same bytes.
void writeWav16(const std::string& path, const Wave& wave);

}  // namespace soundgen
