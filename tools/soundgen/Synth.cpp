/*
 * Renders a recipe's element lines into one buffer of samples, then runs the whole-sound filters
 * and room over the mix. Every element line becomes a Shape, which places its repeats and supplies
 * timing and level, and renderOnce adds one occurrence at a time to what is already there. A
 * single random generator, seeded from the recipe, is passed by reference through all of it. The
 * order and number of draws are therefore part of the result: adding or removing one changes every
 * random value after it.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "Dsp.h"
#include "Random.h"

namespace soundgen {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Timing and level shared by every element: where it starts, how long it lasts, how it swells
// and dies away, and how it repeats.
struct Shape {
    double at, len, gain, attack, decay, release;
    int repeat;
    double every, jitter, vary, pitchVary;

    // Without `len` an element fills the rest of the sound: at=0.3 in a 2 s render gives 1.7 s.
    // Level is given in dB and kept as a linear factor, so -6 becomes about 0.5.
    explicit Shape(const RecipeLine& l, double total)
        : at(l.number("at", 0)),
          len(l.number("len", total - l.number("at", 0))),
          gain(dbToGain(l.number("db", 0))),
          attack(l.number("attack", 0.002)),
          decay(l.number("decay", 0)),
          release(l.number("release", 0.01)),
          repeat(int(l.number("repeat", 1))),
          every(l.number("every", 0)),
          jitter(l.number("jitter", 0)),
          vary(l.number("vary", 0)),
          pitchVary(l.number("pitchvary", 0)) {}

    // Amplitude at time t inside one occurrence: raised-cosine attack and release, exponential decay.
    double envelope(double t) const {
        if (t < 0 || t >= len) return 0;
        double a = 1;
        if (attack > 0 && t < attack) a = 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack);
        // `decay` is a time constant counted from the end of the attack: with attack 0.01 and
        // decay 0.1, the level at t = 0.11 is exp(-1), about 0.37.
        if (decay > 0) a *= std::exp(-std::max(0.0, t - attack) / decay);
        const double left = len - t;
        // Multiplies whatever level the decay has reached, so the element still lands on zero at
        // `len` when it is cut short.
        if (release > 0 && left < release) a *= 0.5 - 0.5 * std::cos(std::numbers::pi * left / release);
        return a;
    }
};

// `phase` counts cycles, not radians, and only its fractional part matters. The triangle starts at
// -1 while the other shapes start at 0, so it relies on the attack to hide that step.
double waveform(const std::string& kind, double phase) {
    const double p = phase - std::floor(phase);
    if (kind == "sine") return std::sin(kTwoPi * p);
    if (kind == "tri") return 1.0 - 4.0 * std::fabs(p - 0.5);
    // Band-limited enough for short effects: a few odd/all harmonics rather than hard edges.
    if (kind == "square") {
        double v = 0;
        for (int k = 1; k <= 9; k += 2) v += std::sin(kTwoPi * k * p) / k;
        return v * 1.1;
    }
    if (kind == "saw") {
        double v = 0;
        for (int k = 1; k <= 10; ++k) v += std::sin(kTwoPi * k * p) / k;
        return v * 0.55;
    }
    if (kind == "warm")
        return std::sin(kTwoPi * p) + 0.3 * std::sin(2 * kTwoPi * p) + 0.12 * std::sin(3 * kTwoPi * p);
    throw std::runtime_error("unknown wave '" + kind + "'");
}

// Frequency at fraction u of the way from f to `to`.
double sweep(double f, double to, double u, bool exponential) {
    // Zero is what a missing `to` gives, and it means a steady pitch. Halfway from 200 to 800 the
    // exponential curve is at 400, an even musical glide, and the straight one at 500.
    if (to <= 0 || to == f) return f;
    return exponential ? f * std::pow(to / f, u) : f + (to - f) * u;
}

// Turns uniform random samples into coloured noise, one draw per sample whatever the colour. It
// holds a reference to the caller's generator, which must outlive it, and its filter state runs on
// between calls, so next() has to be called once per sample in order.
class Noise {
  public:
    Noise(const std::string& color, Random& rng) : color_(color), rng_(rng) {}
    double next() {
        const double w = rng_.bipolar();
        if (color_ == "white") return w;
        if (color_ == "pink") {  // Paul Kellet's economy filter
            b0_ = 0.99765 * b0_ + w * 0.0990460;
            b1_ = 0.96300 * b1_ + w * 0.2965164;
            b2_ = 0.57000 * b2_ + w * 1.0526913;
            return (b0_ + b1_ + b2_ + w * 0.1848) * 0.25;
        }
        if (color_ == "brown") {
            // A random walk: each draw nudges the level, the factor below 1 pulls it back towards
            // zero, and the clamp bounds it.
            b0_ = std::clamp(b0_ + w * 0.04, -1.0, 1.0) * 0.998;
            return b0_ * 2.5;
        }
        throw std::runtime_error("unknown noise colour '" + color_ + "'");
    }

  private:
    std::string color_;
    Random& rng_;
    double b0_ = 0, b1_ = 0, b2_ = 0;
};

// A slowly wandering random value in [0, 1] (smoothed sample-and-hold), for flutter and wobble.
class Drift {
  public:
    // Draws two values at once, even at rate 0, so building a Drift always advances the shared
    // generator.
    Drift(double rateHz, Random& rng) : rate_(rateHz), rng_(rng), from_(rng.uniform()), to_(rng.uniform()) {}
    double next() {
        if (rate_ <= 0) return 0.5;
        pos_ += rate_ / kRate;
        if (pos_ >= 1) {
            pos_ -= std::floor(pos_);
            // The old target becomes the new start, so the value never jumps. At rate 5 a new
            // target is drawn every 0.2 s.
            from_ = to_;
            to_ = rng_.uniform();
        }
        // Cosine easing is flat at both ends, so there is no kink where one segment meets the
        // next.
        const double s = 0.5 - 0.5 * std::cos(std::numbers::pi * pos_);
        return from_ + (to_ - from_) * s;
    }

  private:
    double rate_;
    Random& rng_;
    double from_, to_, pos_ = 0;
};

void add(Wave& out, size_t index, double v) {
    // Drops whatever falls past the end, so renderers may let their tails overrun the buffer.
    if (index < out.samples.size()) out.samples[index] += float(v);
}

// One occurrence of an element starting at sample `start`.
void renderOnce(Wave& out, const RecipeLine& l, const Shape& s, size_t start, double gain, double pitch,
                Random& rng) {
    const size_t n = size_t(s.len * kRate);
    const std::string& w = l.word;
    const double f = l.number("f", 440) * pitch;
    // Scaled along with `f`, so a pitch change moves the whole sweep; a zero stays zero and still
    // means no sweep.
    const double to = l.number("to", 0) * pitch;
    const bool expo = l.text("curve", "exp") == "exp";
    if (w == "tone") {
        const std::string kind = l.text("wave", "sine");
        const double vib = l.number("vib", 0), vibDepth = l.number("vibdepth", 0);
        double phase = 0;
        for (size_t i = 0; i < n; ++i) {
            const double t = double(i) / kRate;
            double freq = sweep(f, to, t / s.len, expo);
            if (vib > 0) freq *= 1.0 + vibDepth * std::sin(kTwoPi * vib * t);
            // Phase is summed sample by sample because the frequency moves; computing it as freq *
            // t would give the wrong pitch during a sweep.
            phase += freq / kRate;
            add(out, start + i, gain * s.envelope(t) * waveform(kind, phase));
        }
    } else if (w == "bell") {
        std::vector<double> ratios = l.list("ratios"), amps = l.list("amps");
        if (ratios.empty()) ratios = {1.0, 2.0, 3.0, 4.2, 5.4};
        if (amps.empty()) amps = {1.0, 0.5, 0.3, 0.2, 0.12};
        const double damp = l.number("damp", 0.7);
        // A bell has to ring down, so a missing decay becomes 0.5 s here and does not mean "no
        // decay" as in envelope().
        const double base = s.decay > 0 ? s.decay : 0.5;
        for (size_t k = 0; k < ratios.size(); ++k) {
            const double amp = k < amps.size() ? amps[k] : 0.1;
            const double fk = f * ratios[k];
            // Partials close to half the sample rate, or above it, would fold back as false tones.
            // Skipping comes before the draw below, so a skipped partial uses up no random number.
            if (fk >= kRate * 0.45) continue;
            // Higher partials die sooner: with base 0.5 and damp 0.7, ratio 4 gets 0.5 / 4^0.7,
            // about 0.19 s.
            const double tau = base / std::pow(ratios[k], damp);
            const double ph0 = rng.uniform() * 0.1;
            for (size_t i = 0; i < n; ++i) {
                const double t = double(i) / kRate;
                double env = std::exp(-t / tau);
                if (s.attack > 0 && t < s.attack) env *= t / s.attack;
                const double left = s.len - t;
                if (left < s.release) env *= left / s.release;
                // At 1e-5 (-100 dB) the partial is inaudible and the rest is skipped. The attack
                // is exempt because its ramp starts at zero and would end the loop at once.
                if (t > s.attack && env < 1e-5) break;
                add(out, start + i, gain * amp * env * std::sin(kTwoPi * (fk * t + ph0)));
            }
        }
    } else if (w == "noise") {
        Noise noise(l.text("color", "white"), rng);
        const std::string filter = l.text("filter", "bp");
        const double q = l.number("q", 1.0);
        Drift flutter(l.number("flutter", 0), rng);
        const double depth = l.number("flutterdepth", 0.5);
        Biquad hp(Biquad::Type::HighPass, l.number("hp", 20), 0.707, 0, kRate);
        Biquad lp(Biquad::Type::LowPass, std::min(l.number("lp", 18000), kRate * 0.45), 0.707, 0, kRate);
        SweepFilter svf;
        for (size_t i = 0; i < n; ++i) {
            const double t = double(i) / kRate;
            double x = noise.next();
            // The swept filter gives three outputs at once; names other than "lp", "hp" and "none"
            // take the band output.
            if (filter != "none") {
                const auto o = svf.process(float(x), sweep(f, to, t / s.len, expo), q, kRate);
                x = filter == "lp" ? o.low : filter == "hp" ? o.high : o.band;
            }
            x = lp.process(hp.process(float(x)));
            // Flutter only lowers the level: depth 0.5 moves the gain between 0.5 and 1.
            const double fl = l.has("flutter") ? 1.0 - depth * flutter.next() : 1.0;
            add(out, start + i, gain * s.envelope(t) * fl * x);
        }
    } else if (w == "bubbles" || w == "crackle") {
        // Many tiny events scattered over the span: rising sine blips (air bubbles in liquid) or
        // resonant pops (fat spitting, shell cracking).
        const double rate = l.number("rate", 20);
        const double fmin = l.number("fmin", 400) * pitch, fmax = l.number("fmax", 1200) * pitch;
        const double life = l.number("life", w == "bubbles" ? 0.03 : 0.004);
        const double rise = l.number("rise", 0.6);
        const double q = l.number("q", 3);
        // Six time constants bring an event down to exp(-6), about -52 dB, so stopping there is
        // not heard as a cut.
        const size_t lifeN = size_t(life * 6 * kRate);
        double t = rng.uniform() / rate;
        while (t < s.len) {
            // Picks evenly by pitch, not by hertz: between 400 and 1600 the middle draw gives 800.
            const double fr = fmin * std::pow(fmax / fmin, rng.uniform());
            // The envelope is read once, at the event's start, so an event begun just before `len`
            // rings on beyond it.
            const double amp = gain * (0.35 + 0.65 * rng.uniform()) * s.envelope(t);
            const size_t at = start + size_t(t * kRate);
            if (w == "bubbles") {
                double phase = 0;
                for (size_t i = 0; i < lifeN; ++i) {
                    const double u = double(i) / kRate;
                    // A bubble's pitch climbs as it rises and settles at (1 + rise) times its start.
                    phase += fr * (1.0 + rise * (1.0 - std::exp(-u / life))) / kRate;
                    // The 1 ms ramp keeps the blip from starting with a click.
                    const double env = std::exp(-u / life) * std::min(1.0, u / 0.001);
                    add(out, at + i, amp * env * std::sin(kTwoPi * phase));
                }
            } else {
                // A fresh filter for every pop gives it its own resonance and no ringing left over
                // from the last one.
                Biquad bp(Biquad::Type::BandPass, std::min(fr, kRate * 0.4), q, 0, kRate);
                for (size_t i = 0; i < lifeN; ++i) {
                    const double u = double(i) / kRate;
                    const double x = rng.bipolar() * std::exp(-u / life);
                    add(out, at + i, amp * 3.0 * bp.process(float(x)));
                }
            }
            // Exponential gaps: events arrive like rain, not like a metronome.
            t += -std::log(1.0 - rng.uniform()) / rate;
        }
    } else if (w == "motor") {
        const int harmonics = int(l.number("harmonics", 12));
        const double tilt = l.number("tilt", 1.0);
        // A regular wobble (not a random one) keeps the hum periodic, so a loop whose length
        // holds whole wobbles and whole cycles crossfades into itself without beating.
        const double wobble = l.number("wobble", 2), wdepth = l.number("wobbledepth", 0.02);
        Biquad lp(Biquad::Type::LowPass, l.number("lp", 3000), 0.707, 0, kRate);
        double phase = 0;
        for (size_t i = 0; i < n; ++i) {
            const double t = double(i) / kRate;
            const double freq =
                sweep(f, to, t / s.len, expo) * (1.0 + wdepth * std::sin(kTwoPi * wobble * t));
            phase += freq / kRate;
            double v = 0;
            for (int k = 1; k <= harmonics; ++k) {
                // Harmonics rise with k, so once one is too close to half the sample rate all
                // later ones are too.
                if (freq * k > kRate * 0.45) break;
                // Tilt sets how fast harmonics weaken: 1 gives levels 1, 1/2, 1/3, while 0 leaves
                // them equal.
                v += std::sin(kTwoPi * k * phase) / std::pow(k, tilt);
            }
            add(out, start + i, gain * s.envelope(t) * lp.process(float(v * 0.5)));
        }
    } else {
        throw std::runtime_error("unknown element '" + w + "'");
    }
}

}  // namespace

// Sums four parallel feedback delays into a wet signal, smears it through two all-pass delays in
// series, then blends it with the dry sound. Samples are indexed by frame, so the wave has to be
// mono. The length does not change, so reverb that would ring past the end is lost unless the
// render leaves room for it.
void addRoom(Wave& wave, double mix, double size) {
    const int combs[4] = {1116, 1188, 1277, 1356};
    const int passes[2] = {556, 441};
    // Clamping keeps the feedback between 0.70 and 0.95, below 1, so the echoes die away; size 0.5
    // gives 0.825.
    const double feedback = 0.70 + 0.25 * std::clamp(size, 0.0, 1.0);
    const size_t n = wave.frames();
    std::vector<float> wet(n, 0.0f);
    for (int c : combs) {
        std::vector<float> line(size_t(c), 0.0f);
        float damp = 0;
        for (size_t i = 0, k = 0; i < n; ++i, k = (k + 1) % line.size()) {
            // Read before the slot is overwritten, which makes the delay exactly the length of the
            // line.
            const float y = line[k];
            // A low-pass inside the loop, so echoes grow duller with every pass, as they do off
            // real walls.
            damp = 0.75f * y + 0.25f * damp;
            line[k] = wave.samples[i] + float(feedback) * damp;
            wet[i] += y * 0.25f;
        }
    }
    for (int p : passes) {
        std::vector<float> line(size_t(p), 0.0f);
        for (size_t i = 0, k = 0; i < n; ++i, k = (k + 1) % line.size()) {
            const float b = line[k];
            // The matching +0.5 and -0.5 make this an all-pass: it spreads echoes in time but
            // leaves the balance of frequencies alone. Changing one without the other would colour
            // the sound.
            line[k] = wet[i] + 0.5f * b;
            wet[i] = b - 0.5f * line[k];
        }
    }
    for (size_t i = 0; i < n; ++i) wave.samples[i] = float(wave.samples[i] * (1.0 - mix) + wet[i] * mix);
}

Wave renderEffect(const Recipe& recipe, double seconds) {
    Wave out;
    out.samples.assign(size_t(seconds * kRate), 0.0f);
    const RecipeLine* seedLine = recipe.find("seed");
    Random rng(seedLine ? uint64_t(seedLine->first()) : 1);
    for (const auto& l : recipe.lines) {
        static const char* kElements[] = {"tone", "bell", "noise", "bubbles", "crackle", "motor"};
        // Settings and whole-sound effects share the list with the elements and are passed over
        // here.
        if (std::find_if(std::begin(kElements), std::end(kElements),
                         [&](const char* e) { return l.word == e; }) == std::end(kElements))
            continue;
        try {
            Shape s(l, seconds);
            const std::vector<double> notes = l.list("notes");  // frequency multipliers, one per repeat
            for (int k = 0; k < s.repeat; ++k) {
                // Jitter only delays: at=0.1, every=0.25 and jitter=0.02 put the third occurrence
                // between 0.60 and 0.62 s.
                const double start = s.at + k * s.every + s.jitter * rng.uniform();
                if (start >= seconds) break;
                // Variation only softens: vary=0.4 scales the gain by 0.6 to 1.
                const double gain = s.gain * (1.0 - s.vary * rng.uniform());
                // Notes are reused in turn, so notes=1,1.5 with repeat=4 plays 1, 1.5, 1, 1.5.
                double pitch = notes.empty() ? 1.0 : notes[size_t(k) % notes.size()];
                pitch *= 1.0 + s.pitchVary * rng.bipolar();
                renderOnce(out, l, s, size_t(start * kRate), gain, pitch, rng);
            }
        } catch (const std::runtime_error& e) {
            // The accessors and renderOnce do not know the file, so the recipe's path and line are
            // added here.
            throw std::runtime_error(recipe.where(l) + ": " + e.what());
        }
    }
    // A second pass, so effects act on the full mix wherever they stand in the recipe. Among
    // themselves they run in file order: a filter after a space also filters the reverb.
    for (const auto& l : recipe.lines) {
        if (l.word == "filter") {
            Biquad hp(Biquad::Type::HighPass, l.number("hp", 20), 0.707, 0, kRate);
            Biquad lp(Biquad::Type::LowPass, std::min(l.number("lp", 18000), kRate * 0.45), 0.707, 0, kRate);
            for (float& v : out.samples) v = lp.process(hp.process(v));
        } else if (l.word == "space") {
            addRoom(out, l.number("mix", 0.15), l.number("room", 0.5));
        }
    }
    return out;
}

}  // namespace soundgen
