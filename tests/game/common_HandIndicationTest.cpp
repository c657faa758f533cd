/*
 * Drives the hint overlay on a simulated clock and checks its hand, arrow, particle bursts and
 * praise voices. Each timed test calls begin() to mark its zero, starts one effect, then uses at()
 * to step to chosen moments and look at the sprites. Moments are taken a few frames before and
 * after a change, so a small rounding of frames does not matter but a wrong duration does. Sounds
 * are read from the event log, which the fixture empties before each test.
 */
#include <gtest/gtest.h>

#include "../support/praise_voices.h"
#include "common/Hand_Indication.h"
#include "common_TestEvents.h"
#include "engine/core/EventLog.h"
#include "engine/core/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"

namespace {

using engine::Vec2;
using test_events::effectsPlayed;

constexpr double kFrame = 1.0 / 60;

const std::vector<std::string> kVoices(std::begin(kPraiseVoices), std::end(kPraiseVoices));

bool isVoice(const std::string& f) { return std::find(kVoices.begin(), kVoices.end(), f) != kVoices.end(); }

class HandIndication : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Scene* scene = engine::Scene::create();
        hint = Hand_Indication::create();
        scene->addChild(hint, 100);
        engine::Director::instance().runWithScene(scene);
        h.step();
        engine::EventLog::instance().clear();
    }
    // Advances to `t` seconds after the moment the test began (t0).
    void at(double t) {
        // Time only moves forward, so calls must come in rising order; an earlier moment simply
        // does nothing. The tiny allowance in the loop below keeps rounding in the summed frame
        // times from costing an extra step.
        const double target = t0 + t;
        while (h.time() + 1e-9 < target) h.step();
    }
    void begin() { t0 = h.time(); }

    engine::Harness h;
    Hand_Indication* hint = nullptr;
    double t0 = 0;
};

TEST_F(HandIndication, StartsWithEverythingParkedAndUnseen) {
    EXPECT_EQ(hint->hand->getFileName(), "Hand_Indication.png");
    EXPECT_EQ(hint->hand->getPosition(), Hand_Indication::kParked);
    EXPECT_EQ(hint->hand->getOpacity(), 0);
    EXPECT_FLOAT_EQ(hint->hand->getScaleX(), 0);
    EXPECT_FLOAT_EQ(hint->hand->getScaleY(), 0);
    // The hand is held near the top of its picture, left of the middle, so its position means the
    // fingertip's spot and not the picture's centre.
    EXPECT_EQ(hint->hand->getAnchorPoint(), (Vec2{0.3f, 1.0f}));
    EXPECT_EQ(hint->arrow->getFileName(), "arrow.png");
    EXPECT_EQ(hint->arrow->getPosition(), Hand_Indication::kParked);
    EXPECT_FALSE(hint->arrow->isVisible());
    EXPECT_EQ(hint->arrow->getAnchorPoint(), (Vec2{0.5f, 0.0f}));
    EXPECT_EQ(hint->toolEmitter, nullptr);
    EXPECT_EQ(hint->finaleEmitter, nullptr);
}

TEST_F(HandIndication, OneWayMoveSlidesRepeatsAndParksOnTime) {
    const Vec2 from{200, 300}, to{800, 500};
    begin();
    hint->OneWayMove(from, to, 25, 0.5f, 0.8f, 2);
    EXPECT_EQ(hint->hand->getPosition(), from);
    EXPECT_FLOAT_EQ(hint->hand->getRotation(), 25);
    EXPECT_FLOAT_EQ(hint->hand->getScale(), 0.8f);

    struct Probe {
        double t;
        Vec2 position;
        // A negative x in the position works the same way: the place is skipped just after a slide
        // sets off, when the hand is already moving.
        int opacity;  // -1: not checked
    };
    // Each slide: 1.0 s move, 0.5 s fade, jump back; delay 0.5 s; parked at 0.5 + 2 x 1.5 = 3.5 s.
    const Probe probes[] = {
        {0.5 - 2 * kFrame, from, 0},  {0.5 + 2 * kFrame, {-1, -1}, 255}, {1.5 + 2 * kFrame, to, -1},
        {2.0 - 2 * kFrame, to, -1},   {2.0 + 2 * kFrame, {-1, -1}, 255}, {3.0 + 2 * kFrame, to, -1},
        {3.5 - 3 * kFrame, to, -1},
        {3.5 + 2 * kFrame, Hand_Indication::kParked, 0},
    };
    for (const Probe& p : probes) {
        at(p.t);
        SCOPED_TRACE(testing::Message() << "t = " << p.t);
        if (p.position.x >= 0) {
            EXPECT_NEAR(hint->hand->getPositionX(), p.position.x, 1e-3);
            EXPECT_NEAR(hint->hand->getPositionY(), p.position.y, 1e-3);
        }
        if (p.opacity >= 0) {
            EXPECT_EQ(hint->hand->getOpacity(), p.opacity);
        }
        // A hand that went on from the far end would be near 800 here. Having jumped back, it has
        // covered only a few frames of the way from 200.
        if (p.t > 2.0 && p.t < 2.1) {
            // The second slide has just set off again from `from`.
            EXPECT_LT(hint->hand->getPositionX(), from.x + 30);
        }
    }
    EXPECT_EQ(hint->hand->getNumberOfRunningActions(), 0u);
}

