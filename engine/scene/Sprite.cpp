/*
 * Draws one texture as a quad that takes its size from the picture. The sprite holds a reference
 * on its texture, and both ways of setting a picture end in the Texture overload, which keeps that
 * reference and the size in step.
 */
#include "engine/scene/Sprite.h"

#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {
// Lets getFileName() return a reference that stays valid when there is no texture.
const std::string kNoFile;
}

Sprite::Sprite() {
    anchor_ = {0.5f, 0.5f};
}

Sprite::~Sprite() {
    if (texture_) texture_->release();
}

Sprite* Sprite::create() {
    return makeNode<Sprite>();
}

Sprite* Sprite::create(const std::string& fileName) {
    Sprite* s = makeNode<Sprite>();
    if (s) s->setTexture(fileName);
    return s;
}

Sprite* Sprite::createWithTexture(Texture* tex) {
    Sprite* s = makeNode<Sprite>();
    if (s) s->setTexture(tex);
    return s;
}

void Sprite::setTexture(const std::string& fileName) {
    if (fileName.empty()) {
        setTexture(static_cast<Texture*>(nullptr));
        return;
    }
    setTexture(TextureCache::instance().addImage(fileName));
}

void Sprite::setTexture(Texture* tex) {
    // Retain comes first: setting the texture already held must not drop its last reference in
    // between.
    if (tex) tex->retain();
    if (texture_) texture_->release();
    texture_ = tex;
    setContentSize(tex ? tex->contentSize() : Size{0, 0});
}

const std::string& Sprite::getFileName() const {
    return texture_ ? texture_->name() : kNoFile;
}

void Sprite::draw(Renderer& r, const AffineTransform& toWorld, uint8_t drawnOpacity) {
    if (!texture_ || drawnOpacity == 0) return;
    float w = contentSize_.width, h = contentSize_.height;
    if (w <= 0 || h <= 0) return;
    // Flipping swaps the start and end edges: a width of 64 runs from 64 to 0, which mirrors the
    // picture within the same rectangle.
    float x0 = flipX_ ? w : 0, x1 = flipX_ ? 0 : w;
    float y0 = flipY_ ? h : 0, y1 = flipY_ ? 0 : h;
    r.drawQuad(texture_, Quad::of(toWorld, x0, y0, x1, y1),
               Color4B{color_.r, color_.g, color_.b, drawnOpacity}, blend_);
}

}  // namespace engine
