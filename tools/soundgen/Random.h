#pragma once
// Our own small generator (xorshift64*) so every noise, crackle and bubble is the same on every
// machine and every run: std:: distributions are not portable across library versions.
#include <cstdint>

namespace soundgen {

class Random {
  public:
    explicit Random(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {
        if (state_ == 0) state_ = 1;
    }
    uint64_t next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1Dull;
    }
    // [0, 1)
    double uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    // [-1, 1)
    double bipolar() { return 2.0 * uniform() - 1.0; }

  private:
    uint64_t state_;
};

}  // namespace soundgen
