/*
 * Plays the hints by queueing engine actions on two sprites that init builds once and every later
 * call reuses. Between hints the sprites wait, unseen, at the parked position, and the Hide
 * methods cut a running hint short and send them back there. Bursts work differently: each gets
 * its own emitter as a child of the overlay, with its delayed start timed on the overlay itself.
 * init must have succeeded before any other member function that touches the hand or arrow.
 */
#include "common/Hand_Indication.h"

#include <array>

#include "common/GameState.h"
#include "common/GameUtils.h"
#include "engine/actions/Action.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr std::array<const char*, 11> kPraiseVoices = {
    "amazing.mp3",   "awesome.mp3", "beautiful.mp3", "excellent.mp3",
    "fantastic.mp3", "great.mp3",   "perfect.mp3",   "welldone.mp3",
    "wonderful.mp3", "you_are_very_telented.mp3", "you_have_got_skills.mp3",
};

void playOnce(const char* file) { engine::AudioEngine::instance().playEffect(file, false, 1.0f, 0.0f, 1.0f); }

// Wraps an opacity change as an action, so that it happens at its turn in a sequence instead of
// when the sequence is built.
engine::Action* opacityNow(engine::Node* node, uint8_t opacity) {
    return engine::CallFunc::create([node, opacity] { node->setOpacity(opacity); });
}

}  // namespace

Hand_Indication* Hand_Indication::create() { return engine::makeNode<Hand_Indication>(); }

// The global hint pointers may still hold this address, so they are cleared before the memory
// goes.
Hand_Indication::~Hand_Indication() { forgetOverlay(this); }

bool Hand_Indication::init() {
    if (!Layer::init()) return false;

    // Scale and opacity both start at zero; OneWayMove sets a scale outright, while TapEffect
    // grows the hand from whatever scale it has.
    hand = createSprite(this, "Hand_Indication.png", kParked, 0.0f, 0.0f, 0);
    hand->setAnchorPoint({0.3f, 1.0f});  // the fingertip
    hand->setOpacity(0);

    arrow = createSprite(this, "arrow.png", kParked, 1.0f, 1.0f, 0);
    arrow->setAnchorPoint({0.5f, 0.0f});  // stands on the point it shows
    arrow->setVisible(false);
    return true;
}

void Hand_Indication::OneWayMove(engine::Vec2 from, engine::Vec2 to, int angle, float delay, float scale,
                                 int times) {
    using namespace engine;
    hand->setPosition(from);
    hand->setRotation(static_cast<float>(angle));
    hand->setScale(scale);
    // One pass takes 1.5 s. The fade leaves the hand transparent, so its jump back to the start is
    // not seen, and the next pass must begin by restoring opacity. With delay 2 and times 3 the
    // hand is parked after 2 + 3 * 1.5 = 6.5 s.
    Action* slide = Sequence::create({
        opacityNow(hand, 255),
        MoveTo::create(1.0f, to),
        FadeTo::create(0.5f, 0),
        Place::create(from),
    });
    hand->runAction(Sequence::create({
        DelayTime::create(delay),
        Repeat::create(slide, times),
        opacityNow(hand, 0),
        Place::create(kParked),
    }));
}

// Actions are stopped first, since a sequence left running would show or move the hand again.
void Hand_Indication::HideHand() {
    hand->stopAllActions();
    hand->setOpacity(0);
    hand->setPosition(kParked);
}

// The jump has no displacement, so the arrow bounces 10 units on the spot, 0.4 s a time; with
// delay 1 and times 5 it hides after 3 s.
void Hand_Indication::Arrow1Indi(engine::Vec2 position, float delay, float scale, int times) {
    using namespace engine;
    arrow->setScale(scale);
    arrow->setPosition(position);
    arrow->runAction(Sequence::create({
        DelayTime::create(delay),
        Show::create(),
        Repeat::create(JumpBy::create(0.4f, Vec2{0, 0}, 10.0f, 1), times),
        Hide::create(),
        Place::create(kParked),
    }));
}

void Hand_Indication::HideArrow() {
    arrow->stopAllActions();
    arrow->setVisible(false);
    arrow->setPosition(kParked);
}

void Hand_Indication::TapEffect(engine::Vec2 position, float delay, float scale, int times, int angle) {
    using namespace engine;
    hand->setPosition(position);
    hand->setOpacity(0);
    hand->setRotation(static_cast<float>(angle));
    // A press shrinks the hand by 0.1 and restores it, so scale 1.0 goes to 0.9 and back in 0.6 s.
    Action* press = Sequence::create({
        ScaleTo::create(0.3f, scale - 0.1f),
        ScaleTo::create(0.3f, scale),
    });
    // The hand stays where it is when the presses end; the caller hides it.
    hand->runAction(Sequence::create({
        DelayTime::create(delay),
        opacityNow(hand, 255),
        Repeat::create(press, times),
    }));
}

void Hand_Indication::addPictures(std::vector<std::string>& out) {
    // Uses the same two constants as Particle, so the list follows the bursts. Files that yield no
    // picture name are skipped, and out is appended to, not cleared.
    for (const char* file : {kToolBurst, kFinaleBurst})
        if (std::string picture = engine::ParticleSystem::pictureOf(file); !picture.empty())
            out.push_back(std::move(picture));
}

void Hand_Indication::Particle(engine::Vec2 position, float delay, bool finale) {
    using namespace engine;
    ParticleSystem* emitter =
        ParticleSystem::create(finale ? kFinaleBurst : kToolBurst);
    emitter->setScale(1.0f);
    emitter->setPosition(position);
    addChild(emitter);
    // Keeps the emitter quiet through the delay; the callback below starts it. That callback
    // captures this emitter rather than reading the member, so a later burst cannot take its
    // place.
    emitter->stopSystem();
    (finale ? finaleEmitter : toolEmitter) = emitter;

    // Run on the overlay itself, so HideHand (which stops the hand's actions) cannot cancel it.
    runAction(Sequence::create({
        DelayTime::create(delay),
        CallFunc::create([this, emitter, finale] {
            emitter->start();
            if (finale) {
                playOnce("ending particle.mp3");
            } else {
                playOnce("tool_particle.mp3");
                appriciation();
            }
        }),
    }));
}

void Hand_Indication::appriciation() {
    // Shifts a draw from 1 to 11 down to an index from 0 to 10; the bound follows the array's
    // size.
    playOnce(kPraiseVoices[static_cast<size_t>(engine::randomInt(1, static_cast<int>(kPraiseVoices.size())) - 1)]);
}