TEST_F(HandIndication, OneWayMoveWithANegativeCountRunsUntilHidden) {
    begin();
    hint->OneWayMove({100, 100}, {500, 100}, 0, 0.0f, 1.0f, -2);
    // A minute is far longer than two slides would take, so the negative count can't have been
    // read as its size.
    at(60.0);
    EXPECT_EQ(hint->hand->getNumberOfRunningActions(), 1u);
    EXPECT_NE(hint->hand->getPosition(), Hand_Indication::kParked);
    // Set to a value that no call here would produce, so the check after hiding shows the rotation
    // was really left alone.
    hint->hand->setRotation(40);
    hint->HideHand();
    EXPECT_EQ(hint->hand->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(hint->hand->getOpacity(), 0);
    EXPECT_EQ(hint->hand->getPosition(), Hand_Indication::kParked);
    EXPECT_FLOAT_EQ(hint->hand->getRotation(), 40) << "HideHand leaves scale and rotation alone";
    EXPECT_FLOAT_EQ(hint->hand->getScale(), 1.0f);
}

TEST_F(HandIndication, ArrowBouncesInPlaceThenHidesAndParks) {
    const Vec2 spot{640, 420};
    begin();
    hint->Arrow1Indi(spot, 0.3f, 0.7f, 2);
    EXPECT_FLOAT_EQ(hint->arrow->getScale(), 0.7f);
    EXPECT_EQ(hint->arrow->getPosition(), spot);
    at(0.3 - 2 * kFrame);
    EXPECT_FALSE(hint->arrow->isVisible()) << "shown only after the delay";
    // Two jumps fill 0.8 s, so each lasts 0.4 s and this is the top of the first one.
    at(0.3 + 0.2);
    EXPECT_TRUE(hint->arrow->isVisible());
    EXPECT_NEAR(hint->arrow->getPositionX(), spot.x, 1e-3);
    EXPECT_GT(hint->arrow->getPositionY(), spot.y + 5) << "mid-jump, about 10 units up";
    EXPECT_LE(hint->arrow->getPositionY(), spot.y + 10 + 1e-3);
    at(0.3 + 0.8 - 2 * kFrame);
    EXPECT_TRUE(hint->arrow->isVisible());
    at(0.3 + 0.8 + 2 * kFrame);
    EXPECT_FALSE(hint->arrow->isVisible());
    EXPECT_EQ(hint->arrow->getPosition(), Hand_Indication::kParked);
}

TEST_F(HandIndication, EndlessArrowStopsOnlyAtHideArrow) {
    begin();
    hint->Arrow1Indi({300, 300}, 0.0f, 1.0f, -1);
    at(30.0);
    EXPECT_TRUE(hint->arrow->isVisible());
    // One running action means the endless bounce is a single repeating action, which HideArrow()
    // must stop as well as hide.
    EXPECT_EQ(hint->arrow->getNumberOfRunningActions(), 1u);
    hint->HideArrow();
    EXPECT_FALSE(hint->arrow->isVisible());
    EXPECT_EQ(hint->arrow->getPosition(), Hand_Indication::kParked);
    EXPECT_EQ(hint->arrow->getNumberOfRunningActions(), 0u);
}

TEST_F(HandIndication, TapEffectOnAFreshHandGrowsThenPulses) {
    const Vec2 spot{420, 380};
    begin();
    hint->TapEffect(spot, 0.0f, 1.0f, 2, 30);
    EXPECT_EQ(hint->hand->getPosition(), spot);
    EXPECT_FLOAT_EQ(hint->hand->getRotation(), 30);
    at(0.15);
    EXPECT_EQ(hint->hand->getOpacity(), 255);
    EXPECT_GT(hint->hand->getScale(), 0.0f);
    EXPECT_LT(hint->hand->getScale(), 0.9f) << "first half grows from 0 towards scale - 0.1";
    struct Probe {
        double t;
        float scale;
    };
    // Each half pulse takes 0.3 s, so two pulses end at 1.2 s. The scale goes 0.9, 1.0, 0.9, 1.0,
    // and only the very first half starts from zero.
    for (Probe p : {Probe{0.3 + 2 * kFrame, 0.9f}, Probe{0.6 + 2 * kFrame, 1.0f}, Probe{0.9 + 2 * kFrame, 0.9f},
                    Probe{1.2 + 2 * kFrame, 1.0f}}) {
        at(p.t);
        SCOPED_TRACE(testing::Message() << "t = " << p.t);
        EXPECT_NEAR(hint->hand->getScale(), p.scale, 0.02f);
        EXPECT_NEAR(hint->hand->getScaleY(), p.scale, 0.02f);
    }
    at(3.0);
    // Stays visible where it is; the caller hides it.
    EXPECT_EQ(hint->hand->getOpacity(), 255);
    EXPECT_EQ(hint->hand->getPosition(), spot);
    EXPECT_FLOAT_EQ(hint->hand->getScale(), 1.0f);
}

TEST_F(HandIndication, HideHandDoesNotCancelAPendingBurst) {
    begin();
    hint->Particle({500, 400}, 0.5f, false);
    ASSERT_NE(hint->toolEmitter, nullptr);
    EXPECT_EQ(hint->toolEmitter->getFileName(), "toolComplete.plist");
    EXPECT_FALSE(hint->toolEmitter->isActive());
    at(0.2);
    // Hidden between the request at 0 s and the burst due at 0.5 s, so a burst whose delay ran on
    // the hand's own actions would be lost here.
    hint->HideHand();
    at(0.5 - 2 * kFrame);
    EXPECT_FALSE(hint->toolEmitter->isActive());
    EXPECT_TRUE(effectsPlayed().empty());
    at(0.5 + 2 * kFrame);
    EXPECT_TRUE(hint->toolEmitter->isActive());
    const auto played = effectsPlayed();
    // Fatal, because the next lines index into the list. The order counts too: the burst's sound
    // first, then one voice.
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0], "tool_particle.mp3");
    EXPECT_TRUE(isVoice(played[1])) << played[1];
}

