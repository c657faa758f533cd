#include "engine/render/SdlRenderTarget.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/SdlRenderer.h"

namespace engine {

SdlRenderTarget::SdlRenderTarget(SdlRenderer* owner, SDL_Texture* texture, int width, int height)
    : owner_(owner),
      texture_(texture),
      width_(width),
      height_(height),
      pixels_(size_t(width) * size_t(height) * 4, 0) {}

SdlRenderTarget::~SdlRenderTarget() {
    if (owner_) owner_->forgetTarget(this);
    if (texture_) SDL_DestroyTexture(texture_);
}

void SdlRenderTarget::detach() {
    owner_ = nullptr;
    texture_ = nullptr;
}

Color4B SdlRenderTarget::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const uint8_t* p = pixels_.data() + (size_t(y) * size_t(width_) + size_t(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool SdlRenderTarget::savePng(const std::string& path) const {
    if (!texture_) {
        log("cannot save %s: the off-screen target could not be made", path.c_str());
        return false;
    }
    return writeRgbaPng(path, pixels_.data(), width_, height_);
}

bool writeRgbaPng(const std::string& path, const uint8_t* rgba, int width, int height) {
    if (width <= 0 || height <= 0) {
        log("cannot save %s: empty picture", path.c_str());
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32,
                                                        width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        log("cannot save %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    std::string tmp = path + ".tmp-" + std::to_string(getpid());
    int rc = IMG_SavePNG(s, tmp.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        log("cannot save %s: %s", path.c_str(), IMG_GetError());
        std::remove(tmp.c_str());
        return false;
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        log("cannot save %s: %s", path.c_str(), std::strerror(errno));
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
