#pragma once
// A decoded picture. Pixels stay in CPU memory (an SDL surface, RGBA8888) so headless runs and
// hit boxes need no GPU; each renderer keeps its own uploaded copy keyed by this object.
#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Geometry.h"

struct SDL_Surface;

namespace engine {

class Texture : public Ref {
public:
    // Both factories return a texture whose one reference belongs to the caller (not
    // autoreleased): release it when done, or hand it to something that keeps it.
    // Takes ownership of the surface (converted to RGBA, bytes in that order, on the way in).
    static Texture* createFromSurface(SDL_Surface* surface, std::string name);
    // Magenta-and-black checker standing in for a picture that could not be loaded.
    static Texture* createPlaceholder(std::string name);

    const std::string& name() const { return name_; }
    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    Size contentSize() const { return {float(width_), float(height_)}; }
    SDL_Surface* surface() const { return surface_; }
    bool isPlaceholder() const { return placeholder_; }
    // Bumped when the pixels change, so renderers know to upload again.
    uint32_t generation() const { return generation_; }
    void markDirty() { ++generation_; }
    Color4B pixelAt(int x, int y) const;  // y down, as stored
    // Unique for the whole run: an upload cache keyed by it never mistakes a new texture at a
    // recycled address for a dead one.
    uint64_t uniqueId() const { return uid_; }

protected:
    ~Texture() override;

private:
    Texture() = default;
    std::string name_;
    SDL_Surface* surface_ = nullptr;
    int width_ = 0, height_ = 0;
    bool placeholder_ = false;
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
