#pragma once
// A full-screen layer at the origin that grows and shrinks about the middle of the screen, so
// menus and popups open from the centre; its children use plain design coordinates.
#include "engine/scene/Layer.h"
#include "engine/ui/Button.h"

inline engine::Layer* createCentredLayer() {
    engine::Layer* layer = engine::Layer::create();
    layer->setAnchorPoint({0.5f, 0.5f});
    layer->setIgnoreAnchorPointForPosition(true);
    layer->setPosition(0, 0);
    return layer;
}

// The dark veil under a grown-ups' card: it covers the whole screen and swallows every touch
// that misses the card's own buttons, without the press pulse, so nothing behind it answers.
inline engine::Button* createVeil() {
    engine::Button* veil = engine::Button::create("Black_BG.png");
    veil->setPressedActionEnabled(false);
    veil->setPosition(700, 384);
    veil->setScale(1.0f, 1.3f);
    return veil;
}
