#pragma once
// A touch button: a picture that runs its click handler when a press that began on it ends
// inside it. While visible and touch-enabled it swallows touches that begin on its box.
#include <functional>
#include <string>

#include "engine/scene/Node.h"

namespace engine {

class Sprite;
class EventListenerTouchOneByOne;

class Button : public Node {
public:
    static Button* create(const std::string& normalPicture, const std::string& pressedPicture = "");
    const char* engineType() const override { return "Button"; }

    using ClickHandler = std::function<void(Button*)>;
    void addClickEventListener(ClickHandler h) { onClick_ = std::move(h); }
    void setPressedActionEnabled(bool zoom) { zoomOnPress_ = zoom; }
    void setTouchEnabled(bool e) { touchEnabled_ = e; }
    bool isTouchEnabled() const { return touchEnabled_; }
    void setEnabled(bool e) { touchEnabled_ = e; }
    bool isHighlighted() const { return pressed_; }
    void loadTextureNormal(const std::string& picture);
    const std::string& getNormalFile() const;
    Sprite* getRendererNormal() const { return normal_; }

    bool init() override;
    void onEnter() override;
    explicit Button(std::string normal, std::string pressed);
    ~Button() override;

    // The touch handlers, public so scroll views can forward a tap.
    bool hitTest(Vec2 world) const;
    void press();
    void release(bool inside);

private:
    std::string normalFile_, pressedFile_;
    Sprite* normal_ = nullptr;
    ClickHandler onClick_;
    bool zoomOnPress_ = false;
    bool touchEnabled_ = true;
    bool pressed_ = false;   // drawn pressed (finger on it)
    bool tracking_ = false;  // a press began on it and has not ended
    bool visibleInTree() const;
    bool insideScrollView() const;
    void showPressed(bool p);
    EventListenerTouchOneByOne* listener_ = nullptr;
};

}  // namespace engine
