#include "screens/PopupEntry.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "common/GameState.h"
#include "common/GameUtils.h"
#include "common/SceneInput.h"
#include "engine/actions/Action.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/platform/Paths.h"
#include "engine/render/PictureFile.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Transition.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "screens/Level_Screen.h"
#include "screens/SettingPanel.h"
#include "stations/StationRegistry.h"

using namespace engine;

namespace {

struct CardLayout {
    const char* picture;
    Vec2 at;
    float goScale;
    Vec2 goAt;  // in the card
};
constexpr CardLayout kStartCard{"MakingPopu1.png", {692, 292}, 1.0f, {358, 164}};
constexpr CardLayout kDoneCard{"MakingPopu2.png", {1036, 182}, 0.7f, {194, 78}};
constexpr CardLayout kDecorateCard{"Decorate_Popup1.png", {692, 292}, 1.0f, {358, 164}};
constexpr const char* kFinaleCook = "DecorationCharecter2.png";

const CardLayout& layoutFor(int variant) {
    switch (variant) {
        case 2:
        case 4:
            return kDoneCard;
        case 3:
            return kDecorateCard;
        default:
            return kStartCard;
    }
}

// Star k = 1..3 pops in at this time after the press.
constexpr float kStarDelays[SettingPanel::kStars] = {1.0f, 1.2f, 1.4f};

}  // namespace

PopupEntry* PopupEntry::create() {
    return makeNode<PopupEntry>();
}

std::vector<std::string> PopupEntry::swappedInPictures() {
    return {kStartCard.picture, kDoneCard.picture, kDecorateCard.picture, kFinaleCook};
}

PopupEntry::~PopupEntry() {
    forgetOverlay(this);
}

bool PopupEntry::init() {
    if (!Layer::init()) return false;

    // Keeps every touch on the card's screen away from the scene below.
    blocker = Button::create("Transprant_Image.png");
    blocker->setPressedActionEnabled(false);
    blocker->setPosition(700, 384);
    addChild(blocker, 0);

    buildCook();
    buildCard();
    applyVariant(PopupType);
    installListeners();
    return true;
}

void PopupEntry::onEnter() {
    Layer::onEnter();
    // The scene that led here may have switched touches off after it was built.
    Director::instance().getEventDispatcher().setEnabled(true);
}

void PopupEntry::buildCook() {
    cookGroup = Node::create();
    cookGroup->setPosition(1500, -90);
    addChild(cookGroup, 0);
    cookGroup->runAction(
        Sequence::create({DelayTime::create(0.4f), EaseBackInOut::create(MoveTo::create(0.7f, {0, -90}))}));

    cook = createSprite(cookGroup, "DecorationCharecter1.png", {1012, -190}, 1, 1, 0);
    if (whichLevel >= 1 && whichLevel <= StationRegistry::kLevels) {
        char file[40];
        std::snprintf(file, sizeof file, "DecorationCharecterCloth%d.png", whichLevel);
        clothes = createSprite(cookGroup, file, {1012, -190}, 1, 1, 0);
    } else {
        // No dish, no apron: better bare than a placeholder picture on the cook.
        clothes = Sprite::create();
        clothes->setPosition(1012, -190);
        cookGroup->addChild(clothes, 0);
    }
    eyeWhites = createSprite(cookGroup, "DecorationCharecterWhitePart.png", {1120, 560}, 1, 1, 0);
    eyeballs = createSprite(cookGroup, "DecorationCharecterEyeBall.png", {1120, 560}, 1, 1, 0);
    face = createSprite(cookGroup, "DecorationCharecterFace.png", {1120, 560}, 1, 1, 0);
    eyelids = createSprite(cookGroup, "DecorationCharecterEB.png", {1120, 560}, 1, 1, 0);
    eyelids->setVisible(false);
    const float pause = float(randomInt(1, 3));
    eyelids->runAction(
        RepeatForever::create(Sequence::create({DelayTime::create(pause), Blink::create(0.5f, 1)})));

    plate = createSprite(cookGroup, "DecorationView_Plate.png", {620, 294}, 0.6f, 0.6f, 0);
    plate->setVisible(false);

    photo = Sprite::create();
    photo->setPosition(620, 390);
    photo->setScale(0.7f);
    cookGroup->addChild(photo, 0);
}

