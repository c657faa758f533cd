#include "screens/LoadingScreen.h"

#include <cstdio>

#include "common/GameState.h"
#include "common/GameUtils.h"
#include "common/SceneInput.h"
#include "common/Plinket.h"
#include "engine/actions/Action.h"
#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "screens/Level_Screen.h"
#include "screens/MainScreen.h"
#include "stations/StationRegistry.h"

using namespace engine;

namespace {
// The face every word on the game's pictures is lettered in ("Loading..." right under the bar
// among them), so the percentage reads as part of the same screen.
constexpr const char* kPercentageFont = "Comic Neue";
}  // namespace

Scene* LoadingScreen::createScene(int redirectView) {
    RedirectView = redirectView;
    Scene* scene = Scene::create();
    if (LoadingScreen* layer = LoadingScreen::create()) scene->addChild(layer);
    return scene;
}

LoadingScreen* LoadingScreen::create() {
    return makeNode<LoadingScreen>();
}

bool LoadingScreen::init() {
    if (!Layer::init()) return false;

    background = createSprite(this, "PVLoading_BG.png", {700, 384}, 1, 1, 0);
    barBack = createSprite(this, "PVLoading_ProgressBack.png", {690, 174}, 1, 1, 0);

    bar = ProgressBar::create("PVLoading_Progressup.png");
    const Size back = barBack->getContentSize();
    bar->setPosition(back.width / 2, back.height / 2);
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(0);
    barBack->addChild(bar, 0);

    percentage = Label::createWithSystemFont("0%", kPercentageFont, 50);
    percentage->setBold(true);
    percentage->setTextColor({0, 0, 255, 255});
    percentage->setPosition(barBack->getPositionX() + barBack->getBoundingBox().size.width / 2 + 85,
                            barBack->getPositionY());
    addChild(percentage, 0);

    caption = createSprite(this, "PVLoading_Text.png", {704, 102}, 1, 1, 0);
    icon = createSprite(this, "PVLoading_Icon.png", {706, 342}, 1, 1, 0);
    icon->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(0.2f), JumpBy::create(1.0f, {0, 0}, 30, 2)})));

    installListeners();
    // The five seconds of the bar are spent decoding the station's pictures on the workers.
    if (RedirectView >= 1) TextureCache::instance().preload(StationRegistry::pictures(RedirectView));
    Plinket::hideBannerAds();
    Plinket::showRectangleBanner(rectangleBannerPostion);

    bar->runAction(Sequence::create({
        ProgressTo::create(kFillSeconds, 100),
        CallFunc::create([this] { redirectToScreen(); }),
    }));
    scheduleUpdate();
    return true;
}

void LoadingScreen::onEnter() {
    Layer::onEnter();
    // The scene that led here may have switched touches off after this one was built.
    Director::instance().getEventDispatcher().setEnabled(true);
}

void LoadingScreen::installListeners() {
    // The back key does nothing while loading.
    installSceneInput(this, {.began = [this](Touch* t, Event* e) { return onTouchBegan(t, e); },
                             .ended = [this](Touch* t, Event* e) { onTouchEnded(t, e); },
                             .keyReleased = nullptr});
}

bool LoadingScreen::onTouchBegan(Touch*, Event*) {
    return true;
}

void LoadingScreen::onTouchEnded(Touch* touch, Event*) {
    const Vec2 p = touch->getLocation();
    log("Vec2(POSITION_X*%2.0f, POSITION_Y*%2.0f);", p.x, p.y);
}

void LoadingScreen::update(float) {
    showPercentage();
}

// Rounds to whole percent, so 42.6 shows as 43%. The percent sign is passed as a string argument,
// which keeps it out of the format's own syntax.
void LoadingScreen::showPercentage() {
    char text[16];
    std::snprintf(text, sizeof text, "%.0f%s", bar->getPercentage(), "%");
    percentage->setString(text);
}

void LoadingScreen::redirectToScreen() {
    showPercentage();  // the full bar's "100%" is the last thing seen here
    // Takes back the banner choice made in init before the next screen is built.
    Plinket::hideRectangleBanner();
    Plinket::showBannerAdsTop();
    Plinket::showInterstitialAds();

    Scene* next = nullptr;
    if (RedirectView == -1) {
        next = MainScreen::createScene();
    } else if (RedirectView == 0) {
        next = Level_Screen::createScene();
    } else if (RedirectView >= 1 && RedirectView <= StationRegistry::kLevels) {
        // A level without a station (a test's table) falls back to the level select.
        next = StationRegistry::createStation(RedirectView);
        if (!next) next = Level_Screen::createScene();
    }
    // Any other value leaves the full bar on show.
    if (next) Director::instance().replaceScene(next);
}
