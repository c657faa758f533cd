#pragma once
// A five-second pause with a filling bar between the level-complete panel and the next
// station, while a rectangle banner is on show. When the bar is full it opens `RedirectView`.
#include "engine/scene/Layer.h"

namespace engine {
class Event;
class Label;
class ProgressBar;
class Scene;
class Sprite;
class Touch;
}  // namespace engine

class LoadingScreen : public engine::Layer {
  public:
    static constexpr float kFillSeconds = 5.0f;

    // Stores `redirectView` in RedirectView: 1-7 a level, 0 the level select, -1 the title screen.
    static engine::Scene* createScene(int redirectView);
    static LoadingScreen* create();
    bool init() override;
    void onEnter() override;
    void update(float dt) override;

    void redirectToScreen();

    engine::Sprite* background = nullptr;
    engine::Sprite* barBack = nullptr;
    engine::ProgressBar* bar = nullptr;
    engine::Label* percentage = nullptr;
    engine::Sprite* caption = nullptr;
    engine::Sprite* icon = nullptr;

  private:
    void installListeners();
    void showPercentage();
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
};
