#pragma once
// Reading a picture's name: painters pick variants and stages from words and numbers in it.
#include <string>
#include <vector>

#include "Painter.h"

namespace artgen::kit {

inline bool has(const std::string& s, const char* w) {
    return s.find(w) != std::string::npos;
}

// Numbers in the name, left to right ("DV3_ItemThumb2_7" -> 3, 2, 7).
std::vector<int> digitsOf(const std::string& name);

// The first number the recipe line captured, else the first in the name
// ("BurgerView_BurgerUseTool8_1.png" -> 8): literal lines capture no %d, and the number still says
// which layer or stage it is. 1 when there is none.
int nameNumber(const Picture& pic);

}  // namespace artgen::kit
