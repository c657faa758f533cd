#pragma once
// One line (or several, split on '\n') of text in a system font.
#include <string>

#include "engine/scene/Node.h"

namespace engine {

class Texture;

class Label : public Node {
public:
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float size);
    const char* engineType() const override { return "Label"; }

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setSystemFontName(const std::string& f);
    const std::string& getSystemFontName() const { return font_; }
    void setSystemFontSize(float s);
    float getSystemFontSize() const { return size_; }
    void setBold(bool b);
    bool isBold() const { return bold_; }
    void setTextColor(Color4B c);
    Color4B getTextColor() const { return textColor_; }

    void draw(Renderer& r, const AffineTransform& toWorld, uint8_t drawnOpacity) override;
    Label(std::string text, std::string font, float size);
    ~Label() override;

private:
    void refresh();
    std::string text_, font_;
    float size_;
    bool bold_ = false;
    Color4B textColor_{255, 255, 255, 255};
    Texture* rendered_ = nullptr;
};

// Text rasteriser (SDL2_ttf + fontconfig in the output layer). Without one, labels get an
// estimated size and draw nothing.
class TextRasterizer {
public:
    virtual ~TextRasterizer() = default;
    // A new texture (reference owned by the caller) with the text; nullptr on failure.
    virtual Texture* render(const std::string& text, const std::string& font, float size, bool bold,
                            Color4B color) = 0;
    static void install(TextRasterizer* r);  // not owned
    static TextRasterizer* current();
};

}  // namespace engine
