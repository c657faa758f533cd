// Stand-in art for pictures no group has drawn yet: reads the name (Bowl, Pan, Plate, Egg, ...)
// and draws the closest kit object or an emoji sticker, at a size that keeps the layout working.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "Painter.h"
#include "kit/Draw.h"
#include "kit/Emoji.h"
#include "kit/Keywords.h"
#include "kit/Kitchenware.h"
#include "kit/Names.h"
#include "kit/Ui.h"

using namespace artgen;
using namespace artgen::kit;

namespace {

std::string lower(std::string s) {
    for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

const char* const kTreats[] = {"1f353", "1f352", "1f36c", "1f36d", "2b50",  "2764",  "1f338", "1f36b", "1f34c",
                               "1f95d", "1f9c1", "1f366", "1f36a", "1f347", "1f34a", "1f95c", "1f330", "1f380",
                               "1f389", "1f31f", "1f34d", "1fad0", "1f351", "1f965"};

const Color kTiles[] = {pal::sky, pal::mint, pal::butter, pal::rose, pal::lilac, pal::lime, pal::orange};

unsigned nameSeed(const std::string& s) {
    unsigned h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

}  // namespace

ARTGEN_PAINTER(fallback) {
    cairo_t* cr = pic.cr;
    const std::string n = lower(pic.name);
    const double w = pic.w(), h = pic.h();
    const bool invisible = pic.flag("invisible");
    if (invisible) return;  // hit proxies and blockers: fully transparent on purpose

    if (has(n, "_bg") || (w >= 1200 && h >= 700)) {
        // A sunny kitchen wall with the station's emoji: clearly "a place", never a grey box.
        sunnyBackground(cr, w, h, pal::wall.lighter(0.3), pal::wall, int(nameSeed(n)));
        cairo_set_source_rgba(cr, 0.85, 0.55, 0.35, 0.9);
        cairo_rectangle(cr, 0, h * 0.72, w, h * 0.28);
        cairo_fill(cr);
        drawEmoji(cr, stationEmoji(pic.name), w / 2, h * 0.42, h * 0.3);
        return;
    }

    std::string emoji = pic.str("emoji");
    const auto digits = digitsOf(pic.name);
    if (emoji.empty() && n.rfind("dv", 0) == 0 && (has(n, "useitem") || has(n, "itemthumb")) && digits.size() >= 3)
        emoji = kTreats[(digits[1] * 5 + digits[2] + digits[0] * 3) % (sizeof kTreats / sizeof *kTreats)];
    if (emoji.empty() && n.rfind("dv", 0) == 0 && has(n, "mainicon") && digits.size() >= 2)
        emoji = kTreats[(digits[1] * 7 + digits[0]) % (sizeof kTreats / sizeof *kTreats)];

    // What lies in a bowl or pan (contents, mixtures, their animation frames): a soft puddle in
    // the colour of what it is, smoothing out along its series.
    const bool contents = (has(n, "bowlitem") || has(n, "bowlanim") || has(n, "bowl_") || has(n, "mix") ||
                           has(n, "panitem") || has(n, "cream") || has(n, "batter")) &&
                          !has(n, "thumb") && !has(n, "tool") && !has(n, "back") && !has(n, "front");
    if (emoji.empty() && contents) {
        struct Tint {
            const char* word;
            Color color;
        };
        const Tint tints[] = {{"egg", pal::yellow},   {"milk", pal::white},       {"flour", pal::cream},
                              {"sugar", pal::paper},  {"oil", pal::butter},       {"choco", pal::chocolate},
                              {"water", pal::sky},    {"sos", pal::tomato},       {"sauce", pal::tomato},
                              {"cheese", pal::yellow}, {"cream", pal::rose},      {"icecream", pal::pink},
                              {"pizza", pal::tomato}, {"pasta", pal::butter},     {"burger", pal::brown},
                              {"pc_", pal::dough},    {"donut", pal::dough},      {"popcorn", pal::butter}};
        Color tint = pal::dough;
        for (const auto& t : tints)
            if (has(n, t.word)) {
                tint = t.color;
                break;
            }
        // The fallback line matches everything, so the series position comes from the name.
        const double progress = digits.empty() ? 0 : std::min(1.0, (digits.back() - 1) / 5.0);
        const double wobble = 0.16 * (1 - progress) + 0.04;
        Style s{tint};
        draw(cr, [&](cairo_t* c) { blob(c, w / 2, h / 2, w * 0.42, h * 0.34, wobble, int(nameSeed(n) % 997), 11); }, s);
        Rng rng{nameSeed(n)};
        cairo_save(cr);
        tint.darker(0.25).alpha(0.5).use(cr);
        for (int i = 0; i < int(10 * (1 - progress)); ++i)
            circle(cr, w / 2 + rng.range(-0.3, 0.3) * w, h / 2 + rng.range(-0.2, 0.2) * h, pic.unit() * 0.03);
        cairo_fill(cr);
        cairo_restore(cr);
        return;
    }

    if (emoji.empty()) {
        if (has(n, "bowlback") || has(n, "bowlfront") || (has(n, "bowl") && !has(n, "item") && !has(n, "anim"))) {
            Bowl b = Bowl::fit(0, 0, w, h);
            b.body = has(n, "icecream") ? pal::pink : has(n, "pizza") ? pal::mint : pal::sky;
            b.inside = b.body.lighter(0.55);
            if (has(n, "front"))
                b.front(cr);
            else if (has(n, "back"))
                b.back(cr);
            else
                b.whole(cr);
            return;
        }
        if ((has(n, "panback") || has(n, "fryingpan") || has(n, "_pan") || has(n, "fypan") || has(n, "frypan")) &&
            !has(n, "item") && !has(n, "anim") && !has(n, "cake")) {
            Pan p = Pan::fit(0, 0, w, h);
            if (has(n, "front"))
                p.front(cr);
            else
                p.whole(cr);
            return;
        }
        if ((has(n, "plate") || has(n, "plat") || has(n, "dish")) && !has(n, "item") && !has(n, "tool")) {
            double m = lineFor(pic.unit()) * 3;
            plate(cr, w / 2, h / 2, w / 2 - m, h / 2 - m);
            return;
        }
        if ((has(n, "bottle") || has(n, "bottol")) && !has(n, "anim")) {
            const double m = lineFor(pic.unit()) * 3;
            const double bw = std::min(w - 2 * m, (h - 2 * m) * 0.45);
            bottle(cr, (w - bw) / 2, m, bw, h - 2 * m, has(n, "oil") ? pal::butter : pal::sky, pal::red);
            return;
        }
        if (has(n, "tray") && !has(n, "item")) {
            double m = lineFor(pic.unit()) * 3;
            tray(cr, m, m, w - 2 * m, h - 2 * m);
            return;
        }
        if (has(n, "board") && !has(n, "item")) {
            double m = lineFor(pic.unit()) * 3;
            board(cr, m, m, w - 2 * m, h - 2 * m);
            return;
        }
        emoji = emojiForName(pic.name);
        if (emoji.empty()) emoji = stationEmoji(pic.name);
    }

    // Pickable things: an emoji sticker, on a soft tile where it is a button or a list entry.
    const bool tile = has(n, "thumb") || has(n, "icon") || has(n, "btn");
    double side = std::min(w, h);
    if (tile) {
        double m = lineFor(side) * 3;
        Style s{kTiles[nameSeed(n) % (sizeof kTiles / sizeof *kTiles)].lighter(0.35)};
        draw(cr, [&](cairo_t* c) { roundedRect(c, m, m, w - 2 * m, h - 2 * m, side * 0.22); }, s);
        side *= 0.66;
    } else {
        side *= 0.86;
    }
    EmojiStyle es;
    // Frames of a series lean a little differently so an animation visibly moves.
    if (pic.count > 1 || !digits.empty()) es.rotate = ((digits.empty() ? 0 : digits.back()) % 5 - 2) * 0.06;
    drawEmoji(cr, emoji, w / 2, h / 2, side, es);
}
