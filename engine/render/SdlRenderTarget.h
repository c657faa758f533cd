#pragma once
// An off-screen picture drawn by SdlRenderer. Its pixels are read back when drawing into it
// ends, so pixelAt() and savePng() need no renderer afterwards. They are read as the renderer
// holds them (premultiplied ARGB) and turned into straight RGBA only when first looked at, or by
// the picture worker that writes them (writePngBehind): a frame that takes the dish's photo does
// not spend its time on that.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

struct SDL_Texture;

namespace engine {

class SdlRenderer;

class SdlRenderTarget : public RenderTarget {
  public:
    // A snapshot (Renderer::createSnapshot) is drawn in the frame's design space and keeps no
    // pixels of its own.
    SdlRenderTarget(SdlRenderer* owner, SDL_Texture* texture, int width, int height, bool snapshot = false);
    ~SdlRenderTarget() override;

    int width() const override { return width_; }
    int height() const override { return height_; }
    Color4B pixelAt(int x, int y) const override;
    bool savePng(const std::string& path) const override;
    std::shared_ptr<PngWriteJob> writePngBehind(const std::string& path) override;

    SDL_Texture* texture() const { return texture_; }
    bool isSnapshot() const { return snapshot_; }
    // A headless software snapshot has no SDL texture: it holds frame-sized ARGB pixels that the
    // renderer's surface borrows while the snapshot is drawn into, so the same drawing code and
    // pixel loops fill it as fill the frame.
    const std::shared_ptr<std::vector<uint8_t>>& lentPixels() const { return lent_; }
    void setLentPixels(std::shared_ptr<std::vector<uint8_t>> pixels) { lent_ = std::move(pixels); }
    bool drawable() const { return texture_ || lent_; }
    // The renderer's read-back: premultiplied ARGB8888 words, rows top to bottom, to be filled.
    std::vector<uint8_t>& readBack();
    // The renderer is going away: its textures die with it.
    void detach();

  private:
    SdlRenderer* owner_;
    SDL_Texture* texture_;
    int width_, height_;
    bool snapshot_;
    std::shared_ptr<std::vector<uint8_t>> lent_;
    // RGBA bytes, rows top to bottom; premultiplied ARGB words while `argb_` (until looked at).
    const std::vector<uint8_t>& rgba() const;
    mutable std::vector<uint8_t> pixels_;
    mutable bool argb_ = false;
};

// Premultiplied ARGB8888 words (a drawing's read-back) into straight RGBA bytes, in place.
void premultipliedArgbToRgba(std::vector<uint8_t>& pixels);

// Writes RGBA bytes (rows top to bottom) as PNG with alpha, encoded in memory and then written
// whole (replaceFile, Files.h): a reader never sees half a picture, and a write that fails (a
// full disk) keeps the old file. False and one log line on failure.
bool writeRgbaPng(const std::string& path, const uint8_t* rgba, int width, int height);
// The same without logging, safe on any thread: on failure `failure` is the line to log.
bool writeRgbaPngFile(const std::string& path, const uint8_t* rgba, int width, int height, std::string& failure);

}  // namespace engine
