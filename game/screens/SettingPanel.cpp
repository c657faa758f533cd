/*
 * Puts two faces on one full-screen layer: a small menu that grows from and shrinks back to
 * nothing, and a level-complete board that is built at scale 0 and left for other code to show.
 * The Menu sprite and the back key both go through toggleMenu(), while the buttons of each face
 * share one click handler that picks its action by tag. Opening and closing the menu also swaps
 * the ad banners, so `menuOpen`, the layer's scale and the banners change together. Leaving
 * buttons replace the scene and depend on the global `whichLevel`; most also switch the shared
 * event dispatcher off, and onEnter() switches it on again.
 */
#include "screens/SettingPanel.h"

#include <cstdio>
#include <functional>

#include "common/GameState.h"
#include "common/Settings.h"
#include "common/GameUtils.h"
#include "common/SceneInput.h"
#include "common/Plinket.h"
#include "engine/actions/Action.h"
#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Transition.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "screens/Level_Screen.h"
#include "screens/LoadingScreen.h"
#include "screens/MainScreen.h"
#include "screens/ParentalGate.h"
#include "screens/ScreenLayer.h"

using namespace engine;

namespace {

// Tag of the menu layer's open/close animation, so a quick second toggle replaces the first.
constexpr int kMenuAnimationTag = 3401;
constexpr float kLeaveSeconds = 1.0f;
// Between the menu layer (50) and the level-complete layer (100).
constexpr int kMenuButtonZ = 60;

// The tag is the only thing the click handlers look at, so it must match a case in the handler
// passed here. An empty handler is allowed and leaves the button without a listener.
Button* addButton(Node* parent, const char* picture, int tag, Vec2 at, float scale, int z,
                  std::function<void(Button*)> handler) {
    Button* button = Button::create(picture);
    button->setTag(tag);
    button->setPosition(at);
    button->setScale(scale);
    if (handler) button->addClickEventListener(std::move(handler));
    parent->addChild(button, z);
    return button;
}

// The dispatcher belongs to the Director, not to this panel, so it stays off across the scene
// change until something switches it on again.
void switchTouchesOff() {
    Director::instance().getEventDispatcher().setEnabled(false);
}

}  // namespace

SettingPanel* SettingPanel::create() {
    return makeNode<SettingPanel>();
}

SettingPanel::~SettingPanel() {
    forgetOverlay(this);
}

bool SettingPanel::init() {
    if (!Layer::init()) return false;
    buildMenu();
    buildComplete();
    // Comes after buildMenu() because the listener is attached to `menuButton`, which is still
    // null before that.
    installListeners();
    Plinket::hideRectangleBanner();
    Plinket::showBannerAdsTop();
    return true;
}

void SettingPanel::buildMenu() {
    menuLayer = createCentredLayer();
    // Scale 0 is the closed state and agrees with `menuOpen` starting as false. The children are
    // placed as if the menu were full size, and openMenu() grows the layer as a whole.
    menuLayer->setScale(0);
    addChild(menuLayer, 50);

    auto onClick = [this](Button* b) { OnButtonClick(b); };
    // The dimmer has no handler: it only keeps touches from reaching the scene while open.
    menuDimmer = Button::create("Transprant_Image.png");
    // Shares z 10 with the three buttons, so it is added before them to stay behind them.
    menuDimmer->setPosition(700, 384);
    menuDimmer->setScale(1.0f, 1.3f);
    menuLayer->addChild(menuDimmer, 10);
    levelsButton = addButton(menuLayer, "Right.png", 1, {1300, 500}, 1.1f, 10, onClick);
    moreButton = addButton(menuLayer, "MainScreen_MoreBtn.png", 2, {1300, 200}, 1.1f, 10, onClick);
    closeButton = addButton(menuLayer, "Close.png", 3, {1300, 350}, 1.1f, 10, onClick);

    // Above the menu layer, so its own dimmer does not keep it from closing the menu it opened.
    menuButton = createSprite(this, "Menu.png", {70, 568}, 1.1f, 1.1f, kMenuButtonZ);
}

