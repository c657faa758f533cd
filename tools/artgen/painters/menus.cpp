// Title screen, level select, loading screen, and the buttons and words they share with the
// popups.
#include <cmath>
#include <string>

#include "Painter.h"
#include "kit/Cook.h"
#include "kit/Draw.h"
#include "kit/Emoji.h"
#include "kit/Lettering.h"
#include "kit/Ui.h"

using namespace artgen;
using namespace artgen::kit;

namespace {

// The title-screen cook, in the slide-in group's coordinates (level select uses the same group
// layout, shifted). The eye pictures sit at (1178,516), (1156,492) and (1156,510).
CookHead mainCook() {
    CookHead h;
    h.x = 1178, h.y = 478, h.r = 132;
    h.eyeGap = 56, h.eyeY = 514, h.eyeRx = 28, h.eyeRy = 36;
    return h;
}

Color colorParam(const Picture& pic, const char* key, Color fallback) {
    return pic.params->has(key) ? parseColor(pic.str(key)) : fallback;
}

void rays(cairo_t* cr, double cx, double cy, double radius, int count, Color color, double turn = 0) {
    cairo_save(cr);
    color.use(cr);
    for (int i = 0; i < count; ++i) {
        double a0 = turn + 2 * M_PI * i / count, a1 = a0 + M_PI / count;
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, radius, a0, a1);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

void bunting(cairo_t* cr, double w, double y, int flags, int seed) {
    const Color colors[] = {pal::red, pal::yellow, pal::sky, pal::green, pal::pink, pal::orange, pal::purple};
    double line = autoLine(cr);
    cairo_save(cr);
    pal::ink.use(cr);
    cairo_set_line_width(cr, line * 0.8);
    cairo_move_to(cr, -10, y);
    cairo_curve_to(cr, w * 0.3, y + 40, w * 0.7, y + 40, w + 10, y);
    cairo_stroke(cr);
    cairo_restore(cr);
    for (int i = 0; i < flags; ++i) {
        double t = (i + 0.5) / flags;
        double fx = t * w;
        // Point on the string's curve (a cubic with both handles 40 below).
        double fy = y + 3 * t * (1 - t) * 40;
        Style s{colors[(i + seed) % 7]};
        s.shine = false;
        s.shadow = 0.6;
        double fw = w / flags * 0.36;
        draw(cr, [&](cairo_t* c) {
            cairo_move_to(c, fx - fw, fy);
            cairo_line_to(c, fx + fw, fy);
            cairo_line_to(c, fx, fy + fw * 2.1);
            cairo_close_path(c);
        }, s);
    }
}

void gingham(cairo_t* cr, double w, double h, Color base, double cell) {
    base.use(cr);
    cairo_paint(cr);
    cairo_save(cr);
    pal::white.alpha(0.35).use(cr);
    for (double x = 0; x < w; x += cell * 2) cairo_rectangle(cr, x, 0, cell, h);
    cairo_fill(cr);
    for (double y = 0; y < h; y += cell * 2) cairo_rectangle(cr, 0, y, w, cell);
    cairo_fill(cr);
    cairo_restore(cr);
}

void floatingFood(cairo_t* cr, double w, double h, int seed, double size, int count, const char* const* codes, int n) {
    Rng rng{unsigned(seed)};
    for (int i = 0; i < count; ++i) {
        double x = rng.range(0.04, 0.96) * w, y = rng.range(0.06, 0.94) * h;
        EmojiStyle es;
        es.rotate = rng.range(-0.4, 0.4);
        cairo_push_group(cr);
        drawEmoji(cr, codes[i % n], x, y, size * rng.range(0.8, 1.2), es);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, 0.22);
    }
}

const char* const kFoods[] = {"1f354", "1f369", "1f35d", "1f355", "1f95e", "1f368", "1f37f", "1f353", "1f9c1", "1f36a"};

}  // namespace

