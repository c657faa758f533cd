/*
 * Builds the level select and turns a tap on a dish into a change of scene. While the video layer
 * is open, onTouchBegan hands every touch to it; otherwise it tests the home button and then the
 * hit area of each level that has a station. A hit stores the level in the shared whichLevel,
 * starts the decoding of its pictures and schedules Redirect, which reads whichLevel one second
 * later. Touches stay off in between and come back on in a screen's onEnter.
 */
#include "screens/Level_Screen.h"

#include <cstdio>

#include "common/GameState.h"
#include "common/GameUtils.h"
#include "common/SceneInput.h"
#include "common/Plinket.h"
#include "engine/actions/Action.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Transition.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "screens/MainScreen.h"
#include "screens/ScreenLayer.h"
#include "stations/StationRegistry.h"

using namespace engine;

namespace {

// The picture and the spot that is tapped are placed apart: level 1 is drawn at (490, 514) but its
// hit area is centred on (382, 590). Moving a dish means changing both.
struct LevelPlace {
    Vec2 picture;
    Vec2 hitArea;
};
// Index = level - 1: 1 Burger, 2 Donut, 3 Pasta, 4 Pizza, 5 Pancake, 6 Ice cream, 7 Popcorn.
constexpr LevelPlace kLevelPlaces[Level_Screen::kLevels] = {
    {{490, 514}, {382, 590}}, {{304, 456}, {164, 506}},   {{322, 264}, {174, 266}},  {{414, 144}, {308, 88}},
    {{978, 132}, {1108, 98}}, {{1020, 298}, {1168, 296}}, {{968, 512}, {1118, 530}},
};

// Scales width and height alike, so a hit area covers sixteen times the surface of its picture.
constexpr float kHitAreaScale = 4;

// Takes 0.4 s and ends at scale 1, so it suits only sprites that rest at that scale.
Action* pulse() {
    return Sequence::create({ScaleTo::create(0.2f, 0.85f), ScaleTo::create(0.2f, 1.0f)});
}

// Scale 0 is the closed state. Going down from 1, the layer passes 0.9 after about 0.02 s, and
// from then on videoLayerOpen reports it closed.
Action* shrinkAway() {
    return ScaleTo::create(0.2f, 0.0f);
}

}  // namespace

// If the layer cannot be made, the scene is still returned, only without it.
Scene* Level_Screen::createScene() {
    Scene* scene = Scene::create();
    if (Level_Screen* layer = Level_Screen::create()) scene->addChild(layer);
    return scene;
}

Level_Screen* Level_Screen::create() {
    return makeNode<Level_Screen>();
}

bool Level_Screen::init() {
    if (!Layer::init()) return false;

    background = createSprite(this, "LevelScreen_BG.png", {700, 384}, 1, 1, 0);
    buildCook();

    ring = createSprite(this, "Round_Animation.png", {694, 366}, 1, 1, 0);
    ring->runAction(RepeatForever::create(RotateBy::create(2.0f, 360)));

    buildLevels();

    playBurst = ParticleSystem::create("PlayParticle.plist");
    playBurst->setPosition(0, 0);
    addChild(playBurst, 1);
    // Kept still until a tap on a dish moves the burst there and restarts it.
    playBurst->stopSystem();

    homeButton = createSprite(this, "Home.png", {76, 608}, 1, 1, 0);
    buildVideoLayer();

    Plinket::hideRectangleBanner();
    Plinket::showBannerAdsTop();
    // Comes after the builders because the touch handler reads the video layer, the home button
    // and the hit areas without checking them for null.
    installListeners();
    schedule([this](float dt) { IdleEffect(dt); }, 1.0f, kRepeatForever, 1.0f, "IdleEffect");
    return true;
}

