// Station menu, level-complete panel, finished-dish popup cards and the popup cook.
#include <algorithm>
#include <cmath>
#include <string>

#include "Painter.h"
#include "kit/Cook.h"
#include "kit/Draw.h"
#include "kit/Emoji.h"
#include "kit/Lettering.h"
#include "kit/Painting.h"
#include "kit/Ui.h"

using namespace artgen;
using namespace artgen::kit;

namespace {

Color colorParam(const Picture& pic, const char* key, Color fallback) {
    return pic.params->has(key) ? parseColor(pic.str(key)) : fallback;
}

// The popup cook: body and clothes centred at (1012,-190) of the cook group, face and eye
// pictures at (1120,560).
constexpr double kBodyX = 1012, kBodyY = -190, kFaceX = 1120, kFaceY = 560;

CookHead popupCook() {
    CookHead h;
    h.x = 1120, h.y = 515, h.r = 115;
    h.eyeGap = 48, h.eyeY = 548, h.eyeRx = 25, h.eyeRy = 32;
    return h;
}

// Emoji codes separated by spaces ("1f373 1f963 1f9c1").
std::vector<std::string> splitCodes(const std::string& s) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        size_t j = s.find(' ', i);
        if (j == std::string::npos) j = s.size();
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j + 1;
    }
    return out;
}

}  // namespace

// The station menu's way back to the choice of dishes (the same picture is the decoration's
// Done): a round button with a plate between a fork and a knife, the sign for "something to
// eat" that no parent reads as a yes.
ARTGEN_PAINTER(dishes_button) {
    cairo_t* cr = pic.cr;
    const double w = pic.w(), h = pic.h(), u = std::min(w, h);
    roundButton(cr, w / 2, h / 2, u / 2, colorParam(pic, "color", pal::green));
    const double cx = w / 2, cy = h / 2 - u * 0.03, r = u * 0.15;
    Style white{pal::white};
    white.shadow = 0.5;
    white.shine = white.shade = false;
    draw(cr, [&](cairo_t* c) { circle(c, cx, cy, r); }, white);
    Style rim = plain(pal::white);
    rim.outlined = true;
    rim.line = autoLine(cr) * 0.6;
    rim.outline = pal::ink.alpha(0.5);
    draw(cr, [&](cairo_t* c) { circle(c, cx, cy, r * 0.62); }, rim);
    // The fork on the left: three tines over a handle.
    const double fx = cx - r * 1.75, top = cy - r * 1.2, bottom = cy + r * 1.25;
    draw(
        cr,
        [&](cairo_t* c) {
            roundedRect(c, fx - r * 0.13, top + r * 0.7, r * 0.26, bottom - top - r * 0.7, r * 0.13);
            roundedRect(c, fx - r * 0.36, top + r * 0.45, r * 0.72, r * 0.4, r * 0.16);
            for (int t = -1; t <= 1; ++t) roundedRect(c, fx + t * r * 0.26 - r * 0.08, top, r * 0.16, r * 0.7, r * 0.08);
        },
        [&] {
            Style s = white;
            s.merge = true;
            return s;
        }());
    // The knife on the right: a rounded blade over a handle.
    const double kx = cx + r * 1.75;
    draw(
        cr,
        [&](cairo_t* c) {
            cairo_new_sub_path(c);
            cairo_move_to(c, kx - r * 0.2, top + r * 1.15);
            cairo_line_to(c, kx - r * 0.2, top + r * 0.3);
            cairo_curve_to(c, kx - r * 0.2, top - r * 0.05, kx + r * 0.26, top - r * 0.05, kx + r * 0.26, top + r * 0.5);
            cairo_line_to(c, kx + r * 0.26, top + r * 1.15);
            cairo_close_path(c);
            roundedRect(c, kx - r * 0.16, top + r * 1.0, r * 0.32, bottom - top - r * 1.0, r * 0.16);
        },
        [&] {
            Style s = white;
            s.merge = true;
            return s;
        }());
}