// Full-screen backgrounds of the menus: style=main|level|loading.
ARTGEN_PAINTER(menu_background) {
    cairo_t* cr = pic.cr;
    const double w = pic.w(), h = pic.h();
    const std::string style = pic.str("style", "main");
    if (style == "main") {
        gradient(cr, [&](cairo_t* c) { cairo_rectangle(c, 0, 0, w, h); }, Color::hex(0x8fd8ff), Color::hex(0xfff1c9), 0, h);
        rays(cr, 1178, 290, 1500, 24, pal::white.alpha(0.18), 0.05);
        floatingFood(cr, w, h * 0.8, 11, 90, 12, kFoods, 10);
        bunting(cr, w, 18, 16, 0);
        // A counter along the bottom for the buttons to stand on.
        Style counter{pal::wood};
        counter.shine = false;
        draw(cr, [&](cairo_t* c) { cairo_rectangle(c, -20, h - 150, w + 40, 200); }, counter);
        Style top{pal::woodLight};
        top.shadow = 0.7;
        draw(cr, [&](cairo_t* c) { roundedRect(c, -20, h - 168, w + 40, 34, 14); }, top);
        cairo_save(cr);
        pal::wood.darker(0.2).use(cr);
        for (int i = 0; i < 8; ++i) {
            roundedRect(cr, 40 + i * 180, h - 110, 140, 90, 14);
            cairo_set_line_width(cr, lineFor(h) * 0.7);
            cairo_stroke(cr);
        }
        cairo_restore(cr);
    } else if (style == "level") {
        gingham(cr, w, h, Color::hex(0x9fe2bf), 32);
        cairo_pattern_t* v = cairo_pattern_create_radial(694, 402, 100, 694, 402, 900);
        cairo_pattern_add_color_stop_rgba(v, 0, 1, 1, 1, 0.55);
        cairo_pattern_add_color_stop_rgba(v, 1, 0.1, 0.35, 0.25, 0.25);
        cairo_set_source(cr, v);
        cairo_paint(cr);
        cairo_pattern_destroy(v);
        bunting(cr, w, 14, 18, 3);
    } else {
        gradient(cr, [&](cairo_t* c) { cairo_rectangle(c, 0, 0, w, h); }, Color::hex(0xffc46b), Color::hex(0xff8f6b), 0, h);
        Rng rng(5);
        cairo_save(cr);
        for (int i = 0; i < 40; ++i) {
            circle(cr, rng.range(0, w), rng.range(0, h), rng.range(14, 60));
            cairo_set_source_rgba(cr, 1, 1, 1, rng.range(0.1, 0.22));
            cairo_fill(cr);
        }
        cairo_restore(cr);
        rays(cr, 706, h - 342, 1400, 20, pal::white.alpha(0.12));
        floatingFood(cr, w, h, 23, 80, 10, kFoods, 10);
    }
}

// The game's name on an arch with a ribbon underneath.
ARTGEN_PAINTER(title) {
    cairo_t* cr = pic.cr;
    const double w = pic.w(), h = pic.h();
    ribbon(cr, w / 2, h * 0.74, w * 0.78, h * 0.26, pal::red);
    TextStyle sub;
    sub.size = h * 0.14;
    sub.maxWidth = w * 0.52;
    sub.fill = pal::white;
    drawText(cr, pic.str("subtitle", "Cooking Fun!"), w / 2, h * 0.71, sub);
    TextStyle t;
    t.size = h * 0.46;
    t.maxWidth = w * 0.92;
    t.maxHeight = h * 0.66;
    t.fill = pal::yellow;
    t.arc = h * 0.1;
    t.outlineWidth = h * 0.04;
    drawText(cr, pic.str("text", "Brimbel"), w / 2, h * 0.34, t);
    EmojiStyle es;
    es.rotate = -0.3;
    drawEmoji(cr, "1f370", w * 0.08, h * 0.28, h * 0.26, es);
    es.rotate = 0.3;
    drawEmoji(cr, "1f9c1", w * 0.92, h * 0.28, h * 0.26, es);
}

// Round candy button with an icon: icon=play|home|soundon|... color=<palette>.
ARTGEN_PAINTER(round_button) {
    cairo_t* cr = pic.cr;
    const double w = pic.w(), h = pic.h();
    roundButton(cr, w / 2, h / 2, std::min(w, h) / 2, colorParam(pic, "color", pal::orange));
    drawIcon(cr, parseIcon(pic.str("icon", "play")), w / 2, h / 2 - std::min(w, h) * 0.03,
             std::min(w, h) * pic.num("iconSize", 0.5));
}

