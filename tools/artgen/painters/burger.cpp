// The burger station's pictures. Parents and children are drawn from shared numbers (the bowl
// and pan geometry below) so that a back, its contents and its front stack up in the game the
// way they are placed there: contents sit inside the rim, the near wall covers their bottom.
#include <utility>
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "Painter.h"
#include "kit/Draw.h"
#include "kit/Kitchenware.h"
#include "kit/Names.h"
#include "kit/Painting.h"

using namespace artgen;
using namespace artgen::kit;

namespace {

// Big mixing bowl: back 252x250 at (690, 268), front 252x216 at (126, 118) inside it.
constexpr BowlShape kBigBowl{126, 176, 112, 36, 132, 126, 118, 252, 216, pal::sky};
// Small ingredient bowl: back 104x76, front the same frame at (52, 38).
constexpr BowlShape kSmallBowl{52, 50, 46, 13, 32, 52, 38, 104, 76, pal::rose};
// The herb bowl (seasoning tool 5): back 104x80, front at (52, 38).
constexpr BowlShape kHerbBowl{52, 54, 46, 13, 34, 52, 38, 104, 80, pal::mint};

// A heap of food with specks: bowl contents, spoonfuls, the kneaded mixture.
void heap(cairo_t* cr, double cx, double cy, double rx, double ry, Color fill, Color speck, int seed,
          double wobble = 0.12) {
    Style s{fill};
    s.shadow = 0.4;
    draw(
        cr, [&](cairo_t* c) { blob(c, cx, cy, rx, ry, wobble, seed); }, s);
    Rng rng{unsigned(seed)};
    speck.use(cr);
    for (int i = 0; i < int(rx * ry / 90) + 4; ++i) {
        double a = rng.range(0, 2 * M_PI), r = std::sqrt(rng.next()) * 0.75;
        circle(cr, cx + std::cos(a) * rx * r, cy + std::sin(a) * ry * r, rng.range(1.2, 2.6) * rx / 60 + 0.8);
        cairo_fill(cr);
    }
}

struct Ingredient {
    Color fill, speck;
};
// Bowl contents 1..11 and the small bowls 1..5 share these: meat, onion, herbs, crumbs, egg,
// then salt, pepper, paprika, garlic (tools 1..4), herbs (tool 5), oil (tool 6).
const Ingredient kIngredients[12] = {
    {pal::rose, pal::rose},
    {Color::hex(0xd9607a), pal::rose.lighter(0.4)},
    {pal::cream, pal::butter},
    {pal::green, pal::lime},
    {pal::crust, pal::brown},
    {pal::yellow, pal::orange},
    {pal::white, pal::steel},
    {pal::charcoal, pal::ink},
    {pal::red, pal::tomato},
    {pal::cream, pal::woodLight},
    {pal::green, pal::lime.lighter(0.3)},
    {pal::butter.alpha(0.85), pal::white},
};

// Meat mixture from raw pink to a smooth, shaped patty (stage 1..5).
Color mixtureColour(double t) {
    return Color::hex(0xd9607a).mix(Color::hex(0xc8705a), t);
}

void patty(cairo_t* cr, double cx, double cy, double rx, double ry, bool fried) {
    Color top = fried ? pal::chocolate.lighter(0.15) : Color::hex(0xd9607a);
    Style side{top.darker(0.2)};
    side.shine = false;
    draw(
        cr, [&](cairo_t* c) { ellipse(c, cx, cy + ry * 0.35, rx, ry); }, side);
    Style s{top};
    s.shadow = 0;
    draw(
        cr, [&](cairo_t* c) { ellipse(c, cx, cy, rx, ry); }, s);
    Rng rng(fried ? 7 : 3);
    (fried ? pal::chocolate.darker(0.3) : pal::rose.lighter(0.3)).use(cr);
    for (int i = 0; i < 14; ++i) {
        circle(cr, cx + rng.range(-0.7, 0.7) * rx, cy + rng.range(-0.6, 0.6) * ry, rx * 0.04);
        cairo_fill(cr);
    }
    if (fried) {  // grill marks
        cairo_set_line_width(cr, rx * 0.06);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        pal::chocolate.darker(0.4).use(cr);
        for (int k = -1; k <= 1; ++k) {
            cairo_move_to(cr, cx + k * rx * 0.35 - rx * 0.2, cy - ry * 0.45);
            cairo_line_to(cr, cx + k * rx * 0.35 + rx * 0.2, cy + ry * 0.45);
        }
        cairo_stroke(cr);
    }
}

void bunBottom(cairo_t* cr, double x, double y, double w, double h) {
    draw(
        cr, [&](cairo_t* c) { roundedRect(c, x, y, w, h, h * 0.45); }, Style{pal::crust});
    Style cut{pal::dough};
    cut.shadow = 0;
    cut.shine = false;
    draw(
        cr, [&](cairo_t* c) { ellipse(c, x + w / 2, y + h * 0.18, w * 0.48, h * 0.2); }, cut);
}

void bunTop(cairo_t* cr, double x, double y, double w, double h) {
    auto dome = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, x, y + h * 0.85);
        cairo_curve_to(c, x, y - h * 0.1, x + w, y - h * 0.1, x + w, y + h * 0.85);
        cairo_curve_to(c, x + w, y + h, x, y + h, x, y + h * 0.85);
        cairo_close_path(c);
    };
    draw(cr, dome, Style{pal::crust});
    Rng rng(11);
    for (int i = 0; i < 16; ++i) {  // sesame seeds
        double sx = x + w * rng.range(0.18, 0.82), sy = y + h * rng.range(0.2, 0.55);
        Style seed{pal::cream};
        seed.shadow = 0;
        seed.shine = false;
        seed.line = std::max(1.0, w / 160);
        draw(
            cr, [&](cairo_t* c) { ellipse(c, sx, sy, w * 0.025, w * 0.014); }, seed);
    }
}

