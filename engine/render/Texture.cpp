/*
 * Gives a picture its size at creation and its RGBA pixels by whichever way is open: handed over
 * with it, taken from a decode job, or read again from its file. Late pixels pass through adopt(),
 * reached from collect() once the job is done or from surface(), which waits for the job or
 * decodes on the spot.
 */
#include "engine/render/Texture.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/render/PictureDecoder.h"

namespace engine {

// Both factories return a texture with one reference owned by the caller (not autoreleased), as
// the texture cache and the text rasteriser hand them on.
Texture* Texture::createFromSurface(SDL_Surface* surface, std::string name) {
    if (!surface) return nullptr;
    SDL_Surface* s = surface;
    if (s->format->format != SDL_PIXELFORMAT_RGBA32) {
        s = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        // The conversion makes a second surface, so the one handed in is freed even when
        // converting failed; the caller never frees it.
        SDL_FreeSurface(surface);
        if (!s) return nullptr;
    }
    auto* t = new Texture();
    t->surface_ = s;
    t->width_ = s->w;
    t->height_ = s->h;
    t->name_ = std::move(name);
    return t;
}

Texture* Texture::createFromFile(SDL_Surface* surface, std::string name, std::string path) {
    // Already RGBA (decodePictureFile), and perhaps from a decode worker: its shared format
    // object is not looked at here.
    if (!surface) return nullptr;
    auto* t = new Texture();
    t->surface_ = surface;
    t->width_ = surface->w;
    t->height_ = surface->h;
    t->name_ = std::move(name);
    t->path_ = std::move(path);
    return t;
}

Texture* Texture::createPending(std::string name, std::string path, int width, int height,
                                std::shared_ptr<PictureJob> job) {
    auto* t = new Texture();
    t->name_ = std::move(name);
    t->path_ = std::move(path);
    t->width_ = width;
    t->height_ = height;
    t->job_ = std::move(job);
    return t;
}

SDL_Surface* Texture::checker(int width, int height) {
    constexpr int kCell = 16;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    for (int y = 0; y < height; ++y) {
        auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < width; ++x) {
            // Cells are 16 pixels wide: x 20, y 5 gives 1 + 0, odd, so black; x 20, y 17 gives 1 +
            // 1, even, so magenta.
            bool magenta = ((x / kCell) + (y / kCell)) % 2 == 0;
            uint8_t* p = row + x * 4;
            p[0] = magenta ? 255 : 0;
            p[1] = 0;
            p[2] = magenta ? 255 : 0;
            p[3] = 255;
        }
    }
    return s;
}

Texture* Texture::createPlaceholder(std::string name) {
    constexpr int kSize = 64;
    auto* t = new Texture();
    t->name_ = std::move(name);
    t->placeholder_ = true;
    if (SDL_Surface* s = checker(kSize, kSize)) {
        t->surface_ = s;
        t->width_ = t->height_ = kSize;
    }
    return t;
}

// A picture whose file turned out broken past its header keeps the size it was laid out with,
// shown as the placeholder's checker.
void Texture::adopt(SDL_Surface* s, const std::string& error) const {
    // A 128x64 surface for a picture laid out as 64x64 is freed, and a 64x64 checker takes its
    // place.
    if (s && (s->w != width_ || s->h != height_)) {
        SDL_FreeSurface(s);
        s = nullptr;
    }
    if (!s) {
        report(path_, "cannot load picture \"%s\" (%s): %s", name_.c_str(), path_.c_str(),
               error.empty() ? "its size is not the one its header gives" : error.c_str());
        s = checker(width_, height_);
        placeholder_ = true;
        // Cleared after the report that prints it. With no path, surface() won't decode the broken
        // file again, even if the checker could not be made.
        const_cast<Texture*>(this)->path_.clear();
    }
    surface_ = s;
}

bool Texture::collect() const {
    if (!job_) return true;
    if (!job_->done()) return false;
    // job_ is emptied before adopting, as a null job_ tells collect(), isReady() and surface()
    // that no decode is outstanding.
    std::shared_ptr<PictureJob> job = std::move(job_);
    adopt(job->takeSurface(), job->error());
    return true;
}

bool Texture::isReady() const {
    return !job_ || job_->done();
}

SDL_Surface* Texture::surface() const {
    if (job_) {
        PictureDecoder::instance().finish(*job_);
        collect();
    } else if (!surface_ && !path_.empty()) {
        std::string error;
        adopt(decodePictureFile(path_, error), error);
    }
    return surface_;
}

void Texture::dropPixelsIfReloadable() const {
    // Pixels made in memory or changed through markDirty() have no path_, so they stay: the file
    // could not give them back.
    if (job_ || path_.empty() || placeholder_ || !surface_) return;
    SDL_FreeSurface(surface_);
    surface_ = nullptr;
}

Texture::~Texture() {
    if (surface_) SDL_FreeSurface(surface_);
}

Color4B Texture::pixelAt(int x, int y) const {
    // Bounds come first, so a point outside costs no decode. surface() also fills surface_, which
    // the next line reads directly.
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || !surface()) return {0, 0, 0, 0};
    const auto* p = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace engine
