#pragma once
// Vertical scroll view: children live in an inner container of the inner size and are clipped
// to the view. A drag scrolls (with bounce at the ends); a tap that doesn't move past a small
// threshold clicks the button under it.
#include "engine/scene/Node.h"

namespace engine {

class ScrollView : public Node {
public:
    enum class Direction { Vertical, Horizontal, Both };
    static ScrollView* create();
    const char* engineType() const override { return "ScrollView"; }

    void setDirection(Direction d) { direction_ = d; }
    void setContentSize(Size viewSize) override;  // the visible window
    void setInnerContainerSize(Size inner);
    Size getInnerContainerSize() const;
    Node* getInnerContainer() const { return inner_; }
    void setBounceEnabled(bool b) { bounce_ = b; }
    void setScrollBarOpacity(uint8_t o) { scrollBarOpacity_ = o; }
    void setScrollBarEnabled(bool e) { scrollBarEnabled_ = e; }
    void setSwallowTouches(bool s);
    // Children added to the view go into the inner container.
    void addChildToInner(Node* child, int z = 0);
    void jumpToTop();
    // Inner container offset: 0 at the top, grows as the list scrolls up.
    float scrollOffset() const;
    bool isScrolling() const { return dragging_ || moving_; }

    ~ScrollView() override;
    // A finger that moves further than this (design units) is dragging, not tapping.
    static constexpr float kTapSlop = 12.0f;
    bool init() override;
    void onEnter() override;
    void update(float dt) override;
    void visit(Renderer& r, const AffineTransform& parentToWorld, uint8_t parentOpacity) override;

private:
    Node* inner_ = nullptr;
    Direction direction_ = Direction::Vertical;
    bool bounce_ = false, scrollBarEnabled_ = true, swallow_ = true;
    uint8_t scrollBarOpacity_ = 255;
    bool dragging_ = false, moving_ = false, passedThreshold_ = false;
    float velocity_ = 0;
    Vec2 touchStart_, lastTouch_;
    double lastMoveTime_ = 0;
    class Button* tapped_ = nullptr;
    class EventListenerTouchOneByOne* listener_ = nullptr;

    bool vertical() const { return direction_ != Direction::Horizontal; }
    // The inner container's coordinate along the scroll axis and its allowed range.
    float axisPos() const;
    void setAxisPos(float v);
    float minPos() const;
    float maxPos() const;
    void scrollBy(float delta);
    Button* buttonAt(Vec2 world) const;
    void dropTapped(bool click, Vec2 at);
    bool visibleInTree() const;
    Rect viewRectInWorld() const;
};

}  // namespace engine
