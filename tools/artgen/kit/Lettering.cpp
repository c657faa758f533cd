/*
 * Text is laid out with Pango and painted with Cairo. Both entry points get their layout from one
 * helper and release it themselves. The decorated path lays the text out again at smaller sizes
 * until ink, outline and arch fit, turns the glyphs into a Cairo path, then replays a copy of that
 * path for shadow, outline, fill and shine, in that order. The label path skips all that and shows
 * the layout directly, cutting long text instead of shrinking it.
 */
#include "kit/Lettering.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "kit/Draw.h"

namespace artgen::kit {

namespace {

// The caller owns the returned layout and must g_object_unref it. The font options, description
// and attribute list are released here because Pango keeps its own copy or reference.
PangoLayout* makeLayout(cairo_t* cr, const std::string& text, const TextStyle& style, double size) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    // Hinting off and metrics unhinted: the same bytes whatever the transform or machine.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
    cairo_font_options_destroy(options);
    // The context was altered after the layout was created, so the layout has to be told or it may
    // keep using the old options.
    pango_layout_context_changed(layout);

    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, style.family.c_str());
    pango_font_description_set_weight(desc, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // An absolute size is in device units rather than points, so no screen resolution enters into
    // it. Pango counts in 1/1024 units, hence PANGO_SCALE here and below.
    pango_font_description_set_absolute_size(desc, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    if (style.letterSpacing != 0) {
        PangoAttrList* attrs = pango_attr_list_new();
        pango_attr_list_insert(attrs, pango_attr_letter_spacing_new(int(style.letterSpacing * PANGO_SCALE)));
        pango_layout_set_attributes(layout, attrs);
        pango_attr_list_unref(attrs);
    }
    pango_layout_set_text(layout, text.c_str(), -1);
    return layout;
}

}  // namespace

double drawText(cairo_t* cr, const std::string& text, double cx, double cy, const TextStyle& style) {
    double size = style.size;
    PangoLayout* layout = nullptr;
    PangoRectangle ink{}, logical{};
    // Each miss cuts the size by 6%, so 48 becomes 45.12 and then about 42.4. The count is capped
    // so an impossible box cannot loop forever; the text is then drawn even though it does not
    // fit.
    for (int tries = 0; tries < 40; ++tries) {
        if (layout) g_object_unref(layout);
        layout = makeLayout(cr, text, style, size);
        pango_layout_get_pixel_extents(layout, &ink, &logical);
        double outline = style.outlineWidth >= 0 ? style.outlineWidth : size * 0.16;
        bool fitsW = style.maxWidth <= 0 || ink.width + outline * 2 <= style.maxWidth;
        bool fitsH = style.maxHeight <= 0 || ink.height + outline * 2 + style.arc <= style.maxHeight;
        if (fitsW && fitsH) break;
        size *= 0.94;
    }
    double outline = style.outlineWidth >= 0 ? style.outlineWidth : size * 0.16;

    // Build the glyph outlines once, as a path we can shadow, stroke and fill.
    cairo_save(cr);
    cairo_new_path(cr);
    // Centring uses the ink box, not the logical box, so side bearings and unused ascent do not
    // push the words off centre. With cx 200, ink.x 2 and ink width 100, left is 148 and the ink
    // runs from 150 to 250.
    double left = cx - (ink.x + ink.width / 2.0);
    double top = cy - (ink.y + ink.height / 2.0);
    if (style.arc > 0) {
        // Per-line bending: shift each glyph cluster vertically along a parabola.
        PangoLayoutIter* iter = pango_layout_get_iter(layout);
        do {
            PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
            // Pango gives a null run at the end of each line. In a do-while, continue still
            // evaluates the condition, so the iterator moves on.
            if (!run) continue;
            PangoRectangle runLogical;
            pango_layout_iter_get_run_extents(iter, nullptr, &runLogical);
            int baseline = pango_layout_iter_get_baseline(iter);
            double x = runLogical.x / double(PANGO_SCALE);
            PangoGlyphString* glyphs = run->glyphs;
            for (int i = 0; i < glyphs->num_glyphs; ++i) {
                double gw = glyphs->glyphs[i].geometry.width / double(PANGO_SCALE);
                double mid = x + gw / 2 - (ink.x + ink.width / 2.0);
                double u = ink.width > 0 ? mid / (ink.width / 2.0) : 0;
                // u runs from -1 at the left edge of the ink to 1 at the right, so the lift is
                // full in the middle and zero at the ends. Adding arc / 2 below keeps the whole
                // arch centred: with arc 20 the middle rises 10 and the ends drop 10.
                double lift = style.arc * (1 - u * u);
                cairo_save(cr);
                cairo_move_to(cr, left + x, top + baseline / double(PANGO_SCALE) - lift + style.arc / 2);
                PangoGlyphString* one = pango_glyph_string_new();
                pango_glyph_string_set_size(one, 1);
                one->glyphs[0] = glyphs->glyphs[i];
                one->glyphs[0].geometry.x_offset = glyphs->glyphs[i].geometry.x_offset;
                one->log_clusters[0] = 0;
                cairo_rotate(cr, 0);
                pango_cairo_glyph_string_path(cr, run->item->analysis.font, one);
                pango_glyph_string_free(one);
                // The path is not part of the saved state, so the glyph outlines pile up across
                // iterations while the transform is restored.
                cairo_restore(cr);
                x += gw;
            }
        } while (pango_layout_iter_next_run(iter));
        pango_layout_iter_free(iter);
    } else {
        cairo_move_to(cr, left, top);
        pango_cairo_layout_path(cr, layout);
    }
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_new_path(cr);
    auto replay = [path](cairo_t* c) { cairo_append_path(c, path); };

    if (style.shadow) {
        // The shadow follows the outlined shape, so stroke it into the mask too.
        softShadow(
            cr,
            [&](cairo_t* c) {
                cairo_append_path(c, path);
            },
            std::max(2.0, size * 0.07), std::max(2.0, size * 0.1));
    }
    if (outline > 0) {
        replay(cr);
        // The stroke straddles the path, so twice the width leaves one outline width outside the
        // letters; the fill that follows covers the inner half.
        cairo_set_line_width(cr, outline * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        style.outline.use(cr);
        cairo_stroke(cr);
    }
    replay(cr);
    style.fill.use(cr);
    cairo_fill(cr);
    // A light band over the upper half of the letters: the "sweet" shine of kids' titles.
    replay(cr);
    // Clipping to the letters lets a plain rectangle act as the shine. Without an arch it ends 38%
    // down the ink box. The clip lasts until cairo_restore.
    cairo_clip(cr);
    cairo_rectangle(cr, cx - ink.width, cy - ink.height / 2.0 - style.arc - outline, ink.width * 2,
                    ink.height * 0.38 + outline);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.28);
    cairo_fill(cr);
    cairo_path_destroy(path);
    cairo_restore(cr);
    g_object_unref(layout);
    return size;
}

void drawLabel(cairo_t* cr, const std::string& text, double x, double y, double size, Color color,
               double maxWidth) {
    TextStyle style;
    style.bold = false;
    PangoLayout* layout = makeLayout(cr, text, style, size);
    pango_layout_set_width(layout, int(maxWidth * PANGO_SCALE));
    // Ellipsizing needs the width set above. The middle goes first, so both the start and the end
    // of a long name stay readable.
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_MIDDLE);
    cairo_save(cr);
    cairo_move_to(cr, x, y);
    color.use(cr);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
    g_object_unref(layout);
}

}  // namespace artgen::kit