// A wavy band (lettuce, sauce) between y and y + h.
void wavyBand(cairo_t* cr, double x, double y, double w, double h, Color fill, int waves) {
    auto band = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, x, y + h * 0.3);
        cairo_line_to(c, x + w, y + h * 0.3);
        double step = w / waves;
        for (int i = waves; i > 0; --i) {
            double x0 = x + i * step, x1 = x0 - step;
            cairo_curve_to(c, x0 - step * 0.2, y + h * 1.05, x1 + step * 0.2, y + h * 1.05, x1, y + h * 0.55);
        }
        cairo_close_path(c);
    };
    draw(cr, band, Style{fill});
}

// The burger layers as stacked on the bun (also the toppings while dragged, and their thumbs).
void burgerLayer(cairo_t* cr, int n, double x, double y, double w, double h) {
    switch (n) {
        case 1:  // ketchup
            wavyBand(cr, x + w * 0.1, y, w * 0.8, h * 0.7, pal::red, 5);
            break;
        case 2:
            patty(cr, x + w / 2, y + h * 0.4, w * 0.47, h * 0.3, true);
            break;
        case 3: {  // cheese with drips
            auto cheese = [&](cairo_t* c) {
                cairo_new_sub_path(c);
                cairo_move_to(c, x, y);
                cairo_line_to(c, x + w, y);
                cairo_line_to(c, x + w * 0.92, y + h * 0.35);
                cairo_line_to(c, x + w * 0.7, y + h * 0.35);
                cairo_line_to(c, x + w * 0.62, y + h * 0.85);
                cairo_line_to(c, x + w * 0.55, y + h * 0.35);
                cairo_line_to(c, x + w * 0.3, y + h * 0.35);
                cairo_line_to(c, x + w * 0.24, y + h * 0.7);
                cairo_line_to(c, x + w * 0.18, y + h * 0.35);
                cairo_line_to(c, x + w * 0.06, y + h * 0.35);
                cairo_close_path(c);
            };
            draw(cr, cheese, Style{pal::yellow});
            break;
        }
        case 4:  // lettuce
            wavyBand(cr, x, y, w, h * 0.8, pal::lime, 7);
            break;
        case 5:  // tomato slices
            for (int k = 0; k < 3; ++k) {
                double cx = x + w * (0.2 + 0.3 * k);
                draw(
                    cr, [&](cairo_t* c) { ellipse(c, cx, y + h * 0.4, w * 0.17, h * 0.36); },
                    Style{pal::red});
                Style seeds{pal::tomato.lighter(0.3)};
                seeds.shadow = 0;
                seeds.shine = false;
                draw(
                    cr, [&](cairo_t* c) { ellipse(c, cx, y + h * 0.4, w * 0.1, h * 0.2); }, seeds);
            }
            break;
        case 6:  // onion rings
            for (int k = 0; k < 3; ++k) {
                Style ring{pal::lilac.lighter(0.3)};
                ring.shadow = 0.5;
                draw(
                    cr,
                    [&](cairo_t* c) {
                        ellipse(c, x + w * (0.22 + 0.28 * k), y + h * 0.45, w * 0.15, h * 0.38);
                        ellipse(c, x + w * (0.22 + 0.28 * k), y + h * 0.45, w * 0.09, h * 0.22);
                        cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
                    },
                    ring);
            }
            break;
        case 7:  // pickles
            for (int k = 0; k < 4; ++k)
                draw(
                    cr,
                    [&](cairo_t* c) {
                        ellipse(c, x + w * (0.16 + 0.23 * k), y + h * 0.45, w * 0.12, h * 0.38);
                    },
                    Style{pal::green});
            break;
        case 8:  // mustard
            wavyBand(cr, x + w * 0.12, y, w * 0.76, h * 0.7, pal::yellow.darker(0.05), 5);
            break;
        case 9:
            bunTop(cr, x, y, w, h);
            break;
        default:
            break;
    }
}

