// Level select: which tap wins, what a level tap leads to, levels without a kitchen, Home and
// the back key.
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Sprite.h"
#include "screens/Level_Screen.h"
#include "screens_fixture.h"

using namespace engine;

namespace {

// Drives the level select from a test clock and checks what taps, the back key, an earned reward
// and the passing of time lead to. start() runs the scene, finds the screen by class name and
// moves to 2.0 s; hitArea() turns a level number into a tap point. Tests that open a station call
// standInForAllScenes() first, so a scene named ScreensStandIn appears in the station's place. A
// mark() taken before an action lets adCalls() and countEffect() look at just what came after it.
class LevelScreenTest : public ScreensTest {
  protected:
    Level_Screen* start() {
        run(Level_Screen::createScene());
        auto* screen = dynamic_cast<Level_Screen*>(h->findByClass("Level_Screen"));
        // EXPECT, because gtest's fatal assertions return no value and cannot be used in a
        // function that returns a pointer. On failure the caller gets null back.
        EXPECT_NE(screen, nullptr);
        advanceTo(2.0);  // every picture has opened out
        return screen;
    }
    // Levels count from 1 and hitAreas from 0, so level 1 taps hitAreas[0]. The index is not
    // checked here.
    static Vec2 hitArea(Level_Screen* s, int level) { return centre(s->hitAreas[level - 1]); }
};

TEST_F(LevelScreenTest, BuildingSwapsBannersAndOpensThePicturesOneByOne) {
    // Switched off beforehand, so that touchesOn() further down proves the build itself switches
    // touches on.
    Director::instance().getEventDispatcher().setEnabled(false);
    run(Level_Screen::createScene());
    auto* screen = dynamic_cast<Level_Screen*>(h->findByClass("Level_Screen"));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(adCalls(), (std::vector<std::string>{"hideRectangleBanner", "showBannerAdsTop"}));
    EXPECT_TRUE(touchesOn());
    for (Sprite* picture : screen->levelPictures) EXPECT_EQ(picture->getScaleX(), 0.0f);
    advanceTo(0.2 + 0.3 + 0.05);  // picture 1 done, picture 7 still closed
    EXPECT_FLOAT_EQ(screen->levelPictures[0]->getScaleX(), 1.0f);
    EXPECT_EQ(screen->levelPictures[6]->getScaleX(), 0.0f);
    for (Sprite* area : screen->hitAreas) EXPECT_FALSE(area->isVisible());

    // The idle bobbing starts a new wave every second from 1.0 s on.
    advanceTo(0.95);
    // The three samples sit 0.05 s to either side of a wave: none at 0.95 s, one at 1.05 s, two at
    // 2.05 s. The second count shows that a wave is still running when the next one begins.
    EXPECT_EQ(screen->levelPictures[0]->getNumberOfRunningActions(), 0u);
    advanceTo(1.05);
    EXPECT_EQ(screen->levelPictures[0]->getNumberOfRunningActions(), 1u);
    advanceTo(2.05);
    EXPECT_EQ(screen->levelPictures[0]->getNumberOfRunningActions(), 2u) << "waves overlap";
}

TEST_F(LevelScreenTest, EachLevelStartsItsStationASecondLater) {
    for (int level = 1; level <= Level_Screen::kLevels; ++level) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        // gtest sets the fixture up once per test, so the loop rebuilds it by hand to give each
        // level a fresh screen and clock. The last round is torn down by gtest itself.
        TearDown();
        SetUp();
        standInForAllScenes();
        Level_Screen* screen = start();
        const size_t from = mark();
        h->tap(hitArea(screen, level));
        const double tapped = h->time();
        // The choice is stored and touches go off with the tap itself; only the scene change
        // waits.
        EXPECT_EQ(whichLevel, level);
        EXPECT_FALSE(touchesOn());
        EXPECT_EQ(countEffect("tool_particle.mp3", from), 1u);
        EXPECT_EQ(screen->playBurst->getPosition(), screen->hitAreas[level - 1]->getPosition());

        // Three frames of slack on each side of the one-second delay, since time moves in whole
        // steps and the tap takes some of them.
        advanceTo(tapped + 1.0 - 3 * Harness::kStep);
        EXPECT_EQ(scene(), "Level_Screen");
        advanceTo(tapped + 1.0 + 3 * Harness::kStep);
        EXPECT_EQ(scene(), "ScreensStandIn") << "no transition into a station";
        EXPECT_EQ(adCalls(from), (std::vector<std::string>{"hideRectangleBanner", "showBannerAdsTop",
                                                           "showInterstitialAds"}));
        EXPECT_FALSE(KeyValueStore::instance().getBoolForKey("isLevelOpen" + std::to_string(level)))
            << "the level select consults and writes no key";
    }
}

TEST_F(LevelScreenTest, FirstOfTwoFastLevelTapsWins) {
    standInForAllScenes();
    Level_Screen* screen = start();
    h->tap(hitArea(screen, 2));
    // Comes while the first choice is waiting out its second. Touches are already off, so level 6
    // neither replaces level 2 nor repeats the sound.
    h->tap(hitArea(screen, 6));
    EXPECT_EQ(whichLevel, 2);
    EXPECT_EQ(countEffect("tool_particle.mp3"), 1u);
}

