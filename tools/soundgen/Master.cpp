#include "Master.h"

#include <algorithm>
#include <cmath>
#include <deque>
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

namespace {

void limit(Wave& wave, double ceiling) {
    const size_t ch = size_t(wave.channels), n = wave.frames();
    const size_t ahead = size_t(0.002 * wave.rate);
    // The gain each frame needs to stay under the ceiling.
    std::vector<double> need(n, 1.0);
    for (size_t i = 0; i < n; ++i) {
        double a = 0;
        for (size_t c = 0; c < ch; ++c) a = std::max(a, double(std::fabs(wave.samples[i * ch + c])));
        if (a > ceiling) need[i] = ceiling / a;
    }
    // Lowest need within the next `ahead` frames (a sliding minimum)...
    std::vector<double> low(n);
    std::deque<size_t> window;
    for (size_t i = n; i-- > 0;) {
        while (!window.empty() && need[window.back()] >= need[i]) window.pop_back();
        window.push_back(i);
        while (window.front() > i + ahead) window.pop_front();
        low[i] = need[window.front()];
    }
    // ...averaged over the previous `ahead` frames, so the gain has fully come down by the time a
    // peak arrives yet never steps; then it recovers over about 60 ms.
    const double recover = 1.0 - std::exp(-1.0 / (0.06 * wave.rate));
    double sum = 0, gain = 1.0;
    for (size_t i = 0; i < n; ++i) {
        sum += low[i];
        if (i >= ahead + 1) sum -= low[i - ahead - 1];
        const double smooth = sum / double(std::min(i + 1, ahead + 1));
        gain = std::min(smooth, gain + (1.0 - gain) * recover);
        for (size_t c = 0; c < ch; ++c) wave.samples[i * ch + c] = float(wave.samples[i * ch + c] * gain);
    }
}

}  // namespace

void normalise(Wave& wave, double targetDb) {
    const double measured = momentaryLoudnessDb(wave.samples, wave.channels, wave.rate);
    if (measured <= -119.0) return;
    double gain = dbToGain(targetDb - measured);
    const double ceiling = dbToGain(kPeakCeilingDb);
    // Peaks above the ceiling are held down by a fast limiter, by at most 6 dB; a sound that
    // would need more is turned down as a whole instead, so nothing is squashed flat.
    double peak = 0;
    for (float s : wave.samples) peak = std::max(peak, double(std::fabs(s)));
    if (peak * gain > ceiling * 2.0) gain = ceiling * 2.0 / peak;
    for (float& s : wave.samples) s = float(s * gain);
    if (peak * gain > ceiling) limit(wave, ceiling);
}

}  // namespace soundgen
