#include "engine/render/SdlRenderTarget.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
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
    // Must come first: the renderer's destructor walks its list of live targets and would
    // otherwise touch this dead one.
    if (owner_) owner_->forgetTarget(this);
    if (texture_) SDL_DestroyTexture(texture_);
}

// The renderer has already destroyed the texture; clearing both pointers keeps the destructor from
// freeing it again.
void SdlRenderTarget::detach() {
    owner_ = nullptr;
    texture_ = nullptr;
}

std::vector<uint8_t>& SdlRenderTarget::readBack() {
    argb_ = true;
    pixels_.resize(size_t(width_) * size_t(height_) * 4);  // given to a write since it was last drawn
    return pixels_;
}

const std::vector<uint8_t>& SdlRenderTarget::rgba() const {
    if (argb_) premultipliedArgbToRgba(pixels_);
    argb_ = false;
    return pixels_;
}

// Blending into a target that starts transparent leaves every colour multiplied by how much was
// drawn over it (SDL scales the colour by the source's alpha and adds up the alphas), so its
// pixels come back premultiplied. Pictures and PNG files hold the colour itself: a half-covered
// shadow pixel keeps the shadow's colour, and drawn over something else looks as it did here.
void premultipliedArgbToRgba(std::vector<uint8_t>& pixels) {
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        uint32_t argb;
        std::memcpy(&argb, &pixels[i], 4);
        const unsigned a = argb >> 24;
        unsigned rgb[3] = {(argb >> 16) & 0xff, (argb >> 8) & 0xff, argb & 0xff};
        if (a != 0 && a != 255)
            for (unsigned& c : rgb) c = std::min(255u, (c * 255u + a / 2) / a);
        pixels[i] = uint8_t(rgb[0]);
        pixels[i + 1] = uint8_t(rgb[1]);
        pixels[i + 2] = uint8_t(rgb[2]);
        pixels[i + 3] = uint8_t(a);
    }
}

Color4B SdlRenderTarget::pixelAt(int x, int y) const {
    const std::vector<uint8_t>& px = rgba();
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || px.empty()) return {0, 0, 0, 0};
    const uint8_t* p = px.data() + (size_t(y) * size_t(width_) + size_t(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool SdlRenderTarget::savePng(const std::string& path) const {
    const char* why = snapshot_        ? "a snapshot keeps no pixels"
                      : !texture_      ? "the off-screen target could not be made"
                      : pixels_.empty() ? "its pixels went to an earlier write"
                                        : nullptr;
    if (why) {
        log("cannot save %s: %s", path.c_str(), why);
        return false;
    }
    return writeRgbaPng(path, rgba().data(), width_, height_);
}

std::shared_ptr<PngWriteJob> SdlRenderTarget::writePngBehind(const std::string& path) {
    if (!texture_ || snapshot_ || pixels_.empty()) {
        savePng(path);  // its line
        return nullptr;
    }
    // Still as read back: the worker turns them into RGBA before compressing them.
    const auto kind = argb_ ? PngWriteJob::Pixels::PremultipliedArgb : PngWriteJob::Pixels::Rgba;
    auto job = std::make_shared<PngWriteJob>(path, std::move(pixels_), width_, height_, kind);
    pixels_.clear();
    argb_ = false;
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
