#include "engine/render/TextureCache.h"

#include <SDL.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/render/PictureDecode.h"
#include "engine/render/Texture.h"

namespace engine {

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

TextureCache::~TextureCache() {
    removeAllTextures();
}

void TextureCache::setSearchPath(std::string assetsDir) {
    dir_ = std::move(assetsDir);
}

namespace {
// Pictures are named by bare file name; anything that could walk out of the assets folder is
// refused rather than opened.
bool safeName(const std::string& n) {
    if (n.empty() || n[0] == '/' || n.find('\\') != std::string::npos) return false;
    size_t start = 0;
    while (start <= n.size()) {
        size_t end = n.find('/', start);
        if (end == std::string::npos) end = n.size();
        if (n.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}
}  // namespace

Texture* TextureCache::addImage(const std::string& fileName) {
    if (auto it = cache_.find(fileName); it != cache_.end()) return it->second;
    Texture* tex = nullptr;
    if (!safeName(fileName)) {
        log("cannot load picture \"%s\": not a file name in the assets folder", fileName.c_str());
    } else {
        std::string path = dir_.empty() ? fileName : dir_ + "/" + fileName;
        std::string why;
        SDL_Surface* s = loadPicture(path, &why);
        if (!s) {
            log("cannot load picture \"%s\" (%s): %s", fileName.c_str(), path.c_str(), why.c_str());
        } else {
            tex = Texture::createFromSurface(s, fileName);
            if (!tex)
                log("cannot load picture \"%s\" (%s): %s", fileName.c_str(), path.c_str(), SDL_GetError());
        }
    }
    // The placeholder is cached under the name too, so a missing file is reported once.
    if (!tex) tex = Texture::createPlaceholder(fileName);
    cache_[fileName] = tex;
    return tex;
}

Texture* TextureCache::getIfLoaded(const std::string& fileName) const {
    auto it = cache_.find(fileName);
    return it == cache_.end() ? nullptr : it->second;
}

void TextureCache::removeAllTextures() {
    auto old = std::move(cache_);
    cache_.clear();
    for (auto& [name, tex] : old) tex->release();
}

void TextureCache::removeUnusedTextures() {
    std::vector<Texture*> unused;
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (it->second->referenceCount() == 1) {
            unused.push_back(it->second);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
    for (Texture* t : unused) t->release();
}

}  // namespace engine
