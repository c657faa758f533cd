#pragma once
// A full-screen layer that grows and shrinks about the middle of the screen, so menus and
// popups open from the centre. Its children still use plain design coordinates: at scale 1 it
// covers the design space exactly like a layer at the origin.
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"

inline engine::Layer* createCentredLayer() {
    engine::Layer* layer = engine::Layer::create();
    const engine::Size win = engine::Director::instance().getWinSize();
    layer->setContentSize(win);
    layer->setAnchorPoint({0.5f, 0.5f});
    layer->setPosition(win.width / 2, win.height / 2);
    return layer;
}
