/*
 * Decimal numbers are read out of picture names, each unbroken run of digits giving one int, so
 * "a07b12" yields 7 and 12.
 */
#include "kit/Names.h"

#include <cctype>

namespace artgen::kit {

std::vector<int> digitsOf(const std::string& name) {
    std::vector<int> out;
    for (size_t i = 0; i < name.size();) {
        if (std::isdigit(static_cast<unsigned char>(name[i]))) {
            size_t j = i;
            while (j < name.size() && std::isdigit(static_cast<unsigned char>(name[j]))) ++j;
            out.push_back(std::stoi(name.substr(i, j - i)));
            i = j;
        } else {
            ++i;
        }
    }
    return out;
}

int nameNumber(const Picture& pic) {
    if (!pic.numbers.empty()) return pic.numbers.front();
    size_t at = pic.name.find_first_of("0123456789");
    // stoi stops at the first character that is not a digit, so the rest of the name does no harm.
    return at == std::string::npos ? 1 : std::stoi(pic.name.substr(at));
}

}  // namespace artgen::kit
