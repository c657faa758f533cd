#include "engine/render/NullRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/RendererFactory.h"

namespace engine {

namespace {

// Stands in for a target when no software renderer could be made.
class NullTarget : public RenderTarget {
  public:
    NullTarget(int w, int h) : w_(w), h_(h) {}
    int width() const override { return w_; }
    int height() const override { return h_; }
    Color4B pixelAt(int, int) const override { return {0, 0, 0, 0}; }
    bool savePng(const std::string& path) const override {
        log("cannot write %s: the null renderer keeps no pixels", path.c_str());
        return false;
    }
    std::shared_ptr<PngWriteJob> writePngBehind(const std::string& path) override {
        savePng(path);
        return nullptr;
    }

  private:
    int w_, h_;
};

}  // namespace

NullRenderer::NullRenderer(Size design) : design_(design) {}

// The targets' textures die with their renderer; a target outliving it keeps its read-back pixels.
NullRenderer::~NullRenderer() = default;

Renderer* NullRenderer::targetRenderer() {
    if (!targets_ && !targetsFailed_) {
        // Its own output is never drawn: every draw it gets goes into a target.
        targets_ = createSoftwareRenderer(1, 1, {1, 1});
        targetsFailed_ = !targets_;
    }
    return targets_.get();
}

void NullRenderer::beginFrame(Color4B) {
    stats_ = {};
    depth_ = 0;
    if (targetDepth_ > 0) {
        // A target left open by a caller's early return must not take the frames that follow.
        targets_->beginFrame({0, 0, 0, 0});
        targetDepth_ = 0;
    }
}

void NullRenderer::drawQuad(const Texture* tex, const Quad& q, Color4B tint, BlendMode blend) {
    ++stats_.quads;
    if (targetDepth_ > 0) targets_->drawQuad(tex, q, tint, blend);
}

void NullRenderer::fillQuad(const Quad& q, Color4B color) {
    ++stats_.fills;
    stats_.lastFill = color;
    if (targetDepth_ > 0) targets_->fillQuad(q, color);
}

void NullRenderer::pushClip(const Rect& r) {
    ++stats_.clips;
    stats_.lastClip = r;
    if (++depth_ > stats_.maxClipDepth) stats_.maxClipDepth = depth_;
    if (targetDepth_ > 0) targets_->pushClip(r);
}

void NullRenderer::popClip() {
    if (depth_ > 0) --depth_;
    if (targetDepth_ > 0) targets_->popClip();
}

std::unique_ptr<RenderTarget> NullRenderer::createTarget(int width, int height) {
    if (Renderer* r = targetRenderer()) return r->createTarget(width, height);
    return std::make_unique<NullTarget>(width, height);
}

void NullRenderer::beginTarget(RenderTarget& t, Color4B clear) {
    if (!targets_) return;  // a NullTarget: there is nothing to draw into
    targets_->beginTarget(t, clear);
    ++targetDepth_;
}

void NullRenderer::endTarget(RenderTarget& t) {
    if (targetDepth_ == 0) return;
    targets_->endTarget(t);
    --targetDepth_;
}

bool NullRenderer::saveFrame(const std::string& path) {
    log("cannot write %s: the null renderer keeps no pixels", path.c_str());
    return false;
}

std::unique_ptr<Renderer> createNullRenderer(Size designSize) {
    return std::make_unique<NullRenderer>(designSize);
}

}  // namespace engine
