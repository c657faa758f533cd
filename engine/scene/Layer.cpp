/*
 * Builds containers as large as the design area and draws the coloured kind as one quad. makeNode
 * runs init() first, which sets the full size; the sized create() then overwrites it.
 */
#include "engine/scene/Layer.h"

#include "engine/render/Renderer.h"
#include "engine/runtime/Director.h"

namespace engine {

Layer* Layer::create() {
    return makeNode<Layer>();
}

bool Layer::init() {
    anchor_ = {0, 0};
    setContentSize(Director::instance().getWinSize());
    return true;
}

LayerColor* LayerColor::create(Color4B color) {
    return makeNode<LayerColor>(color);
}

LayerColor* LayerColor::create(Color4B color, float width, float height) {
    LayerColor* l = makeNode<LayerColor>(color);
    if (l) l->setContentSize({width, height});
    return l;
}

void LayerColor::draw(Renderer& r, const AffineTransform& toWorld, uint8_t drawnOpacity) {
    // Fill alpha and drawn opacity multiply, rounding down: 128 and 128 give 16384 / 255 = 64.
    auto a = uint8_t(unsigned(fill_.a) * drawnOpacity / 255);
    if (a == 0) return;
    // The node colour tints the fill, as it tints pictures.
    r.fillQuad(Quad::of(toWorld, 0, 0, contentSize_.width, contentSize_.height),
               Color4B{uint8_t(fill_.r * color_.r / 255), uint8_t(fill_.g * color_.g / 255),
                       uint8_t(fill_.b * color_.b / 255), a});
}

}  // namespace engine
