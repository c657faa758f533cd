/*
 * Draws one PNG page that shows a batch of pictures in a grid, each over a checkerboard with its
 * name, size and painter beneath. The page size follows from the entry count before anything is
 * drawn, then each entry fills its cell in list order, left to right and top to bottom. The
 * pictures are loaded back from disk, so they must be written before the sheet is drawn. One that
 * cannot be loaded gets a "missing" note and the page goes on, while a failed write of the page
 * itself throws.
 */
#include "ContactSheet.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "kit/Color.h"
#include "kit/Draw.h"
#include "kit/Lettering.h"

namespace artgen {

namespace {
constexpr int kColumns = 8;
constexpr int kCell = 200;
constexpr int kLabel = 40;
constexpr int kHeader = 64;
constexpr int kGap = 10;

// Row j starts at column j % 2 and steps by two, which staggers the dark squares. The clip cuts
// off squares that overrun the right or bottom edge.
void checker(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0.93, 0.93, 0.95);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.84, 0.85, 0.88);
    const int sq = 10;
    for (int j = 0; j * sq < h; ++j)
        for (int i = (j % 2); i * sq < w; i += 2) cairo_rectangle(cr, x + i * sq, y + j * sq, sq, sq);
    cairo_fill(cr);
    cairo_restore(cr);
}
}  // namespace

void drawContactSheet(const std::string& path, const std::string& title, const std::vector<SheetEntry>& entries) {
    // Rounds up, with at least one row so that an empty list still gives a page: 9 entries make (9
    // + 7) / 8 = 2 rows.
    int rows = std::max<int>(1, (int(entries.size()) + kColumns - 1) / kColumns);
    int width = kColumns * (kCell + kGap) + kGap;
    int height = kHeader + rows * (kCell + kLabel + kGap) + kGap;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(sheet);
    kit::pal::paper.use(cr);
    cairo_paint(cr);
    kit::drawLabel(cr, title + "  (" + std::to_string(entries.size()) + " pictures)", kGap, 14, 28, kit::pal::ink,
                   width - 2 * kGap);
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        int col = int(i) % kColumns, row = int(i) / kColumns;
        double x = kGap + col * (kCell + kGap);
        double y = kHeader + row * (kCell + kLabel + kGap);
        checker(cr, x, y, kCell, kCell);
        cairo_surface_t* pic = cairo_image_surface_create_from_png(e.file.c_str());
        if (cairo_surface_status(pic) == CAIRO_STATUS_SUCCESS) {
            int pw = cairo_image_surface_get_width(pic), ph = cairo_image_surface_get_height(pic);
            // Shrinks to leave 4 px on each side but never enlarges. A 384x192 picture gets min(1,
            // 0.5, 1) = 0.5 and lands as 192x96 at offset (4, 52) in the cell.
            double scale = std::min({1.0, (kCell - 8.0) / std::max(1, pw), (kCell - 8.0) / std::max(1, ph)});
            cairo_save(cr);
            cairo_rectangle(cr, x, y, kCell, kCell);
            cairo_clip(cr);
            cairo_translate(cr, x + (kCell - pw * scale) / 2, y + (kCell - ph * scale) / 2);
            cairo_scale(cr, scale, scale);
            cairo_set_source_surface(cr, pic, 0, 0);
            // The filter belongs to the current source pattern, so it has to be set after the
            // source.
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            cairo_restore(cr);
            // Hairline box: the picture's real extent (its hit box in the game).
            cairo_save(cr);
            // Stroked after the restore so the line is not scaled; the half pixel inset keeps it
            // within the picture's edge.
            cairo_rectangle(cr, x + (kCell - pw * scale) / 2 + 0.5, y + (kCell - ph * scale) / 2 + 0.5,
                            pw * scale - 1, ph * scale - 1);
            cairo_set_source_rgba(cr, 0.2, 0.5, 0.9, 0.5);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            cairo_restore(cr);
        } else {
            kit::drawLabel(cr, "missing", x + 8, y + kCell / 2.0, 16, kit::pal::red, kCell - 16);
        }
        cairo_surface_destroy(pic);
        kit::drawLabel(cr, e.name, x, y + kCell + 2, 13, kit::pal::ink, kCell);
        std::string info = std::to_string(e.width) + " x " + std::to_string(e.height) + "  " + e.painter;
        kit::drawLabel(cr, info, x, y + kCell + 20, 12,
                       e.painter == "fallback" ? kit::pal::tomato : kit::pal::steelDark, kCell);
    }
    cairo_destroy(cr);
    cairo_status_t status = cairo_surface_write_to_png(sheet, path.c_str());
    cairo_surface_destroy(sheet);
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path + ": " + cairo_status_to_string(status));
}

}  // namespace artgen
