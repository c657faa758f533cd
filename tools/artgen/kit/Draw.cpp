/*
 * Builds vector paths and paints them with shadow, fill, highlights and outline on a cairo
 * context. Shapes reach the painters as callbacks that append to the current path. draw() and
 * softShadow() run such a callback several times, because filling, clipping and stroking use the
 * path up or need it afresh, so it must give the same path on repeated runs. Outline widths come
 * from the canvas size in pixels, and the shadow is a small alpha mask that is blurred and then
 * stamped back in device space.
 */
#include "kit/Draw.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace artgen::kit {

// One thirtieth of the size, held between 2 and 7: 150 gives 5, 30 gives 2 instead of 1, and 768
// gives 7 instead of 25.6.
double lineFor(double unit) { return std::clamp(unit / 30.0, 2.0, 7.0); }

// Both outputs are zeroed first, so a caller that ignores a false result still reads 0 and not
// stale values. Fractional recording extents are cut down to whole pixels.
bool canvasSize(cairo_t* cr, int& width, int& height) {
    cairo_surface_t* target = cairo_get_target(cr);
    width = height = 0;
    if (cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE) {
        width = cairo_image_surface_get_width(target), height = cairo_image_surface_get_height(target);
    } else if (cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_RECORDING) {
        cairo_rectangle_t extents;
        if (cairo_recording_surface_get_extents(target, &extents))
            width = int(extents.width), height = int(extents.height);
    }
    return width > 0 && height > 0;
}

// The result is in user units. On a 300 by 150 image under a scale of 2 the width is 5 pixels, so
// 2.5 is returned and strokes as 5. With no known size, lineFor(0) still gives 2 pixels. The scale
// is measured along the x axis.
double autoLine(cairo_t* cr) {
    int w = 0, h = 0;
    canvasSize(cr, w, h);
    // Scale with the current transform so a shape drawn small reads the same.
    double ux = 1, uy = 0;
    cairo_user_to_device_distance(cr, &ux, &uy);
    double scale = std::hypot(ux, uy);
    return lineFor(std::min(w, h)) / (scale > 0 ? scale : 1);
}

namespace {

// Averages 2 * radius + 1 samples with a running sum, so the cost does not grow with the radius.
// Positions beyond the ends repeat the end sample. With radius 1, the values 0, 0, 90, 0 become 0,
// 30, 30, 30. count must be at least 1, since the clamp needs a valid index.
void boxBlurLine(uint8_t* data, int count, int stride, int radius, std::vector<uint8_t>& tmp) {
    tmp.resize(count);
    int window = 2 * radius + 1;
    int sum = 0;
    for (int i = -radius; i <= radius; ++i) sum += data[std::clamp(i, 0, count - 1) * stride];
    for (int i = 0; i < count; ++i) {
        tmp[i] = uint8_t(sum / window);
        // Moves the window one step on: the sample entering on the right is added and the one
        // leaving on the left is taken off. Both are clamped as in the first sum, which keeps the
        // two in agreement at the ends.
        int add = std::min(i + radius + 1, count - 1), sub = std::max(i - radius, 0);
        sum += data[add * stride] - data[sub * stride];
    }
    // Written back only now, because the running sum still reads unblurred samples while the loop
    // above runs.
    for (int i = 0; i < count; ++i) data[i * stride] = tmp[i];
}

}  // namespace

void blurSurface(cairo_surface_t* surface, int radius) {
    if (radius < 1) return;
    // Cairo needs a flush before its pixels are touched directly, and mark_dirty afterwards so
    // that it drops anything it cached.
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    uint8_t* data = cairo_image_surface_get_data(surface);
    int channels = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_A8 ? 1 : 4;
    std::vector<uint8_t> tmp;
    for (int pass = 0; pass < 3; ++pass) {
        for (int c = 0; c < channels; ++c) {
            // Neighbours in a row lie `channels` bytes apart and neighbours in a column `stride`
            // bytes apart, so one helper serves both directions. The stride comes from cairo
            // because rows may carry padding.
            for (int y = 0; y < h; ++y) boxBlurLine(data + y * stride + c, w, channels, radius, tmp);
            for (int x = 0; x < w; ++x) boxBlurLine(data + x * channels + c, h, stride, radius, tmp);
        }
    }
    cairo_surface_mark_dirty(surface);
}

