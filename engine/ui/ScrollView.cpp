/*
 * Moves an inner node along one axis inside a clipped view and passes taps on to its buttons. The
 * callbacks set up in init() treat a touch as a press on the button under it until it travels past
 * the tap threshold, then as a drag. When the finger lifts, moving_ hands the content to update(),
 * which springs it back from beyond an end or lets it coast on velocity_. Positions are clamped
 * between minPos() and maxPos(), so the inner container must be at least as large as the view,
 * which setInnerContainerSize() ensures.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Director.h"
#include "engine/ui/Button.h"

namespace engine {

namespace {
constexpr float kDecelerationPerSecond = 0.03f;  // velocity left after one second of coasting
constexpr float kStopSpeed = 8.0f;
constexpr float kSpring = 12.0f;  // bounce-back rate, per second
constexpr float kRubber = 0.5f;   // how much of a drag past the end moves the content
}  // namespace

ScrollView* ScrollView::create() {
    return makeNode<ScrollView>();
}

ScrollView::~ScrollView() {
    // Button has its own release(bool), which ends a press; the Node:: prefix picks the one that
    // drops the reference taken in onTouchBegan.
    if (tapped_) tapped_->Node::release();
    if (listener_) listener_->release();
}

void ScrollView::setSwallowTouches(bool s) {
    swallow_ = s;
    if (listener_) listener_->setSwallowTouches(s);
}

bool ScrollView::init() {
    inner_ = Node::create();
    addChild(inner_);
    auto* l = EventListenerTouchOneByOne::create();
    l->retain();
    listener_ = l;
    l->setSwallowTouches(swallow_);
    l->onTouchBegan = [this](Touch* t, Event*) {
        Vec2 p = t->getLocation();
        if (!visibleInTree() || !viewRectInWorld().containsPoint(p)) return false;
        dragging_ = true;
        moving_ = false;
        passedThreshold_ = false;
        // With moving_ cleared as well, a touch stops a list that is still coasting or springing
        // back.
        velocity_ = 0;
        touchStart_ = lastTouch_ = p;
        lastMoveTime_ = Director::instance().getTotalTime();
        if (Button* b = buttonAt(p)) {
            b->Node::retain();
            tapped_ = b;
            b->press();
        }
        return true;
    };
    l->onTouchMoved = [this](Touch* t, Event*) {
        Vec2 p = t->getLocation();
        if (!passedThreshold_ && p.distance(touchStart_) > kTapSlop) {
            passedThreshold_ = true;
            dropTapped(false, p);  // a drag never clicks the item it started on
        }
        if (passedThreshold_) {
            // Measured from the previous touch, not from touchStart_, so the content doesn't jump
            // by the whole threshold when a drag begins.
            float d = vertical() ? p.y - lastTouch_.y : p.x - lastTouch_.x;
            scrollBy(d);
            double now = Director::instance().getTotalTime();
            // The floor of 1/120 s avoids a division by zero when two moves share a time: 10 units
            // then count as 1200 per second.
            float dt = float(std::max(now - lastMoveTime_, 1.0 / 120));
            velocity_ = d / dt;
            lastMoveTime_ = now;
        } else if (tapped_) {
            tapped_->press();
        }
        lastTouch_ = p;
    };
    l->onTouchEnded = [this](Touch* t, Event*) {
        Vec2 p = t->getLocation();
        dragging_ = false;
        dropTapped(!passedThreshold_, p);
        // A finger that stopped before lifting leaves no fling.
        if (Director::instance().getTotalTime() - lastMoveTime_ > 0.1) velocity_ = 0;
        // Set even after a plain tap, because the touch may have caught the list beyond an end;
        // update() springs it back, or clears the flag if there is nothing to do.
        moving_ = true;
    };
    l->onTouchCancelled = [this](Touch* t, Event*) {
        dragging_ = false;
        dropTapped(false, t->getLocation());
        moving_ = true;
    };
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(l, this);
    scheduleUpdate();
    return true;
}

void ScrollView::onEnter() {
    Node::onEnter();
    setAxisPos(std::clamp(axisPos(), minPos(), maxPos()));
}

void ScrollView::setContentSize(Size viewSize) {
    // Read before the size changes: a vertical offset is measured from minPos(), which depends on
    // contentSize_.
    float offset = inner_ ? scrollOffset() : 0;
    Node::setContentSize(viewSize);
    if (!inner_) return;
    setInnerContainerSize(inner_->getContentSize());
    setAxisPos(std::clamp(vertical() ? minPos() + offset : minPos() - offset, minPos(), maxPos()));
}

// Also returns to the start and stops any motion, so a caller that wants to keep the position has
// to restore it afterwards.
void ScrollView::setInnerContainerSize(Size inner) {
    // Never smaller than the view: short lists sit at the top.
    inner.width = std::max(inner.width, contentSize_.width);
    inner.height = std::max(inner.height, contentSize_.height);
    inner_->setContentSize(inner);
    jumpToTop();
}

Size ScrollView::getInnerContainerSize() const {
    return inner_->getContentSize();
}

void ScrollView::addChildToInner(Node* child, int z) {
    inner_->addChild(child, z);
}

// Vertical: the inner container's y, from (view - inner) at the top to 0 at the bottom.
// Horizontal: its x, from 0 at the start to (view - inner) at the end.
float ScrollView::axisPos() const {
    return vertical() ? inner_->getPositionY() : inner_->getPositionX();
}

void ScrollView::setAxisPos(float v) {
    if (vertical())
        inner_->setPositionY(v);
    else
        inner_->setPositionX(v);
}

float ScrollView::minPos() const {
    Size in = inner_->getContentSize();
    return vertical() ? contentSize_.height - in.height : contentSize_.width - in.width;
}

float ScrollView::maxPos() const {
    return 0;
}

void ScrollView::jumpToTop() {
    setAxisPos(vertical() ? minPos() : 0);
    velocity_ = 0;
    moving_ = false;
}

float ScrollView::scrollOffset() const {
    return vertical() ? axisPos() - minPos() : -axisPos();
}

void ScrollView::scrollBy(float d) {
    float pos = axisPos();
    float lo = minPos(), hi = maxPos();
    // The position before the move decides: with a range of -600 to 0, a move of -20 is halved
    // from -600 but applied in full from -590, and both end at -610.
    if (bounce_) {
        // Past either end the content follows the finger at half speed.
        if ((pos <= lo && d < 0) || (pos >= hi && d > 0)) d *= kRubber;
        setAxisPos(pos + d);
    } else {
        setAxisPos(std::clamp(pos + d, lo, hi));
    }
}

void ScrollView::update(float dt) {
    if (dragging_ || !moving_) return;
    float pos = axisPos(), lo = minPos(), hi = maxPos();
    if (pos < lo - 0.01f || pos > hi + 0.01f) {
        // Spring back to the nearest end.
        float target = pos < lo ? lo : hi;
        // At 1/60 s this covers 0.2 of the way, so 50 units beyond the end become 40. The cap at 1
        // makes a long frame land on the end instead of overshooting it.
        float next = pos + (target - pos) * std::min(1.0f, dt * kSpring);
        if (std::fabs(target - next) < 0.5f) next = target;
        setAxisPos(next);
        velocity_ = 0;
        if (next == target) moving_ = false;
        return;
    }
    if (std::fabs(velocity_) < kStopSpeed) {
        velocity_ = 0;
        moving_ = false;
        return;
    }
    float next = pos + velocity_ * dt;
    // Raising to the power dt makes the slowdown independent of the frame rate: 1000 units per
    // second become 30 after one second.
    velocity_ *= std::pow(kDecelerationPerSecond, dt);
    if (!bounce_ && (next < lo || next > hi)) {
        next = std::clamp(next, lo, hi);
        velocity_ = 0;
        moving_ = false;
    }
    setAxisPos(next);
}

bool ScrollView::visibleInTree() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

Rect ScrollView::viewRectInWorld() const {
    return worldBoundingBox();
}

namespace {
// Searches depth first, last child first and children before their parent, so the later of two
// overlapping buttons wins. A hidden node rules out its whole subtree, while a disabled button
// lets the search go on behind it.
Button* frontButton(Node* n, Vec2 world) {
    if (!n->isVisible()) return nullptr;
    const auto& kids = n->getChildren();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (Button* b = frontButton(*it, world)) return b;
    auto* b = dynamic_cast<Button*>(n);
    if (b && b->isTouchEnabled() && b->hitTest(world)) return b;
    return nullptr;
}
}  // namespace

Button* ScrollView::buttonAt(Vec2 world) const {
    return frontButton(inner_, world);
}

void ScrollView::dropTapped(bool click, Vec2 at) {
    Button* b = tapped_;
    if (!b) return;
    // Cleared before the button is told, so anything the click sets off finds no press pending
    // here; the reference is held until that is over.
    tapped_ = nullptr;
    b->release(click && b->hitTest(at) && viewRectInWorld().containsPoint(at));
    b->Node::release();
}

void ScrollView::visit(Renderer& r, const AffineTransform& parentToWorld, uint8_t parentOpacity) {
    if (!visible_) return;
    AffineTransform toWorld = parentToWorld * nodeToParentTransform();
    Rect view = toWorld.applyToRect({0, 0, contentSize_.width, contentSize_.height});
    r.pushClip(view);
    Node::visit(r, parentToWorld, parentOpacity);
    // The scroll bar: a thin rounded-looking strip along the right (or bottom) edge.
    Size in = inner_->getContentSize();
    float viewLen = vertical() ? contentSize_.height : contentSize_.width;
    float innerLen = vertical() ? in.height : in.width;
    auto alpha = uint8_t(unsigned(scrollBarOpacity_) * parentOpacity / 255 * opacity_ / 255);
    if (scrollBarEnabled_ && alpha > 0 && innerLen > viewLen + 0.5f) {
        float len = std::max(20.0f, viewLen * viewLen / innerLen);
        float travel = viewLen - len;
        // With a view of 400 and an inner length of 1000 the bar is 160 long and can travel 240.
        // An offset of 150 gives 0.25, which puts a vertical bar at y = 180, since y grows
        // upwards. The clamp keeps the bar inside the view during a bounce.
        float frac = std::clamp(scrollOffset() / (innerLen - viewLen), 0.0f, 1.0f);
        constexpr float kThick = 6, kMargin = 4;
        Rect bar = vertical() ? Rect{contentSize_.width - kThick - kMargin, travel * (1 - frac), kThick, len}
                              : Rect{travel * frac, kMargin, len, kThick};
        r.fillQuad(Quad::of(toWorld, bar.getMinX(), bar.getMinY(), bar.getMaxX(), bar.getMaxY()),
                   {60, 60, 60, alpha});
    }
    r.popClip();
}

}  // namespace engine