// A card for popups: panel with a heading, a row of stickers, and room at `buttonY` (game y from
// the bottom) for the go button the game puts there. text=... emoji="a b c" color=...
ARTGEN_PAINTER(popup_card) {
    cairo_t* cr = pic.cr;
    const double w = pic.w(), h = pic.h();
    const Color border = colorParam(pic, "color", pal::orange);
    panel(cr, 0, 0, w, h, border, pal::paper);
    const double buttonTop = h - pic.num("buttonY", h * 0.3) - pic.num("buttonH", 110) / 2;
    const auto codes = splitCodes(pic.str("emoji", ""));
    const double textH = codes.empty() ? buttonTop * 0.7 : buttonTop * 0.34;
    TextStyle t;
    t.size = textH * 0.75;
    t.maxWidth = w * 0.84;
    t.maxHeight = textH;
    t.fill = colorParam(pic, "textColor", pal::yellow);
    const double textY = h * 0.05 + textH / 2 + lineFor(pic.unit()) * 3;
    drawText(cr, pic.str("text", "Let's cook!"), w / 2, textY, t);
    if (!codes.empty()) {
        const double rowY = textY + textH / 2 + (buttonTop - textY - textH / 2) * 0.5;
        const double size = std::min((buttonTop - textY - textH / 2) * 1.05, w * 0.8 / codes.size());
        for (size_t i = 0; i < codes.size(); ++i) {
            double x = w / 2 + (double(i) - (codes.size() - 1) / 2.0) * size * 1.15;
            EmojiStyle es;
            es.rotate = (int(i) % 2 ? 0.15 : -0.15);
            drawEmoji(cr, codes[i], x, rowY, size, es);
        }
    }
}

// The level-complete board: a big candy panel with a scalloped top.
ARTGEN_PAINTER(board_panel) {
    cairo_t* cr = pic.cr;
    const double w = pic.w(), h = pic.h();
    // shift moves the board sideways inside its picture (game units): the game centres the
    // board a little right of the things it puts on it.
    const double shift = pic.num("shift", 0), bw = w - 2 * std::abs(shift);
    panel(cr, shift < 0 ? 0 : 2 * shift, pic.num("top", 60), bw, h - pic.num("top", 60), colorParam(pic, "color", pal::purple),
          colorParam(pic, "field", pal::lilac.lighter(0.55)));
    // Sprinkles in the corners, the fun of a cake box.
    Rng rng{3};
    const Color colors[] = {pal::pink, pal::yellow, pal::sky, pal::lime, pal::orange};
    const double line = lineFor(pic.unit());
    for (int i = 0; i < 26; ++i) {
        double x = rng.range(0.1, 0.9) * w, y = rng.range(0.2, 0.95) * h;
        // Keep the middle clear for the words, stars and buttons.
        if (std::abs(x - w / 2) < w * 0.33) continue;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, rng.range(0, M_PI));
        Style s{colors[i % 5], pal::ink, line * 0.6, true, 0, false, false};
        draw(cr, [&](cairo_t* c) { roundedRect(c, -10, -4, 20, 8, 4); }, s);
        cairo_restore(cr);
    }
}

// Heading on a ribbon: text=... color=...
ARTGEN_PAINTER(banner) {
    cairo_t* cr = pic.cr;
    const double w = pic.w(), h = pic.h();
    ribbon(cr, w / 2, h * 0.55, w * 0.98, h * 0.7, colorParam(pic, "color", pal::red));
    TextStyle t;
    t.size = h * 0.4;
    t.maxWidth = w * 0.66;
    t.maxHeight = h * 0.45;
    drawText(cr, pic.str("text", "Hooray!"), w / 2, h * 0.5, t);
}

// Empty star slots under the stars; slots=dx,dy,size;... relative to the picture's centre in
// game units (y up).
ARTGEN_PAINTER(star_slots) {
    cairo_t* cr = pic.cr;
    const double w = pic.w(), h = pic.h();
    Style tray{Color::hex(0x6b3fa0, 0.35)};
    tray.outlined = false;
    tray.shadow = 0;
    tray.shine = tray.shade = false;
    draw(cr, [&](cairo_t* c) { roundedRect(c, 6, h * 0.2, w - 12, h * 0.66, h * 0.3); }, tray);
    std::string slots = pic.str("slots", "0,0,100");
    size_t i = 0;
    while (i < slots.size()) {
        size_t j = slots.find(';', i);
        if (j == std::string::npos) j = slots.size();
        double dx = 0, dy = 0, size = 100;
        std::sscanf(slots.substr(i, j - i).c_str(), "%lf,%lf,%lf", &dx, &dy, &size);
        goldStar(cr, w / 2 + dx, h / 2 - dy, size / 2 - lineFor(size) * 2, false);
        i = j + 1;
    }
}

// A golden star with a little sparkle.
ARTGEN_PAINTER(star_badge) {
    cairo_t* cr = pic.cr;
    const double w = pic.w(), h = pic.h();
    const double r = std::min(w, h) / 2 - lineFor(pic.unit()) * 2.5;
    goldStar(cr, w / 2, h / 2, r);
    Style glint{pal::white, pal::ink, -1, false, 0, false, false};
    draw(cr, [&](cairo_t* c) { star(c, w * 0.72, h * 0.2, r * 0.2, r * 0.06, 4); }, glint);
}

