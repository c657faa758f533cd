#pragma once
// Pictures by bare file name from the assets folder, decoded once with SDL2_image. Decoding runs
// on worker threads (PictureDecoder.h): a picture asked for that is not decoded yet comes back at
// once with its size, its pixels following; a scene's pictures can be asked for ahead, before the
// scene is built. Only the game thread uses the cache.
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class PictureJob;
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

    // --- ahead and behind ---
    // Starts decoding these pictures on the workers, for a scene that is coming; each is kept
    // through the next releaseBehind() even while nothing shows it.
    void preload(const std::vector<std::string>& fileNames);
    // Game thread, once a frame: takes in the pixels of finished decodes.
    void collectFinished();
    // Every picture asked for by name so far (and each of `fileNames`) is decoded.
    bool ready(const std::vector<std::string>& fileNames = {}) const;
    // After a scene change: drops the pictures nothing shows, except `keep` (the running scene's
    // own list) and those preloaded since the last release. They leave the cache at once; their
    // memory goes back a little each frame (freeLeaving), as freeing a scene's worth of large
    // pictures in one frame would stall it.
    void releaseBehind(const std::vector<std::string>& keep);
    // Game thread, once a frame: frees dropped pictures for about `budgetSeconds` (one at least).
    void freeLeaving(double budgetSeconds);
    size_t leaving() const { return leaving_.size(); }
    // Off: pictures are decoded on the spot, on the calling thread.
    void setDecodeOnWorkers(bool on) { workers_ = on; }
    // Names addImage had to start decoding because nothing asked for them ahead, in order, since
    // the last clear (tests prove a scene's list complete with it).
    const std::vector<std::string>& unplanned() const { return unplanned_; }
    void clearUnplanned() { unplanned_.clear(); }

    size_t size() const { return cache_.size(); }

private:
    std::string pathOf(const std::string& fileName) const;
    Texture* decodeHere(const std::string& fileName);
    void forgetPending(Texture* t);

    std::string dir_ = "assets";
    std::unordered_map<std::string, Texture*> cache_;
    // Decodes asked ahead whose pictures no one has asked for yet.
    std::unordered_map<std::string, std::shared_ptr<PictureJob>> ahead_;
    std::unordered_set<std::string> keepOnce_;  // preloaded since the last release
    std::vector<Texture*> pending_;             // in the cache, pixels still on a worker
    std::vector<Texture*> leaving_;             // dropped from the cache, not yet freed
    std::vector<std::string> unplanned_;
    bool workers_ = true;
};

}  // namespace engine
