#pragma once
// The last scene of every level: the finished dish (DecorationViewNo) on a plate, categories on
// the left, their items on the right. Every category used shows Done, which photographs the dish
// into "HomeScreen.png" and leads through the last popup to the level-complete panel.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"
#include "decoration/DecorationDish.h"

class PopupEntry;

namespace engine {
class Button;
class Scene;
class ScrollView;
class Sprite;
class Touch;
class Event;
class PngWriteJob;
}  // namespace engine

class DecorationView : public engine::Layer {
  public:
    static constexpr int kMaxCategories = DecorationDish::kMaxCategories;
    static constexpr const char* kPhotoFile = "HomeScreen.png";

    static engine::Scene* createScene();
    static DecorationView* create();
    // Every picture the scene shows for dish `number` (its table row), for decoding ahead.
    static std::vector<std::string> pictures(int number);
    bool init() override;

    // Category button k (its tag) pressed.
    void OnButtonClick(engine::Button* sender);
    // Item button j (its tag) of the category whose list holds it pressed.
    void OnButtonClickThumb(engine::Button* sender);
    // Renders the dish layer alone into "HomeScreen.png" in the writable folder. The PNG is
    // compressed and written on a picture worker; a window's frame does not wait for it (its
    // line and photoTaken come on a later frame), the fixed-step harness does.
    void capture_photo();
    void onExit() override;
    void Tap_Sound();

    // Full path of the photo in the writable folder.
    static std::string photoPath();

    const DecorationDish* dish = nullptr;

    engine::Sprite* background = nullptr;
    engine::Sprite* leftPanel = nullptr;
    engine::Sprite* rightPanel = nullptr;
    engine::Sprite* plate = nullptr;
    engine::Node* dishLayer = nullptr;
    std::vector<engine::Sprite*> basePictures;
    engine::Sprite* topPicture = nullptr;  // over the use items (dish 1's extra, dish 6's bowl front)
    engine::Sprite* doneButton = nullptr;

    engine::ScrollView* categoryList = nullptr;
    std::array<engine::Button*, kMaxCategories> categoryButtons{};
    std::array<engine::ScrollView*, kMaxCategories> itemLists{};
    std::array<std::vector<engine::Button*>, kMaxCategories> itemButtons;
    std::array<engine::Sprite*, kMaxCategories> useItems{};

    int currentCategory = 1;
    std::array<bool, kMaxCategories> used{};
    int endedTouches = 0;
    bool photoTaken = false;  // the last photo's file is in place (once its write is done)

  private:
    static constexpr const char* kPhotoTimer = "photo";

    // The write of the photo is done: its line, photoTaken, and the popup's decode started.
    void photoWritten();
    // Waits for a photo still being written, then as photoWritten.
    void finishPhoto();
    // The last popup shows no photo (this dish's could not be saved).
    void noPhotoOnCard();
    void buildDish();
    void buildCategoryList();
    void buildItemLists();
    void installListeners();
    void chooseItem(int category, int item);
    void updateUnlocksAndDone();
    bool allCategoriesUsed() const;
    void pressDone();
    // Done takes a press: shown, available and under the finger (scene space).
    bool doneReady(engine::Vec2 p) const;
    void showFinalPopup();
    engine::Sprite* basePicture(const char* file) const;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    void preparePhotoTarget();

    std::shared_ptr<engine::PngWriteJob> photoWrite_;  // being written, until photoWritten
    // What the dish is drawn into for its photo, and the renderer that made it.
    std::unique_ptr<engine::RenderTarget> photoTarget_;
    engine::Renderer* photoRenderer_ = nullptr;
    PopupEntry* finalPopup_ = nullptr;                  // the last popup, a child once shown
};
