#pragma once
// The scene graph node. The tree owns its nodes (each parent holds a reference on its
// children); game code keeps plain pointers. A node's actions and timers die with it.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Action;
class Renderer;
class Scene;

class Node : public Ref {
public:
    static Node* create();

    // Engine class name for the dump ("Node", "Sprite", "Layer", ...).
    virtual const char* engineType() const { return "Node"; }
    // Most-derived class name when it is a game class (outside namespace engine), else "".
    std::string gameClass() const;

    // --- geometry (all in the parent's space) ---
    void setPosition(Vec2 p) { position_ = p; transformDirty_ = true; }
    void setPosition(float x, float y) { setPosition({x, y}); }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition({x, position_.y}); }
    void setPositionY(float y) { setPosition({position_.x, y}); }

    void setAnchorPoint(Vec2 a) { anchor_ = a; transformDirty_ = true; }
    Vec2 getAnchorPoint() const { return anchor_; }
    // When set, the position places the node's origin (as at scale 1) while scaling and
    // rotation still turn about the anchor: a full-screen layer at (0, 0) that grows from its
    // centre.
    void setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchorForPosition_ = ignore; transformDirty_ = true; }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }
    virtual void setContentSize(Size s) { contentSize_ = s; transformDirty_ = true; }
    Size getContentSize() const { return contentSize_; }

    void setScale(float s) { scaleX_ = scaleY_ = s; transformDirty_ = true; }
    void setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; transformDirty_ = true; }
    void setScaleX(float s) { scaleX_ = s; transformDirty_ = true; }
    void setScaleY(float s) { scaleY_ = s; transformDirty_ = true; }
    // Uniform scale; with different x and y it reports x.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    void setRotation(float degrees) { rotation_ = degrees; transformDirty_ = true; }  // clockwise
    float getRotation() const { return rotation_; }

    // Own opacity 0-255; drawn opacity multiplies it down the tree.
    void setOpacity(uint8_t o) { opacity_ = o; }
    uint8_t getOpacity() const { return opacity_; }
    uint8_t getDisplayedOpacity() const;
    void setColor(Color3B c) { color_ = c; }
    Color3B getColor() const { return color_; }

    void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& getName() const { return name_; }

    // --- tree ---
    void addChild(Node* child);
    void addChild(Node* child, int z);
    void addChild(Node* child, int z, int tag);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren();
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    Node* getParent() const { return parent_; }
    // Sorted by z, then insertion order (the draw order, back to front).
    const std::vector<Node*>& getChildren() const;
    Node* getChildByTag(int tag) const;
    size_t getChildrenCount() const { return children_.size(); }
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return z_; }
    bool isRunning() const { return running_; }  // in the running scene's tree
    Scene* getScene() const;

    // --- transforms ---
    Rect getBoundingBox() const;  // content rectangle after anchor, scale, rotation; parent's space
    AffineTransform nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    Rect worldBoundingBox() const;  // bounding box in design (world) space

    // --- actions (owned by this node; die with it) ---
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;
    size_t getNumberOfRunningActionsByTag(int tag) const;

    // --- timers (owned by this node; deterministic under the fixed step) ---
    using TimerCallback = std::function<void(float dt)>;
    // repeat: extra firings after the first (0 = once); kRepeatForever for no end.
    static constexpr unsigned kRepeatForever = 0xfffffffe;
    void schedule(TimerCallback cb, float interval, unsigned repeat, float delay, const std::string& key);
    void schedule(TimerCallback cb, float interval, const std::string& key);
    void scheduleOnce(TimerCallback cb, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Per-frame update(dt) while in the running scene.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) {}

    // Stops actions and timers of this node and its subtree.
    void cleanup();

    // --- lifecycle hooks (entering / leaving the running scene) ---
    virtual void onEnter();
    virtual void onExit();

    // --- drawing ---
    virtual void visit(Renderer& r, const AffineTransform& parentToWorld, uint8_t parentOpacity);
    virtual void draw(Renderer& r, const AffineTransform& toWorld, uint8_t drawnOpacity) {}

    // Set-up after construction; a false result makes create() fail (see makeNode).
    virtual bool init() { return true; }

    Node();
    ~Node() override;

protected:
    void sortChildrenIfNeeded() const;

    Vec2 position_;
    Vec2 anchor_{0, 0};
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
    uint8_t opacity_ = 255;
    Color3B color_;
    bool visible_ = true;
    bool ignoreAnchorForPosition_ = false;
    bool running_ = false;
    mutable bool transformDirty_ = true;
    int tag_ = -1;
    int z_ = 0;
    uint64_t orderOfArrival_ = 0;
    std::string name_;
    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool childrenDirty_ = false;
    bool updateScheduled_ = false;
    mutable AffineTransform transform_;
    // Set once the managers hold something for this node, so destroying a plain node skips them.
    bool hasActions_ = false, hasTimers_ = false, hasListeners_ = false;
    friend class Director;
    friend class ActionManager;
    friend class Scheduler;
    friend class EventDispatcher;
    friend struct OwnerWalker;
};

// The create() pattern for any node class: construct, init(), hand to the release pool.
// Returns nullptr (and frees the object) when init() fails.
template <class T, class... Args>
T* makeNode(Args&&... args) {
    T* n = new T(std::forward<Args>(args)...);
    if (!n->init()) {
        delete n;
        return nullptr;
    }
    n->autorelease();
    return n;
}

}  // namespace engine
