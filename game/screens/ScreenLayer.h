#pragma once
// A full-screen layer at the origin that grows and shrinks about the middle of the screen, so
// menus and popups open from the centre; its children use plain design coordinates.
#include "engine/scene/Layer.h"

inline engine::Layer* createCentredLayer() {
    engine::Layer* layer = engine::Layer::create();
    layer->setAnchorPoint({0.5f, 0.5f});
    layer->setIgnoreAnchorPointForPosition(true);
    layer->setPosition(0, 0);
    return layer;
}