void SettingPanel::buildComplete() {
    completeLayer = createCentredLayer();
    completeLayer->setScale(0);
    addChild(completeLayer, 100);

    confetti = ParticleSystem::create("Full_Phase_Complete_Particle.plist");
    confetti->setPosition(700, 584);
    confetti->setScale(1.5f, 1.0f);
    completeLayer->addChild(confetti, 10);

    // Added before the buttons at the same z 10, so they stay in front of it and can be pressed,
    // while the board pictures at z 0 lie behind it.
    completeBlocker = Button::create("Transprant_Image.png");
    completeBlocker->setPressedActionEnabled(false);
    completeBlocker->setPosition(700, 384);
    completeLayer->addChild(completeBlocker, 10);

    board = createSprite(completeLayer, "LevelCompletePopup.png", {766, 324}, 1, 1, 0);
    heading = createSprite(completeLayer, "LevelCompleteText.png", {734, 588}, 1, 1, 0);
    praise = createSprite(completeLayer, "LevelCompleteWellDone.png", {738, 376}, 1, 1, 0);
    starSlots = createSprite(completeLayer, "LevelCompleteStarBack.png", {732, 474}, 1, 1, 0);
    constexpr Vec2 kStarPlaces[kStars] = {{620, 462}, {734, 486}, {846, 462}};
    char file[40];
    // Files count from 1 and the array from 0: k = 2 loads "LevelCompleteStar2.png" into stars[1]
    // at (734, 486), a little higher than its neighbours. Each star starts at scale 0, so showing
    // the panel does not show any star by itself.
    for (int k = 1; k <= kStars; ++k) {
        std::snprintf(file, sizeof file, "LevelCompleteStar%d.png", k);
        stars[k - 1] = createSprite(completeLayer, file, kStarPlaces[k - 1], 0, 0, 0);
    }

    auto onClick = [this](Button* b) { CompleteButtonClick(b); };
    nextButton = addButton(completeLayer, "LevelCompleteNextBtn.png", 1, {738, 302}, 1, 10, onClick);
    playAgainButton = addButton(completeLayer, "LevelCompletePlayAgain.png", 2, {738, 202}, 1, 10, onClick);
    homeButton = addButton(completeLayer, "Home.png", 3, {634, 112}, 1, 10, onClick);
    levelsCompleteButton = addButton(completeLayer, "Menu.png", 4, {734, 112}, 1, 10, onClick);
    rateButton = addButton(completeLayer, "Rate_Us.png", 5, {834, 112}, 1, 10, onClick);
}

void SettingPanel::onEnter() {
    Layer::onEnter();
    // The scene that led here may have switched touches off after this one was built.
    Director::instance().getEventDispatcher().setEnabled(true);
}

void SettingPanel::installListeners() {
    // Claims every touch without swallowing it: the scene below still plays. The listener sits
    // with the Menu button, in front of the open menu's dimmer, which then takes the touch.
    installSceneInput(menuButton, {.began = [this](Touch* t, Event* e) { return onTouchBegan(t, e); },
                                   .ended = [this](Touch* t, Event* e) { onTouchEnded(t, e); },
                                   .keyReleased =
                                       [this](KeyCode key) {
                                           if (key == KeyCode::Back) toggleMenu();
                                       }});
}

bool SettingPanel::onTouchBegan(Touch* touch, Event*) {
    // getBoundingBox() is in the space of the button's parent, which is this panel, so the touch
    // is converted to that space first.
    const Vec2 p = convertToNodeSpace(touch->getLocation());
    if (menuButton->isVisible() && menuButton->getBoundingBox().containsPoint(p)) {
        TapSound();
        TapEffect(menuButton);
        toggleMenu();
    }
    // True even when the button was missed, since only a claimed touch gets its ended callback.
    return true;
}

void SettingPanel::onTouchEnded(Touch* touch, Event*) {
    const Vec2 p = touch->getLocation();
    log("Vec2(POSITION_X*%2.0f, POSITION_Y*%2.0f);", p.x, p.y);
}

