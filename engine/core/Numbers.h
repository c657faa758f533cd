#pragma once
#include <string_view>

namespace engine {

// A decimal number written as from_chars reads one ("-12", "0.5", ".5", "1e-3"; no "+", no
// spaces, no hexadecimal), the whole text and nothing else; false also for a value out of
// range (beyond a double, or so small it would read as 0). The same result on every standard
// library: some have no floating-point from_chars.
bool parseDecimal(std::string_view text, double& out);

}  // namespace engine
