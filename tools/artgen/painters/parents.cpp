// The grown-ups' pictures: the question card in front of every way out (digits as words, a
// keypad, the answer's slots) and the parents' corner (its card, level bars, switches, the
// small padlock that opens it).
#include <cmath>
#include <string>

#include "Painter.h"
#include "kit/Draw.h"
#include "kit/Lettering.h"
#include "kit/Ui.h"

using namespace artgen;
using namespace artgen::kit;

namespace {

Color colorParam(const Picture& pic, const char* key, Color fallback) {
    return pic.params->has(key) ? parseColor(pic.str(key)) : fallback;
}

constexpr const char* kDigitWords[10] = {"zero", "one", "two",   "three", "four",
                                         "five", "six", "seven", "eight", "nine"};

}  // namespace

// A calm card for grown-ups: panel, a heading and a smaller line under it, both in the top
// `textTop` share of the card. text=... line=... color=...
ARTGEN_PAINTER(grownup_card) {
    cairo_t* cr = pic.cr;
    const double w = pic.w(), h = pic.h();
    panel(cr, 0, 0, w, h, colorParam(pic, "color", pal::navy), pal::paper);
    TextStyle heading;
    heading.size = h * 0.09;
    heading.maxWidth = w * 0.8;
    heading.maxHeight = h * 0.11;
    heading.fill = colorParam(pic, "textColor", pal::yellow);
    drawText(cr, pic.str("text", "Ask a grown-up"), w / 2, h * 0.1, heading);
    if (pic.params->has("line")) {
        TextStyle small;
        small.size = h * 0.05;
        small.maxWidth = w * 0.8;
        small.maxHeight = h * 0.07;
        small.fill = pal::white;
        drawText(cr, pic.str("line"), w / 2, h * 0.2, small);
    }
}

// One digit written as a word, for the question: number from the name (%d), color=...
ARTGEN_PAINTER(digit_word) {
    cairo_t* cr = pic.cr;
    const double w = pic.w(), h = pic.h();
    const int n = pic.number(0);
    TextStyle t;
    t.size = h * 0.72;
    t.maxWidth = w * 0.94;
    t.maxHeight = h * 0.9;
    t.fill = colorParam(pic, "color", pal::sky);
    drawText(cr, n >= 0 && n <= 9 ? kDigitWords[n] : "?", w / 2, h / 2, t);
}

// A keypad key: a candy square with its digit (%d from the name). color=...
ARTGEN_PAINTER(digit_key) {
    cairo_t* cr = pic.cr;
    const double w = pic.w(), h = pic.h();
    candyButton(cr, 0, 0, w, h, colorParam(pic, "color", pal::sky), std::min(w, h) * 0.28);
    TextStyle t;
    t.size = h * 0.56;
    t.maxWidth = w * 0.7;
    t.maxHeight = h * 0.62;
    drawText(cr, std::to_string(pic.number(0)), w / 2, h * 0.44, t);
}

// One place of the answer: an empty ring, or filled=1 a dot (no digit shown, as a PIN pad).
ARTGEN_PAINTER(answer_slot) {
    cairo_t* cr = pic.cr;
    const double r = pic.unit() / 2;
    const bool filled = pic.integer("filled", 0) != 0;
    Style s{filled ? pal::orange : pal::cream};
    s.shine = filled;
    s.shade = filled;
    s.shadow = 0.5;
    draw(cr, [&](cairo_t* c) { circle(c, pic.w() / 2, pic.h() / 2, r * (filled ? 0.72 : 0.62)); }, s);
}

// A level as bars rising left to right: bars=0-4 lit of 4 (%d from the name). color=...
ARTGEN_PAINTER(level_bars) {
    cairo_t* cr = pic.cr;
    const double w = pic.w(), h = pic.h();
    const int lit = pic.number(0);
    const Color on = colorParam(pic, "color", pal::green);
    const double gap = w * 0.05, bw = (w - gap * 5) / 4;
    for (int i = 0; i < 4; ++i) {
        const double bh = h * (0.3 + 0.175 * i);
        const double x = gap + i * (bw + gap), y = h * 0.92 - bh;
        Style s{i < lit ? on : pal::steel};
        s.shine = i < lit;
        s.shadow = 0.6;
        draw(cr, [&](cairo_t* c) { roundedRect(c, x, y, bw, bh, bw * 0.3); }, s);
    }
}

// A round button with a plus or a minus: sign=plus|minus color=...
ARTGEN_PAINTER(sign_button) {
    cairo_t* cr = pic.cr;
    const double w = pic.w(), h = pic.h(), r = std::min(w, h) / 2;
    roundButton(cr, w / 2, h / 2, r, colorParam(pic, "color", pal::orange));
    const bool plus = pic.str("sign", "plus") == "plus";
    Style s{pal::white};
    s.shine = false;
    s.shade = false;
    s.shadow = 0;
    const double len = r * 0.9, thick = r * 0.26, cy = h / 2 - r * 0.06;
    draw(cr, [&](cairo_t* c) {
        roundedRect(c, w / 2 - len / 2, cy - thick / 2, len, thick, thick / 2);
        if (plus) roundedRect(c, w / 2 - thick / 2, cy - len / 2, thick, len, thick / 2);
    }, s);
}

// The corner's small way in: a padlock on a quiet round button, easy to miss for a child.
ARTGEN_PAINTER(padlock_button) {
    cairo_t* cr = pic.cr;
    const double w = pic.w(), h = pic.h(), r = std::min(w, h) / 2;
    roundButton(cr, w / 2, h / 2, r, colorParam(pic, "color", pal::steelDark));
    const double bw = r * 0.9, bh = r * 0.7, bx = w / 2 - bw / 2, by = h / 2 - bh * 0.1;
    Style shackle{pal::white};
    shackle.shine = shackle.shade = false;
    shackle.shadow = 0;
    cairo_save(cr);
    cairo_set_line_width(cr, r * 0.16);
    cairo_arc(cr, w / 2, by, bw * 0.3, M_PI, 2 * M_PI);
    pal::white.use(cr);
    cairo_stroke(cr);
    cairo_restore(cr);
    draw(cr, [&](cairo_t* c) { roundedRect(c, bx, by, bw, bh, bw * 0.18); }, shackle);
}
