#pragma once
// The card that frames each level: the cook, dressed for the dish, slides in, the card pops
// up, and its one button moves the level on. `PopupType` chooses the variant:
// 1 start of cooking, 2 dish finished, 3 start of decorating, 4 the photo and the stars.
#include <string>
#include <vector>

#include "engine/scene/Layer.h"

namespace engine {
class Button;
class Event;
class Sprite;
class Touch;
}  // namespace engine

class SettingPanel;

class PopupEntry : public engine::Layer {
  public:
    static constexpr const char* kPhotoFile = "HomeScreen.png";

    static PopupEntry* create();
    // The pictures it swaps in after it is built: every variant's card (its card table) and the
    // cook's face at the finale.
    static std::vector<std::string> swappedInPictures();
    ~PopupEntry() override;
    bool init() override;
    void onEnter() override;

    // The go button's handler.
    void OnButtonClick(engine::Button* sender);
    void Tap_Sound();

    engine::Button* blocker = nullptr;
    engine::Node* cookGroup = nullptr;
    engine::Sprite* cook = nullptr;
    engine::Sprite* clothes = nullptr;
    engine::Sprite* eyeWhites = nullptr;
    engine::Sprite* eyeballs = nullptr;
    engine::Sprite* face = nullptr;
    engine::Sprite* eyelids = nullptr;
    engine::Sprite* plate = nullptr;
    engine::Sprite* photo = nullptr;
    engine::Sprite* card = nullptr;
    engine::Button* goButton = nullptr;
    // Variant 4: shows the photo just taken, at once where it can be read without waiting; in a
    // window, on the first frame after its decode is in. Shows none when there is no file.
    void showPhoto();
    // Stops waiting for a photo that will not come (its write failed).
    void giveUpPhoto() { unschedule(kPhotoTimer); }

    // The level-complete panel, once variant 4's button opened it.
    SettingPanel* completePanel = nullptr;
    // Number of stars the level-complete panel shows (variant 4, after the press), 1-3.
    int starCount = 0;

  private:
    void buildCook();
    void buildCard();
    void applyVariant(int variant);
    static constexpr const char* kPhotoTimer = "photo";
    void installListeners();
    void openLevelComplete();
};
