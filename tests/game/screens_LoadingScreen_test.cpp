// Loading screen: the percentage against time, where a full bar leads, and the back key.
#include "engine/scene/Sprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "screens/LoadingScreen.h"
#include "screens_fixture.h"

using namespace engine;

namespace {

// start() hands back the screen inside the running scene, so the pointer holds only while that
// scene stays up. Tests that reach the redirect read it again only where no other screen follows.
class LoadingScreenTest : public ScreensTest {
  protected:
    LoadingScreen* start(int redirect) {
        run(LoadingScreen::createScene(redirect));
        auto* screen = dynamic_cast<LoadingScreen*>(h->findByClass("LoadingScreen"));
        EXPECT_NE(screen, nullptr);
        return screen;
    }
};

TEST_F(LoadingScreenTest, BuildingSwapsTheBannerForTheRectangle) {
    // Touches go off first, so touchesOn() below shows that building the screen switched them on.
    Director::instance().getEventDispatcher().setEnabled(false);
    LoadingScreen* screen = start(3);
    EXPECT_EQ(RedirectView, 3);
    EXPECT_EQ(adCalls(), (std::vector<std::string>{"hideBannerAds", "showRectangleBanner(4)"}));
    EXPECT_TRUE(touchesOn());
    EXPECT_EQ(screen->percentage->getString(), "0%");
    EXPECT_EQ(screen->percentage->getSystemFontName(), "Comic Neue") << "the lettering of the game's pictures";
    const Rect back = screen->barBack->getBoundingBox();
    // The middle plus half the width is the bar's right edge; the label sits 85 beyond it.
    EXPECT_FLOAT_EQ(screen->percentage->getPositionX(), back.getMidX() + back.size.width / 2 + 85);
    EXPECT_EQ(screen->bar->getParent(), static_cast<Node*>(screen->barBack));
}

TEST_F(LoadingScreenTest, PercentageFollowsTheBar) {
    LoadingScreen* screen = start(-1);
    struct Sample {
        double at;
        const char* text;
    };
    // The bar fills evenly over 5 s, 20 points a second: 2.5 s gives 50%.
    const Sample samples[] = {{1.0, "20%"}, {2.5, "50%"}, {4.0, "80%"}};
    for (const Sample& s : samples) {
        advanceTo(s.at);
        EXPECT_EQ(screen->percentage->getString(), s.text) << "at " << s.at;
    }
    EXPECT_EQ(scene(), "LoadingScreen");
}

TEST_F(LoadingScreenTest, FullBarLeadsWhereItWasToldTo) {
    struct Case {
        int redirect;
        bool hasStation;
        const char* next;
    };
    // Targets outside -1 to 7 lead nowhere, so the loading screen simply stays.
    const Case cases[] = {
        {-1, false, "MainScreen"},
        {0, false, "Level_Screen"},
        {1, true, "ScreensStandIn"},
        {7, true, "ScreensStandIn"},
        {2, false, "Level_Screen"},  // a station taken away: back to the choice of dishes
        {8, false, "LoadingScreen"},
        {-2, false, "LoadingScreen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "RedirectView " << c.redirect);
        // A fresh harness restarts the clock, so the 5 s below count from this case's own start.
        TearDown();
        SetUp();
        standInForAllScenes();
        if (!c.hasStation && c.redirect >= 1 && c.redirect <= 7)
            StationRegistry::overrideStation(c.redirect, nullptr);
        LoadingScreen* screen = start(c.redirect);
        // Marked after the build, so the banner calls made by building are left out.
        const size_t from = mark();
        // Two frames before and two after the 5 s mark pin the redirect to the moment the bar
        // fills.
        advanceTo(5.0 - 2 * Harness::kStep);
        EXPECT_EQ(scene(), "LoadingScreen");
        EXPECT_TRUE(adCalls(from).empty());
        advanceTo(5.0 + 2 * Harness::kStep);
        // (the screen that follows makes its own calls after these)
        const std::vector<std::string> ads = adCalls(from);
        // An assertion that stops the test, since begin() + 3 below would run past the end of a
        // shorter list.
        ASSERT_GE(ads.size(), 3u);
        EXPECT_EQ(
            std::vector<std::string>(ads.begin(), ads.begin() + 3),
            (std::vector<std::string>{"hideRectangleBanner", "showBannerAdsTop", "showInterstitialAds"}));
        EXPECT_EQ(scene(), c.next);
        // With no scene change the screen is still alive: the bar must stay full and the ad calls
        // must not repeat.
        if (std::string(c.next) == "LoadingScreen") {
            h->advance(1.0);
            EXPECT_FLOAT_EQ(screen->bar->getPercentage(), 100.0f);
            EXPECT_EQ(screen->percentage->getString(), "100%");
            EXPECT_EQ(adCalls(from).size(), 3u) << "one redirect only";
        }
    }
}

TEST_F(LoadingScreenTest, BackKeyAndTouchesDoNothing) {
    start(0);
    advanceTo(1.0);
    h->keyBack();
    h->tap({700, 384});
    // The logged position proves that the tap reached the screen, so the unchanged scene is not
    // just a missed touch.
    EXPECT_TRUE(h->logContains("Vec2(POSITION_X*700, POSITION_Y*384);"));
    // Checks at 4.9 s and 5.1 s show that neither input hurried or held up the redirect.
    advanceTo(4.9);
    EXPECT_EQ(scene(), "LoadingScreen");
    EXPECT_FALSE(Director::instance().isEnding());
    advanceTo(5.1);
    EXPECT_EQ(scene(), "Level_Screen");
}

}  // namespace
