#pragma once
// Small, stable 64-bit hash (FNV-1a): keys of the incremental build and content checks. It only
// has to notice changes, not resist attackers.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace artgen {

class Hash {
public:
    Hash& add(std::string_view bytes) {
        for (unsigned char c : bytes) {
            state_ ^= c;
            state_ *= 0x100000001b3ULL;
        }
        // A separator, so ("ab","c") and ("a","bc") differ.
        state_ ^= 0xff;
        state_ *= 0x100000001b3ULL;
        return *this;
    }
    Hash& add(uint64_t v) { return add(std::string_view(reinterpret_cast<const char*>(&v), sizeof v)); }
    uint64_t value() const { return state_; }
    std::string hex() const { return toHex(state_); }

    static std::string toHex(uint64_t v) {
        char buf[17];
        std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
        return buf;
    }

private:
    uint64_t state_ = 0xcbf29ce484222325ULL;
};

}  // namespace artgen
