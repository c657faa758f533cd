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
    // Takes ownership of the surface (converted to RGBA8888 on the way in).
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

protected:
    ~Texture() override;

private:
    Texture() = default;
    std::string name_;
    SDL_Surface* surface_ = nullptr;
    int width_ = 0, height_ = 0;
    bool placeholder_ = false;
    uint32_t generation_ = 0;
};

}  // namespace engine