// A squeeze bottle; `upside` turns it nozzle-down with the nozzle at the lower left.
void squeezeBottle(Picture& pic, Color body, bool upside) {
    cairo_t* cr = pic.cr;
    double w = pic.w(), h = pic.h();
    cairo_save(cr);
    if (upside) {
        // Nozzle near the canvas' lower-left corner, where the game lets the sauce line start;
        // the body is drawn along -x, so turning by 180 - 32 degrees lays it up and to the right
        // at 32 degrees, the whole bottle inside the canvas.
        cairo_translate(cr, w * 0.06, h * 0.76);
        cairo_rotate(cr, M_PI - 32 * M_PI / 180);
        double len = w * 0.78, bw = h * 0.36;
        draw(
            cr, [&](cairo_t* c) { roundedRect(c, -len, -bw / 2, len * 0.82, bw, bw * 0.35); }, Style{body});
        draw(
            cr, [&](cairo_t* c) { roundedRect(c, -len * 0.2, -bw * 0.22, len * 0.2, bw * 0.44, bw * 0.12); },
            Style{pal::white});
    } else {
        double bw = w * 0.5, bh = h * 0.7;
        double x = (w - bw) / 2, y = h * 0.24;
        draw(
            cr, [&](cairo_t* c) { roundedRect(c, x, y, bw, bh, bw * 0.35); }, Style{body});
        draw(
            cr,
            [&](cairo_t* c) {
                cairo_move_to(c, w / 2 - bw * 0.22, y + 2);
                cairo_line_to(c, w / 2 - bw * 0.06, h * 0.06);
                cairo_line_to(c, w / 2 + bw * 0.06, h * 0.06);
                cairo_line_to(c, w / 2 + bw * 0.22, y + 2);
                cairo_close_path(c);
            },
            Style{pal::white});
    }
    cairo_restore(cr);
}

void badge(Picture& pic) {
    double r = pic.unit() * 0.44;
    Style s{pal::paper};
    draw(
        pic.cr, [&](cairo_t* c) { circle(c, pic.w() / 2, pic.h() / 2, r); }, s);
}

}  // namespace

ARTGEN_PAINTER(burger_bowl) {
    const std::string& n = pic.name;
    bool front = has(n, "Front") || has(n, "5_2");
    const BowlShape& b = has(n, "DishBowl") ? kSmallBowl : has(n, "UseTool5") ? kHerbBowl : kBigBowl;
    drawBowl(pic, b, front);
}

