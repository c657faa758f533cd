/*
 * Computes second-order filter coefficients and measures how loud a sound is in decibels. The
 * loudness measurement runs each channel through a shelf and a high-pass filter, adds the squared
 * results per frame, and reports the loudest 200 ms stretch. The peak measurement skips the
 * filters and looks at raw samples. Neither measurement keeps anything between calls.
 */
#include "Dsp.h"

#include <algorithm>

namespace soundgen {

// Only Peak and HighShelf use gainDb. Their full gain is A squared, hence the division by 40: 4 dB
// gives A of about 1.259, and its square, 1.585, is 4 dB. q must not be zero.
Biquad::Biquad(Type type, double freq, double q, double gainDb, double rate) {
    const double w = 2.0 * std::numbers::pi * freq / rate;
    const double cw = std::cos(w), sw = std::sin(w);
    const double alpha = sw / (2.0 * q);
    const double A = std::pow(10.0, gainDb / 40.0);
    double b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
    switch (type) {
        case Type::LowPass:
            b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2;
            a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
            break;
        case Type::HighPass:
            b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2;
            a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
            break;
        case Type::BandPass:
            b0 = alpha, b1 = 0, b2 = -alpha;
            a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
            break;
        case Type::Peak:
            b0 = 1 + alpha * A, b1 = -2 * cw, b2 = 1 - alpha * A;
            a0 = 1 + alpha / A, a1 = -2 * cw, a2 = 1 - alpha / A;
            break;
        case Type::HighShelf: {
            const double s = 2 * std::sqrt(A) * alpha;
            b0 = A * ((A + 1) + (A - 1) * cw + s);
            b1 = -2 * A * ((A - 1) + (A + 1) * cw);
            b2 = A * ((A + 1) + (A - 1) * cw - s);
            a0 = (A + 1) - (A - 1) * cw + s;
            a1 = 2 * ((A - 1) - (A + 1) * cw);
            a2 = (A + 1) - (A - 1) * cw - s;
            break;
        }
    }
    // Scaling by a0 makes the leading feedback coefficient 1, so it needn't be stored.
    b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0, a1_ = a1 / a0, a2_ = a2 / a0;
}

double momentaryLoudnessDb(const std::vector<float>& interleaved, int channels, int rate) {
    const size_t frames = interleaved.size() / size_t(channels);
    if (frames == 0) return -120.0;
    // Energy summed over channels per frame, after K-weighting each channel.
    std::vector<double> energy(frames, 0.0);
    for (int c = 0; c < channels; ++c) {
        // Filters are created anew for each channel, so one channel's history can't leak into the
        // next.
        Biquad shelf(Biquad::Type::HighShelf, 1681.0, 0.7071, 4.0, rate);
        Biquad hp(Biquad::Type::HighPass, 38.0, 0.5, 0.0, rate);
        for (size_t i = 0; i < frames; ++i) {
            const double y = hp.process(shelf.process(interleaved[i * channels + c]));
            energy[i] += y * y;
        }
    }
    const size_t window = size_t(0.2 * rate);
    // At 48000 Hz the window is 9600 frames and the hop 480. The rate must be at least 100, or the
    // hop becomes zero and the loop below may never advance.
    const size_t hop = size_t(0.01 * rate);
    double best = 0;
    // Sounds shorter than the window are measured over the whole window all the same (padding
    // with silence), so a short click counts as quieter than a held tone of the same peak.
    std::vector<double> prefix(frames + 1, 0.0);
    // Running totals make each window's sum a single subtraction, however long the window is.
    for (size_t i = 0; i < frames; ++i) prefix[i + 1] = prefix[i] + energy[i];
    for (size_t start = 0;; start += hop) {
        const size_t end = std::min(frames, start + window);
        best = std::max(best, (prefix[end] - prefix[start]) / double(window));
        if (end == frames) break;
    }
    // Energy is already squared, so the factor is 10, not 20; silence gets the floor because log10
    // of zero is infinite.
    return best > 0 ? 10.0 * std::log10(best) : -120.0;
}

double peakDb(const std::vector<float>& interleaved) {
    float peak = 0;
    for (float s : interleaved) peak = std::max(peak, std::fabs(s));
    return gainToDb(peak);
}

}  // namespace soundgen
