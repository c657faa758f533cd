/*
 * Builds the title screen and routes its touches. The cook, the title and the main buttons hang in
 * one group that slides in from the right, while the corner button and the exit layer belong to
 * the screen itself. onTouchBegan picks at most one button per touch: play switches touches off
 * and schedules Redirect to the level select, and the corner button starts a timed hold that
 * lifting, sliding off or cancelling ends. The shared sound value decides both the sound button's
 * picture and the music volume. The exit layer's buttons report to OnButtonClick by tag.
 */
#include "screens/MainScreen.h"

#include "common/GameState.h"
#include "common/Settings.h"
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
#include "engine/runtime/Director.h"
#include "engine/runtime/Transition.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "screens/Level_Screen.h"
#include "screens/ParentalGate.h"
#include "screens/ParentsCorner.h"
#include "screens/ScreenLayer.h"

using namespace engine;

namespace {

constexpr const char* kSoundOn = "MainScreen_SoundOn.png";
constexpr const char* kSoundOff = "MainScreen_SoundOff.png";
constexpr const char* kArrivalSound = "Tool Entry & Exit 1.mp3";

// The three small buttons rise from below the screen one after the other's place; the first
// two announce themselves with a sound.
struct ArrivingButton {
    const char* picture;
    float x;
    bool soundOnArrival;
};
// The order is fixed: buildButtons takes entry 0 as the sound button, 1 as more games and 2 as
// rate.
constexpr ArrivingButton kArrivingButtons[] = {
    {kSoundOn, 644, true},
    {"MainScreen_MoreBtn.png", 744, true},
    {"MainScreen_RateBtn.png", 844, false},
};
// Each button climbs 568 units, from -500 to 68, in its one-second move.
constexpr float kButtonsStartY = -500;
constexpr float kButtonsY = 68;

// Goes to the given scale and back to 1 in 0.6 s, so the target should rest at scale 1.
Action* pressPulse(float to) {
    return Sequence::create({ScaleTo::create(0.3f, to), ScaleTo::create(0.3f, 1.0f)});
}

// Hidden eyelids that show for the second half of a 0.5 s blink after every pause.
Action* blinkForever(float pause) {
    // The pause is the same in every round: a pause of 2 gives one blink each 2.5 s.
    return RepeatForever::create(Sequence::create({DelayTime::create(pause), Blink::create(0.5f, 1)}));
}

}  // namespace

Scene* MainScreen::createScene() {
    Scene* scene = Scene::create();
    if (MainScreen* layer = MainScreen::create()) scene->addChild(layer);
    return scene;
}

MainScreen* MainScreen::create() {
    return makeNode<MainScreen>();
}

// The order matters: buildCook and buildButtons add to the group, applySoundSetting needs the
// sound button, and the listeners use nearly everything built before them.
bool MainScreen::init() {
    if (!Layer::init()) return false;

    background = createSprite(this, "MainScreen_BG.png", {700, 384}, 1, 1, 0);

    group = Node::create();
    // Starts 1500 units to the right and is in place after 1.5 s. At (0, 0) the children's
    // coordinates equal the layer's, which the touch tests rely on.
    group->setPosition(1500, 0);
    addChild(group, 0);
    group->runAction(
        Sequence::create({DelayTime::create(0.5f), EaseBackInOut::create(MoveTo::create(1.0f, {0, 0}))}));

    buildCook();
    buildButtons();

    playBurst = ParticleSystem::create("PlayParticle.plist");
    playBurst->setPosition(390, 298);
    addChild(playBurst, 0);
    playBurst->stopSystem();

    buildExitLayer();
    // Depth 40 puts it above the group at 0 and below the exit layer at 50.
    cornerButton = createSprite(this, "ParentsCorner_Button.png", {44, 724}, 1, 1, 40);
    applySoundSetting();

    Plinket::hideRectangleBanner();
    Plinket::showBannerAdsTop();
    installListeners();
    return true;
}

// All parts share depth 0, so the order of creation is the drawing order: the cook goes over the
// eyes, and the eyelids and the hand over the cook.
void MainScreen::buildCook() {
    eyeWhites = createSprite(group, "MainScreen_CharecterWhitePart.png", {1178, 516}, 1, 1, 0);
    eyeballs = createSprite(group, "MainScreen_CharecterEyeball.png", {1156, 492}, 1, 1, 0);
    cook = createSprite(group, "MainScreen_Charecter.png", {1012, -190}, 1, 1, 0);
    eyelids = createSprite(group, "MainScreen_CharecterEB.png", {1156, 510}, 1, 1, 0);
    eyelids->setVisible(false);
    eyelids->runAction(blinkForever(float(randomInt(1, 3))));
    cookHand = createSprite(group, "MainScreen_CharecterHand.png", {776, 278}, 1, 1, 0);

    title = createSprite(group, "MainScreen_Title.png", {574, 1500}, 1, 1, 0);
    // The drop ends 2 s after the start, before the wobble below makes its first move at 3 s, so
    // the two do not overlap.
    title->runAction(
        Sequence::create({DelayTime::create(1.0f), EaseBackInOut::create(MoveTo::create(1.0f, {574, 552}))}));
    // The turns of -10, 10, 10 and -10 add up to zero and the scale returns to 1, so the title
    // does not drift however many 5.6 s rounds run.
    title->runAction(RepeatForever::create(Sequence::create({
        DelayTime::create(3.0f),
        ScaleTo::create(0.3f, 0.8f),
        ScaleTo::create(0.3f, 1.0f),
        RotateBy::create(0.5f, -10),
        RotateBy::create(0.5f, 10),
        RotateBy::create(0.5f, 10),
        RotateBy::create(0.5f, -10),
    })));
}