void PopupEntry::buildCard() {
    card = createSprite(this, kStartCard.picture, kStartCard.at, 0, 0, 2);
    card->runAction(Sequence::create({DelayTime::create(1.5f), ScaleTo::create(0.3f, 1.0f)}));

    goButton = Button::create("Decorate_PopupYesBtn.png");
    goButton->setPosition(kStartCard.goAt);
    goButton->addClickEventListener([this](Button* b) { OnButtonClick(b); });
    card->addChild(goButton, 0);
}

void PopupEntry::applyVariant(int variant) {
    const CardLayout& layout = layoutFor(variant);
    card->setTexture(layout.picture);
    card->setPosition(layout.at);
    goButton->setScale(layout.goScale);
    goButton->setPosition(layout.goAt);

    if (variant == 4) {
        plate->setVisible(whichLevel != 7);  // the popcorn box stands without a plate
        showPhoto();
        cook->setTexture(kFinaleCook);
    }
}

void PopupEntry::showPhoto() {
    // Read from disk every time, past the picture cache: the photo is rewritten under the same
    // name for every dish, and an older one must never stand in for the one just taken.
    const std::string path = getWritablePath() + kPhotoFile;
    if (Director::instance().isRealTime() && !pictureFileReady(path)) {
        // A window's frames never wait for the photo: it is decoded on a worker once its write is
        // done, and the card takes it on the first frame it is in.
        schedule(
            [this, path](float) {
                if (!pictureFileReady(path)) return;
                unschedule(kPhotoTimer);
                showPhoto();
            },
            0, kPhotoTimer);
        return;
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return;  // no photo taken: none shown
    Texture* picture = loadPictureFile(path);
    if (!picture) return;  // unreadable: shown as no photo
    photo->setTexture(picture);
    picture->release();  // the sprite holds its own reference
}

void PopupEntry::installListeners() {
    // Claims every touch and every back key, and does nothing with them.
    installSceneInput(this, {});
}

void PopupEntry::Tap_Sound() {
    TapSound();
}

void PopupEntry::OnButtonClick(Button*) {
    Tap_Sound();
    switch (PopupType) {
        case 1:
        case 3:
            goButton->setTouchEnabled(false);
            runAction(
                Sequence::create({DelayTime::create(0.2f), FadeTo::create(0.5f, 0), RemoveSelf::create()}));
            break;
        case 2:
            goButton->setTouchEnabled(false);
            DecorationViewNo = whichLevel;
            runAction(Sequence::create({
                DelayTime::create(0.2f),
                FadeTo::create(0.5f, 0),
                CallFunc::create([] {
                    // Until the decoration scene is in the game the finished dish leads to the
                    // level select, so the child is never left on a faded, blocked screen.
                    Scene* next = StationRegistry::createDecoration();
                    if (!next) next = Level_Screen::createScene();
                    Director::instance().replaceScene(TransitionFadeTR::create(1.0f, next));
                }),
            }));
            break;
        case 4:
            goButton->setTouchEnabled(false);
            openLevelComplete();
            break;
        default:
            break;
    }
}

void PopupEntry::openLevelComplete() {
    completePanel = SettingPanel::create();
    addChild(completePanel, 101);
    completePanel->menuButton->setVisible(false);
    completePanel->completeLayer->runAction(
        Sequence::create({DelayTime::create(0.5f), ScaleTo::create(0.2f, 1.0f)}));

    starCount = randomInt(1, SettingPanel::kStars);
    for (int k = 1; k <= starCount; ++k) {
        completePanel->stars[k - 1]->runAction(Sequence::create({
            DelayTime::create(kStarDelays[k - 1]),
            CallFunc::create([] { AudioEngine::instance().playEffect("star_animation.mp3"); }),
            ScaleTo::create(0.3f, 1.0f),
        }));
    }
}
