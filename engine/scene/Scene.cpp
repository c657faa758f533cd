/*
 * Creates scenes with their anchor at the origin and the Director's window size.
 */
#include "engine/scene/Scene.h"

#include "engine/runtime/Director.h"

namespace engine {

Scene* Scene::create() {
    return makeNode<Scene>();
}

bool Scene::init() {
    anchor_ = {0, 0};
    setContentSize(Director::instance().getWinSize());
    return true;
}

}  // namespace engine
