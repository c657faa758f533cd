#pragma once
// What a painter gets, and how painters make themselves known.
//
//   ARTGEN_PAINTER(burger_bun) {
//       kit::Style s{kit::pal::bun};
//       ...draw with pic.cr...
//   }
//
// A painter's source file is part of the key of every picture it draws, so editing a painter
// redraws exactly its pictures. Shared drawing code belongs in kit/ (editing it redraws all).
#include <cairo.h>

#include <string>
#include <vector>

#include "Recipe.h"

namespace artgen {

struct Picture {
    std::string name;
    int width = 0, height = 0;
    const Params* params = nullptr;
    std::vector<int> numbers;  // what the pattern's %d matched, left to right
    int index = 0, count = 1;  // place in the family the recipe line matched (sorted by number)
    cairo_t* cr = nullptr;

    double w() const { return width; }
    double h() const { return height; }
    double unit() const { return width < height ? width : height; }
    // 0 for the first picture of a family, 1 for the last: progression (batter thickening...).
    double t() const { return count > 1 ? double(index) / double(count - 1) : 0.0; }
    int number(size_t i, int fallback = 0) const { return i < numbers.size() ? numbers[i] : fallback; }
    // Game positions are y-up from the bottom-left; the canvas is y-down from the top-left.
    double gameY(double y) const { return height - y; }

    std::string str(const std::string& key, const std::string& fallback = "") const {
        return params->str(key, fallback);
    }
    double num(const std::string& key, double fallback) const { return params->num(key, fallback); }
    int integer(const std::string& key, int fallback) const { return params->integer(key, fallback); }
    bool flag(const std::string& key, bool fallback = false) const { return params->flag(key, fallback); }
};

using PaintFn = void (*)(Picture&);

struct PainterInfo {
    std::string name;
    PaintFn fn = nullptr;
    std::string file;  // source file, relative to tools/artgen/
};

class Registry {
public:
    static Registry& instance();
    void add(const char* name, PaintFn fn, const char* file);
    const PainterInfo* find(const std::string& name) const;
    const std::vector<PainterInfo>& all() const { return painters_; }
    // Two painters with one name is a mistake worth stopping for, reported once main runs.
    const std::vector<std::string>& problems() const { return problems_; }

private:
    std::vector<PainterInfo> painters_;
    std::vector<std::string> problems_;
};

struct PainterRegistrar {
    PainterRegistrar(const char* name, PaintFn fn, const char* file) { Registry::instance().add(name, fn, file); }
};

}  // namespace artgen

#define ARTGEN_PAINTER(id)                                                                 \
    static void artgenPaint_##id(::artgen::Picture& pic);                                  \
    static const ::artgen::PainterRegistrar artgenRegistrar_##id(#id, artgenPaint_##id, __FILE__); \
    static void artgenPaint_##id([[maybe_unused]] ::artgen::Picture& pic)