ARTGEN_PAINTER(burger_heap) {
    int k = int(pic.num("ingredient", nameNumber(pic)));
    const Ingredient& ing = kIngredients[k];
    double cy = pic.h() * pic.num("y", 0.55);
    heap(pic.cr, pic.w() / 2, cy, pic.w() * 0.45, pic.h() * pic.num("ry", 0.32), ing.fill, ing.speck,
         k * 17 + 5);
}

// What each small bowl holds, drawn so it tells itself apart at a glance: minced meat in strands,
// chopped onion in cubes, herb leaves, golden crumbs and a whole egg. Only the top of the picture
// shows above the bowl's near rim (its front hangs over the rest), so the food heaps up there.
ARTGEN_PAINTER(burger_small_bowl_item) {
    cairo_t* cr = pic.cr;
    const int n = nameNumber(pic);
    const double w = pic.w(), h = pic.h();
    const double cx = w / 2, cy = h * 0.36, rx = w * 0.45, ry = h * 0.22;
    const Ingredient& ing = kIngredients[std::clamp(n, 1, 5)];
    auto base = [&](Color c, double rise) {
        Style s{c};
        s.shadow = 0;
        s.line = 1.8;
        draw(
            cr,
            [&](cairo_t* k) {
                cairo_new_sub_path(k);
                cairo_move_to(k, cx - rx, cy + ry * 0.4);
                cairo_curve_to(k, cx - rx * 0.8, cy - ry - rise, cx + rx * 0.8, cy - ry - rise, cx + rx, cy + ry * 0.4);
                cairo_curve_to(k, cx + rx * 0.6, cy + ry * 1.6, cx - rx * 0.6, cy + ry * 1.6, cx - rx, cy + ry * 0.4);
                cairo_close_path(k);
            },
            s);
    };
    // Pieces scattered over the heap's visible top.
    auto spots = [&](int count, unsigned seed, const std::function<void(double, double, double)>& piece) {
        Rng rng{seed};
        for (int i = 0; i < count; ++i) {
            const double t = (i + rng.range(0.15, 0.85)) / count;
            const double x = cx - rx * 0.78 + rx * 1.56 * t;
            const double top = cy - ry * 0.3 - (1 - std::pow((x - cx) / rx, 2)) * ry * 1.2;
            piece(x, top + rng.range(0, ry * 0.9), rng.range(-1.2, 1.2));
        }
    };
    Style bit{pal::white};
    bit.shadow = 0;
    bit.shine = bit.shade = false;
    bit.line = 1.2;
    switch (n) {
        case 1:  // minced meat: strands of pink
            base(ing.fill, 8);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_width(cr, 2.4);
            spots(16, 3, [&](double x, double y, double a) {
                (a > 0 ? ing.fill.darker(0.35) : pal::rose.lighter(0.3)).use(cr);
                cairo_move_to(cr, x - 4 * std::cos(a), y - 2 * std::sin(a));
                cairo_curve_to(cr, x - 1, y - 3, x + 1, y + 3, x + 4 * std::cos(a), y + 2 * std::sin(a));
                cairo_stroke(cr);
            });
            break;
        case 2:  // chopped onion: little white cubes with a lilac edge
            base(pal::lilac.lighter(0.55), 7);
            bit.fill = pal::white;
            bit.outline = pal::purple;
            spots(9, 5, [&](double x, double y, double a) {
                cairo_save(cr);
                cairo_translate(cr, x, y);
                cairo_rotate(cr, a * 0.5);
                draw(cr, [](cairo_t* k) { roundedRect(k, -3.5, -3.5, 7, 7, 1.5); }, bit);
                cairo_restore(cr);
            });
            break;
        case 3:  // herbs: leaves
            base(pal::green.darker(0.1), 7);
            bit.outline = pal::green.darker(0.45);
            spots(7, 7, [&](double x, double y, double a) {
                bit.fill = a > 0 ? pal::lime : pal::green.lighter(0.2);
                cairo_save(cr);
                cairo_translate(cr, x, y);
                cairo_rotate(cr, a);
                draw(
                    cr,
                    [](cairo_t* k) {
                        cairo_move_to(k, -7, 0);
                        cairo_curve_to(k, -3, -5, 3, -5, 7, 0);
                        cairo_curve_to(k, 3, 5, -3, 5, -7, 0);
                        cairo_close_path(k);
                    },
                    bit);
                cairo_restore(cr);
            });
            break;
        case 4:  // breadcrumbs: a golden heap of crumbs
            base(ing.fill, 9);
            spots(22, 9, [&](double x, double y, double a) {
                (a > 0.2 ? pal::brown : a < -0.4 ? pal::butter : pal::crust.darker(0.15)).use(cr);
                circle(cr, x, y, 1.2 + std::abs(a));
                cairo_fill(cr);
            });
            break;
        default: {  // an egg: the white and a round yolk on top
            base(pal::white, 5);
            Style yolk{pal::orange.mix(pal::yellow, 0.45)};
            yolk.shadow = 0;
            yolk.line = 1.6;
            draw(cr, [&](cairo_t* k) { circle(k, cx + 3, cy - ry * 0.7, ry * 1.05); }, yolk);
            break;
        }
    }
}

