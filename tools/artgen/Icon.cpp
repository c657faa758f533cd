/*
 * Draws an application icon from a recipe file holding a single line, as square PNGs in the
 * requested sizes plus one scalable SVG. The recipe is parsed and its painter and size are checked
 * before any file is written. Both output paths go through the same paint step, which runs the
 * painter again for each size instead of scaling one bitmap. There is no manifest here, so each
 * run redraws everything.
 */
#include "Icon.h"

#include <cairo-svg.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "Painter.h"
#include "kit/Emoji.h"

namespace fs = std::filesystem;

namespace artgen {

namespace {

// The caller must have checked that the painter exists, as the lookup result is used directly. The
// pattern stands in for the picture's name, and numbers, index and count keep their defaults. A
// cairo context holds on to its first error, so the check at the end covers the whole painter.
void paint(const RecipeLine& line, cairo_t* cr, int width, int height) {
    Picture pic;
    pic.name = line.pattern;
    pic.width = width;
    pic.height = height;
    pic.params = &line.params;
    pic.cr = cr;
    Registry::instance().find(line.painter)->fn(pic);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) throw std::runtime_error(cairo_status_to_string(cairo_status(cr)));
}

// Uses the requested size and ignores the recipe's own, which applies to the SVG.
void drawPng(const RecipeLine& line, int size, const fs::path& file) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    try {
        paint(line, cr, size, size);
    } catch (...) {
        // Both cairo objects have to be released by hand before the exception moves on.
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        throw;
    }
    cairo_destroy(cr);
    fs::create_directories(file.parent_path());
    cairo_status_t status = cairo_surface_write_to_png(surface, file.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error(file.string() + ": " + cairo_status_to_string(status));
}

// Drawn on a bounded recording surface first, so the kit's line widths and shadows see the
// canvas size, then replayed into the SVG as vector paths (shadows stay soft bitmaps).
void drawSvg(const RecipeLine& line, const fs::path& file) {
    const int w = line.width, h = line.height;
    cairo_rectangle_t extents{0, 0, double(w), double(h)};
    cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
    cairo_t* cr = cairo_create(recording);
    try {
        paint(line, cr, w, h);
    } catch (...) {
        cairo_destroy(cr);
        cairo_surface_destroy(recording);
        throw;
    }
    cairo_destroy(cr);
    fs::create_directories(file.parent_path());
    cairo_surface_t* svg = cairo_svg_surface_create(file.c_str(), w, h);
    // Makes the document's size count in pixels, so a 512x512 recipe gives an SVG of 512 by 512
    // px.
    cairo_svg_surface_set_document_unit(svg, CAIRO_SVG_UNIT_PX);
    cairo_t* out = cairo_create(svg);
    cairo_set_source_surface(out, recording, 0, 0);
    cairo_paint(out);
    cairo_destroy(out);
    // Finishing completes the file, so write errors may show up only now; the status is read after
    // this and before the surface is destroyed.
    cairo_surface_finish(svg);
    cairo_status_t status = cairo_surface_status(svg);
    cairo_surface_destroy(svg);
    cairo_surface_destroy(recording);
    if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error(file.string() + ": " + cairo_status_to_string(status));
}

}  // namespace

// Returns 1 with a message for a recipe it cannot use; exceptions from parsing or drawing go on to
// the caller, and files already written stay.
int drawIcon(const IconOptions& o) {
    std::ifstream in(o.recipeFile);
    if (!in) {
        std::cerr << "artgen: cannot read " << o.recipeFile << "\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    const std::vector<RecipeLine> lines = parseRecipes(text.str(), fs::path(o.recipeFile).filename().string(), 1);
    if (lines.size() != 1) {
        std::cerr << "artgen: " << o.recipeFile << " should hold the icon's one recipe line, not " << lines.size() << "\n";
        return 1;
    }
    const RecipeLine& line = lines.front();
    if (!Registry::instance().find(line.painter)) {
        std::cerr << "artgen: " << line.where() << ": unknown painter '" << line.painter << "'\n";
        return 1;
    }
    // The size is not guessed from a name here, so a line without one is refused.
    if (line.width <= 0 || line.height <= 0) {
        std::cerr << "artgen: " << line.where() << ": the icon needs a size for its SVG (e.g. 512x512)\n";
        return 1;
    }
    kit::setEmojiDir(o.emojiDir);
    FcInit();
    const fs::path out = o.outDir;
    for (int size : o.sizes) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        // Size 48 goes to 48x48/apps under the output directory, named after the id.
        drawPng(line, size, out / folder / "apps" / (o.id + ".png"));
    }
    drawSvg(line, out / "scalable" / "apps" / (o.id + ".svg"));
    return 0;
}

}  // namespace artgen
