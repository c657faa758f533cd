#pragma once
// Review sheets: every picture of a screen or station on one page with its name and size.
#include <string>
#include <vector>

namespace artgen {

struct SheetEntry {
    std::string name;
    int width = 0, height = 0;
    std::string painter;  // shown small, so fallback art stands out
    std::string file;     // the generated PNG
};

// Writes one PNG page. Throws on I/O errors.
void drawContactSheet(const std::string& path, const std::string& title, const std::vector<SheetEntry>& entries);

}  // namespace artgen