ARTGEN_PAINTER(burger_mixture) {
    int stage = nameNumber(pic);
    double t = (stage - 1) / 4.0;
    double w = pic.w(), h = pic.h();
    if (stage >= 5) {
        patty(pic.cr, w / 2, h * 0.4, w * 0.42, h * 0.3, false);
        return;
    }
    // Lumpy and speckled at first, smoother and rounder as kneading goes on.
    // Drawn high in the picture: the game sets it low in the bowl, behind the near wall.
    heap(pic.cr, w / 2, h * 0.32, w * 0.46 - t * w * 0.04, h * 0.32, mixtureColour(t),
         pal::rose.lighter(0.3 + t * 0.3), stage * 13, 0.16 - t * 0.1);
}

ARTGEN_PAINTER(burger_piece) {
    int g = nameNumber(pic);
    const Ingredient& ing = kIngredients[g == 5 ? 10 : g + 1];
    Style s{ing.fill};
    s.shadow = 0.3;
    draw(
        pic.cr,
        [&](cairo_t* c) { blob(c, pic.w() / 2, pic.h() / 2, pic.w() * 0.36, pic.h() * 0.32, 0.2, g * 5); },
        s);
}

// The dishes stand a little up and to the right of the small bowls that rest on them (both
// placed by the game): plate=WxH in a larger frame, moved by dx, dy, puts each bowl on its plate.
ARTGEN_PAINTER(burger_dish) {
    const double pw = pic.num("plateW", pic.w()), ph = pic.num("plateH", pic.h());
    kit::plate(pic.cr, pic.w() / 2 + pic.num("dx", 0), pic.h() / 2 + pic.num("dy", 0), pw * 0.46, ph * 0.4, pal::white,
               pal::cream);
}

ARTGEN_PAINTER(burger_plate) {
    kit::plate(pic.cr, pic.w() / 2, pic.h() / 2, pic.w() * 0.47, pic.h() * 0.42, pal::white, pal::tile);
}

ARTGEN_PAINTER(burger_patty) {
    patty(pic.cr, pic.w() / 2, pic.h() * 0.45, pic.w() * 0.44, pic.h() * 0.32, pic.flag("fried"));
}

