#include "engine/render/SdlRenderTarget.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/PictureDecoder.h"
#include "engine/render/SdlRenderer.h"

namespace engine {

SdlRenderTarget::SdlRenderTarget(SdlRenderer* owner, SDL_Texture* texture, int width, int height, bool snapshot)
    : owner_(owner),
      texture_(texture),
      width_(width),
      height_(height),
      snapshot_(snapshot),
      pixels_(snapshot ? 0 : size_t(width) * size_t(height) * 4, 0) {}

SdlRenderTarget::~SdlRenderTarget() {
    if (owner_) owner_->forgetTarget(this);
    if (texture_) SDL_DestroyTexture(texture_);
}

void SdlRenderTarget::detach() {
    owner_ = nullptr;
    texture_ = nullptr;
}

Color4B SdlRenderTarget::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return {0, 0, 0, 0};
    const uint8_t* p = pixels_.data() + (size_t(y) * size_t(width_) + size_t(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool SdlRenderTarget::savePng(const std::string& path) const {
    if (!texture_ || snapshot_) {
        log("cannot save %s: %s", path.c_str(),
            snapshot_ ? "a snapshot keeps no pixels" : "the off-screen target could not be made");
        return false;
    }
    return writeRgbaPng(path, pixels_.data(), width_, height_);
}

std::shared_ptr<PngWriteJob> SdlRenderTarget::savePngBehind(const std::string& path) const {
    if (!texture_ || snapshot_) {
        savePng(path);  // its line
        return nullptr;
    }
    auto job = std::make_shared<PngWriteJob>(path, pixels_, width_, height_);
    PictureDecoder::instance().submit(job);
    return job;
}

bool writeRgbaPngFile(const std::string& path, const uint8_t* rgba, int width, int height, std::string& failure) {
    auto fail = [&](const std::string& why) {
        failure = "cannot save " + path + ": " + why;
        return false;
    };
    if (width <= 0 || height <= 0) return fail("empty picture");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32,
                                                        width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return fail(SDL_GetError());
    std::string tmp = path + ".tmp-" + std::to_string(getpid());
    int rc = IMG_SavePNG(s, tmp.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        const std::string why = IMG_GetError();
        std::remove(tmp.c_str());
        return fail(why);
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        std::remove(tmp.c_str());
        return fail(why);
    }
    return true;
}

bool writeRgbaPng(const std::string& path, const uint8_t* rgba, int width, int height) {
    std::string failure;
    if (writeRgbaPngFile(path, rgba, width, height, failure)) return true;
    log("%s", failure.c_str());
    return false;
}

}  // namespace engine