void Level_Screen::buildCook() {
    cookGroup = Node::create();
    // The children keep the coordinates they have on the title screen and the group shifts them
    // together: the eye whites at (1178, 516) land at (688, 408).
    cookGroup->setPosition(-490, -108);
    addChild(cookGroup, 2);
    eyeWhites = createSprite(cookGroup, "MainScreen_CharecterWhitePart.png", {1178, 516}, 1, 1, 0);
    eyeballs = createSprite(cookGroup, "MainScreen_CharecterEyeball.png", {1156, 492}, 1, 1, 0);
    cook = createSprite(cookGroup, "Level_ScreenCharecter.png", {1012, -190}, 1, 1, 0);
    eyelids = createSprite(cookGroup, "MainScreen_CharecterEB.png", {1156, 510}, 1, 1, 0);
    eyelids->setVisible(false);
    // Drawn once per screen: the repeated sequence keeps the same pause between blinks.
    const float pause = float(randomInt(1, 3));
    eyelids->runAction(
        RepeatForever::create(Sequence::create({DelayTime::create(pause), Blink::create(0.5f, 1)})));
}

void Level_Screen::buildLevels() {
    char file[40];
    for (int n = 1; n <= kLevels; ++n) {
        std::snprintf(file, sizeof file, "LevelScreen_Level%d.png", n);
        Sprite* picture = createSprite(this, file, kLevelPlaces[n - 1].picture, 0, 1, 0);
        // Each picture starts with no width and full height, so it opens sideways. Level 1 starts
        // after 0.2 s and level 7 after 1.4 s, which has the last one open at 1.7 s.
        picture->runAction(Sequence::create({DelayTime::create(n * 0.2f), ScaleTo::create(0.3f, 1, 1)}));
        levelPictures[n - 1] = picture;
    }
    for (int n = 1; n <= kLevels; ++n) {
        Sprite* area = createSprite(this, "CloseNormal.png", kLevelPlaces[n - 1].hitArea, kHitAreaScale,
                                    kHitAreaScale, 0);
        // Hiding only stops the drawing; onTouchBegan tests the bounding box itself.
        area->setVisible(false);
        hitAreas[n - 1] = area;
    }
}

void Level_Screen::buildVideoLayer() {
    videoLayer = createCentredLayer();
    videoLayer->setScale(0);
    addChild(videoLayer, 50);
    videoShade = createSprite(videoLayer, "Transprant_Image.png", {700, 384}, 1, 1, 0);
    videoPopup = createSprite(videoLayer, "VideoPopup.png", {700, 384}, 1, 1, 0);
    watchButton = createSprite(videoLayer, "WatchBtn.png", {702, 226}, 1, 1, 0);
    videoCloseButton = createSprite(videoLayer, "VideoPopupClose.png", {916, 600}, 1, 1, 0);
}

void Level_Screen::onEnter() {
    Layer::onEnter();
    // The scene that led here may have switched touches off after this one was built.
    Director::instance().getEventDispatcher().setEnabled(true);
}

void Level_Screen::installListeners() {
    installSceneInput(this, {.began = [this](Touch* t, Event* e) { return onTouchBegan(t, e); },
                             .ended = [this](Touch* t, Event* e) { onTouchEnded(t, e); },
                             .keyReleased = [](KeyCode key) {
                                 if (key != KeyCode::Back) return;
                                 Director& director = Director::instance();
                                 if (director.isTransitionRunning()) return;  // already on the way out
                                 director.replaceScene(
                                     TransitionTurnOffTiles::create(1.0f, MainScreen::createScene()));
                             }});
}

// Scale doubles as the open flag, so no separate state has to be kept in step with the animation.
bool Level_Screen::videoLayerOpen() const {
    return videoLayer->getScale() > 0.9f;
}

// Takes a point in this layer's space and goes through world space to reach the video layer's. The
// close button is tested first, and a touch on neither button does nothing.
void Level_Screen::onVideoLayerTouch(Vec2 p) {
    // The layer's children are laid out in screen coordinates.
    const Vec2 inLayer = videoLayer->convertToNodeSpace(convertToWorldSpace(p));
    if (videoCloseButton->getBoundingBox().containsPoint(inLayer)) {
        Tap_Sound();
        videoCloseButton->runAction(pulse());
        videoLayer->runAction(shrinkAway());
    } else if (watchButton->getBoundingBox().containsPoint(inLayer)) {
        Tap_Sound();
        watchButton->runAction(pulse());
        Plinket::showRewardAds();
    }
}

