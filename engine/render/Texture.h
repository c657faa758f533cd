#pragma once
// A decoded picture. Pixels stay in CPU memory (an SDL surface, RGBA8888) so headless runs and
// hit boxes need no GPU; each renderer keeps its own uploaded copy keyed by this object. A
// picture from a file may still be decoding on a worker (its size is known from the file's
// header, so layout is right at once), and may let go of its pixels once a GPU holds them: both
// come back, from the worker or from the file, the moment anything asks for the pixels.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Geometry.h"

struct SDL_Surface;

namespace engine {

class PictureJob;

class Texture : public Ref {
public:
    // Both factories return a texture whose one reference belongs to the caller (not
    // autoreleased): release it when done, or hand it to something that keeps it.
    // Takes ownership of the surface (converted to RGBA, bytes in that order, on the way in).
    static Texture* createFromSurface(SDL_Surface* surface, std::string name);
    // Magenta-and-black checker standing in for a picture that could not be loaded.
    static Texture* createPlaceholder(std::string name);
    // A picture of the given size whose pixels `job` is decoding from `path`.
    static Texture* createPending(std::string name, std::string path, int width, int height,
                                  std::shared_ptr<PictureJob> job);
    // A picture decoded from `path` into RGBA (decodePictureFile), which it can be decoded from
    // again.
    static Texture* createFromFile(SDL_Surface* surface, std::string name, std::string path);

    const std::string& name() const { return name_; }
    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    Size contentSize() const { return {float(width_), float(height_)}; }
    // The pixels; a picture still decoding is finished first (waiting for its worker), one that
    // let go of them is decoded again.
    SDL_Surface* surface() const;
    bool isPlaceholder() const { return placeholder_; }
    // Its pixels are decoded (or were, and can be again from the file).
    bool isReady() const;
    // Game thread: takes the pixels of a finished decode; false while the worker is still on it.
    bool collect() const;
    // After an upload to a GPU: lets go of the CPU copy when it can be decoded again from its
    // file unchanged. The software renderer, off-screen targets and shots keep theirs.
    void dropPixelsIfReloadable() const;
    bool hasPixelsInMemory() const { return surface_ != nullptr; }
    // Bumped when the pixels change, so renderers know to upload again. Changed pixels can no
    // longer be read back from the file, so they are kept from then on.
    uint32_t generation() const { return generation_; }
    void markDirty() {
        ++generation_;
        path_.clear();
    }
    Color4B pixelAt(int x, int y) const;  // y down, as stored
    // Unique for the whole run: an upload cache keyed by it never mistakes a new texture at a
    // recycled address for a dead one.
    uint64_t uniqueId() const { return uid_; }

protected:
    ~Texture() override;

private:
    Texture() = default;
    void adopt(SDL_Surface* s, const std::string& error) const;
    static SDL_Surface* checker(int width, int height);
    std::string name_;
    std::string path_;  // the file the pixels can be decoded from again ("" for none)
    // Filled in lazily from a const texture (a renderer asking for the pixels): a cache of the
    // file's contents, not a change of the picture.
    mutable SDL_Surface* surface_ = nullptr;
    mutable std::shared_ptr<PictureJob> job_;
    int width_ = 0, height_ = 0;
    mutable bool placeholder_ = false;
    uint32_t generation_ = 0;

    // Tells the renderers (TextureLifetime.h) that this picture is gone, so they free their
    // uploaded copies; it runs right after ~Texture's body.
    struct DeathNotice {
        const Texture* self;
        ~DeathNotice();
    };
    static uint64_t nextUniqueId();
    uint64_t uid_ = nextUniqueId();
    DeathNotice deathNotice_{this};
};

}  // namespace engine
