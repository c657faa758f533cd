#include "Master.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Dsp.h"

namespace soundgen {

double targetLoudnessDb(Kind kind) {
    switch (kind) {
        case Kind::Voice:
            return -14.0;
        case Kind::Effect:
            return -17.0;
        case Kind::Music:
            return -22.0;
    }
    return -17.0;
}

void trimOneShot(Wave& wave) {
    const int ch = wave.channels;
    const size_t frames = wave.frames();
    const float threshold = float(dbToGain(-50.0));
    auto loud = [&](size_t i) {
        for (int c = 0; c < ch; ++c)
            if (std::fabs(wave.samples[i * ch + c]) > threshold) return true;
        return false;
    };
    size_t first = 0, last = frames;
    while (first < frames && !loud(first)) ++first;
    while (last > first && !loud(last - 1)) --last;
    const size_t lead = size_t(0.002 * wave.rate), trail = size_t(0.03 * wave.rate);
    first = first > lead ? first - lead : 0;
    last = std::min(frames, last + trail);
    wave.samples =
        std::vector<float>(wave.samples.begin() + long(first * ch), wave.samples.begin() + long(last * ch));

    const size_t n = wave.frames();
    const size_t fadeIn = std::min(n / 2, size_t(0.002 * wave.rate));
    const size_t fadeOut = std::min(n / 2, size_t(0.02 * wave.rate));
    for (size_t i = 0; i < fadeIn; ++i)
        for (int c = 0; c < ch; ++c) wave.samples[i * ch + c] *= float(double(i) / fadeIn);
    for (size_t i = 0; i < fadeOut; ++i) {
        const double g = 0.5 - 0.5 * std::cos(std::numbers::pi * double(i) / fadeOut);
        for (int c = 0; c < ch; ++c) wave.samples[(n - 1 - i) * ch + c] *= float(g);
    }
}

void foldLoop(Wave& wave, double length) {
    const int ch = wave.channels;
    const size_t period = size_t(std::llround(length * wave.rate));
    const size_t frames = wave.frames();
    std::vector<float> out(period * ch, 0.0f);
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < ch; ++c) out[(i % period) * ch + c] += wave.samples[i * ch + c];
    wave.samples = std::move(out);
}

void crossfadeLoop(Wave& wave, double length, double crossfade, bool atZero) {
    const int ch = wave.channels;
    size_t period = size_t(std::llround(length * wave.rate));
    const size_t fade = std::min(period, size_t(std::llround(crossfade * wave.rate)));
    if (atZero && ch == 1) {
        // The loop's last sample is x[period-1] and its first is x[period] (the head is fully
        // the tail's continuation there); pick the period where both are nearest zero.
        const long reach = long(0.005 * wave.rate);
        size_t best = period;
        double bestScore = 1e9;
        for (long d = -reach; d <= reach; ++d) {
            const size_t p = size_t(long(period) + d);
            if (p < 1 || p + fade >= wave.frames()) continue;
            const double a = wave.samples[p - 1], b = wave.samples[p];
            const double score = std::fabs(a) + std::fabs(b) + (a * b <= 0 ? 0.0 : 1.0);
            if (score < bestScore) bestScore = score, best = p;
        }
        period = best;
    }
    std::vector<float> out(wave.samples.begin(), wave.samples.begin() + long(period * ch));
    for (size_t i = 0; i < fade; ++i) {
        const double u = (double(i) + 0.5) / fade;
        const double in = std::sin(0.5 * std::numbers::pi * u),
                     outGain = std::cos(0.5 * std::numbers::pi * u);
        for (int c = 0; c < ch; ++c) {
            const size_t tailIndex = (period + i) * ch + c;
            const float tailSample = tailIndex < wave.samples.size() ? wave.samples[tailIndex] : 0.0f;
            out[i * ch + c] = float(in * wave.samples[i * ch + c] + outGain * tailSample);
        }
    }
    wave.samples = std::move(out);
}

void normalise(Wave& wave, double targetDb) {
    const double measured = momentaryLoudnessDb(wave.samples, wave.channels, wave.rate);
    if (measured <= -119.0) return;
    double gain = dbToGain(targetDb - measured);
    const double ceiling = dbToGain(kPeakCeilingDb);
    // A sharp transient is allowed to be rounded off by at most 6 dB; beyond that the whole
    // sound is turned down instead, so it never turns into a distorted bark.
    double peak = 0;
    for (float s : wave.samples) peak = std::max(peak, double(std::fabs(s)));
    if (peak * gain > ceiling * 2.0) gain = ceiling * 2.0 / peak;
    const bool shape = peak * gain > ceiling;
    const double knee = ceiling * 0.5;
    for (float& s : wave.samples) {
        if (!shape) {
            s = float(s * gain);
            continue;
        }
        double v = s * gain;
        const double a = std::fabs(v);
        if (a > knee)
            v = std::copysign(knee + (ceiling - knee) * std::tanh((a - knee) / (ceiling - knee)), v);
        s = float(v);
    }
}

}  // namespace soundgen
