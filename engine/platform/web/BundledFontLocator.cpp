// Fonts in a browser: the page can lend none to the game, so the faces it draws with come with
// the assets, in "fonts/". Each file is opened once to learn its family and whether it is bold.
#include <SDL_ttf.h>
#include <dirent.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/FontLocator.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool endsWith(const std::string& s, const char* tail) {
    const std::string t = tail;
    return s.size() >= t.size() && lower(s.substr(s.size() - t.size())) == t;
}

// The faces in the asset folder's "fonts/", read on first use: the locator is made as soon as
// text may be drawn, which can be before the asset folder is known.
std::vector<FontFile> bundledFaces() {
    const std::string dir = TextureCache::instance().searchPath() + "/fonts";
    std::vector<std::string> files;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            std::string name = e->d_name;
            if (endsWith(name, ".ttf") || endsWith(name, ".otf")) files.push_back(dir + "/" + name);
        }
        ::closedir(d);
    }
    std::sort(files.begin(), files.end());
    std::vector<FontFile> faces;
    for (const std::string& path : files) {
        TTF_Font* font = TTF_OpenFont(path.c_str(), 12);
        if (!font) {
            log("cannot open font %s: %s", path.c_str(), TTF_GetError());
            continue;
        }
        const char* family = TTF_FontFaceFamilyName(font);
        const char* style = TTF_FontFaceStyleName(font);
        FontFile f;
        f.path = path;
        f.family = family ? family : "";
        f.bold = style && lower(style).find("bold") != std::string::npos;
        TTF_CloseFont(font);
        if (!f.family.empty()) faces.push_back(std::move(f));
    }
    if (faces.empty()) log("text cannot be drawn: no fonts in %s", dir.c_str());
    return faces;
}

class BundledFontLocator : public FontLocator {
  public:
    bool find(const std::string& family, bool bold, bool exactFamily, FontFile& out) override {
        if (!scanned_) {
            faces_ = bundledFaces();
            scanned_ = true;
        }
        const FontFile* best = nullptr;
        for (const FontFile& f : faces_) {
            if (exactFamily && lower(f.family) != lower(family)) continue;
            // The right weight wins; among equals, the first (the files are sorted by name).
            if (!best || (f.bold == bold && best->bold != bold)) best = &f;
        }
        if (!best) return false;
        out = *best;
        return true;
    }

  private:
    std::vector<FontFile> faces_;
    bool scanned_ = false;
};

}  // namespace

std::unique_ptr<FontLocator> FontLocator::create() {
    return std::make_unique<BundledFontLocator>();
}

}  // namespace engine
