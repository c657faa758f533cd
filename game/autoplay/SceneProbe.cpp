/*
 * Answers questions about the running scene by walking its node tree afresh on each call, so no
 * result is cached between frames. The searches share one walk: byPicture and findFirst go through
 * findAll, which starts at the Director's current scene. The nodes handed back are plain pointers
 * that nothing here retains, so they are good only while the scene keeps them.
 */
#include "autoplay/SceneProbe.h"

#include <cstring>

#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ProgressBar.h"

namespace {

// Parent first, then each child's whole subtree, which fixes the order of findAll's results. The
// callback should leave the tree alone, since the loop is iterating over the children.
void walk(engine::Node* n, const std::function<void(engine::Node*)>& fn) {
    fn(n);
    for (engine::Node* c : n->getChildren()) walk(c, fn);
}

// The walk reaches both a button and the sprite that draws it; without this test byPicture would
// list one button twice.
bool isButtonPicture(const engine::Node* n) {
    auto* b = dynamic_cast<const engine::Button*>(n->getParent());
    return b && b->getRendererNormal() == n;
}

}  // namespace

engine::Scene* SceneProbe::scene() {
    return engine::Director::instance().getCurrentScene();
}

std::string SceneProbe::sceneName() {
    return engine::Director::sceneName(scene());
}

std::vector<engine::Node*> SceneProbe::findAll(const std::function<bool(engine::Node*)>& pred) {
    std::vector<engine::Node*> out;
    if (engine::Scene* s = scene())
        walk(s, [&](engine::Node* n) {
            if (pred(n)) out.push_back(n);
        });
    return out;
}

// Collects every match before taking the first, so the predicate runs on the whole tree even after
// a hit.
engine::Node* SceneProbe::findFirst(const std::function<bool(engine::Node*)>& pred) {
    auto all = findAll(pred);
    return all.empty() ? nullptr : all.front();
}

std::string SceneProbe::pictureOf(const engine::Node* n) {
    if (auto* s = dynamic_cast<const engine::Sprite*>(n)) return s->getFileName();
    if (auto* b = dynamic_cast<const engine::Button*>(n)) return b->getNormalFile();
    if (auto* p = dynamic_cast<const engine::ProgressBar*>(n)) return p->getFileName();
    return "";
}

std::vector<engine::Node*> SceneProbe::byPicture(const std::string& file) {
    return findAll([&](engine::Node* n) { return !isButtonPicture(n) && pictureOf(n) == file; });
}

// A null node passes, as the loop never runs; isShown therefore tests for null itself.
bool SceneProbe::isVisibleInTree(const engine::Node* n) {
    for (; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

bool SceneProbe::isShown(const engine::Node* n) {
    if (!n || !isVisibleInTree(n) || n->getDisplayedOpacity() == 0) return false;
    engine::Rect r = n->worldBoundingBox();
    if (r.size.width <= 0.5f || r.size.height <= 0.5f) return false;
    const engine::Size win = engine::Director::instance().getWinSize();
    // Strict comparisons: in a window 800 wide, a box from x 800 to 900 is not shown, though
    // onScreen accepts the point x = 800.
    return r.getMaxX() > 0 && r.getMaxY() > 0 && r.getMinX() < win.width && r.getMinY() < win.height;
}

// Can lie outside the window for a node that isShown accepts: a box from x -60 to 20 has its
// centre at -20.
engine::Vec2 SceneProbe::centre(const engine::Node* n) {
    engine::Rect r = n->worldBoundingBox();
    return {r.getMidX(), r.getMidY()};
}

bool SceneProbe::onScreen(engine::Vec2 p) {
    const engine::Size win = engine::Director::instance().getWinSize();
    return p.x >= 0 && p.y >= 0 && p.x <= win.width && p.y <= win.height;
}

// The search begins at the parent, so n itself is never the answer.
engine::Node* SceneProbe::ancestorOfType(const engine::Node* n, const char* engineType) {
    for (engine::Node* p = n ? n->getParent() : nullptr; p; p = p->getParent())
        if (std::strcmp(p->engineType(), engineType) == 0) return p;
    return nullptr;
}
