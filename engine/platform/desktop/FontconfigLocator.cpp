// Fonts by family name through fontconfig, as the desktop has them installed.
#include <fontconfig/fontconfig.h>

#include <cctype>
#include <future>

#include "engine/core/Log.h"
#include "engine/render/FontLocator.h"

namespace engine {

namespace {

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

class FontconfigLocator : public FontLocator {
  public:
    // Reading fontconfig's configuration and caches takes a few milliseconds: it is done on a
    // thread of its own, while the window opens, and waited for by the first look-up.
    FontconfigLocator() : loading_(std::async(std::launch::async, [] {
                              // An own configuration rather than the library's default one: it
                              // is freed with us, where the default one leaks a little on every run.
                              return FcInitLoadConfigAndFonts();
                          })) {}
    ~FontconfigLocator() override {
        if (FcConfig* c = config()) FcConfigDestroy(c);
    }

    // Asks fontconfig for its best face for the pattern.
    bool find(const std::string& family, bool bold, bool exactFamily, FontFile& out) override {
        FcConfig* cfg = config();
        if (!cfg) return false;
        FcPattern* pat = FcPatternCreate();
        if (!pat) return false;
        FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pat, FC_SLANT, FC_SLANT_ROMAN);
        FcConfigSubstitute(cfg, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult res = FcResultNoMatch;
        FcPattern* m = FcFontMatch(cfg, pat, &res);
        FcPatternDestroy(pat);
        if (!m) return false;
        bool ok = false;
        FcChar8* file = nullptr;
        FcChar8* fam = nullptr;
        int index = 0, weight = FC_WEIGHT_REGULAR;
        if (FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch && file) {
            FcPatternGetInteger(m, FC_INDEX, 0, &index);
            FcPatternGetInteger(m, FC_WEIGHT, 0, &weight);
            std::string matchedFamily;
            // A face can carry several family names ("Quicksand", "Quicksand Bold").
            for (int i = 0; FcPatternGetString(m, FC_FAMILY, i, &fam) == FcResultMatch; ++i) {
                std::string f = reinterpret_cast<const char*>(fam);
                if (i == 0) matchedFamily = f;
                if (lower(f) == lower(family)) matchedFamily = f;
            }
            if (!exactFamily || lower(matchedFamily) == lower(family)) {
                out.path = reinterpret_cast<const char*>(file);
                out.index = index;
                out.bold = weight >= FC_WEIGHT_BOLD;
                out.family = matchedFamily;
                ok = true;
            }
        }
        FcPatternDestroy(m);
        return ok;
    }

  private:
    FcConfig* config() {
        if (loading_.valid()) {
            loaded_ = loading_.get();
            if (!loaded_) log("text cannot be drawn: fontconfig did not start");
        }
        return loaded_;
    }

    std::future<FcConfig*> loading_;
    FcConfig* loaded_ = nullptr;
};

}  // namespace

std::unique_ptr<FontLocator> FontLocator::create() {
    return std::make_unique<FontconfigLocator>();
}

}  // namespace engine
