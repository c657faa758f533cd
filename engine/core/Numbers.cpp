#include "engine/core/Numbers.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace engine {

namespace {

bool digit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

bool parseDecimal(std::string_view text, double& out) {
    size_t i = 0;
    const size_t n = text.size();
    if (i < n && text[i] == '-') ++i;
    size_t digits = 0;
    while (i < n && digit(text[i])) ++i, ++digits;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && digit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
        size_t exponent = 0;
        while (i < n && digit(text[i])) ++i, ++exponent;
        if (exponent == 0) return false;
    }
    if (i != n) return false;
    // The grammar is checked above, so strtod reads exactly this text; it rounds correctly on
    // glibc and musl alike, and the game never changes the C locale's decimal point.
    // Out of range as from_chars has it: too large, or too small to be anything but zero (a
    // denormal is still a number).
    const std::string copy(text);
    errno = 0;
    const double value = std::strtod(copy.c_str(), nullptr);
    if (errno == ERANGE && (value == 0 || std::isinf(value))) return false;
    out = value;
    return true;
}

}  // namespace engine
