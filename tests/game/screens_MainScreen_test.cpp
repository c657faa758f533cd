// Title screen: where its buttons answer while they arrive, Play leading away once, the shared
// lock of the link buttons, the music switch surviving a trip to the level select, and the
// back key.
#include "engine/audio/AudioEngine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "screens/MainScreen.h"
#include "screens_fixture.h"

using namespace engine;

namespace {

// Most tests wait until 3.5 s, when the buttons have arrived, and tap them through
// restingCentre(). Tests about the arrival itself act earlier, while the group still slides.
class MainScreenTest : public ScreensTest {
  protected:
    MainScreen* start() {
        run(MainScreen::createScene());
        auto* screen = dynamic_cast<MainScreen*>(h->findByClass("MainScreen"));
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    // Where a group child comes to rest, in screen coordinates.
    static Vec2 restingCentre(const Node* child) {
        // The box is in the group's own space, so the slide does not shift it. It matches screen
        // coordinates only for a group that rests at the origin.
        const Rect box = child->getBoundingBox();
        return {box.getMidX(), box.getMidY()};
    }
};

TEST_F(MainScreenTest, BuildingSwapsBannersAndSwitchesTouchesOn) {
    Director::instance().getEventDispatcher().setEnabled(false);
    start();
    EXPECT_EQ(adCalls(), (std::vector<std::string>{"hideRectangleBanner", "showBannerAdsTop"}));
    EXPECT_TRUE(touchesOn());
}

TEST_F(MainScreenTest, PlayAnswersAtItsRestingPlaceOnceItHasAnySize) {
    struct Case {
        double at;
        bool atDrawnPlace;  // tap where the button is drawn instead of where it will rest
        bool starts;
    };
    // The two cases at 1.00 s differ only in the point tapped, which shows that the place decides
    // and not the time.
    const Case cases[] = {
        {0.25, false, false},  // still at scale 0: an empty box
        {0.60, false, true},   // growing, and the group is still far to the right
        {1.00, false, true},
        {1.00, true, false},  // the drawn place is not where it answers
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tap at " << c.at << (c.atDrawnPlace ? " (drawn place)" : ""));
        TearDown();  // a fresh screen (and harness) for every case
        SetUp();
        MainScreen* screen = start();
        advanceTo(c.at);
        // Once the group has arrived, the drawn and resting places coincide and the last case
        // would prove nothing.
        ASSERT_GT(screen->group->getPositionX(), 200) << "group should still be sliding in";
        const Vec2 p = c.atDrawnPlace ? centre(screen->playButton) : screen->playButton->getPosition();
        h->tap(p);
        // A press that is taken leaves the button at opacity 254, which the eye cannot tell from
        // 255 but a test can.
        EXPECT_EQ(screen->playButton->getOpacity(), c.starts ? 254 : 255);
        EXPECT_EQ(countEffect("tool_particle.mp3"), c.starts ? 1u : 0u);
        EXPECT_EQ(touchesOn(), !c.starts);
    }
}

TEST_F(MainScreenTest, PlayTwiceStartsOneBurstAndOneRedirect) {
    MainScreen* screen = start();
    advanceTo(3.5);
    const Vec2 play = restingCentre(screen->playButton);
    h->tap(play);
    const double tapped = h->time();
    EXPECT_EQ(screen->playButton->getOpacity(), 254);
    EXPECT_FALSE(touchesOn());
    // This tap follows at once and the next one half a second later, both before the redirect one
    // second after the first.
    h->tap(play);
    h->advance(0.5);
    h->tap(play);
    EXPECT_EQ(countEffect("tool_particle.mp3"), 1u);
    EXPECT_EQ(screen->playBurst->getPosition(), screen->playButton->getPosition());

    // Two frames of slack past the one-second wait; the 1.1 s below then outlasts the 1 s
    // transition.
    advanceTo(tapped + 1.0 + 2 * Harness::kStep);
    EXPECT_TRUE(transitionRunning()) << "level select arrives through a 1 s tile transition";
    h->advance(1.1);
    EXPECT_FALSE(transitionRunning());
    EXPECT_EQ(scene(), "Level_Screen");
    EXPECT_TRUE(touchesOn());
}

TEST_F(MainScreenTest, MoreGamesAndRateShareOneSecondLock) {
    openLinksDirectly();
    MainScreen* screen = start();
    advanceTo(3.5);  // the small buttons have arrived
    struct Step {
        double wait;
        // A pointer to member lets the table name a button by its field; the loop applies it to
        // the screen with ->*.
        Sprite* MainScreen::*button;
        size_t moreApps, urls;
    };
    // Waits add up, so the taps fall at about 0, 0.3, 0.5, 1.1, 2.2 and 2.3 s, and the counts are
    // running totals. The tap at 1.1 s works although one was refused at 0.5 s, so a refused tap
    // does not restart the lock.
    const Step steps[] = {
        {0.0, &MainScreen::moreButton, 1, 0}, {0.3, &MainScreen::moreButton, 1, 0},  // locked
        {0.2, &MainScreen::rateButton, 1, 0},  // the same lock holds the rate button
        {0.6, &MainScreen::moreButton, 2, 0},  // 1.1 s after the first: free again
        {1.1, &MainScreen::rateButton, 2, 1}, {0.1, &MainScreen::rateButton, 2, 1},
    };
    for (const Step& s : steps) {
        h->advance(s.wait);
        h->tap(restingCentre(screen->*(s.button)));
        EXPECT_EQ(countAd("showMoreApps"), s.moreApps) << "at " << h->time();
        EXPECT_EQ(openedUrls().size(), s.urls) << "at " << h->time();
    }
    // front() on an empty list is undefined, so the test stops here if no link was opened.
    ASSERT_FALSE(openedUrls().empty());
    EXPECT_EQ(openedUrls().front(), Settings::instance().rateUrl());
    // Two presses of the more button and one of the rate button were taken; the three locked taps
    // make no sound.
    EXPECT_EQ(countEffect("tap button.mp3"), 3u);
}

TEST_F(MainScreenTest, MusicSwitchSurvivesTheLevelSelect) {
    MainScreen* screen = start();
    advanceTo(3.5);
    const size_t effectsBefore = countEffect("tap button.mp3");
    h->tap(restingCentre(screen->soundButton));
    // The flag runs backwards from its name: 1 means the music is off, 0 that it plays.
    EXPECT_EQ(sound, 1);
    EXPECT_EQ(screen->soundButton->getFileName(), "MainScreen_SoundOff.png");
    EXPECT_FLOAT_EQ(AudioEngine::instance().getBackgroundMusicVolume(), 0.0f);
    EXPECT_EQ(countEffect("tap button.mp3"), effectsBefore + 1) << "effects still play with the music off";

    h->tap(restingCentre(screen->playButton));
    // Covers the one-second wait after Play and the one-second transition, with 0.2 s to spare.
    h->advance(2.2);
    ASSERT_EQ(scene(), "Level_Screen");
    h->keyBack();
    h->advance(1.2);
    ASSERT_EQ(scene(), "MainScreen");
    // The title screen is looked up afresh because `screen` belonged to the scene that was left.
    // The switch therefore has to keep its state outside the screen object.
    auto* again = dynamic_cast<MainScreen*>(h->findByClass("MainScreen"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->soundButton->getFileName(), "MainScreen_SoundOff.png");
    EXPECT_FLOAT_EQ(AudioEngine::instance().getBackgroundMusicVolume(), 0.0f);

    // The buttons slide in again on the new screen, so it needs the same wait before a tap at
    // their resting places.
    h->advance(3.5);
    h->tap(restingCentre(again->soundButton));
    EXPECT_EQ(sound, 0);
    EXPECT_EQ(again->soundButton->getFileName(), "MainScreen_SoundOn.png");
    EXPECT_FLOAT_EQ(AudioEngine::instance().getBackgroundMusicVolume(), 1.0f);
}

TEST_F(MainScreenTest, BackKeyQuitsEvenWhileButtonsArrive) {
    start();
    advanceTo(0.3);
    // Checked before the key press, so the ending below can only come from the key.
    EXPECT_FALSE(Director::instance().isEnding());
    h->keyBack();
    EXPECT_TRUE(Director::instance().isEnding());
}

TEST_F(MainScreenTest, ExitLayerIsBuiltClosedAndItsNoButtonRestoresTheBanner) {
    openLinksDirectly();
    MainScreen* screen = start();
    // At scale 0 the layer has an empty box and offers nothing to tap, so the test calls
    // OnButtonClick directly.
    EXPECT_EQ(screen->exitLayer->getScale(), 0.0f);
    EXPECT_TRUE(screen->exitLayer->worldBoundingBox().isEmpty());
    // Building makes the same two banner calls in the opposite order, so only calls from here on
    // are compared.
    const size_t from = mark();
    screen->OnButtonClick(screen->exitNo);
    h->advance(0.3);
    EXPECT_EQ(adCalls(from), (std::vector<std::string>{"showBannerAdsTop", "hideRectangleBanner"}));
    EXPECT_TRUE(h->logContains("Button==3"));
    screen->OnButtonClick(screen->exitMore);
    EXPECT_EQ(countAd("showMoreApps"), 1u);
    // The yes button comes last because it ends the game.
    screen->OnButtonClick(screen->exitYes);
    EXPECT_TRUE(Director::instance().isEnding());
}

}  // namespace