// Salt shaker: upright, or upside down over the bowl with its holes at the bottom.
ARTGEN_PAINTER(burger_shaker) {
    cairo_t* cr = pic.cr;
    double w = pic.w(), h = pic.h();
    bool upside = pic.flag("upside");
    double bw = w * 0.6, bx = (w - bw) / 2;
    double capH = h * 0.24;
    double capY = upside ? h - capH - h * 0.04 : h * 0.04;
    double bodyY = upside ? h * 0.06 : capY + capH * 0.8;
    double bodyH = h * 0.72;
    draw(
        cr, [&](cairo_t* c) { roundedRect(c, bx, bodyY, bw, bodyH, bw * 0.3); },
        Style{pal::sky.lighter(0.6)});
    Style salt{pal::white};
    salt.shadow = 0;
    draw(
        cr,
        [&](cairo_t* c) {
            roundedRect(c, bx + bw * 0.12, bodyY + bodyH * (upside ? 0.06 : 0.4), bw * 0.76, bodyH * 0.52,
                        bw * 0.2);
        },
        salt);
    draw(
        cr, [&](cairo_t* c) { roundedRect(c, bx - w * 0.04, capY, bw + w * 0.08, capH, capH * 0.4); },
        Style{pal::steel});
    pal::ink.use(cr);
    for (int i = -1; i <= 1; ++i) {
        circle(cr, w / 2 + i * bw * 0.22, upside ? capY + capH * 0.7 : capY + capH * 0.3, w * 0.03);
        cairo_fill(cr);
    }
}

// An open spice jar (tool thumbs 2-4) in the spice's colour.
ARTGEN_PAINTER(burger_jar) {
    int k = int(pic.num("ingredient", 7));
    kit::jar(pic.cr, pic.w() * 0.18, pic.h() * 0.12, pic.w() * 0.64, pic.h() * 0.78, kIngredients[k].fill,
             pal::yellow, 0.7);
}

// A measuring spoon leaning in its jar: bowl end at (18, 20) from the bottom-left, handle up
// and to the right, so the spoonful (the tool's child at (18, 20)) sits in it.
ARTGEN_PAINTER(burger_spoon) {
    double bx = 18, by = pic.h() - 20;
    kit::spoon(pic.cr, pic.w() * 0.94, pic.h() * 0.08, bx, by, pic.w() * 0.16, pal::steel);
}

ARTGEN_PAINTER(burger_oil_bottle) {
    cairo_t* cr = pic.cr;
    if (pic.flag("pouring")) {
        // Tipped over the bowl: the mouth at the lower-left corner (where the game's oil stream
        // starts), the body rising up and to the right.
        cairo_save(cr);
        cairo_translate(cr, 14, pic.h() - 10);
        cairo_rotate(cr, std::atan2(-0.82, -0.57));
        double bw = pic.h() * 0.42, bh = pic.w() * 0.95;
        kit::bottle(cr, -bw / 2, 0, bw, bh, pal::butter, pal::green, "");
        cairo_restore(cr);
        return;
    }
    kit::bottle(cr, pic.w() * 0.25, pic.h() * 0.05, pic.w() * 0.5, pic.h() * 0.9, pal::butter, pal::green,
                "");
}

// Streams: the oil pouring (two frames) and the sauce lines that grow down onto the burger.
ARTGEN_PAINTER(burger_stream) {
    cairo_t* cr = pic.cr;
    Color c = parseColor(pic.str("color", "butter"));
    int frame = nameNumber(pic);
    double w = pic.w(), h = pic.h();
    Style s{c};
    s.shadow = 0;
    s.shine = false;
    draw(
        cr,
        [&](cairo_t* p) {
            double wob = frame == 2 ? w * 0.08 : -w * 0.08;
            cairo_new_sub_path(p);
            cairo_move_to(p, w * 0.32, 0);
            cairo_curve_to(p, w * 0.32 + wob, h * 0.4, w * 0.32 - wob, h * 0.7, w * 0.3, h);
            cairo_line_to(p, w * 0.7, h);
            cairo_curve_to(p, w * 0.68 - wob, h * 0.7, w * 0.68 + wob, h * 0.4, w * 0.68, 0);
            cairo_close_path(p);
        },
        s);
}

