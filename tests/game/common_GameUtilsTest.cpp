/*
 * Checks the small helpers that screens share: making a sprite, playing the tap sound and pulsing
 * a tapped sprite. The fixture runs a bare scene with one layer, and the tests add their sprites
 * to that layer and step the harness frame by frame. Sounds are not heard but read back from the
 * global event log.
 */
#include <gtest/gtest.h>

#include "common/GameUtils.h"
#include "common_TestEvents.h"
#include "engine/core/EventLog.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"

namespace {

class GameUtils : public ::testing::Test {
protected:
    void SetUp() override {
        scene = engine::Scene::create();
        layer = engine::Layer::create();
        scene->addChild(layer);
        engine::Director::instance().runWithScene(scene);
        h.step();
        // The log is shared by the whole program, so it is emptied last; otherwise earlier events
        // would upset the exact count in the sound test.
        engine::EventLog::instance().clear();
    }
    engine::Harness h;
    engine::Scene* scene = nullptr;
    engine::Layer* layer = nullptr;
};

TEST_F(GameUtils, CreateSpritePlacesScalesAndAddsToTheParent) {
    engine::Sprite* s = createSprite(layer, "LevelScreen_Level3.png", {322, 264}, 0.0f, 1.0f, 7);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getParent(), layer);
    EXPECT_EQ(s->getLocalZOrder(), 7);
    EXPECT_EQ(s->getFileName(), "LevelScreen_Level3.png");
    EXPECT_FLOAT_EQ(s->getPositionX(), 322);
    EXPECT_FLOAT_EQ(s->getPositionY(), 264);
    EXPECT_FLOAT_EQ(s->getScaleX(), 0.0f);
    EXPECT_FLOAT_EQ(s->getScaleY(), 1.0f);
    // Opening out sideways starts from nothing wide.
    EXPECT_FLOAT_EQ(s->getBoundingBox().size.width, 0.0f);
}

TEST_F(GameUtils, TapSoundPlaysTheClickOnceWithPlainSettings) {
    TapSound();
    const auto& events = engine::EventLog::instance().events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, "effect");
    EXPECT_EQ(events[0].fields["file"], "tap button.mp3");
    EXPECT_EQ(events[0].fields["loop"], false);
    EXPECT_FLOAT_EQ(events[0].fields["pitch"].get<float>(), 1.0f);
    EXPECT_FLOAT_EQ(events[0].fields["pan"].get<float>(), 0.0f);
    EXPECT_FLOAT_EQ(events[0].fields["gain"].get<float>(), 1.0f);
}

TEST_F(GameUtils, TapEffectPulsesOnceAndReturnsToTheStartingScale) {
    struct Case {
        float start;
        int taps;  // within 0.2 s
    };
    // Three taps come three frames apart, so each later one arrives while a pulse is still
    // running.
    for (Case c : {Case{1.0f, 1}, Case{0.7f, 1}, Case{1.0f, 3}, Case{0.7f, 3}}) {
        SCOPED_TRACE(testing::Message() << "scale " << c.start << ", taps " << c.taps);
        engine::Sprite* s = createSprite(layer, "Home.png", {100, 100}, c.start, c.start, 0);
        float peak = c.start;
        for (int i = 0; i < c.taps; ++i) {
            TapEffect(s);
            h.step(3);
            peak = std::max(peak, s->getScale());
        }
        EXPECT_EQ(s->getNumberOfRunningActionsByTag(1010), 1u) << "one pulse at a time";
        for (int f = 0; f < 20; ++f) {
            h.step();
            peak = std::max(peak, s->getScale());
        }
        // Repeated taps must not add up: from 0.7 the peak is 0.8 after three taps as after one. A
        // pulse that took the already enlarged scale as its start would climb higher and never
        // settle back to 0.7.
        EXPECT_NEAR(peak, c.start + 0.1f, 1e-4);
        EXPECT_FLOAT_EQ(s->getScale(), c.start);
        EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
    }
}

}  // namespace
