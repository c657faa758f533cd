#pragma once
// Text with SDL2_ttf. Fonts are found by family name (FontLocator.h); a family that is not
// there falls back to a rounded bold sans (the look of the game), then to whatever the locator
// finds closest.
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/render/FontLocator.h"
#include "engine/ui/Label.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class TtfTextRasterizer : public TextRasterizer {
  public:
    TtfTextRasterizer();
    ~TtfTextRasterizer() override;

    Texture* render(const std::string& text, const std::string& font, float size, bool bold,
                    Color4B color) override;

    using FontFile = engine::FontFile;
    // The face used for a family (exposed for tests).
    FontFile resolve(const std::string& family, bool bold);

  private:
    TTF_Font* open(const FontFile& f, int pixelSize);
    std::map<std::pair<std::string, bool>, FontFile> resolved_;
    std::map<std::pair<std::string, int>, TTF_Font*> open_;
    std::unique_ptr<FontLocator> fonts_;
    bool ready_ = false;
};

// Installs one process-wide TtfTextRasterizer (the desktop runner, the harness with the software
// renderer and the game call it; calling it again changes nothing).
void installDefaultTextRasterizer();

}  // namespace engine
