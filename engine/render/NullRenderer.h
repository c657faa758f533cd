#pragma once
// The renderer of headless runs: frames nobody looks at are not drawn, only counted (tests check
// that something would have been drawn and clipped). Off-screen targets are drawn for real, on a
// software renderer made the first time one is asked for, so a picture the game renders into a
// file (the decoration photo) is the same as in a window.
#include <memory>

#include "engine/render/Renderer.h"

namespace engine {

class NullRenderer : public Renderer {
  public:
    explicit NullRenderer(Size design);
    ~NullRenderer() override;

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
    void beginTarget(RenderTarget& t, Color4B clear) override;
    void endTarget(RenderTarget& t) override;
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
    Renderer* targetRenderer();

    Size design_;
    std::unique_ptr<Renderer> targets_;  // draws the off-screen targets; made on first use
    bool targetsFailed_ = false;
    int targetDepth_ = 0;  // begun targets not yet ended
    FrameStats stats_;
    int depth_ = 0;
    int frames_ = 0;
};

}  // namespace engine
