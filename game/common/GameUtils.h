#pragma once
// Picture and tap helpers used by every scene.
#include <string>

#include "engine/core/Geometry.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

engine::Sprite* createSprite(engine::Node* parent, const std::string& file, engine::Vec2 position, float scaleX,
                             float scaleY, int z);
void TapSound();
void TapEffect(engine::Node* node);
