// The parents' corner: only a 2 s hold on the title screen's padlock and then the grown-ups'
// question open it, and what a parent sets there is applied at once and kept for the next start.
#include "common/ParentSettings.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "screens/MainScreen.h"
#include "screens/ParentalGate.h"
#include "screens/ParentsCorner.h"
#include "screens_fixture.h"

using namespace engine;

namespace {

class ParentsCornerTest : public ScreensTest {
  protected:
    MainScreen* title() {
        run(MainScreen::createScene());
        advanceTo(3.5);
        return dynamic_cast<MainScreen*>(h->findByClass("MainScreen"));
    }
    // Goes the whole way a parent would: hold, question, right answer. Returns null if either the
    // question or the corner fails to appear, so one check by the caller covers both.
    ParentsCorner* openThroughTheGate(MainScreen* screen) {
        const Vec2 lock = screen->cornerButton->getPosition();
        h->touchDown(lock);
        // A little longer than the required hold, so that the time is up while the finger is still
        // down.
        h->advance(ParentsCorner::kHoldSeconds + 0.1);
        h->touchUp(lock);
        // Gives the card time to grow in, as its keys are tapped by their place on the screen.
        h->advance(0.4);
        ParentalGate* gate = ParentalGate::current();
        if (!gate) return nullptr;
        for (int d : gate->question()) h->tap(centre(gate->keys[size_t(d)]));
        h->advance(0.4);
        return ParentsCorner::current();
    }
};

TEST_F(ParentsCornerTest, OnlyALongHoldAndARightAnswerOpenIt) {
    struct Case {
        const char* name;
        double hold;
        // The origin serves as the mark for no slide, so a case can't slide to that very point.
        Vec2 slideTo;  // {0, 0}: the finger stays on the padlock
        bool asks;
    };
    // The two presses that stay on the padlock lie on either side of the two seconds: 1.5 is too
    // short and 2.1 just long enough.
    const Case cases[] = {
        {"a tap", 0.05, {}, false},
        {"a long press", 1.5, {}, false},
        {"slid off before the time", 2.5, {300, 600}, false},
        {"held two seconds", 2.1, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        MainScreen* screen = title();
        const Vec2 lock = screen->cornerButton->getPosition();
        h->touchDown(lock);
        if (c.slideTo != Vec2{}) {
            // Half a second on the padlock and the other 2.0 s away from it. The finger is down
            // for 2.5 s in all, longer than the case that succeeds, so it is the slide and not the
            // time that keeps the question away.
            h->advance(0.5);
            h->touchMove(c.slideTo);
            h->advance(c.hold - 0.5);
        } else {
            h->advance(c.hold);
        }
        // The finger lifts where it last was; lifting at the padlock would bring it back after the
        // slide.
        h->touchUp(c.slideTo != Vec2{} ? c.slideTo : lock);
        h->advance(0.4);
        ParentalGate* gate = ParentalGate::current();
        EXPECT_EQ(gate != nullptr, c.asks);
        EXPECT_EQ(ParentsCorner::current(), nullptr) << "never without the answer";
        EXPECT_FLOAT_EQ(screen->cornerButton->getScale(), 1.0f) << "the padlock is back to its size";
        if (gate) {
            for (int d : gate->question()) h->tap(centre(gate->keys[size_t(d)]));
            h->step();
            EXPECT_NE(ParentsCorner::current(), nullptr);
        }
    }
}

TEST_F(ParentsCornerTest, WhatAParentSetsIsAppliedAtOnceAndKeptForTheNextStart) {
    ParentsCorner* corner = openThroughTheGate(title());
    ASSERT_NE(corner, nullptr);
    // One press is a step of 25: music goes from 100 to 75 to 50, effects from 100 to 75. The two
    // switches start with easy touch off and the gate on, so one tap turns each over.
    h->tap(centre(corner->musicDown));
    h->tap(centre(corner->musicDown));
    h->tap(centre(corner->effectsDown));
    h->tap(centre(corner->easyTouchSwitch));
    h->tap(centre(corner->gateSwitch));
    ParentSettings& s = ParentSettings::instance();
    EXPECT_EQ(s.musicLevel(), 50);
    EXPECT_EQ(s.effectsLevel(), 75);
    EXPECT_TRUE(s.easyTouch());
    EXPECT_FALSE(s.gateOn());
    EXPECT_EQ(corner->musicBars->getFileName(), "ParentsCorner_Level2.png");
    EXPECT_EQ(corner->easyTouchSwitch->getNormalFile(), "ParentsCorner_On.png");
    // The gain is the level divided by 100, so 50 gives 0.5. It is kept apart from the volume the
    // game sets itself, which must stay at 1.
    EXPECT_FLOAT_EQ(AudioEngine::instance().getMusicGain(), 0.5f);
    EXPECT_FLOAT_EQ(AudioEngine::instance().getEffectsGain(), 0.75f);
    EXPECT_FLOAT_EQ(AudioEngine::instance().getBackgroundMusicVolume(), 1.0f) << "the game's own volume is untouched";
    // The first press goes from 75 to 100 and the other seven must change nothing.
    for (int i = 0; i < 8; ++i) h->tap(centre(corner->effectsUp));
    EXPECT_EQ(s.effectsLevel(), 100) << "no louder than full";
    h->tap(centre(corner->closeButton));
    h->step();
    EXPECT_EQ(ParentsCorner::current(), nullptr);

    // The next start: the same file read afresh.
    const std::string file = KeyValueStore::instance().file();
    // Settings and audio are both put back before the file is opened again, so what is checked
    // below can only have come from the file, and load() itself must have set the gain again.
    s.reset();
    AudioEngine::instance().reset();
    KeyValueStore::instance().open(file);
    s.load();
    EXPECT_EQ(s.musicLevel(), 50);
    EXPECT_EQ(s.effectsLevel(), 100);
    EXPECT_TRUE(s.easyTouch());
    EXPECT_FALSE(s.gateOn());
    EXPECT_FLOAT_EQ(AudioEngine::instance().getMusicGain(), 0.5f);
    for (const char* specKey : {"isFirst", "isLevelOpen1"})
        EXPECT_EQ(KeyValueStore::instance().all().count(specKey), 0u) << "the corner writes only keys of its own";
}

TEST_F(ParentsCornerTest, AFreshInstallStoresNothingAndPlaysAtFullLevels) {
    // Loading must only read: were the defaults written back, the store would no longer be empty.
    ParentSettings::instance().load();
    EXPECT_TRUE(KeyValueStore::instance().all().empty());
    EXPECT_TRUE(ParentSettings::instance().gateOn());
    EXPECT_FALSE(ParentSettings::instance().easyTouch());
    bool gainSaid = false;
    // Gathers over the whole log, so a single "volume" event whose target contains "Gain" is
    // enough to fail the test.
    for (const RecordedEvent& e : EventLog::instance().events())
        gainSaid |= e.type == "volume" && e.fields.value("target", "").find("Gain") != std::string::npos;
    EXPECT_FALSE(gainSaid) << "full levels are not even mentioned";
}

}  // namespace
