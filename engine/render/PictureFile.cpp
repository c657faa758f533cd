#include "engine/render/PictureFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {

Texture* loadPictureFile(const std::string& path) {
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface) {
        log("cannot load picture file \"%s\": %s", path.c_str(), IMG_GetError());
        return nullptr;
    }
    if (surface->w <= 0 || surface->h <= 0) {
        log("cannot load picture file \"%s\": empty picture", path.c_str());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    Texture* texture = Texture::createFromSurface(surface, path);
    if (!texture) log("cannot load picture file \"%s\": %s", path.c_str(), SDL_GetError());
    return texture;
}

}  // namespace engine
