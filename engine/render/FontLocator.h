#pragma once
// Finds the font file for a family: through fontconfig on the desktop (loaded behind, waited for
// by the first look-up), among the fonts bundled with the assets ("fonts/") in a browser, which
// has no fonts of its own to give.
#include <memory>
#include <string>

namespace engine {

struct FontFile {
    std::string path;
    int index = 0;
    bool bold = false;  // the face itself is bold (no synthetic emboldening needed)
    std::string family;
};

class FontLocator {
  public:
    // This platform's locator; nullptr (and one log line) when it cannot start.
    static std::unique_ptr<FontLocator> create();
    virtual ~FontLocator() = default;
    // The best face for the family, bold or regular. `exactFamily` takes only that family (the
    // name compared without case); otherwise whatever is closest.
    virtual bool find(const std::string& family, bool bold, bool exactFamily, FontFile& out) = 0;
};

}  // namespace engine
