#include "engine/render/NullRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/RendererFactory.h"

namespace engine {

namespace {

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

  private:
    int w_, h_;
};

}  // namespace

void NullRenderer::beginFrame(Color4B) {
    stats_ = {};
    depth_ = 0;
}

void NullRenderer::drawQuad(const Texture*, const Quad&, Color4B, BlendMode) {
    ++stats_.quads;
}

void NullRenderer::fillQuad(const Quad&, Color4B color) {
    ++stats_.fills;
    stats_.lastFill = color;
}

void NullRenderer::pushClip(const Rect& r) {
    ++stats_.clips;
    stats_.lastClip = r;
    if (++depth_ > stats_.maxClipDepth) stats_.maxClipDepth = depth_;
}

void NullRenderer::popClip() {
    if (depth_ > 0) --depth_;
}

std::unique_ptr<RenderTarget> NullRenderer::createTarget(int width, int height) {
    return std::make_unique<NullTarget>(width, height);
}

bool NullRenderer::saveFrame(const std::string& path) {
    log("cannot write %s: the null renderer keeps no pixels", path.c_str());
    return false;
}

std::unique_ptr<Renderer> createNullRenderer(Size designSize) {
    return std::make_unique<NullRenderer>(designSize);
}

}  // namespace engine
