/*
 * Shows a card whose buttons change ParentSettings directly and whose pictures are then redrawn
 * from it. build() makes the widgets and wires each tap to a setter followed by showSettings(), so
 * the card keeps no copy of the values. open() and close() maintain gOpen, which limits open() to
 * one corner at a time.
 */
#include "screens/ParentsCorner.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "common/GameUtils.h"
#include "common/ParentSettings.h"
#include "engine/actions/Action.h"
#include "engine/core/Log.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "screens/ScreenLayer.h"

using namespace engine;

namespace {

// Set only by open(); a corner made with create() alone is not reported by current().
ParentsCorner* gOpen = nullptr;

constexpr float kLabelX = 450, kDownX = 690, kBarsX = 830, kUpX = 970, kSwitchX = 830;
constexpr float kRows[4] = {520, 415, 310, 205};

const char* switchPicture(bool on) {
    return on ? "ParentsCorner_On.png" : "ParentsCorner_Off.png";
}

// Whole-number division turns the percentage into a count of steps, which names the picture. A
// level between two steps shows the lower one.
std::string barsPicture(int percent) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "ParentsCorner_Level%d.png", percent / ParentSettings::kLevelStep);
    return buf;
}

// `by` counts steps, not percent. The clamp keeps 100 at 100 on a plus and 0 at 0 on a minus.
int stepped(int percent, int by) {
    return std::clamp(percent + by * ParentSettings::kLevelStep, 0, 100);
}

}  // namespace

// Asks no question itself; a caller that wants one in front passes this call as the action of
// ParentalGate::ask().
ParentsCorner* ParentsCorner::open() {
    if (gOpen) return gOpen;
    Scene* scene = Director::instance().getRunningScene();
    if (!scene) return nullptr;
    ParentsCorner* corner = create();
    if (!corner) return nullptr;
    scene->addChild(corner, kZ);
    gOpen = corner;
    log("parents' corner: open");
    return corner;
}

ParentsCorner* ParentsCorner::current() {
    return gOpen;
}

ParentsCorner* ParentsCorner::create() {
    return makeNode<ParentsCorner>();
}

// Covers a corner destroyed along with its scene, without close(). The check keeps an older corner
// from clearing the pointer to a newer one.
ParentsCorner::~ParentsCorner() {
    if (gOpen == this) gOpen = nullptr;
}

// The order matters: showSettings() writes to widgets that build() creates.
bool ParentsCorner::init() {
    if (!Layer::init()) return false;
    build();
    showSettings();
    return true;
}

void ParentsCorner::build() {
    dimmer = createVeil();
    addChild(dimmer, 0);

    Layer* face = createCentredLayer();
    addChild(face, 1);
    card = createSprite(face, "ParentsCorner_Card.png", {700, 384}, 1, 1, 0);
    const char* labels[4] = {"ParentsCorner_Music.png", "ParentsCorner_Sounds.png", "ParentsCorner_EasyTouch.png",
                             "ParentsCorner_Gate.png"};
    for (int i = 0; i < 4; ++i) createSprite(face, labels[i], {kLabelX, kRows[i]}, 1, 1, 1);

    // The setting changes before the click plays, so the click is heard at the new level.
    auto button = [&](const char* picture, Vec2 at, std::function<void()> onTap) {
        Button* b = Button::create(picture);
        b->setPosition(at);
        // The action is moved into the listener, which keeps it alive after build() returns.
        b->addClickEventListener([onTap = std::move(onTap)](Button*) {
            onTap();
            TapSound();
        });
        face->addChild(b, 2);
        return b;
    };
    ParentSettings& s = ParentSettings::instance();
    // Makes the tap action for one level button from a setter, a getter and a direction. The level
    // is read at the time of the tap, so repeated taps add up. `s` refers to the settings instance
    // itself, not to a local copy, and so stays usable after build() ends.
    auto level = [this, &s](void (ParentSettings::*set)(int), int (ParentSettings::*get)() const, int by) {
        return [this, &s, set, get, by] {
            (s.*set)(stepped((s.*get)(), by));
            showSettings();
        };
    };
    musicDown = button("ParentsCorner_Minus.png", {kDownX, kRows[0]},
                       level(&ParentSettings::setMusicLevel, &ParentSettings::musicLevel, -1));
    // The full bars are only a starting picture; init() replaces them with the stored level
    // through showSettings(). The same goes for the effects bars and both switches.
    musicBars = createSprite(face, barsPicture(100), {kBarsX, kRows[0]}, 1, 1, 1);
    musicUp = button("ParentsCorner_Plus.png", {kUpX, kRows[0]},
                     level(&ParentSettings::setMusicLevel, &ParentSettings::musicLevel, 1));
    effectsDown = button("ParentsCorner_Minus.png", {kDownX, kRows[1]},
                         level(&ParentSettings::setEffectsLevel, &ParentSettings::effectsLevel, -1));
    effectsBars = createSprite(face, barsPicture(100), {kBarsX, kRows[1]}, 1, 1, 1);
    effectsUp = button("ParentsCorner_Plus.png", {kUpX, kRows[1]},
                       level(&ParentSettings::setEffectsLevel, &ParentSettings::effectsLevel, 1));
    easyTouchSwitch = button(switchPicture(false), {kSwitchX, kRows[2]}, [this, &s] {
        s.setEasyTouch(!s.easyTouch());
        showSettings();
    });
    gateSwitch = button(switchPicture(true), {kSwitchX, kRows[3]}, [this, &s] {
        s.setGateOn(!s.gateOn());
        showSettings();
    });
    closeButton = button("Close.png", {1090, 620}, [this] { close(); });

    // Only the face grows from nothing; the dimmer is a separate child of this layer and covers
    // the scene at full size from the start.
    face->setScale(0.0f);
    face->runAction(EaseBackOut::create(ScaleTo::create(0.25f, 1.0f)));
}

// Redraws all four rows from the stored values, whichever one changed, so the card shows what the
// settings hold rather than what the tap asked for.
void ParentsCorner::showSettings() {
    const ParentSettings& s = ParentSettings::instance();
    musicBars->setTexture(barsPicture(s.musicLevel()));
    effectsBars->setTexture(barsPicture(s.effectsLevel()));
    easyTouchSwitch->loadTextureNormal(switchPicture(s.easyTouch()));
    gateSwitch->loadTextureNormal(switchPicture(s.gateOn()));
}

void ParentsCorner::close() {
    // Cleared here rather than left to the destructor, so an open() straight after this builds a
    // new corner instead of returning the one being removed.
    if (gOpen == this) gOpen = nullptr;
    removeFromParent();
}
