/*
 * Keeps a text label's texture and size in step with its text, font, weight and colour. A setter
 * that changes one of these goes through refresh, which asks the installed TextRasterizer for a
 * new texture or, without one, estimates the size; draw then only places the finished texture.
 * Installing a rasteriser does not touch existing labels, which keep their estimate until a setter
 * changes something.
 */
#include "engine/ui/Label.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
TextRasterizer* installed = nullptr;

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): 'é' is the bytes C3 A9 and
// counts once.
size_t codepoints(const std::string& s, size_t from, size_t to) {
    size_t n = 0;
    for (size_t i = from; i < to; ++i) n += (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80;
    return n;
}
}  // namespace

void TextRasterizer::install(TextRasterizer* r) {
    installed = r;
}
TextRasterizer* TextRasterizer::current() {
    return installed;
}

Label::Label(std::string text, std::string font, float size)
    : text_(std::move(text)), font_(std::move(font)), size_(size) {
    anchor_ = {0.5f, 0.5f};
    refresh();
}

Label::~Label() {
    if (rendered_) rendered_->release();
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float size) {
    return makeNode<Label>(text, font, size);
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    refresh();
}

void Label::setSystemFontName(const std::string& f) {
    if (f == font_) return;
    font_ = f;
    refresh();
}

void Label::setSystemFontSize(float s) {
    if (s == size_) return;
    size_ = s;
    refresh();
}

void Label::setBold(bool b) {
    if (b == bold_) return;
    bold_ = b;
    refresh();
}

void Label::setTextColor(Color4B c) {
    if (c == textColor_) return;
    textColor_ = c;
    refresh();
}

// The old texture goes first, so an empty text or a failed render leaves rendered_ null and draw
// shows nothing.
void Label::refresh() {
    if (rendered_) {
        rendered_->release();
        rendered_ = nullptr;
    }
    if (TextRasterizer* r = TextRasterizer::current(); r && !text_.empty()) {
        rendered_ = r->render(text_, font_, size_, bold_, textColor_);
        if (rendered_) {
            setContentSize(rendered_->contentSize());
            return;
        }
    }
    // No rasteriser (or it failed): a size estimated from the text, so layout and hit boxes
    // still behave.
    size_t lines = 1, widest = 0, start = 0;
    for (size_t i = 0; i <= text_.size(); ++i) {
        if (i == text_.size() || text_[i] == '\n') {
            widest = std::max(widest, codepoints(text_, start, i));
            if (i < text_.size()) ++lines;
            start = i + 1;
        }
    }
    // For "Hi\nthere" at size 20, not bold: widest is 5 and lines is 2, so 5 * 11 = 55 wide and 2
    // * 24 = 48 high.
    float advance = size_ * (bold_ ? 0.6f : 0.55f);
    setContentSize({float(widest) * advance, text_.empty() ? 0 : float(lines) * size_ * 1.2f});
}

void Label::draw(Renderer& r, const AffineTransform& toWorld, uint8_t drawnOpacity) {
    if (!rendered_ || drawnOpacity == 0) return;
    r.drawQuad(rendered_, Quad::of(toWorld, 0, 0, contentSize_.width, contentSize_.height),
               {color_.r, color_.g, color_.b, drawnOpacity}, BlendMode::Alpha);
}

}  // namespace engine
