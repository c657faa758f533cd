#include "engine/render/Texture.h"

#include <SDL.h>

namespace engine {

// Both factories return a texture with one reference owned by the caller (not autoreleased), as
// the texture cache and the text rasteriser hand them on.
Texture* Texture::createFromSurface(SDL_Surface* surface, std::string name) {
    if (!surface) return nullptr;
    SDL_Surface* s = surface;
    if (s->format->format != SDL_PIXELFORMAT_RGBA32) {
        s = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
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

Texture* Texture::createPlaceholder(std::string name) {
    constexpr int kSize = 64, kCell = 16;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
    auto* t = new Texture();
    t->name_ = std::move(name);
    t->placeholder_ = true;
    if (s) {
        for (int y = 0; y < kSize; ++y) {
            auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < kSize; ++x) {
                bool magenta = ((x / kCell) + (y / kCell)) % 2 == 0;
                uint8_t* p = row + x * 4;
                p[0] = magenta ? 255 : 0;
                p[1] = 0;
                p[2] = magenta ? 255 : 0;
                p[3] = 255;
            }
        }
        t->surface_ = s;
        t->width_ = t->height_ = kSize;
    }
    return t;
}

Texture::~Texture() {
    if (surface_) SDL_FreeSurface(surface_);
}

Color4B Texture::pixelAt(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const auto* p = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace engine
