#pragma once
// The SDL drawing backend: every quad becomes two textured triangles (SDL_RenderGeometry), so
// nested rotation and non-uniform scale come out right. A window draws straight onto itself, on
// the GPU where there is one; headless runs, and a window whose only GL draws on the processor,
// draw with SDL's software renderer on a surface (their own, or the window's), through exactly
// the same code.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class SdlRenderTarget;

class SdlRenderer : public Renderer {
  public:
    // Software renderer on its own RGBA surface; nullptr (and one log line) on failure.
    static std::unique_ptr<SdlRenderer> createSoftware(int pixelWidth, int pixelHeight, Size design);
    // GPU renderer with vsync, else (or where the GL draws on the processor, or with `tryGpu`
    // false) the software one on the window's surface; nullptr (and one log line) on failure.
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window, Size design, bool tryGpu = true);
    ~SdlRenderer() override;

    void setDesignSize(Size design) override;
    Size designSize() const override { return design_; }
    Size outputPixelSize() const override;

    void beginFrame(Color4B clear) override;
    void drawQuad(const Texture* tex, const Quad& q, Color4B tint, BlendMode blend) override;
    void fillQuad(const Quad& q, Color4B color) override;
    void pushClip(const Rect& designRect) override;
    void popClip() override;
    void endFrame() override;

    std::unique_ptr<RenderTarget> createTarget(int width, int height) override;
    void beginTarget(RenderTarget& t, Color4B clear) override;
    void endTarget(RenderTarget& t) override;
    std::unique_ptr<RenderTarget> createSnapshot() override;
    void drawSnapshot(const RenderTarget& snapshot, const Rect& designRect, uint8_t opacity) override;

    bool saveFrame(const std::string& path) override;

    SDL_Renderer* sdlRenderer() const { return renderer_; }
    bool isSoftware() const { return software_; }
    // Uploaded copies currently held (tests check that dead textures free theirs).
    size_t uploadCount() const { return uploads_.size(); }
    // Design point -> output pixel of the current output (window, surface or target), y down.
    SDL_FPoint toPixels(Vec2 design) const;

    void forgetTarget(SdlRenderTarget* t);
    // Software drawing on a surface does its plain copies and snapshots with its own pixel loops
    // (SoftBlit.h), which give SDL's pixels; off hands them all to SDL, for comparison.
    void useOwnPixelLoops(bool on) { ownLoops_ = on; }

  private:
    std::unique_ptr<RenderTarget> makeTarget(int width, int height, bool snapshot);
    SdlRenderer(SDL_Renderer* r, SDL_Window* window, SDL_Surface* surface, Size design);

    struct Upload {
        SDL_Texture* texture = nullptr;
        uint64_t uid = 0;
        uint32_t generation = 0;
        int width = 0, height = 0;
    };
    struct Output {
        Size design;
        int pixelWidth = 0, pixelHeight = 0;
        std::vector<SDL_Rect> clips;
    };
    struct TargetFrame {
        SdlRenderTarget* target;
        SDL_Texture* previous;
        Output saved;
        // A snapshot lends the headless surface its pixels for the pass; these go back after.
        void* framePixels = nullptr;
        std::shared_ptr<std::vector<uint8_t>> lent;
    };

    SDL_Texture* textureFor(const Texture* tex);
    void textureDied(const Texture* tex);
    void applyClip();
    // A picture's SDL texture for one draw, uploaded (and given the draw's blend) the first time
    // it is asked for; nullptr when that fails.
    struct LazyTexture {
        SdlRenderer& owner;
        const Texture* tex;
        BlendMode blend;
        SDL_Texture* t = nullptr;
        bool tried = false;
        SDL_Texture* get();
        // The blend SDL's software renderer draws it with.
        SDL_BlendMode softwareBlend() const;
    };
    // `t` null: a fill.
    bool drawClipped(LazyTexture* t, const SDL_Vertex (&quad)[4]);
    // A textured rectangle SDL's software renderer would draw as a copy, drawn by blitOwn.
    bool drawAsCopy(const LazyTexture& t, const SDL_Vertex* v, const int (&indices)[6]);
    void useOutput(int pixelWidth, int pixelHeight, Size design);
    void useWindowPixels();
    bool frameOpaque() const;
    bool setBlend(SDL_Texture* t, BlendMode blend);
    bool readPixels(std::vector<uint8_t>& rgba, int& w, int& h);
    void popTarget();
    // The frame's surface (the headless one or the window's), when this is the software renderer
    // drawing onto it (whatever pixels it has been lent): what the own pixel loops may draw on.
    SDL_Surface* ownOutput() const;
    bool ownClip(const SDL_Surface& out, SDL_Rect& clip) const;
    bool blitOwn(SDL_BlendMode blend, const Texture* tex, const SDL_Rect* src, const SDL_FRect& dst, Color4B tint);
    void drawLentSnapshot(const SdlRenderTarget& t, const SDL_Rect& part, uint8_t opacity);

    SDL_Renderer* renderer_;
    SDL_Window* window_;
    SDL_Surface* surface_;           // the frame's own pixels: owned headless, the window's in software
    void* surfacePixels_;            // its own pixels, whichever snapshot's it has been lent
    bool software_ = false;
    bool premultipliedOk_ = true;
    bool ownLoops_ = true;
    SDL_BlendMode premultiplied_;
    Size design_;
    Output out_;
    bool clipEmpty_ = false;
    std::vector<TargetFrame> targets_;  // nested beginTarget calls
    std::vector<SdlRenderTarget*> liveTargets_;
    std::unordered_map<const Texture*, Upload> uploads_;
    int lifetimeListener_ = 0;
};

}  // namespace engine
