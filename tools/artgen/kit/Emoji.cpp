/*
 * Renders an SVG emoji into its own image at device resolution and stamps it on the caller's
 * canvas over a shadow and an ink outline. Both are made from the image's alpha: the silhouette is
 * grown for the outline, and a blurred copy of it gives the shadow. File contents are cached by
 * code, so the folder has to be set before the first drawing.
 */
#include "kit/Emoji.h"

#include <librsvg/rsvg.h>

#include <cmath>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>

#include "kit/Color.h"
#include "kit/Draw.h"

namespace artgen::kit {

namespace {
std::mutex gMutex;
std::string gDir;
// Entries are not removed, and a std::map does not move its elements on insertion. That lets
// svgBytes return a reference that stays valid after the lock is released.
std::map<std::string, std::string> gSvgCache;

const std::string& svgBytes(const std::string& code) {
    std::lock_guard lock(gMutex);
    auto it = gSvgCache.find(code);
    if (it != gSvgCache.end()) return it->second;
    std::ifstream in(gDir + "/" + code + ".svg", std::ios::binary);
    // Throws before anything is cached, so a later call looks for the file again.
    if (!in) throw std::runtime_error("no twemoji artwork for '" + code + "' in " + gDir);
    std::stringstream ss;
    ss << in.rdbuf();
    return gSvgCache.emplace(code, ss.str()).first->second;
}
}  // namespace

// Affects codes that have not been loaded yet; artwork already in the cache keeps being used.
void setEmojiDir(const std::string& dir) {
    std::lock_guard lock(gMutex);
    gDir = dir;
}

bool emojiExists(const std::string& code) {
    std::ifstream in(gDir + "/" + code + ".svg");
    return bool(in);
}

void drawEmoji(cairo_t* cr, const std::string& code, double cx, double cy, double size, const EmojiStyle& style) {
    const std::string& svg = svgBytes(code);
    GError* error = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), gsize(svg.size()), &error);
    if (!handle) {
        std::string message = error ? error->message : "unknown error";
        if (error) g_error_free(error);
        throw std::runtime_error("twemoji " + code + ": " + message);
    }
    // Render at device resolution so the outline is crisp whatever the current transform.
    double dx = size, dy = 0;
    cairo_user_to_device_distance(cr, &dx, &dy);
    double deviceSize = std::hypot(dx, dy);
    // At 100 device pixels lineFor(160) is about 5.33, so the ink is about 4.27 pixels wide. The
    // margin is then 19 and the side of the image 138, which leaves room for the grown outline and
    // the blurred shadow.
    double ink = style.outline ? std::max(1.5, lineFor(deviceSize * 1.6) * 0.8 * style.outlineScale) : 0;
    int margin = int(std::ceil(ink * 2 + deviceSize * 0.08)) + 2;
    int side = int(std::ceil(deviceSize)) + 2 * margin;

    cairo_surface_t* art = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
    cairo_t* a = cairo_create(art);
    // With the origin in the middle, the rotation turns the emoji about its own centre and the
    // viewport is laid out evenly around it.
    cairo_translate(a, side / 2.0, side / 2.0);
    cairo_rotate(a, style.rotate);
    RsvgRectangle viewport{-deviceSize / 2, -deviceSize / 2, deviceSize, deviceSize};
    if (!rsvg_handle_render_document(handle, a, &viewport, &error)) {
        // The message is copied before the error that owns it is freed. The caller's canvas has
        // not been touched at this point.
        std::string message = error ? error->message : "unknown error";
        if (error) g_error_free(error);
        cairo_destroy(a);
        cairo_surface_destroy(art);
        g_object_unref(handle);
        throw std::runtime_error("twemoji " + code + ": " + message);
    }
    cairo_destroy(a);
    g_object_unref(handle);

    cairo_save(cr);
    // Place the device-resolution image centred on (cx, cy) in device space.
    double ux = cx, uy = cy;
    // The centre is converted before the transform is reset. From the caller's transform only
    // position and size carry over; a tilt comes from style.rotate alone.
    cairo_user_to_device(cr, &ux, &uy);
    cairo_identity_matrix(cr);
    double ox = ux - side / 2.0, oy = uy - side / 2.0;

    if (style.outline || style.shadow) {
        cairo_surface_t* silhouette = cairo_image_surface_create(CAIRO_FORMAT_A8, side, side);
        cairo_t* s = cairo_create(silhouette);
        // Painting onto an A8 surface keeps just the alpha, which turns the artwork into a
        // silhouette.
        cairo_set_source_surface(s, art, 0, 0);
        cairo_paint(s);
        cairo_destroy(s);
        if (style.outline) dilateAlpha(silhouette, int(std::lround(ink)));
        if (style.shadow) {
            // blurSurface works in place, and the sharp silhouette is still needed for the
            // outline, so the shadow gets a copy. The copy is taken after the growing, so the
            // shadow surrounds the outline too.
            cairo_surface_t* shade = cairo_image_surface_create(CAIRO_FORMAT_A8, side, side);
            cairo_t* sh = cairo_create(shade);
            cairo_set_source_surface(sh, silhouette, 0, 0);
            cairo_paint(sh);
            cairo_destroy(sh);
            blurSurface(shade, std::max(1, int(deviceSize / 40)));
            pal::shadow.use(cr);
            cairo_mask_surface(cr, shade, ox, oy + std::max(2.0, deviceSize * 0.035));
            cairo_surface_destroy(shade);
        }
        if (style.outline) {
            // The whole silhouette is inked; the artwork painted on top covers the middle and
            // leaves a ring.
            pal::ink.use(cr);
            cairo_mask_surface(cr, silhouette, ox, oy);
        }
        cairo_surface_destroy(silhouette);
    }
    cairo_set_source_surface(cr, art, ox, oy);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(art);
}

}  // namespace artgen::kit
