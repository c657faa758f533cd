#pragma once
// An off-screen picture drawn by SdlRenderer. Its pixels are read back when drawing into it
// ends, so pixelAt() and savePng() need no renderer afterwards.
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
    SdlRenderTarget(SdlRenderer* owner, SDL_Texture* texture, int width, int height);
    ~SdlRenderTarget() override;

    int width() const override { return width_; }
    int height() const override { return height_; }
    Color4B pixelAt(int x, int y) const override;
    bool savePng(const std::string& path) const override;
    std::shared_ptr<PngWriteJob> savePngBehind(const std::string& path) const override;

    SDL_Texture* texture() const { return texture_; }
    // RGBA bytes, rows top to bottom.
    std::vector<uint8_t>& pixels() { return pixels_; }
    // The renderer is going away: its textures die with it.
    void detach();

  private:
    SdlRenderer* owner_;
    SDL_Texture* texture_;
    int width_, height_;
    std::vector<uint8_t> pixels_;
};

// Writes RGBA bytes (rows top to bottom) as PNG with alpha, encoded in memory and then written
// whole (replaceFile, Files.h): a reader never sees half a picture, and a write that fails (a
// full disk) keeps the old file. False and one log line on failure.
bool writeRgbaPng(const std::string& path, const uint8_t* rgba, int width, int height);
// The same without logging, safe on any thread: on failure `failure` is the line to log.
bool writeRgbaPngFile(const std::string& path, const uint8_t* rgba, int width, int height, std::string& failure);

}  // namespace engine
