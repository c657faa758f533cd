#pragma once
#include <string>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture;

// A picture. Anchor (0.5, 0.5); content size = picture size.
class Sprite : public Node {
public:
    static Sprite* create(const std::string& fileName);  // placeholder picture when missing
    static Sprite* create();                              // no picture, size 0 x 0
    static Sprite* createWithTexture(Texture* tex);
    const char* engineType() const override { return "Sprite"; }

    // Replaces the picture; the sprite takes the new picture's size.
    void setTexture(const std::string& fileName);
    void setTexture(Texture* tex);
    Texture* getTexture() const { return texture_; }
    const std::string& getFileName() const;  // "" when it has no picture

    void setFlippedX(bool f) { flipX_ = f; }
    void setFlippedY(bool f) { flipY_ = f; }
    void setBlendMode(BlendMode b) { blend_ = b; }

    void draw(Renderer& r, const AffineTransform& toWorld, uint8_t drawnOpacity) override;

    Sprite();
    ~Sprite() override;

private:
    Texture* texture_ = nullptr;
    bool flipX_ = false, flipY_ = false;
    BlendMode blend_ = BlendMode::Alpha;
};

}  // namespace engine
