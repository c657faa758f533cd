/*
 * Draws a picture cropped to a percentage. init takes the texture and its size from the cache and
 * holds a reference until destruction; draw works out the shown rectangle anew each time from
 * percentage, midpoint and change rate, so the setters only store values.
 */
#include "engine/ui/ProgressBar.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace engine {

ProgressBar::ProgressBar(std::string picture) : file_(std::move(picture)) {
    anchor_ = {0.5f, 0.5f};
}

ProgressBar::~ProgressBar() {
    if (texture_) texture_->release();
}

ProgressBar* ProgressBar::create(const std::string& picture) {
    return makeNode<ProgressBar>(picture);
}

bool ProgressBar::init() {
    if (!file_.empty()) {
        texture_ = TextureCache::instance().addImage(file_);
        texture_->retain();
        setContentSize(texture_->contentSize());
    }
    return true;
}

void ProgressBar::setPercentage(float p) {
    percent_ = std::clamp(p, 0.0f, 100.0f);
}

const std::string& ProgressBar::getFileName() const {
    return file_;
}

void ProgressBar::draw(Renderer& r, const AffineTransform& toWorld, uint8_t drawnOpacity) {
    if (!texture_ || drawnOpacity == 0 || percent_ <= 0) return;
    float w = contentSize_.width, h = contentSize_.height;
    float a = percent_ / 100;
    // Along each axis with a change rate the shown part shrinks towards the midpoint.
    float sx = 1 - std::clamp(changeRate_.x, 0.0f, 1.0f) * (1 - a);
    float sy = 1 - std::clamp(changeRate_.y, 0.0f, 1.0f) * (1 - a);
    // With midpoint 0.5, rate 1 and 25 percent on a bar 200 wide, sx is 0.25 and the shown part
    // runs from 75 to 125; with midpoint 0 it runs from 0 to 50.
    float x0 = std::clamp(midpoint_.x, 0.0f, 1.0f) * (1 - sx) * w, x1 = x0 + sx * w;
    float y0 = std::clamp(midpoint_.y, 0.0f, 1.0f) * (1 - sy) * h, y1 = y0 + sy * h;
    // Also catches a bar of zero width or height before the divisions by w and h.
    if (x1 <= x0 || y1 <= y0) return;
    Quad q = Quad::of(toWorld, x0, y0, x1, y1);
    // Source in texture pixels, y down.
    float tw = float(texture_->pixelWidth()), th = float(texture_->pixelHeight());
    q.source = {x0 / w * tw, (1 - y1 / h) * th, (x1 - x0) / w * tw, (y1 - y0) / h * th};
    r.drawQuad(texture_, q, {color_.r, color_.g, color_.b, drawnOpacity}, BlendMode::Alpha);
}

}  // namespace engine