void dilateAlpha(cairo_surface_t* a8, int radius) {
    if (radius < 1) return;
    cairo_surface_flush(a8);
    int w = cairo_image_surface_get_width(a8), h = cairo_image_surface_get_height(a8);
    int stride = cairo_image_surface_get_stride(a8);
    uint8_t* data = cairo_image_surface_get_data(a8);
    // Reads come from this copy. Reading the surface while writing it would let freshly grown
    // pixels grow again.
    std::vector<uint8_t> src(data, data + size_t(stride) * h);
    // Round brush: for each offset inside the disc take the max. Radii are small (<= 8).
    std::vector<std::pair<int, int>> offsets;
    // The added radius in the limit rounds the brush out. Radius 1 has the limit 2 and takes in
    // the diagonals (1 + 1); radius 2 has the limit 6 and takes (2, 1) at 5 but not (2, 2) at 8.
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (dx * dx + dy * dy <= radius * radius + radius) offsets.emplace_back(dx, dy);
    // Row-wise max first (horizontal run per dy), which keeps it cheap enough.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t m = 0;
            for (auto [dx, dy] : offsets) {
                int sx = x + dx, sy = y + dy;
                if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                uint8_t v = src[sy * stride + sx];
                if (v > m) {
                    m = v;
                    // No alpha is higher than 255, so the remaining offsets cannot change the
                    // result.
                    if (m == 255) break;
                }
            }
            data[y * stride + x] = m;
        }
    }
    cairo_surface_mark_dirty(a8);
}

// Offset and blur are in device pixels. The path is run once to measure it and once to fill the
// mask, under the same transform. Nothing is drawn when the canvas size is unknown or the shadow's
// box misses the canvas.
void softShadow(cairo_t* cr, const PathFn& path, double offset, double blur, Color color) {
    int tw = 0, th = 0;
    if (!canvasSize(cr, tw, th)) return;
    // Only the shape's own box (plus the blur) gets a mask: full-canvas masks made the big
    // backdrops slow.
    cairo_save(cr);
    cairo_new_path(cr);
    path(cr);
    double x0, y0, x1, y1;
    cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
    // The extents come back in user space while the mask is laid out in pixels. A flipped axis can
    // swap the corners, hence the min and max below.
    cairo_user_to_device(cr, &x0, &y0);
    cairo_user_to_device(cr, &x1, &y1);
    cairo_new_path(cr);
    cairo_restore(cr);
    // blurSurface makes three passes with a radius of about blur / 2, so the shadow spreads by
    // about 1.5 * blur. For blur 10 the radius is 5, the spread 15 and the margin 17; the extra 2
    // absorbs rounding.
    int margin = int(std::ceil(blur * 1.5)) + 2;
    int bx0 = std::max(0, int(std::floor(std::min(x0, x1))) - margin);
    int by0 = std::max(0, int(std::floor(std::min(y0, y1) + offset)) - margin);
    int bx1 = std::min(tw, int(std::ceil(std::max(x0, x1))) + margin);
    int by1 = std::min(th, int(std::ceil(std::max(y0, y1) + offset)) + margin);
    if (bx1 <= bx0 || by1 <= by0) return;
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, bx1 - bx0, by1 - by0);
    cairo_t* m = cairo_create(mask);
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    // The offset is in device pixels: shadows fall straight down whatever the transform.
    matrix.x0 -= bx0;
    // Shifts the caller's transform so that canvas pixel (bx0, by0) becomes the mask's origin.
    // With by0 = 20 and offset 8 the shape moves up by 12 in the mask, and stamping at by0 then
    // leaves it 8 lower than the shape itself.
    matrix.y0 += offset - by0;
    cairo_set_matrix(m, &matrix);
    path(m);
    cairo_set_source_rgba(m, 0, 0, 0, 1);
    cairo_fill(m);
    cairo_destroy(m);
    blurSurface(mask, std::max(1, int(std::lround(blur / 2))));
    cairo_save(cr);
    // The mask is already in device pixels, so it must be stamped without the caller's transform,
    // or it would be scaled a second time.
    cairo_identity_matrix(cr);
    color.use(cr);
    cairo_mask_surface(cr, mask, bx0, by0);
    cairo_restore(cr);
    cairo_surface_destroy(mask);
}