void SettingPanel::toggleMenu() {
    if (menuOpen) {
        closeMenu();
    } else {
        openMenu();
    }
}

void SettingPanel::openMenu() {
    // The flag flips when the animation starts, not when it ends, so a toggle within the 0.2 s
    // already takes the other branch.
    menuOpen = true;
    menuLayer->stopActionByTag(kMenuAnimationTag);
    // ScaleTo starts from the current scale, so a menu caught half closed grows on from there
    // instead of jumping. EaseBackOut carries it slightly past 1 before it settles.
    Action* grow = EaseBackOut::create(ScaleTo::create(0.2f, 1.0f));
    grow->setTag(kMenuAnimationTag);
    menuLayer->runAction(grow);
    Plinket::hideBannerAds();
    Plinket::showRectangleBanner(rectangleBannerPostion);
}

void SettingPanel::closeMenu() {
    menuOpen = false;
    menuLayer->stopActionByTag(kMenuAnimationTag);
    Action* shrink = EaseBackOut::create(ScaleTo::create(0.2f, 0.0f));
    shrink->setTag(kMenuAnimationTag);
    menuLayer->runAction(shrink);
    Plinket::showBannerAdsTop();
    Plinket::hideRectangleBanner();
}

void SettingPanel::OnButtonClick(Button* sender) {
    const int tag = sender->getTag();
    log("Button==%d", tag);
    switch (tag) {
        case 1:
            // Restores the banners without closeMenu(), because the menu does not shrink here but
            // fades out with its scene.
            Plinket::showBannerAdsTop();
            Plinket::hideRectangleBanner();
            TapSound();
            Director::instance().replaceScene(
                TransitionFade::create(kLeaveSeconds, Level_Screen::createScene()));
            menuOpen = false;
            break;
        case 2:
            TapSound();
            // The callback captures nothing, so it does not depend on this panel still existing
            // when it runs.
            ParentalGate::ask([] { Plinket::showMoreApps(); });
            break;
        case 3:
            // closeMenu() also swaps the banners back, in the order the menu's close uses.
            TapSound();
            closeMenu();
            break;
        default:
            break;
    }
}

// For example, 5 gives 6, while 6 gives 0.
int SettingPanel::levelAfter(int level) {
    return (level >= 1 && level <= 5) ? level + 1 : 0;
}

void SettingPanel::CompleteButtonClick(Button* sender) {
    TapSound();
    Director& director = Director::instance();
    switch (sender->getTag()) {
        case 1: {
            // Overwrites the global before the next screen is chosen. After level 3 it becomes 4,
            // and level 4's stored flag decides between its loading screen and the level select. A
            // flag that was never stored reads as false, so it counts as not open.
            whichLevel = levelAfter(whichLevel);
            char key[40];
            std::snprintf(key, sizeof key, kKeyLevelOpenFormat, whichLevel);
            Scene* next = KeyValueStore::instance().getBoolForKey(key, false)
                              ? LoadingScreen::createScene(whichLevel)
                              : Level_Screen::createScene();
            // Off once the next screen is built (building it switches them on); entering it
            // switches them on again.
            switchTouchesOff();
            director.replaceScene(TransitionFadeTR::create(kLeaveSeconds, next));
            break;
        }
        case 2:
            director.replaceScene(
                TransitionFadeTR::create(kLeaveSeconds, LoadingScreen::createScene(whichLevel)));
            // The new scene is built as an argument of replaceScene(), so by now its construction
            // can no longer switch touches back on.
            switchTouchesOff();
            break;
        case 3:
            director.replaceScene(TransitionFade::create(kLeaveSeconds, MainScreen::createScene()));
            switchTouchesOff();
            break;
        case 4:
            director.replaceScene(TransitionFade::create(kLeaveSeconds, Level_Screen::createScene()));
            switchTouchesOff();
            break;
        case 5:
            // The scene stays, so touches are left on here, unlike in the other cases.
            ParentalGate::ask([] { Settings::instance().openStorePage(); });
            break;
        default:
            break;
    }
}
