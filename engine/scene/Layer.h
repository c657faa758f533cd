#pragma once
#include "engine/scene/Node.h"

namespace engine {

// A full-screen container (content size = design size, anchor at the origin).
class Layer : public Node {
public:
    static Layer* create();
    const char* engineType() const override { return "Layer"; }
    bool init() override;
};

// A full-screen layer filled with one colour.
class LayerColor : public Layer {
public:
    static LayerColor* create(Color4B color);
    static LayerColor* create(Color4B color, float width, float height);
    const char* engineType() const override { return "LayerColor"; }
    void draw(Renderer& r, const AffineTransform& toWorld, uint8_t drawnOpacity) override;
    explicit LayerColor(Color4B c = {0, 0, 0, 255}) : fill_(c) {}

private:
    Color4B fill_;
};

}  // namespace engine
