/*
 * Draws text into new textures: render() resolves the family to a font file, opens it at a pixel
 * size, draws each line to its own surface and stacks them centred on one RGBA surface. Font files
 * and open fonts are cached, failures included, so repeated labels skip the search and a missing
 * font is logged once. If SDL_ttf or the font locator fails to start, ready_ stays false and
 * render() returns nullptr.
 */
#include "engine/render/TtfTextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// Rounded, friendly faces first: what a child's game should fall back to.
const char* const kFallbackFamilies[] = {"Quicksand", "Comic Neue", "Comfortaa", "DejaVu Sans"};

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

TtfTextRasterizer::TtfTextRasterizer() {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        log("text cannot be drawn: %s", TTF_GetError());
        return;
    }
    fonts_ = FontLocator::create();
    ready_ = fonts_ != nullptr;
}

TtfTextRasterizer::~TtfTextRasterizer() {
    // Failed opens are stored as null, hence the test before closing.
    for (auto& [key, f] : open_)
        if (f) TTF_CloseFont(f);
}

// Tries the family itself, then the fallback list in order, and last a search with the third
// argument false, using "sans-serif" for an empty family. Keys are lower-cased, so "Arial" and
// "ARIAL" share an entry. When nothing is found, render() relies on the path being empty.
TtfTextRasterizer::FontFile TtfTextRasterizer::resolve(const std::string& family, bool bold) {
    if (!ready_) return {};
    auto key = std::make_pair(lower(family), bold);
    auto it = resolved_.find(key);
    if (it != resolved_.end()) return it->second;
    FontFile f;
    bool found = !family.empty() && fonts_->find(family, bold, true, f);
    for (const char* fb : kFallbackFamilies) {
        if (found) break;
        found = fonts_->find(fb, bold, true, f);
    }
    if (!found) found = fonts_->find(family.empty() ? "sans-serif" : family, bold, false, f);
    if (!found) log("no font found for \"%s\"", family.c_str());
    resolved_[key] = f;
    return f;
}

TTF_Font* TtfTextRasterizer::open(const FontFile& f, int pixelSize) {
    // The face index is part of the key because one font file can hold several faces.
    auto key = std::make_pair(f.path + "#" + std::to_string(f.index), pixelSize);
    auto it = open_.find(key);
    if (it != open_.end()) return it->second;
    TTF_Font* font = TTF_OpenFontIndex(f.path.c_str(), pixelSize, f.index);
    if (!font) log("cannot open font %s: %s", f.path.c_str(), TTF_GetError());
    open_[key] = font;  // a failure is remembered too, so it is logged once
    return font;
}

Texture* TtfTextRasterizer::render(const std::string& text, const std::string& family, float size, bool bold,
                                   Color4B color) {
    if (!ready_) return nullptr;
    FontFile f = resolve(family, bold);
    if (f.path.empty()) return nullptr;
    // Font sizes are in design units; a label drawn bigger than ~4 screens tall is a mistake.
    int px = std::clamp(int(std::lround(size)), 1, 1000);
    TTF_Font* font = open(f, px);
    if (!font) return nullptr;
    // Set on each call because the cached font may have been left in another style. Bold is
    // synthesised just for a face that is not bold already, or it would be thickened twice.
    TTF_SetFontStyle(font, bold && !f.bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);

    std::vector<std::string> lines;
    size_t start = 0;
    // Empty lines are kept: "a\n\nb" gives three entries, and an empty text gives one.
    for (;;) {
        size_t nl = text.find('\n', start);
        lines.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }

    SDL_Color fg{color.r, color.g, color.b, color.a};
    std::vector<SDL_Surface*> rendered;
    int width = 1;
    for (const std::string& line : lines) {
        // An empty line gets a null entry, so the lines after it keep their index and with it
        // their vertical position.
        SDL_Surface* s = line.empty() ? nullptr : TTF_RenderUTF8_Blended(font, line.c_str(), fg);
        if (!line.empty() && !s) log("cannot draw text \"%s\": %s", line.c_str(), TTF_GetError());
        if (s) width = std::max(width, s->w);
        rendered.push_back(s);
    }
    int skip = TTF_FontLineSkip(font), lineHeight = TTF_FontHeight(font);
    // The last line needs its full height rather than a skip: three lines with skip 24 and height
    // 22 give 24*2+22 = 70.
    int height = std::max(1, skip * int(lines.size() - 1) + lineHeight);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (out) {
        // Transparent pixels carry the text colour, so blending soft glyph edges onto them, or
        // later filtering, does not pull in a dark fringe.
        SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, color.r, color.g, color.b, 0));
        for (size_t i = 0; i < rendered.size(); ++i) {
            if (!rendered[i]) continue;
            // Lines are centred on the widest one.
            SDL_Rect dst{(width - rendered[i]->w) / 2, int(i) * skip, rendered[i]->w, rendered[i]->h};
            SDL_SetSurfaceBlendMode(rendered[i], SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(rendered[i], nullptr, out, &dst);
        }
    }
    for (SDL_Surface* s : rendered)
        if (s) SDL_FreeSurface(s);
    if (!out) {
        log("cannot draw text \"%s\": %s", text.c_str(), SDL_GetError());
        return nullptr;
    }
    return Texture::createFromSurface(out, "label:" + text);
}

static TextRasterizer* gDefault = nullptr;

void installDefaultTextRasterizer() {
    // Kept for the whole run (labels may be redrawn until the very end) and freed at exit:
    // the font locator (fontconfig) holds memory that only destroying it gives back.
    if (!gDefault) {
        gDefault = new TtfTextRasterizer();
        std::atexit([] {
            // Another rasterizer may have been installed since; it is left in place, and ours is
            // uninstalled before it is deleted.
            if (TextRasterizer::current() == gDefault) TextRasterizer::install(nullptr);
            delete gDefault;
            gDefault = nullptr;
        });
    }
    TextRasterizer::install(gDefault);
}

}  // namespace engine
