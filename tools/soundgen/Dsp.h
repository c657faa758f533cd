#pragma once
// Filters and the loudness measure shared by the synthesiser and the mastering step.
#include <cmath>
#include <numbers>
#include <vector>

namespace soundgen {

// RBJ cookbook biquad, direct form I.
class Biquad {
  public:
    enum class Type { LowPass, HighPass, BandPass, HighShelf, Peak };
    Biquad() = default;
    Biquad(Type type, double freq, double q, double gainDb, double rate);
    float process(float x) {
        double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return float(y);
    }

  private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Chamberlin state-variable filter, stable for cutoffs swept every sample (whooshes, pours).
class SweepFilter {
  public:
    struct Out {
        float low, band, high;
    };
    Out process(float x, double freq, double q, double rate) {
        const double f = 2.0 * std::sin(std::numbers::pi * std::min(freq, rate / 6.0) / rate);
        const double damp = 1.0 / std::max(q, 0.5);
        low_ += f * band_;
        const double high = x - low_ - damp * band_;
        band_ += f * high;
        return {float(low_), float(band_), float(high)};
    }

  private:
    double low_ = 0, band_ = 0;
};

inline double dbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}
inline double gainToDb(double g) {
    return 20.0 * std::log10(std::max(g, 1e-12));
}

// Loudness as a child hears a sound: K-weighted (high-pass + presence shelf), then the loudest
// 200 ms window. Short sounds are judged over the window, so a click is not rated by its peak.
// Returns dB relative to full scale; -120 for silence.
double momentaryLoudnessDb(const std::vector<float>& interleaved, int channels, int rate);
// Largest absolute sample, in dBFS.
double peakDb(const std::vector<float>& interleaved);

}  // namespace soundgen