ARTGEN_PAINTER(burger_spatula) {
    cairo_t* cr = pic.cr;
    double w = pic.w(), h = pic.h();
    double tilt = pic.num("tilt", 0) * M_PI / 180;
    // A tilted spatula keeps the upright one's build (body= its width) in a wider frame; one
    // that still does not fit is drawn smaller rather than cut off.
    const double bw = pic.num("body", w);
    double L = h * 0.92, hw = bw * 0.12;
    double reachX = 0, reachY = 0;
    for (double x : {-bw * 0.3, bw * 0.3})
        for (double y : {-L / 2, L / 2}) {
            reachX = std::max(reachX, std::abs(x * std::cos(tilt) - y * std::sin(tilt)));
            reachY = std::max(reachY, std::abs(x * std::sin(tilt) + y * std::cos(tilt)));
        }
    const double room = 4;  // the outline and its shadow
    double fit = std::min({1.0, (w / 2 - room) / reachX, (h / 2 - room) / reachY});
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_rotate(cr, tilt);
    cairo_scale(cr, fit, fit);
    draw(
        cr, [&](cairo_t* c) { roundedRect(c, -hw, -L / 2, hw * 2, L * 0.62, hw); }, Style{pal::woodLight});
    draw(
        cr, [&](cairo_t* c) { roundedRect(c, -bw * 0.3, L / 2 - L * 0.4, bw * 0.6, L * 0.4, bw * 0.2); },
        Style{pal::wood});
    cairo_restore(cr);
}

ARTGEN_PAINTER(burger_pan) {
    // Back 464x264 at (782, 260): the pan's middle at (146, 144), handle to the right; the
    // front is the same frame, so its lip lands on the back's rim.
    Pan p;
    p.cx = 146;
    p.cy = pic.h() - 144;
    p.rx = 138;
    p.ry = 74;
    p.wall = 16;
    p.handle = 166;  // ends inside the 464-wide picture
    if (pic.flag("oil")) {
        // The oil is drawn over the patty, so it is a shining pool around it with a hole where
        // the patty lies (the patty picture is centred on this one, its body 4 px above the
        // middle): the patty keeps its own colour, raw or fried.
        const double w = pic.w(), h = pic.h();
        Style oil{pal::butter.alpha(0.55)};
        oil.shadow = 0;
        oil.outlined = false;
        draw(
            pic.cr,
            [&](cairo_t* c) {
                cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
                ellipse(c, w / 2, h / 2, w * 0.47, h * 0.42);
                ellipse(c, w / 2, h / 2 - h / 30, w * 0.375, h * 0.31);
            },
            oil);
        Style glint{pal::white.alpha(0.8)};
        glint.shadow = 0;
        glint.outlined = false;
        for (auto [x, y] : {std::pair{0.1, 0.6}, std::pair{0.9, 0.42}})
            draw(
                pic.cr, [&](cairo_t* c) { ellipse(c, w * x, h * y, w * 0.035, h * 0.03); }, glint);
        return;
    }
    if (pic.flag("front"))
        p.front(pic.cr);
    else
        p.back(pic.cr);
}