TEST_F(LevelScreenTest, TapsOutsideTheHitAreasChooseNothing) {
    standInForAllScenes();
    Level_Screen* screen = start();
    // Level 1's picture reaches beyond its hit area; a spot on the picture but off the area.
    const Rect picture = screen->levelPictures[0]->getBoundingBox();
    const Rect area = screen->hitAreas[0]->getBoundingBox();
    // Two units in from the lower right corner: a picture whose right edge is 300 and lower edge
    // 100 gives (298, 102).
    Vec2 off{picture.getMaxX() - 2, picture.getMinY() + 2};
    // Both asserts guard the premise. If new art made the hit area cover this corner, the test
    // stops here instead of tapping a valid spot.
    ASSERT_TRUE(picture.containsPoint(off));
    ASSERT_FALSE(area.containsPoint(off));
    h->tap(screen->convertToWorldSpace(off));
    h->tap({700, 740});
    EXPECT_EQ(whichLevel, 7) << "unchanged start value";
    EXPECT_TRUE(touchesOn());
    // Longer than the one-second delay of a level tap, so a wrongly started redirect would have
    // shown by now.
    h->advance(1.5);
    EXPECT_EQ(scene(), "Level_Screen");
}

TEST_F(LevelScreenTest, LevelWithoutAStationDoesNotReact) {
    standInForAllScenes();
    StationRegistry::overrideStation(3, nullptr);
    Level_Screen* screen = start();
    h->tap(hitArea(screen, 3));
    EXPECT_EQ(whichLevel, 7);
    EXPECT_TRUE(touchesOn()) << "the screen must stay usable";
    EXPECT_EQ(countEffect("tool_particle.mp3"), 0u);
    // A level that does have a station must still answer, which shows the ignored tap left no lock
    // behind.
    h->tap(hitArea(screen, 4));
    EXPECT_EQ(whichLevel, 4);
}

TEST_F(LevelScreenTest, HomeAndLevelTapsRaceForTheLaterOne) {
    struct Case {
        const char* name;
        bool home;
        double levelAfterHome;  // < 0: no level tap
        const char* ends;
    };
    // In the second case Home is due 1.0 s after its tap and the level 1.5 s after it. The level's
    // scene comes later and must be the one left on show.
    const Case cases[] = {
        {"Home alone", true, -1, "MainScreen"},
        {"Home, then a level 0.5 s later", true, 0.5, "ScreensStandIn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        standInForAllScenes();
        Level_Screen* screen = start();
        const size_t from = mark();
        h->tap(centre(screen->homeButton));
        EXPECT_EQ(countEffect("tap button.mp3", from), 1u);
        EXPECT_TRUE(touchesOn()) << "Home leaves touches on";
        if (c.levelAfterHome >= 0) {
            h->advance(c.levelAfterHome);
            h->tap(hitArea(screen, 5));
            EXPECT_EQ(whichLevel, 5);
        }
        h->advance(1.0);
        // Together the two waits cover the one-second delay and the one-second transition: Home
        // alone is through after about 2.0 s and is checked at 2.5 s.
        h->advance(1.5);
        EXPECT_FALSE(transitionRunning());
        EXPECT_EQ(scene(), c.ends);
    }
}

TEST_F(LevelScreenTest, HomeOpensTheTitleThroughATransition) {
    Level_Screen* screen = start();
    h->tap(centre(screen->homeButton));
    h->tap(centre(screen->homeButton));  // a second tap does not push the way out back
    const double tapped = h->time();
    advanceTo(tapped + 1.0);
    EXPECT_TRUE(transitionRunning());
    h->advance(1.1);
    EXPECT_EQ(scene(), "MainScreen");
}

TEST_F(LevelScreenTest, BackKeyGoesToTheTitleAtOnce) {
    start();
    h->keyBack();
    // A single frame is enough, as the back key skips the one-second wait of the Home button.
    h->step();
    EXPECT_TRUE(transitionRunning());
    h->advance(1.05);
    EXPECT_EQ(scene(), "MainScreen");
    EXPECT_FALSE(Director::instance().isEnding());
}

TEST_F(LevelScreenTest, RewardedVideoLayerAnswersOnlyWhileOpen) {
    standInForAllScenes();
    Level_Screen* screen = start();
    EXPECT_TRUE(screen->videoLayer->worldBoundingBox().isEmpty());
    h->tap(centre(screen->homeButton));  // closed: the screen's own buttons answer
    EXPECT_EQ(countEffect("tap button.mp3"), 1u);
    h->advance(0.1);
    // Cancels the way out that the Home tap scheduled, so the open layer is tried on a screen that
    // is not about to leave.
    screen->unschedule("HomeRedirect");

    // Scale is what opens and closes the layer: at 0 its box is empty and takes no touches, at 1
    // it covers the level buttons.
    screen->videoLayer->setScale(1);
    const size_t from = mark();
    h->tap(centre(screen->hitAreas[0]));  // under the open layer: no level
    EXPECT_EQ(whichLevel, 7);
    h->tap(centre(screen->watchButton));
    EXPECT_EQ(adCalls(from), (std::vector<std::string>{"showRewardAds"}));
    h->tap(centre(screen->videoCloseButton));
    h->advance(0.3);
    EXPECT_EQ(screen->videoLayer->getScale(), 0.0f);
    EXPECT_EQ(countEffect("tap button.mp3", from), 2u);
}

TEST_F(LevelScreenTest, EarnedRewardUnlocksItsLevelAndOpensIt) {
    standInForAllScenes();
    Level_Screen* screen = start();
    screen->rewardLevel = 6;
    screen->CheckReward(0);
    h->step();
    EXPECT_EQ(scene(), "Level_Screen") << "no reward earned yet";

    isVideoWatch = true;
    screen->CheckReward(0);
    // The flag is used up by the check, so one earned reward is not handed out twice.
    EXPECT_FALSE(isVideoWatch.load());
    EXPECT_TRUE(KeyValueStore::instance().getBoolForKey("isLevelOpen6"));
    h->step();
    EXPECT_EQ(scene(), "ScreensStandIn");
}

}  // namespace