// Pill button with a word (and an optional icon on its left): text=... color=... icon=...
ARTGEN_PAINTER(text_button) {
    cairo_t* cr = pic.cr;
    const double w = pic.w(), h = pic.h();
    candyButton(cr, 0, 0, w, h, colorParam(pic, "color", pal::green));
    double textX = w / 2, maxW = w * 0.78;
    if (pic.params->has("icon")) {
        drawIcon(cr, parseIcon(pic.str("icon")), h * 0.52, h * 0.44, h * 0.46);
        textX = w / 2 + h * 0.26;
        maxW = w - h * 1.25;
    }
    TextStyle t;
    t.size = h * 0.5;
    t.maxWidth = maxW;
    t.maxHeight = h * 0.62;
    drawText(cr, pic.str("text", "Go"), textX, h * 0.44, t);
}

// Words alone: text=... color=... (loading caption, praise, questions).
ARTGEN_PAINTER(lettering) {
    cairo_t* cr = pic.cr;
    const double w = pic.w(), h = pic.h();
    TextStyle t;
    t.size = h * pic.num("size", 0.7);
    t.maxWidth = w * 0.94;
    t.maxHeight = h * 0.92;
    t.fill = colorParam(pic, "color", pal::white);
    t.arc = h * pic.num("arc", 0);
    drawText(cr, pic.str("text", "?"), w / 2, h / 2, t);
}

// Title-screen and level-select cook bodies: pose=wave (arm out to the hand picture) or stand.
ARTGEN_PAINTER(cook_body) {
    cairo_t* cr = pic.cr;
    cairo_save(cr);
    groupFrame(cr, pic.w(), pic.h(), 1012, -190);
    const CookHead head = mainCook();
    const Color scarf = colorParam(pic, "scarf", pal::red);
    const bool wave = pic.str("pose", "stand") == "wave";
    // Far arm first (behind the torso), then the torso, then the near arm and the head.
    cookSleeve(cr, 1352, 290, 1372, 40, 92, cook::jacket);
    cookTorso(cr, head.x, 336, -320, 400, cook::jacket, scarf);
    if (wave) {
        cookSleeve(cr, 1030, 270, 830, 262, 92, cook::jacket);
    } else {
        cookSleeve(cr, 1010, 290, 980, 50, 92, cook::jacket);
        cookHand(cr, 985, 40, 110, M_PI);
        cookHand(cr, 1368, 30, 110, M_PI);
    }
    cookHead(cr, head);
    cairo_restore(cr);
}

ARTGEN_PAINTER(cook_eye_whites) {
    cairo_save(pic.cr);
    groupFrame(pic.cr, pic.w(), pic.h(), pic.num("x", 1178), pic.num("y", 516));
    cookEyeWhites(pic.cr, mainCook());
    cairo_restore(pic.cr);
}

ARTGEN_PAINTER(cook_pupils) {
    cairo_save(pic.cr);
    groupFrame(pic.cr, pic.w(), pic.h(), pic.num("x", 1156), pic.num("y", 492));
    // Looking a little down and left: at the title and the Play button.
    cookPupils(pic.cr, mainCook(), -8, -6);
    cairo_restore(pic.cr);
}

ARTGEN_PAINTER(cook_eyelids) {
    cairo_save(pic.cr);
    groupFrame(pic.cr, pic.w(), pic.h(), pic.num("x", 1156), pic.num("y", 510));
    cookEyelids(pic.cr, mainCook());
    cairo_restore(pic.cr);
}

// The waving hand at the end of the title-screen cook's sleeve.
ARTGEN_PAINTER(cook_hand) {
    cookHand(pic.cr, pic.w() * 0.5, -pic.h() * 0.5, pic.unit() * 0.82, pic.num("angle", 0.35));
}