// The turner, seen from above: a broad slotted steel blade (the patty rides on it, in the middle
// of the picture in use), a neck and a chunky red handle to the right with a hanging hole.
ARTGEN_PAINTER(burger_turner) {
    cairo_t* cr = pic.cr;
    const double w = pic.w(), h = pic.h();
    const bool inUse = pic.flag("inuse");
    const double line = autoLine(cr);
    const double bladeW = inUse ? 176 : 128, bladeH = h - 4 * line - 6;
    const double bx = w * (inUse ? 0.5 : 0.3) - bladeW / 2, cy = h / 2 - line * 0.4;
    const double backH = bladeH * 0.7;  // the blade narrows toward the neck
    const double handleX = bx + bladeW + 26, handleEnd = w - 2 * line - 4;
    // Handle, then the neck over its start, then the blade over the neck.
    Style handle{pal::tomato};
    draw(
        cr,
        [&](cairo_t* c) {
            roundedRect(c, handleX, cy - bladeH * 0.22, handleEnd - handleX, bladeH * 0.44, bladeH * 0.22);
            circle(c, handleEnd - bladeH * 0.26, cy, bladeH * 0.08);
            cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
        },
        handle);
    draw(
        cr, [&](cairo_t* c) { roundedRect(c, bx + bladeW - 10, cy - bladeH * 0.11, 46, bladeH * 0.22, 4); },
        Style{pal::steelDark});
    Style blade{pal::steel};
    draw(
        cr,
        [&](cairo_t* c) {
            const double r = bladeH * 0.16;
            cairo_new_sub_path(c);
            cairo_move_to(c, bx + r, cy - bladeH / 2);
            cairo_line_to(c, bx + bladeW - r, cy - backH / 2);
            cairo_curve_to(c, bx + bladeW, cy - backH / 2, bx + bladeW, cy - backH / 2, bx + bladeW, cy - backH / 2 + r);
            cairo_line_to(c, bx + bladeW, cy + backH / 2 - r);
            cairo_curve_to(c, bx + bladeW, cy + backH / 2, bx + bladeW, cy + backH / 2, bx + bladeW - r, cy + backH / 2);
            cairo_line_to(c, bx + r, cy + bladeH / 2);
            cairo_curve_to(c, bx, cy + bladeH / 2, bx, cy + bladeH / 2, bx, cy + bladeH / 2 - r);
            cairo_line_to(c, bx, cy - bladeH / 2 + r);
            cairo_curve_to(c, bx, cy - bladeH / 2, bx, cy - bladeH / 2, bx + r, cy - bladeH / 2);
            cairo_close_path(c);
        },
        blade);
    // Slots along the blade.
    Style slot = plain(pal::steelDark.darker(0.1));
    slot.outlined = true;
    slot.line = line * 0.6;
    for (int i = -1; i <= 1; ++i)
        draw(
            cr,
            [&](cairo_t* c) {
                const double sh = bladeH * 0.1;
                roundedRect(c, bx + bladeW * 0.18, cy + i * bladeH * 0.24 - sh / 2, bladeW * 0.62, sh, sh / 2);
            },
            slot);
}

ARTGEN_PAINTER(burger_bun) {
    // The bottom bun's cut face sits where the first sauce lands; the top bun's base reaches its
    // picture's bottom edge so it rests on the last layers.
    if (has(pic.name, "Down"))
        bunBottom(pic.cr, pic.w() * 0.04, pic.h() * 0.22, pic.w() * 0.92, pic.h() * 0.74);
    else
        bunTop(pic.cr, pic.w() * 0.04, pic.h() * 0.08, pic.w() * 0.92, pic.h() * 0.9);
}

ARTGEN_PAINTER(burger_layer) {
    burgerLayer(pic.cr, nameNumber(pic), pic.w() * 0.04, pic.h() * 0.08, pic.w() * 0.92, pic.h() * 0.84);
}

// The toppings while dragged: the sauces as squeeze bottles, the rest as the layer itself.
ARTGEN_PAINTER(burger_topping) {
    int n = nameNumber(pic);
    if (n == 1 || n == 8) {
        squeezeBottle(pic, n == 1 ? pal::red : pal::yellow, pic.flag("squeeze"));
        return;
    }
    // The slice keeps its thickness; a taller picture only adds clear room above and below, so
    // the held topping still meets the bun when the finger stops on its layer's place.
    const double thick = std::min(pic.h() * 0.5, 45.0);
    burgerLayer(pic.cr, n, pic.w() * 0.06, (pic.h() - thick) / 2, pic.w() * 0.88, thick);
}

ARTGEN_PAINTER(burger_topping_thumb) {
    badge(pic);
    int n = nameNumber(pic);
    double w = pic.w(), h = pic.h();
    if (n == 1 || n == 8) {
        Color c = n == 1 ? pal::red : pal::yellow;
        draw(
            pic.cr, [&](cairo_t* p) { roundedRect(p, w * 0.36, h * 0.3, w * 0.28, h * 0.5, w * 0.1); },
            Style{c});
        draw(
            pic.cr, [&](cairo_t* p) { roundedRect(p, w * 0.44, h * 0.16, w * 0.12, h * 0.16, w * 0.04); },
            Style{pal::white});
        return;
    }
    burgerLayer(pic.cr, n, w * 0.18, h * 0.34, w * 0.64, h * 0.34);
}