bool Level_Screen::onTouchBegan(Touch* touch, Event*) {
    const Vec2 p = convertToNodeSpace(touch->getLocation());
    // Returning here keeps a touch on the popup from also reaching the home button or a dish
    // beneath it.
    if (videoLayerOpen()) {
        onVideoLayerTouch(p);
        return true;
    }

    if (homeButton->getBoundingBox().containsPoint(p)) {
        Tap_Sound();
        homeButton->runAction(pulse());
        // A second tap keeps the first schedule rather than pushing it back.
        if (!isScheduled("HomeRedirect"))
            scheduleOnce([this](float dt) { HomeRedirect(dt); }, 1.0f, "HomeRedirect");
    }

    for (int n = 1; n <= kLevels; ++n) {
        // A dish without a station (a test's table) stays quiet rather than leaving the screen
        // with touches off and nowhere to go.
        if (!StationRegistry::hasStation(n)) continue;
        Sprite* area = hitAreas[n - 1];
        if (!area->getBoundingBox().containsPoint(p)) continue;
        playBurst->setPosition(area->getPosition());
        playBurst->resetSystem();
        whichLevel = n;
        // The second before the station opens is spent decoding its pictures on the workers.
        TextureCache::instance().preload(StationRegistry::pictures(n));
        scheduleOnce([this](float dt) { Redirect(dt); }, 1.0f, "Redirect");
        AudioEngine::instance().playEffect("tool_particle.mp3");
        // Without this a second tap during the wait could change whichLevel before Redirect reads
        // it.
        Director::instance().getEventDispatcher().setEnabled(false);
    }
    return true;
}

// Only logs the point, in the touch's own coordinates; taps have already been acted on in
// onTouchBegan.
void Level_Screen::onTouchEnded(Touch* touch, Event*) {
    const Vec2 p = touch->getLocation();
    log("Vec2(POSX*%2.0f, POSY*%2.0f);", p.x, p.y);
}

// The delay grows with the level, so the bob runs from dish to dish. Level 7 waits 3.5 s and moves
// for 1 s, so waves started a second apart overlap.
void Level_Screen::IdleEffect(float) {
    for (int n = 1; n <= kLevels; ++n) {
        levelPictures[n - 1]->runAction(Sequence::create({
            DelayTime::create(n * 0.5f),
            ScaleTo::create(0.5f, 0.85f),
            ScaleTo::create(0.5f, 1.0f),
        }));
    }
}

// When no station comes back, the current scene stays.
void Level_Screen::Redirect(float) {
    Plinket::hideRectangleBanner();
    Plinket::showBannerAdsTop();
    Plinket::showInterstitialAds();
    if (Scene* station = StationRegistry::createStation(whichLevel))
        Director::instance().replaceScene(station);
}

void Level_Screen::HomeRedirect(float) {
    Director::instance().replaceScene(TransitionProgressInOut::create(1.0f, MainScreen::createScene()));
}

// Polls the shared flag and returns until it is set. Only levels 5 to 7 are unlocked and opened;
// with another rewardLevel the layer just closes.
void Level_Screen::CheckReward(float) {
    if (!isVideoWatch.load()) return;
    videoLayer->runAction(shrinkAway());
    if (rewardLevel >= 5 && rewardLevel <= kLevels) {
        char key[40];
        std::snprintf(key, sizeof key, kKeyLevelOpenFormat, rewardLevel);
        KeyValueStore& store = KeyValueStore::instance();
        store.setBoolForKey(key, true);
        store.flush();
    }
    // Cleared, and the polling stopped, before the station opens, so one watched video is not
    // counted twice.
    isVideoWatch.store(false);
    unschedule("CheckReward");
    if (rewardLevel >= 5 && rewardLevel <= kLevels) {
        if (Scene* station = StationRegistry::createStation(rewardLevel))
            Director::instance().replaceScene(station);
    }
}

void Level_Screen::Tap_Sound() {
    TapSound();
}