// y0 and y1 are user-space heights; above and below them the end colours simply continue. The
// context holds its own reference to the pattern, so ours can be dropped after the fill. The
// gradient stays set as the source on return.
void gradient(cairo_t* cr, const PathFn& path, Color top, Color bottom, double y0, double y1) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_new_path(cr);
    path(cr);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// Layers go from back to front: shadow, merged outline, fill, shade, shine, and last the ordinary
// outline. A line of 0 removes the outline, and as the shadow is sized from the line, its offset
// and blur become 0 too.
void draw(cairo_t* cr, const PathFn& path, const Style& style) {
    double line = style.line >= 0 ? style.line : autoLine(cr);
    cairo_save(cr);
    cairo_new_path(cr);
    if (style.shadow > 0) {
        // The line is in user units but softShadow wants pixels. A line of 5 pixels with shadow 1
        // gives an offset of 8 and a blur of 15.
        double ux = line, uy = 0;
        cairo_user_to_device_distance(cr, &ux, &uy);
        double dl = std::hypot(ux, uy);
        softShadow(cr, path, dl * 1.6 * style.shadow, dl * 3.0 * style.shadow);
    }
    // Works with an opaque fill: a translucent one would let the inner half of this stroke show
    // through.
    if (style.merge && style.outlined && line > 0) {
        cairo_new_path(cr);
        path(cr);
        cairo_set_line_width(cr, line * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        style.outline.use(cr);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    path(cr);
    style.fill.use(cr);
    // The path is kept because the extents and the clip below are taken from it.
    cairo_fill_preserve(cr);
    if (style.shine || style.shade) {
        double x0, y0, x1, y1;
        cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
        cairo_save(cr);
        cairo_clip_preserve(cr);
        double hgt = y1 - y0;
        if (style.shade) {
            // A darker crescent along the bottom: reads as volume without breaking flatness.
            cairo_new_path(cr);
            // Even-odd filling paints the rectangle minus the ellipse, and the clip trims that to
            // the shape. In a 100 by 100 box at the origin the ellipse is centred on (50, 42) with
            // radius 62, so the corner (0, 100), about 77 away, turns darker.
            ellipse(cr, (x0 + x1) / 2, y0 + hgt * 0.42, (x1 - x0) * 0.62, hgt * 0.62);
            cairo_rectangle(cr, x1 + 10, y0 - 10, -(x1 - x0) - 20, hgt + 20);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            style.fill.darker(0.13).alpha(style.fill.a).use(cr);
            cairo_fill(cr);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        }
        if (style.shine) {
            cairo_new_path(cr);
            // The added 1 keeps the band from vanishing on very flat shapes.
            ellipse(cr, x0 + (x1 - x0) * 0.36, y0 + hgt * 0.2, (x1 - x0) * 0.22, hgt * 0.08 + 1);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.35 * style.fill.a);
            cairo_fill(cr);
        }
        cairo_restore(cr);
    }
    // Must come after the clip is gone: half of the stroke lies outside the shape and would be cut
    // off.
    if (style.outlined && line > 0 && !style.merge) {
        cairo_new_path(cr);
        path(cr);
        cairo_set_line_width(cr, line);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        style.outline.use(cr);
        cairo_stroke(cr);
    }
    // Cairo does not save the path with the rest of the state, so a path left by the fill would
    // otherwise leak into the caller's next shape.
    cairo_new_path(cr);
    cairo_restore(cr);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Limits the radius to half the shorter side: a 40 by 20 box asked for 15 gets 10 and becomes
    // a pill. Cairo joins one corner arc to the next with a straight edge.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // A scale of zero cannot be inverted and would put the context into an error state, so such an
    // ellipse adds nothing.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    // Points already added keep their place when the scale is undone, and a later stroke gets an
    // even width instead of a stretched one.
    cairo_restore(cr);
}

void circle(cairo_t* cr, double cx, double cy, double r) { ellipse(cr, cx, cy, r, r); }

void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Starts at the top, as y grows downwards, and alternates outer and inner corners. Five
        // points make ten corners, 36 degrees apart. `turn` is in radians.
        double a = -M_PI / 2 + turn + i * M_PI / points;
        double r = i % 2 ? inner : outer;
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void softStar(cairo_t* cr, double cx, double cy, double outer, double inner, int points) {
    // Quadratic-ish curves through the inner points with the tips rounded.
    cairo_new_sub_path(cr);
    int n = points * 2;
    auto pt = [&](int i, double rr) {
        double a = -M_PI / 2 + i * M_PI / points;
        return std::pair{cx + rr * std::cos(a), cy + rr * std::sin(a)};
    };
    // One round per tip. The straight edges stop 18% of the way from the tip towards the inner
    // corners on both sides, and a curve pulled towards a point slightly beyond the tip bridges
    // the gap. The inner corners stay sharp.
    for (int i = 0; i < n; i += 2) {
        auto [tx, ty] = pt(i, outer * 0.94);
        // The first tip has no corner before it, so it takes the last one: with five points, index
        // 9.
        auto [ax, ay] = pt(i - 1 < 0 ? n - 1 : i - 1, inner);
        auto [bx, by] = pt(i + 1, inner);
        double f = 0.18;
        double lx = tx + (ax - tx) * f, ly = ty + (ay - ty) * f;
        double rx = tx + (bx - tx) * f, ry = ty + (by - ty) * f;
        if (i == 0)
            cairo_move_to(cr, lx, ly);
        else
            cairo_line_to(cr, lx, ly);
        auto [ox, oy] = pt(i, outer * 1.04);
        cairo_curve_to(cr, ox, oy, ox, oy, rx, ry);
        cairo_line_to(cr, bx, by);
    }
    cairo_close_path(cr);
}

void blob(cairo_t* cr, double cx, double cy, double rx, double ry, double wobble, int seed, int lobes) {
    // The same seed gives the same radii and so the same outline on each run. Each lobe's radius
    // factor lies within 1 - wobble and 1 + wobble.
    Rng rng(unsigned(seed) + 7u);
    std::vector<double> rad(lobes);
    for (auto& r : rad) r = 1 + rng.range(-wobble, wobble);
    cairo_new_sub_path(cr);
    auto point = [&](int i) {
        double a = 2 * M_PI * i / lobes;
        // The double modulo handles the index -1, whose remainder is negative in C++: with 9 lobes
        // it becomes 8. Larger indices wrap round to the first lobes, which closes the curve
        // smoothly.
        double r = rad[(i % lobes + lobes) % lobes];
        return std::pair{cx + rx * r * std::cos(a), cy + ry * r * std::sin(a)};
    };
    // Catmull-Rom through the lobe points, as Bezier segments.
    for (int i = 0; i < lobes; ++i) {
        auto p0 = point(i - 1), p1 = point(i), p2 = point(i + 1), p3 = point(i + 2);
        if (i == 0) cairo_move_to(cr, p1.first, p1.second);
        // A Catmull-Rom tangent is half the distance between the two neighbours, and a Bezier
        // control point sits a third of the tangent away, hence the division by 6.
        double c1x = p1.first + (p2.first - p0.first) / 6, c1y = p1.second + (p2.second - p0.second) / 6;
        double c2x = p2.first - (p3.first - p1.first) / 6, c2y = p2.second - (p3.second - p1.second) / 6;
        cairo_curve_to(cr, c1x, c1y, c2x, c2y, p2.first, p2.second);
    }
    cairo_close_path(cr);
}

void heart(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    // Starts at the lower tip, rises along the left lobe to the notch and returns by its mirror
    // image. With s = 100 the tip is 45 below the centre and the notch 30 above it.
    cairo_move_to(cr, cx, cy + s * 0.45);
    cairo_curve_to(cr, cx - s * 0.9, cy - s * 0.1, cx - s * 0.45, cy - s * 0.75, cx, cy - s * 0.3);
    cairo_curve_to(cr, cx + s * 0.45, cy - s * 0.75, cx + s * 0.9, cy - s * 0.1, cx, cy + s * 0.45);
    cairo_close_path(cr);
}

}  // namespace artgen::kit
