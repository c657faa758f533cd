#include "engine/ui/Button.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"

namespace engine {

namespace {
constexpr float kPressZoom = 1.1f;
}

Button::Button(std::string normal, std::string pressed)
    : normalFile_(std::move(normal)), pressedFile_(std::move(pressed)) {
    anchor_ = {0.5f, 0.5f};
}

Button::~Button() {
    if (listener_) listener_->release();
}

Button* Button::create(const std::string& normalPicture, const std::string& pressedPicture) {
    return makeNode<Button>(normalPicture, pressedPicture);
}

bool Button::init() {
    normal_ = normalFile_.empty() ? Sprite::create() : Sprite::create(normalFile_);
    if (!normal_) return false;
    addChild(normal_);
    setContentSize(normal_->getContentSize());
    normal_->setPosition(contentSize_.width / 2, contentSize_.height / 2);

    listener_ = EventListenerTouchOneByOne::create();
    listener_->retain();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event*) {
        // Inside a scroll view the view decides between a tap and a drag, and forwards taps.
        if (!touchEnabled_ || !visibleInTree() || insideScrollView()) return false;
        if (!hitTest(t->getLocation())) return false;
        press();
        return true;
    };
    listener_->onTouchMoved = [this](Touch* t, Event*) {
        if (tracking_) showPressed(hitTest(t->getLocation()));
    };
    listener_->onTouchEnded = [this](Touch* t, Event*) { release(hitTest(t->getLocation())); };
    listener_->onTouchCancelled = [this](Touch*, Event*) { release(false); };
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener_, this);
    return true;
}

void Button::onEnter() {
    // After Director::reset() dropped every listener, a kept button signs up again.
    if (listener_ && !listener_->getOwner())
        Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener_, this);
    Node::onEnter();
}

void Button::loadTextureNormal(const std::string& picture) {
    normalFile_ = picture;
    normal_->setTexture(picture);
    setContentSize(normal_->getContentSize());
    normal_->setPosition(contentSize_.width / 2, contentSize_.height / 2);
}

const std::string& Button::getNormalFile() const {
    return normalFile_;
}

bool Button::visibleInTree() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

bool Button::insideScrollView() const {
    for (const Node* n = getParent(); n; n = n->getParent())
        if (dynamic_cast<const ScrollView*>(n)) return true;
    return false;
}

bool Button::hitTest(Vec2 world) const {
    // The world box first: it is empty at scale 0, where the inverse below does not exist.
    if (!worldBoundingBox().containsPoint(world)) return false;
    Vec2 p = convertToNodeSpace(world);
    return p.x >= 0 && p.y >= 0 && p.x <= contentSize_.width && p.y <= contentSize_.height;
}

void Button::showPressed(bool p) {
    if (p == pressed_) return;
    pressed_ = p;
    if (!pressedFile_.empty()) normal_->setTexture(p ? pressedFile_ : normalFile_);
    // The picture zooms, not the button: its hit box stays where the child expects it.
    if (zoomOnPress_) normal_->setScale(p ? kPressZoom : 1.0f);
}

void Button::press() {
    tracking_ = true;
    showPressed(true);
}

void Button::release(bool inside) {
    bool wasTracking = tracking_;
    tracking_ = false;
    showPressed(false);
    if (!wasTracking || !inside || !touchEnabled_ || !visibleInTree() || !onClick_) return;
    // A copy: the handler may replace itself (or remove the button, which lives to frame end).
    ClickHandler h = onClick_;
    h(this);
}

}  // namespace engine