TEST_F(HandIndication, TwoBurstsEachStartOnTheirOwnClockAndPlace) {
    begin();
    hint->Particle({100, 100}, 0.2f, false);
    // toolEmitter holds only the latest burst, so the first has to be remembered before the second
    // call replaces it.
    engine::ParticleSystem* first = hint->toolEmitter;
    at(0.1);
    hint->Particle({900, 600}, 0.2f, false);
    engine::ParticleSystem* second = hint->toolEmitter;
    ASSERT_NE(first, second);
    EXPECT_EQ(first->getParent(), hint) << "the earlier emitter stays in the overlay";
    // The second burst was asked for at 0.1 s with the same 0.2 s delay, so it is due at 0.3 s. At
    // about 0.23 s only the first may be running.
    at(0.2 + 2 * kFrame);
    EXPECT_TRUE(first->isActive());
    EXPECT_FALSE(second->isActive());
    at(0.3 + 2 * kFrame);
    EXPECT_TRUE(second->isActive());
    EXPECT_EQ(first->getPosition(), (Vec2{100, 100}));
    EXPECT_EQ(second->getPosition(), (Vec2{900, 600}));
    const auto played = effectsPlayed();
    ASSERT_EQ(played.size(), 4u);
    EXPECT_EQ(played[0], "tool_particle.mp3");
    EXPECT_TRUE(isVoice(played[1]));
    EXPECT_EQ(played[2], "tool_particle.mp3");
    EXPECT_TRUE(isVoice(played[3]));
}

TEST_F(HandIndication, FinaleBurstPlaysItsSoundWithoutPraise) {
    begin();
    hint->Particle({700, 384}, 0.0f, true);
    ASSERT_NE(hint->finaleEmitter, nullptr);
    EXPECT_EQ(hint->finaleEmitter->getFileName(), "Full_Phase_Complete_Particle.plist");
    // The finale has its own emitter and must leave the ordinary one unset.
    EXPECT_EQ(hint->toolEmitter, nullptr);
    at(2 * kFrame);
    EXPECT_TRUE(hint->finaleEmitter->isActive());
    // Comparing the whole list, not just its first entry, is what proves that no voice follows.
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"ending particle.mp3"});
}

TEST_F(HandIndication, PraiseDrawsOneToElevenFromTheSharedGenerator) {
    // The same seed is used twice: once to work out the expected voices here, once for the real
    // calls. The lists agree only if each call draws exactly one number from the shared generator,
    // in the range 1 to 11, and uses it less one as the index.
    engine::seedRandom(1234);
    std::vector<std::string> expected;
    for (int i = 0; i < 300; ++i) expected.push_back(kVoices[engine::randomInt(1, 11) - 1]);
    engine::seedRandom(1234);
    for (int i = 0; i < 300; ++i) hint->appriciation();
    const auto played = effectsPlayed();
    EXPECT_EQ(played, expected);
    // With eleven voices and 300 draws, missing one would be extremely unlikely, and the fixed
    // seed makes the outcome the same on each run.
    for (const std::string& v : kVoices)
        EXPECT_NE(std::find(played.begin(), played.end(), v), played.end()) << v << " never said";
}

}  // namespace
