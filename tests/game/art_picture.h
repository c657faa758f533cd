#pragma once
// A generated picture read back for the art tests: its alpha and where its solid part lies.
#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/render/PictureFile.h"
#include "engine/render/Texture.h"

namespace art {

struct Picture {
    explicit Picture(const std::string& name)
        : tex(engine::loadPictureFile(std::string(BRIMBEL_ASSET_DIR) + "/" + name)) {}
    ~Picture() {
        if (tex) tex->release();
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    int width() const { return tex->pixelWidth(); }
    int height() const { return tex->pixelHeight(); }
    // y down, as stored; 0 outside the picture.
    int alpha(int x, int y) const {
        return x < 0 || y < 0 || x >= width() || y >= height() ? 0 : tex->pixelAt(x, y).a;
    }
    // The strongest alpha on the picture's outermost row and column of pixels.
    int edgeAlpha() const {
        int most = 0;
        for (int x = 0; x < width(); ++x) most = std::max({most, alpha(x, 0), alpha(x, height() - 1)});
        for (int y = 0; y < height(); ++y) most = std::max({most, alpha(0, y), alpha(width() - 1, y)});
        return most;
    }
    engine::Texture* tex;
};

// What the outline and the fills are drawn with; soft shadows stay below it.
inline constexpr int kSolid = 200;

inline bool generated() {
    return std::filesystem::exists(std::filesystem::path(BRIMBEL_ASSET_DIR) / "Comman_BG.png");
}

}  // namespace art
