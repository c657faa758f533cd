#pragma once
// The renderer that draws nothing (headless runs without screenshots). It counts what it is
// asked to draw, so tests can check that something would have been drawn and clipped.
#include "engine/render/Renderer.h"

namespace engine {

class NullRenderer : public Renderer {
  public:
    explicit NullRenderer(Size design) : design_(design) {}

    void setDesignSize(Size design) override { design_ = design; }
    Size designSize() const override { return design_; }
    Size outputPixelSize() const override { return design_; }

    void beginFrame(Color4B) override;
    void drawQuad(const Texture* tex, const Quad& q, Color4B tint, BlendMode blend) override;
    void fillQuad(const Quad& q, Color4B color) override;
    void pushClip(const Rect& designRect) override;
    void popClip() override;
    void endFrame() override { ++frames_; }

    std::unique_ptr<RenderTarget> createTarget(int width, int height) override;
    void beginTarget(RenderTarget&, Color4B) override {}
    void endTarget(RenderTarget&) override {}
    bool saveFrame(const std::string& path) override;
    bool isNull() const override { return true; }

    // Counts for the last begun frame.
    struct FrameStats {
        int quads = 0, fills = 0, clips = 0, maxClipDepth = 0;
        Color4B lastFill{0, 0, 0, 0};
        Rect lastClip;
    };
    const FrameStats& stats() const { return stats_; }
    int frames() const { return frames_; }
    int clipDepth() const { return depth_; }

  private:
    Size design_;
    FrameStats stats_;
    int depth_ = 0;
    int frames_ = 0;
};

}  // namespace engine
