#include "engine/render/PictureFile.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/render/PictureDecode.h"
#include "engine/render/Texture.h"

namespace engine {

Texture* loadPictureFile(const std::string& path) {
    std::string why;
    SDL_Surface* surface = loadPicture(path, &why);
    if (!surface) {
        log("cannot load picture file \"%s\": %s", path.c_str(), why.c_str());
        return nullptr;
    }
    Texture* texture = Texture::createFromSurface(surface, path);
    if (!texture) log("cannot load picture file \"%s\": %s", path.c_str(), SDL_GetError());
    return texture;
}

}  // namespace engine