void MainScreen::buildButtons() {
    playButton = createSprite(group, "MainScreen_PlayBtn.png", {736, 158}, 0, 0, 0);
    // Created at scale 0, the button grows from 0.5 s to 0.8 s. The repeating pulse first scales
    // it at 1 s, when the growth is over.
    playButton->runAction(
        Sequence::create({DelayTime::create(0.5f), EaseBackInOut::create(ScaleTo::create(0.3f, 1.0f))}));
    playButton->runAction(
        RepeatForever::create(Sequence::create({DelayTime::create(1.0f), pressPulse(0.85f)})));

    Sprite* arrived[3] = {};
    for (int i = 0; i < 3; ++i) {
        const ArrivingButton& b = kArrivingButtons[i];
        Sprite* button = createSprite(group, b.picture, {b.x, kButtonsStartY}, 1, 1, 0);
        button->runAction(Sequence::create({
            DelayTime::create(2.0f),
            EaseBackInOut::create(MoveTo::create(1.0f, {b.x, kButtonsY})),
            b.soundOnArrival ? CallFunc::create([] { AudioEngine::instance().playEffect(kArrivalSound); })
                             : nullptr,
        }));
        // A jump over no distance: two hops of 20 units that end at the height they began.
        button->runAction(RepeatForever::create(
            Sequence::create({DelayTime::create(1.0f), JumpBy::create(1.0f, {0, 0}, 20, 2)})));
        arrived[i] = button;
    }
    soundButton = arrived[0];
    moreButton = arrived[1];
    rateButton = arrived[2];
}

void MainScreen::buildExitLayer() {
    exitLayer = createCentredLayer();
    // Scale 0 keeps the layer and its buttons out of sight.
    exitLayer->setScale(0);
    addChild(exitLayer, 50);

    exitDimmer = Button::create("Black_BG.png");
    exitDimmer->setPosition(700, 384);
    exitDimmer->setScale(1.0f, 1.3f);
    exitLayer->addChild(exitDimmer, 10);

    exitText = createSprite(exitLayer, "ExitText.png", {912, 320}, 1, 1, 0);

    // One row per button. The tag is what OnButtonClick switches on, and slot points to the member
    // that receives the new button.
    struct ExitButton {
        const char* picture;
        int tag;
        Vec2 at;
        Button** slot;
    };
    const ExitButton buttons[] = {
        {"ExitYesBtn.png", 1, {894, 160}, &exitYes},
        {"ExitMoreBtn.png", 2, {694, 160}, &exitMore},
        {"ExitNoBtn.png", 3, {1094, 160}, &exitNo},
    };
    for (const ExitButton& b : buttons) {
        Button* button = Button::create(b.picture);
        button->setTag(b.tag);
        button->setPosition(b.at);
        button->addClickEventListener([this](Button* sender) { OnButtonClick(sender); });
        exitLayer->addChild(button, 10);
        *b.slot = button;
    }
}

// Brings picture and volume in line with the stored value without changing it. Only 1 means off.
void MainScreen::applySoundSetting() {
    const bool off = sound == 1;
    soundButton->setTexture(off ? kSoundOff : kSoundOn);
    AudioEngine::instance().setBackgroundMusicVolume(off ? 0.0f : 1.0f);
}

// Any value other than 0 turns to 0, which is on; 0 turns to 1. Picture and volume are set in the
// same step so that they cannot disagree with the value.
void MainScreen::toggleSound() {
    if (sound != 0) {
        sound = 0;
        soundButton->setTexture(kSoundOn);
        AudioEngine::instance().setBackgroundMusicVolume(1.0f);
    } else {
        sound = 1;
        soundButton->setTexture(kSoundOff);
        AudioEngine::instance().setBackgroundMusicVolume(0.0f);
    }
}

void MainScreen::onEnter() {
    Layer::onEnter();
    // The scene that led here may have switched touches off after this one was built.
    Director::instance().getEventDispatcher().setEnabled(true);
}

void MainScreen::installListeners() {
    // Back ends the application at once, and a cancelled touch counts as letting go of the corner
    // button.
    installSceneInput(this, {.began = [this](Touch* t, Event* e) { return onTouchBegan(t, e); },
                             .moved = [this](Touch* t, Event* e) { onTouchMoved(t, e); },
                             .ended = [this](Touch* t, Event* e) { onTouchEnded(t, e); },
                             .keyReleased = [](KeyCode key) {
                                 if (key == KeyCode::Back) Director::instance().end();
                             },
                             .cancelled = [this](Touch*, Event*) { releaseCornerButton(); }});
}

