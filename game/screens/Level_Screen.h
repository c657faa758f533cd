#pragma once
// The level select: seven dishes open out one after the other; tapping one starts its station
// a second later. Home and the back key lead back to the title screen.
#include <array>

#include "engine/scene/Layer.h"

namespace engine {
class Event;
class ParticleSystem;
class Scene;
class Sprite;
class Touch;
}  // namespace engine

class Level_Screen : public engine::Layer {
  public:
    static constexpr int kLevels = 7;

    static engine::Scene* createScene();
    static Level_Screen* create();
    bool init() override;
    void onEnter() override;

    // One wave of the pictures' idle bobbing.
    void IdleEffect(float dt);
    // Opens the station of `whichLevel`.
    void Redirect(float dt);
    // Back to the title screen.
    void HomeRedirect(float dt);
    // Unlocks `rewardLevel` once a rewarded video has been watched (nothing schedules it yet).
    void CheckReward(float dt);
    void Tap_Sound();

    engine::Sprite* background = nullptr;
    engine::Node* cookGroup = nullptr;
    engine::Sprite* eyeWhites = nullptr;
    engine::Sprite* eyeballs = nullptr;
    engine::Sprite* cook = nullptr;
    engine::Sprite* eyelids = nullptr;
    engine::Sprite* ring = nullptr;
    std::array<engine::Sprite*, kLevels> levelPictures{};
    std::array<engine::Sprite*, kLevels> hitAreas{};  // invisible; their scaled boxes are what is tapped
    engine::ParticleSystem* playBurst = nullptr;
    engine::Sprite* homeButton = nullptr;

    // Rewarded-video unlock layer, kept closed (scale 0).
    engine::Layer* videoLayer = nullptr;
    engine::Sprite* videoShade = nullptr;
    engine::Sprite* videoPopup = nullptr;
    engine::Sprite* watchButton = nullptr;
    engine::Sprite* videoCloseButton = nullptr;
    int rewardLevel = 0;  // the level a watched video unlocks, 5-7; 0 = none chosen

  private:
    void buildCook();
    void buildLevels();
    void buildVideoLayer();
    void installListeners();
    bool videoLayerOpen() const;
    void onVideoLayerTouch(engine::Vec2 p);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
};
