#pragma once
// What a player can see of the running scene: pictures by name, whether they are on screen, and
// where. Shared by the autoplayer and the monkey; reads the scene graph only, never a game class.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

class SceneProbe {
  public:
    // The scene the game is on (the incoming one during a transition).
    static engine::Scene* scene();
    // Game class of the scene's first layer ("MainScreen", "BurgerView", ...).
    static std::string sceneName();

    static std::vector<engine::Node*> findAll(const std::function<bool(engine::Node*)>& pred);
    static engine::Node* findFirst(const std::function<bool(engine::Node*)>& pred);
    // Every node showing `file` (a button counts as its picture, not its inner sprite).
    static std::vector<engine::Node*> byPicture(const std::string& file);
    static std::string pictureOf(const engine::Node* n);

    // Drawn: visible up the tree, some opacity left, a box with area that touches the screen.
    static bool isShown(const engine::Node* n);
    static bool isVisibleInTree(const engine::Node* n);
    static engine::Vec2 centre(const engine::Node* n);
    static bool onScreen(engine::Vec2 p);
    // The first ancestor of this engine type, or nullptr.
    static engine::Node* ancestorOfType(const engine::Node* n, const char* engineType);
};
