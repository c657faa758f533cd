#pragma once
// Pictures by bare file name from the assets folder, decoded once with SDL2_image.
#include <string>
#include <unordered_map>

namespace engine {

class Texture;

class TextureCache {
public:
    static TextureCache& instance();
    ~TextureCache();

    void setSearchPath(std::string assetsDir);
    const std::string& searchPath() const { return dir_; }
    // Never null: a missing or broken file logs one line naming it and yields a placeholder.
    Texture* addImage(const std::string& fileName);
    Texture* getIfLoaded(const std::string& fileName) const;
    void removeAllTextures();
    void removeUnusedTextures();  // those only the cache still holds
    size_t size() const { return cache_.size(); }

private:
    std::string dir_ = "assets";
    std::unordered_map<std::string, Texture*> cache_;
};

}  // namespace engine
