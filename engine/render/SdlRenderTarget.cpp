#include "engine/render/SdlRenderTarget.h"

#include <SDL.h>
#include <SDL_image.h>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/render/PictureDecoder.h"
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

std::shared_ptr<PngWriteJob> SdlRenderTarget::savePngBehind(const std::string& path) const {
    if (!texture_) {
        log("cannot save %s: the off-screen target could not be made", path.c_str());
        return nullptr;
    }
    auto job = std::make_shared<PngWriteJob>(path, pixels_, width_, height_);
    PictureDecoder::instance().submit(job);
    return job;
}

namespace {

// An SDL stream that appends to a byte string: the PNG is encoded in memory, so that what reaches
// the disk goes through one checked write (SDL_image does not look at what its writes return).
struct MemoryOut {
    static SDL_RWops* open(std::string& bytes) {
        SDL_RWops* rw = SDL_AllocRW();
        if (!rw) return nullptr;
        rw->type = SDL_RWOPS_UNKNOWN;
        rw->hidden.unknown.data1 = &bytes;
        rw->size = [](SDL_RWops* c) -> Sint64 { return Sint64(out(c).size()); };
        rw->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
            // Only asked where the end is; nothing is written but at the end.
            return whence == RW_SEEK_END || whence == RW_SEEK_CUR ? Sint64(out(c).size()) + (whence == RW_SEEK_END ? offset : 0)
                                                                  : offset;
        };
        rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
        rw->write = [](SDL_RWops* c, const void* p, size_t size, size_t n) -> size_t {
            out(c).append(static_cast<const char*>(p), size * n);
            return n;
        };
        rw->close = [](SDL_RWops* c) -> int {
            SDL_FreeRW(c);
            return 0;
        };
        return rw;
    }
    static std::string& out(SDL_RWops* c) { return *static_cast<std::string*>(c->hidden.unknown.data1); }
};

}  // namespace

bool writeRgbaPngFile(const std::string& path, const uint8_t* rgba, int width, int height, std::string& failure) {
    auto fail = [&](const std::string& why) {
        failure = "cannot save " + path + ": " + why;
        return false;
    };
    if (width <= 0 || height <= 0) return fail("empty picture");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32,
                                                        width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return fail(SDL_GetError());
    std::string png;
    SDL_RWops* out = MemoryOut::open(png);
    const int rc = out ? IMG_SavePNG_RW(s, out, 1) : -1;
    SDL_FreeSurface(s);
    if (rc != 0) return fail(IMG_GetError());
    // Written whole beside the old file and synced before it replaces it: a full disk keeps
    // the old photo, and leaves no half-written one.
    FileProblem problem;
    if (!replaceFile(path, png.data(), png.size(), problem)) return fail(std::string(problem.step) + ": " + problem.text());
    return true;
}

bool writeRgbaPng(const std::string& path, const uint8_t* rgba, int width, int height) {
    std::string failure;
    if (writeRgbaPngFile(path, rgba, width, height, failure)) return true;
    report(path, "%s", failure.c_str());
    return false;
}

}  // namespace engine
