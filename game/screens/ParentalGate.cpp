/*
 * Puts a card with four digit words over the running scene and holds the caller's action until the
 * same digits are tapped in order. ask() picks the path: run the action at once, hand back the
 * open card, play only the voice, or build a new card. press() then gathers digits and on the
 * fourth writes the result to ParentSettings before leaving. The miss count and shut time are kept
 * there, so they outlast the card, while gOpen tracks the one showing.
 */
#include "screens/ParentalGate.h"

#include <algorithm>
#include <cstdio>

#include "common/GameUtils.h"
#include "common/ParentSettings.h"
#include "engine/actions/Action.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "screens/ScreenLayer.h"

using namespace engine;

namespace {

// The word, slot and key columns are all centred on x = 700, the x of the card picture.
constexpr float kWordsY = 505, kSlotsY = 420;
constexpr float kWordColumns[ParentalGate::kDigits] = {460, 620, 780, 940};
constexpr float kSlotColumns[ParentalGate::kDigits] = {580, 660, 740, 820};
constexpr float kColumns[5] = {460, 580, 700, 820, 940};
constexpr float kRowY[2] = {312, 197};
// Keys in the order of a phone's keypad: 1-5 on top, 6-9 and 0 below.
constexpr int kKeyOrder[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0};

ParentalGate* gOpen = nullptr;  // the card showing, until it starts to leave

std::string numbered(const char* format, int n) {
    char buf[48];
    std::snprintf(buf, sizeof buf, format, n);
    return buf;
}

}  // namespace

// Doubles once per miss after the first: 1 gives 10 s, 2 gives 20 s, 3 gives 40 s. The seventh
// would give 640 s and is cut to 600. The loop stops once the limit is reached, so a large count
// cannot run the value up.
double ParentalGate::restAfter(int wrongInARow) {
    double rest = kRestAfterWrong;
    for (int i = 1; i < wrongInARow && rest < kLongestRest; ++i) rest *= 2;
    return std::min(rest, kLongestRest);
}

ParentalGate* ParentalGate::current() {
    return gOpen;
}

// A null result does not mean refusal: it is also returned when the gate is off and the action has
// already run. If a card is open, the new `onPass` is dropped.
ParentalGate* ParentalGate::ask(std::function<void()> onPass) {
    if (!ParentSettings::instance().gateOn()) {
        if (onPass) onPass();
        return nullptr;
    }
    if (ParentalGate* open = current()) return open;
    Scene* scene = Director::instance().getRunningScene();
    if (!scene) return nullptr;
    if (Director::instance().getTotalTime() < ParentSettings::instance().gateShutUntil()) {
        AudioEngine::instance().playEffect(kVoice);
        return nullptr;
    }
    ParentalGate* gate = create(std::move(onPass));
    if (!gate) return nullptr;
    scene->addChild(gate, kZ);
    gOpen = gate;
    return gate;
}

ParentalGate* ParentalGate::create(std::function<void()> onPass) {
    return makeNode<ParentalGate>(std::move(onPass));
}

ParentalGate::ParentalGate(std::function<void()> onPass) : onPass_(std::move(onPass)) {}

ParentalGate::~ParentalGate() {
    if (gOpen == this) gOpen = nullptr;
}

// The question must be drawn before build(), which picks the word pictures from it. Digits may
// repeat.
bool ParentalGate::init() {
    if (!Layer::init()) return false;
    // Drawn fresh from the shared generator, so a run with --seed asks the same.
    for (int& d : question_) d = randomInt(0, 9);
    build();
    AudioEngine::instance().playEffect(kVoice);
    return true;
}

void ParentalGate::build() {
    dimmer = createVeil();
    addChild(dimmer, 0);

    Layer* cardLayer = createCentredLayer();
    addChild(cardLayer, 1);
    card = createSprite(cardLayer, "ParentGate_Card.png", {700, 384}, 1, 1, 0);
    for (int i = 0; i < kDigits; ++i) {
        words[size_t(i)] = createSprite(cardLayer, numbered("ParentGate_Word%d.png", question_[size_t(i)]),
                                        {kWordColumns[i], kWordsY}, 1, 1, 1);
        slots[size_t(i)] = createSprite(cardLayer, "ParentGate_Slot.png", {kSlotColumns[i], kSlotsY}, 1, 1, 1);
    }
    for (int k = 0; k < 10; ++k) {
        const int digit = kKeyOrder[k];
        Button* key = Button::create(numbered("ParentGate_Key%d.png", digit));
        key->setTag(digit);
        // Five keys to a row: k = 7 is digit 8, in column 2 of row 1, at (700, 197).
        key->setPosition(kColumns[k % 5], kRowY[k / 5]);
        key->addClickEventListener([this](Button* b) { press(b->getTag()); });
        cardLayer->addChild(key, 2);
        keys[size_t(digit)] = key;
    }
    closeButton = Button::create("Close.png");
    closeButton->setPosition(1090, 620);
    closeButton->addClickEventListener([this](Button*) { close(); });
    cardLayer->addChild(closeButton, 2);

    cardLayer->setScale(0.0f);
    cardLayer->runAction(EaseBackOut::create(ScaleTo::create(0.25f, 1.0f)));
}

void ParentalGate::press(int digit) {
    // The fourth digit sets `leaving_` through leave(), so later presses stop here and `entered_`
    // never indexes past the arrays.
    if (leaving_ || digit < 0 || digit > 9) return;
    TapSound();
    answer_[size_t(entered_)] = digit;
    slots[size_t(entered_)]->setTexture("ParentGate_SlotFull.png");
    if (++entered_ < kDigits) return;
    const bool right = answer_ == question_;
    log("parental gate: %s answer", right ? "right" : "wrong");
    ParentSettings& settings = ParentSettings::instance();
    if (right) {
        settings.setGateMisses(0);
    } else {
        // The count goes up before the rest is worked out, because restAfter() counts the present
        // miss too.
        settings.setGateMisses(settings.gateMisses() + 1);
        settings.shutGateUntil(Director::instance().getTotalTime() + restAfter(settings.gateMisses()));
    }
    leave(right);
}

// Closing leaves the miss count and the rest as they were; only a full answer changes them.
void ParentalGate::close() {
    if (leaving_) return;
    TapSound();
    leave(false);
}

void ParentalGate::leave(bool passed) {
    leaving_ = true;
    // Cleared before the action runs, so current() no longer reports this card and the action may
    // ask for a new one.
    if (gOpen == this) gOpen = nullptr;
    for (Button* k : keys) k->setTouchEnabled(false);
    closeButton->setTouchEnabled(false);
    // The way out opens first; the card then goes (at the end of the frame, as removed nodes do).
    if (passed && onPass_) {
        std::function<void()> pass = std::move(onPass_);
        pass();
    }
    removeFromParent();
}