bool MainScreen::onTouchBegan(Touch* touch, Event*) {
    // The buttons' boxes are in the group's space, the point in the screen's: while the group
    // slides in, the buttons answer where they will come to rest.
    const Vec2 p = convertToNodeSpace(touch->getLocation());
    // The background's running action is a 1 s lock shared by the more-games and rate buttons.
    const bool linksLocked = background->getNumberOfRunningActions() > 0;

    if (cornerButton->getBoundingBox().containsPoint(p)) {
        holdCornerButton();
    } else if (playButton->getBoundingBox().containsPoint(p) && playButton->getOpacity() == 255) {
        // The opacity serves as a pressed mark: 254 looks the same as 255 but fails the test
        // above, and nothing here sets it back, so play works once per screen.
        playButton->setOpacity(254);
        playButton->runAction(Sequence::create(
            {EaseBackInOut::create(ScaleTo::create(0.3f, 1.15f)), ScaleTo::create(0.3f, 1.0f)}));
        playBurst->setPosition(playButton->getPosition());
        playBurst->resetSystem();
        AudioEngine::instance().playEffect("tool_particle.mp3");
        scheduleOnce([this](float dt) { Redirect(dt); }, 1.0f, "Redirect");
        // No further touch may start anything in the second before Redirect; the next screen's
        // onEnter switches touches on again.
        Director::instance().getEventDispatcher().setEnabled(false);
    } else if (soundButton->getBoundingBox().containsPoint(p)) {
        soundButton->runAction(pressPulse(0.85f));
        Tap_Sound();
        toggleSound();
    } else if (moreButton->getBoundingBox().containsPoint(p) && !linksLocked) {
        // The delay changes nothing on the picture. It only keeps an action running for a second,
        // which is what linksLocked looks for.
        background->runAction(DelayTime::create(1.0f));
        Tap_Sound();
        ParentalGate::ask([] { Plinket::showMoreApps(); });
    } else if (rateButton->getBoundingBox().containsPoint(p) && !linksLocked) {
        background->runAction(DelayTime::create(1.0f));
        Tap_Sound();
        rateButton->runAction(pressPulse(0.85f));
        ParentalGate::ask([] { Settings::instance().openRatePage(); });
    }
    return true;
}

void MainScreen::holdCornerButton() {
    holdingCorner_ = true;
    // The padlock swells while held, so a grown-up sees the hold is being counted.
    cornerButton->stopAllActions();
    // Lasts as long as the timer below, so the full 1.4 is reached just as the hold is complete.
    cornerButton->runAction(ScaleTo::create(ParentsCorner::kHoldSeconds, 1.4f));
    scheduleOnce(
        [this](float) {
            // Resets the flag and the scale before the gate is asked, so the finger's later lift
            // finds no hold to end.
            releaseCornerButton();
            ParentalGate::ask([] { ParentsCorner::open(); });
        },
        ParentsCorner::kHoldSeconds, "ParentsHold");
}

// Reached from a lift, a slide, a cancel and the finished timer, so it must bear being called with
// no hold going on; the flag makes the extra calls do nothing. Unscheduling by key is what stops
// an early release from opening the gate.
void MainScreen::releaseCornerButton() {
    if (!holdingCorner_) return;
    holdingCorner_ = false;
    unschedule("ParentsHold");
    cornerButton->stopAllActions();
    cornerButton->setScale(1.0f);
}

// The box grows with the swelling button, so the finger has more room the longer it holds.
void MainScreen::onTouchMoved(Touch* touch, Event*) {
    if (holdingCorner_ && !cornerButton->getBoundingBox().containsPoint(convertToNodeSpace(touch->getLocation())))
        releaseCornerButton();
}

void MainScreen::onTouchEnded(Touch* touch, Event*) {
    releaseCornerButton();
    const Vec2 p = touch->getLocation();
    log("Vec2(POSX*%2.0f, POSY*%2.0f);", p.x, p.y);
}

void MainScreen::Redirect(float) {
    Director::instance().replaceScene(TransitionTurnOffTiles::create(1.0f, Level_Screen::createScene()));
}

void MainScreen::Tap_Sound() {
    TapSound();
}

// Tag 1 quits, 2 asks the gate before showing more apps, and 3 closes the exit layer. Another tag
// is only logged.
void MainScreen::OnButtonClick(Button* sender) {
    const int tag = sender->getTag();
    log("Button==%d", tag);
    switch (tag) {
        case 1:
            Tap_Sound();
            Director::instance().end();
            break;
        case 2:
            Tap_Sound();
            ParentalGate::ask([] { Plinket::showMoreApps(); });
            break;
        case 3:
            Tap_Sound();
            // The banners are switched in the last step, once the 0.2 s shrink is over.
            exitLayer->runAction(Sequence::create({
                EaseBackOut::create(ScaleTo::create(0.2f, 0.0f)),
                CallFunc::create([] {
                    Plinket::showBannerAdsTop();
                    Plinket::hideRectangleBanner();
                }),
            }));
            break;
        default:
            break;
    }
}
