#pragma once
// The overlay every station and the decoration scene carry: a Menu button (and the back key)
// opening a small menu, and, hidden until the last popup shows it, the level-complete panel.
#include <array>

#include "engine/scene/Layer.h"

namespace engine {
class Button;
class Event;
class ParticleSystem;
class Sprite;
class Touch;
}  // namespace engine

class SettingPanel : public engine::Layer {
  public:
    static constexpr int kStars = 3;

    static SettingPanel* create();
    ~SettingPanel() override;
    bool init() override;
    void onEnter() override;

    // The menu's buttons: 1 levels, 2 more games, 3 close.
    void OnButtonClick(engine::Button* sender);
    // The level-complete buttons: 1 Next, 2 Play again, 3 Home, 4 Levels, 5 Rate.
    void CompleteButtonClick(engine::Button* sender);
    // Opens or closes the menu, swapping the top banner for the rectangle banner while open.
    void toggleMenu();
    bool isMenuOpen() const { return menuOpen; }

    // The level `whichLevel` leads to after Next: 1-5 the next one, 6 and 7 (or anything
    // else) 0, which has no stored key and so leads to the level select.
    static int levelAfter(int level);

    // Menu face.
    engine::Layer* menuLayer = nullptr;
    engine::Button* menuDimmer = nullptr;
    engine::Button* levelsButton = nullptr;
    engine::Button* moreButton = nullptr;
    engine::Button* closeButton = nullptr;
    engine::Sprite* menuButton = nullptr;

    // Level-complete face.
    engine::Layer* completeLayer = nullptr;
    engine::ParticleSystem* confetti = nullptr;
    engine::Button* completeBlocker = nullptr;
    engine::Sprite* board = nullptr;
    engine::Sprite* heading = nullptr;
    engine::Sprite* praise = nullptr;
    engine::Sprite* starSlots = nullptr;
    std::array<engine::Sprite*, kStars> stars{};
    engine::Button* nextButton = nullptr;
    engine::Button* playAgainButton = nullptr;
    engine::Button* homeButton = nullptr;
    engine::Button* levelsCompleteButton = nullptr;
    engine::Button* rateButton = nullptr;

    bool menuOpen = false;

  private:
    void buildMenu();
    void buildComplete();
    void installListeners();
    void openMenu();
    void closeMenu();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
};