// A level picture: the dish on a round plate badge. emoji=... color=...
// The game taps a level through an invisible hit area placed away from the picture's centre
// (dx, dy in game units), so the badge is drawn there and the rest of the picture stays clear.
ARTGEN_PAINTER(level_badge) {
    cairo_t* cr = pic.cr;
    const double w = pic.w(), h = pic.h();
    const double dx = pic.num("dx", 0), dy = pic.num("dy", 0);
    const double d = pic.num("diameter", std::min(w, h));
    const double cx = w / 2 + dx, cy = h / 2 - dy;
    const double r = d / 2 - lineFor(d) * 3;
    const Color ring = colorParam(pic, "color", pal::orange);
    draw(cr, [&](cairo_t* c) { circle(c, cx, cy, r); }, Style{ring});
    Style in{pal::paper};
    in.shadow = 0;
    in.shine = false;
    in.line = lineFor(r) * 0.6;
    draw(cr, [&](cairo_t* c) { circle(c, cx, cy, r * 0.8); }, in);
    // Little dots round the rim, like a party plate.
    cairo_save(cr);
    pal::white.alpha(0.8).use(cr);
    for (int i = 0; i < 16; ++i) {
        double a = 2 * M_PI * i / 16;
        circle(cr, cx + r * 0.9 * std::cos(a), cy + r * 0.9 * std::sin(a), r * 0.04);
    }
    cairo_fill(cr);
    cairo_restore(cr);
    drawEmoji(cr, pic.str("emoji", "1f354"), cx, cy, r * 1.3);
}

// The ring that turns behind the level-select cook: soft rays and a dotted circle.
ARTGEN_PAINTER(sun_ring) {
    cairo_t* cr = pic.cr;
    const double w = pic.w(), h = pic.h(), r = std::min(w, h) / 2;
    rays(cr, w / 2, h / 2, r, 18, pal::white.alpha(0.35));
    cairo_save(cr);
    circle(cr, w / 2, h / 2, r * 0.62);
    circle(cr, w / 2, h / 2, r * 0.98);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h / 2, r * 0.6, w / 2, h / 2, r);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.6, 0.5);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.95, 0.6, 0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
    for (int i = 0; i < 12; ++i) {
        double a = 2 * M_PI * i / 12;
        Style s{i % 2 ? pal::yellow : pal::white};
        s.shadow = 0.4;
        draw(cr, [&](cairo_t* c) { softStar(c, w / 2 + r * 0.8 * std::cos(a), h / 2 + r * 0.8 * std::sin(a), r * 0.07, r * 0.035); }, s);
    }
}

// Jumping picture of the loading screen: a sticker on a soft round spot.
ARTGEN_PAINTER(sticker) {
    cairo_t* cr = pic.cr;
    const double w = pic.w(), h = pic.h();
    if (pic.flag("spot")) {
        Style s{colorParam(pic, "color", pal::butter)};
        draw(cr, [&](cairo_t* c) { circle(c, w / 2, h / 2, std::min(w, h) / 2 - lineFor(pic.unit()) * 3); }, s);
    }
    EmojiStyle es;
    es.rotate = pic.num("rotate", 0);
    drawEmoji(cr, pic.str("emoji", "1f373"), w / 2, h / 2, std::min(w, h) * pic.num("scale", 0.72), es);
}

ARTGEN_PAINTER(progress_back) {
    cairo_t* cr = pic.cr;
    const double w = pic.w(), h = pic.h(), m = lineFor(h) * 2.5;
    Style s{pal::chocolate};
    draw(cr, [&](cairo_t* c) { roundedRect(c, m, m * 0.6, w - 2 * m, h - 2 * m, (h - 2 * m) / 2); }, s);
    Style in{pal::chocolate.lighter(0.25)};
    in.shadow = 0;
    in.shine = false;
    in.shade = false;
    in.outlined = false;
    double b = h * 0.14;
    draw(cr, [&](cairo_t* c) { roundedRect(c, m + b, m * 0.6 + b, w - 2 * m - 2 * b, h - 2 * m - 2 * b, (h - 2 * m - 2 * b) / 2); }, in);
}

// The bar that grows: candy stripes.
ARTGEN_PAINTER(progress_fill) {
    cairo_t* cr = pic.cr;
    const double w = pic.w(), h = pic.h();
    auto bar = [&](cairo_t* c) { roundedRect(c, 1, 1, w - 2, h - 2, (h - 2) / 2); };
    cairo_save(cr);
    bar(cr);
    cairo_clip(cr);
    pal::lime.use(cr);
    cairo_paint(cr);
    pal::green.use(cr);
    for (double x = -h; x < w + h; x += h * 0.9) {
        cairo_move_to(cr, x, h);
        cairo_line_to(cr, x + h * 0.45, h);
        cairo_line_to(cr, x + h * 0.45 + h * 0.6, 0);
        cairo_line_to(cr, x + h * 0.6, 0);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
    cairo_rectangle(cr, 0, h * 0.12, w, h * 0.2);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill(cr);
    cairo_restore(cr);
}