// The finished-dish popup's cook: pose=1 (hands down, waving) or 2 (holding out the plate
// the game puts at (620, 294) of the cook group).
ARTGEN_PAINTER(deco_cook_body) {
    cairo_t* cr = pic.cr;
    cairo_save(cr);
    groupFrame(cr, pic.w(), pic.h(), kBodyX, kBodyY);
    const CookHead head = popupCook();
    const int pose = pic.integer("pose", 1);
    const Color shirt = cook::jacket;
    if (pose == 1) {
        cookSleeve(cr, 1268, 350, 1300, 120, 84, shirt);
        cookHand(cr, 1300, 100, 96, M_PI);
    } else {
        cookSleeve(cr, 1268, 350, 1290, 120, 84, shirt);
        cookHand(cr, 1290, 100, 96, M_PI);
    }
    // Neck, then the shirt.
    draw(cr, [&](cairo_t* c) { roundedRect(c, head.x - 40, -430, 80, 80, 30); }, Style{cook::skin});
    cookTorso(cr, head.x, 388, -320, 360, shirt, pal::white.darker(0.05));
    if (pose == 1) {
        cookSleeve(cr, 972, 350, 860, 160, 84, shirt);
        cookHand(cr, 846, 146, 96, 2.4);
    } else {
        cookSleeve(cr, 985, 340, 740, 215, 84, shirt);
        cookHand(cr, 716, 214, 96, 1.3);
    }
    cairo_restore(cr);
}

// The cook's apron for one dish: color=... emoji=... (over the body, same frame).
ARTGEN_PAINTER(deco_cook_cloth) {
    cairo_t* cr = pic.cr;
    cairo_save(cr);
    groupFrame(cr, pic.w(), pic.h(), kBodyX, kBodyY);
    const CookHead head = popupCook();
    const Color color = colorParam(pic, "color", pal::red);
    const double x = head.x;
    // Neck strap, bib and skirt as one shape, then a pocket with the dish on it.
    Style strap{color.darker(0.15)};
    strap.shadow = 0;
    draw(cr, [&](cairo_t* c) {
        cairo_move_to(c, x - 70, -300);
        cairo_curve_to(c, x - 60, -400, x + 60, -400, x + 70, -300);
        cairo_line_to(c, x + 52, -300);
        cairo_curve_to(c, x + 44, -378, x - 44, -378, x - 52, -300);
        cairo_close_path(c);
    }, strap);
    Style apron{color};
    draw(cr, [&](cairo_t* c) {
        cairo_move_to(c, x - 78, -310);
        cairo_line_to(c, x + 78, -310);
        cairo_line_to(c, x + 92, -170);
        cairo_curve_to(c, x + 150, -150, x + 170, -120, x + 176, -60);
        cairo_line_to(c, x + 176, 300);
        cairo_line_to(c, x - 176, 300);
        cairo_line_to(c, x - 176, -60);
        cairo_curve_to(c, x - 170, -120, x - 150, -150, x - 92, -170);
        cairo_close_path(c);
    }, apron);
    // Stripes at the hem and a pocket.
    cairo_save(cr);
    pal::white.alpha(0.55).use(cr);
    cairo_rectangle(cr, x - 176, -140, 352, 12);
    cairo_fill(cr);
    cairo_restore(cr);
    Style pocket{color.lighter(0.3)};
    pocket.shadow = 0.5;
    draw(cr, [&](cairo_t* c) { roundedRect(c, x - 66, -290, 132, 108, 26); }, pocket);
    drawEmoji(cr, pic.str("emoji", "1f354"), x, -236, 90);
    cairo_restore(cr);
}

ARTGEN_PAINTER(deco_cook_face) {
    cairo_save(pic.cr);
    groupFrame(pic.cr, pic.w(), pic.h(), kFaceX, kFaceY);
    cookHead(pic.cr, popupCook());
    cairo_restore(pic.cr);
}

ARTGEN_PAINTER(deco_cook_whites) {
    cairo_save(pic.cr);
    groupFrame(pic.cr, pic.w(), pic.h(), kFaceX, kFaceY);
    cookEyeWhites(pic.cr, popupCook());
    cairo_restore(pic.cr);
}

ARTGEN_PAINTER(deco_cook_pupils) {
    cairo_save(pic.cr);
    groupFrame(pic.cr, pic.w(), pic.h(), kFaceX, kFaceY);
    // Looking left at the card and the dish.
    cookPupils(pic.cr, popupCook(), -9, -3);
    cairo_restore(pic.cr);
}

ARTGEN_PAINTER(deco_cook_lids) {
    cairo_save(pic.cr);
    groupFrame(pic.cr, pic.w(), pic.h(), kFaceX, kFaceY);
    cookEyelids(pic.cr, popupCook());
    cairo_restore(pic.cr);
}
