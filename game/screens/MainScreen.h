#pragma once
// The title screen: the cook slides in with the title, four buttons arrive, Play leads to the
// level select. It also owns the background-music switch (`sound`).
#include "engine/scene/Layer.h"

namespace engine {
class Button;
class Event;
class ParticleSystem;
class Scene;
class Sprite;
class Touch;
}  // namespace engine

class MainScreen : public engine::Layer {
  public:
    static engine::Scene* createScene();
    static MainScreen* create();
    bool init() override;
    void onEnter() override;

    // Replaces the screen by the level select.
    void Redirect(float dt);
    void Tap_Sound();
    // Buttons of the exit-confirmation layer (tags 1 yes, 2 more games, 3 no).
    void OnButtonClick(engine::Button* sender);

    engine::Sprite* background = nullptr;
    engine::Node* group = nullptr;  // everything that slides in from the right
    engine::Sprite* eyeWhites = nullptr;
    engine::Sprite* eyeballs = nullptr;
    engine::Sprite* cook = nullptr;
    engine::Sprite* eyelids = nullptr;
    engine::Sprite* cookHand = nullptr;
    engine::Sprite* title = nullptr;
    engine::Sprite* playButton = nullptr;
    engine::Sprite* soundButton = nullptr;
    engine::Sprite* moreButton = nullptr;
    engine::Sprite* rateButton = nullptr;
    engine::ParticleSystem* playBurst = nullptr;
    // The parents' corner's way in: top left, out of the play, answering only a 2 s hold.
    engine::Sprite* cornerButton = nullptr;

    // Built but never opened: the back key quits at once.
    engine::Layer* exitLayer = nullptr;
    engine::Button* exitDimmer = nullptr;
    engine::Sprite* exitText = nullptr;
    engine::Button* exitYes = nullptr;
    engine::Button* exitMore = nullptr;
    engine::Button* exitNo = nullptr;

  private:
    void buildCook();
    void buildButtons();
    void buildExitLayer();
    void applySoundSetting();
    void toggleSound();
    void installListeners();
    void holdCornerButton();
    void releaseCornerButton();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    bool holdingCorner_ = false;
};
