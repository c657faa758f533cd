// Station menu and level-complete panel: toggling the menu by button and back key with the
// banner swaps, what the open layers keep from the scene, the menu's buttons, and where each
// level-complete button leads.
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "screens/LoadingScreen.h"
#include "screens/SettingPanel.h"
#include "screens_fixture.h"

#include <vector>

using namespace engine;

namespace {

// Order counts, since the lists are compared whole: the banner goes before the rectangle appears,
// and on closing it returns before the rectangle goes. The 4 is the call's integer argument as
// adCalls() writes it.
const std::vector<std::string> kOpenAds{"hideBannerAds", "showRectangleBanner(4)"};
const std::vector<std::string> kCloseAds{"showBannerAdsTop", "hideRectangleBanner"};

class SettingPanelTest : public ScreensTest {
  protected:
    // Call it again after every SetUp(): `host` and `panel` point into the scene of the harness
    // they were made with.
    SettingPanel* start() {
        host = runHost();
        panel = SettingPanel::create();
        host->addChild(panel, 100);
        h->step();
        return panel;
    }
    // Sets the end state of a finished level directly, with no star animation to wait for.
    void openComplete() {
        panel->menuButton->setVisible(false);
        panel->completeLayer->setScale(1);
    }
    ScreensHost* host = nullptr;
    SettingPanel* panel = nullptr;
};

TEST_F(SettingPanelTest, BuiltWithBothFacesClosed) {
    // Touches are switched off beforehand so that finding them on afterwards proves the panel did
    // it.
    Director::instance().getEventDispatcher().setEnabled(false);
    start();
    // Building the panel makes the same two calls as closing the menu but in the opposite order,
    // so kCloseAds would not match here.
    EXPECT_EQ(adCalls(), (std::vector<std::string>{"hideRectangleBanner", "showBannerAdsTop"}));
    EXPECT_TRUE(touchesOn());
    EXPECT_FALSE(panel->isMenuOpen());
    EXPECT_EQ(panel->menuLayer->getScale(), 0.0f);
    EXPECT_EQ(panel->completeLayer->getScale(), 0.0f);
    for (Sprite* star : panel->stars) EXPECT_EQ(star->getScale(), 0.0f);
    EXPECT_TRUE(panel->menuButton->isVisible());
}

TEST_F(SettingPanelTest, MenuTogglesByButtonAndBackKey) {
    enum Input { MenuButton, BackKey };
    struct Case {
        const char* name;
        Input first, second;
    };
    const Case cases[] = {
        {"button, button", MenuButton, MenuButton},
        {"back, back", BackKey, BackKey},
        {"button, back", MenuButton, BackKey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        start();
        // Leaves out the calls made while the panel was built; only what follows the input is
        // compared.
        size_t from = mark();
        for (Input input : {c.first, c.second}) {
            // Read before the input, as the state it should turn into. The panel starts closed, so
            // the first input opens and the second closes.
            const bool opening = !panel->isMenuOpen();
            if (input == MenuButton) {
                // Also while the menu is open and its dimmer covers the screen.
                h->tap(centre(panel->menuButton));
            } else {
                h->keyBack();
            }
            h->advance(0.3);
            EXPECT_EQ(panel->isMenuOpen(), opening);
            EXPECT_FLOAT_EQ(panel->menuLayer->getScale(), opening ? 1.0f : 0.0f);
            EXPECT_EQ(adCalls(from), opening ? kOpenAds : kCloseAds);
            EXPECT_EQ(countEffect("tap button.mp3", from), input == MenuButton ? 1u : 0u)
                << "the back key toggles without a click";
            // Moves on so that the closing half is judged without the calls and clicks of the
            // opening half.
            from = mark();
        }
    }
}

TEST_F(SettingPanelTest, OpenLayersKeepTouchesFromTheScene) {
    start();
    // The same point is tapped with the menu closed and then open, so only the dimmer can make the
    // difference. The count of 1 from this first tap must hold to the end.
    h->tap({700, 200});
    EXPECT_EQ(host->touchesBegan, 1) << "closed layers take no touches";
    h->keyBack();
    h->advance(0.3);
    h->tap({700, 200});
    EXPECT_EQ(host->touchesBegan, 1) << "the open menu's dimmer takes the touch";
    h->keyBack();
    h->advance(0.3);
    openComplete();
    h->tap({300, 700});
    EXPECT_EQ(host->touchesBegan, 1) << "the level-complete blocker takes the touch";
}

TEST_F(SettingPanelTest, HiddenMenuButtonDoesNotOpenTheMenu) {
    start();
    panel->menuButton->setVisible(false);
    // Aims at where the button would be: its position is relative to its parent and has to be
    // turned into world coordinates for a tap.
    h->tap(panel->convertToWorldSpace(panel->menuButton->getPosition()));
    EXPECT_FALSE(panel->isMenuOpen());
}

// The second panel has its menu button hidden and still follows the key, so hiding the button
// blocks taps but not the back key.
TEST_F(SettingPanelTest, BackKeyTogglesEveryPanelInTheScene) {
    start();
    auto* second = SettingPanel::create();
    host->addChild(second, 101);
    second->menuButton->setVisible(false);
    h->step();
    h->keyBack();
    h->advance(0.3);
    EXPECT_TRUE(panel->isMenuOpen());
    EXPECT_TRUE(second->isMenuOpen());
    h->keyBack();
    h->advance(0.3);
    EXPECT_FALSE(panel->isMenuOpen());
    EXPECT_FALSE(second->isMenuOpen());
}

TEST_F(SettingPanelTest, MenuButtons) {
    // Without this the tap on more games would bring up the grown-ups' question and no
    // "showMoreApps" would be recorded.
    openLinksDirectly();
    start();
    h->keyBack();
    h->advance(0.3);

    size_t from = mark();
    h->tap(centre(panel->moreButton));
    EXPECT_EQ(adCalls(from), (std::vector<std::string>{"showMoreApps"}));
    EXPECT_TRUE(panel->isMenuOpen());
    EXPECT_TRUE(h->logContains("Button==2"));

    from = mark();
    h->tap(centre(panel->levelsButton));
    // The first pair comes from the menu closing and the second from the level select being built.
    EXPECT_EQ(adCalls(from), (std::vector<std::string>{"showBannerAdsTop", "hideRectangleBanner",
                                                       "hideRectangleBanner", "showBannerAdsTop"}))
        << "the level select's own swap follows the menu's";
    EXPECT_FALSE(panel->isMenuOpen());
    EXPECT_EQ(countEffect("tap button.mp3", from), 1u);
    h->step();
    EXPECT_TRUE(transitionRunning());
    // Long enough for the transition to finish, so that the scene read next is the new one.
    h->advance(1.1);
    EXPECT_EQ(scene(), "Level_Screen");
}

TEST_F(SettingPanelTest, NextFollowsTheStoredKeyOfTheNextLevel) {
    struct Case {
        int level;
        bool nextKey;
        int nextLevel;
        const char* leadsTo;
    };
    // Every level, with the next level's key set and not: 1-5 advance and follow the new level's
    // key; past the last level it advances (6 and 7 become 0) there is no key to read.
    std::vector<Case> cases;
    for (int level = 1; level <= 7; ++level)
        for (bool key : {true, false}) {
            const int next = level <= 5 ? level + 1 : 0;
            // Both conditions are needed for the loading screen. Level 5 with its key set leads to
            // 6 and loads it; level 6 leads to 0 and the level select even though every key is
            // set.
            cases.push_back({level, key, next, next != 0 && key ? "LoadingScreen" : "Level_Screen"});
        }
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Next on level " << c.level << ", next key " << c.nextKey);
        TearDown();
        SetUp();
        // Set after SetUp(), which resets the game state.
        whichLevel = c.level;
        for (int n = 1; n <= 7; ++n)
            KeyValueStore::instance().setBoolForKey("isLevelOpen" + std::to_string(n), c.nextKey);
        start();
        openComplete();
        h->tap(centre(panel->nextButton));
        EXPECT_EQ(whichLevel, c.nextLevel);
        EXPECT_TRUE(transitionRunning());
        // A press that got through would advance twice, from level 1 to 3 instead of 2, and add a
        // second click sound.
        h->tap(centre(panel->nextButton));  // held back while the panel leaves
        EXPECT_EQ(whichLevel, c.nextLevel);
        EXPECT_EQ(countEffect("tap button.mp3"), 1u);
        h->advance(1.1);
        EXPECT_EQ(scene(), c.leadsTo);
        EXPECT_TRUE(touchesOn()) << "the next screen answers";
        if (std::string(c.leadsTo) == "LoadingScreen") {
            EXPECT_EQ(RedirectView, c.nextLevel);
        }
    }
}

TEST_F(SettingPanelTest, OtherCompleteButtons) {
    struct Case {
        const char* name;
        // Names the member and not a button, because each case builds a new panel; `panel->*`
        // picks the button from the current one.
        Button* SettingPanel::*button;
        const char* leadsTo;  // nullptr: stays
    };
    const Case cases[] = {
        {"Play again", &SettingPanel::playAgainButton, "LoadingScreen"},
        {"Home", &SettingPanel::homeButton, "MainScreen"},
        {"Levels", &SettingPanel::levelsCompleteButton, "Level_Screen"},
        {"Rate", &SettingPanel::rateButton, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        openLinksDirectly();
        // A level other than the first, so that Play again has to pass on the level just played to
        // reach 6 in RedirectView.
        whichLevel = 6;
        start();
        openComplete();
        h->tap(centre(panel->*(c.button)));
        EXPECT_EQ(transitionRunning(), c.leadsTo != nullptr);
        h->tap(centre(panel->*(c.button)));
        // Both presses of Rate click since the panel stays, while a leaving panel clicks once for
        // two presses.
        EXPECT_EQ(countEffect("tap button.mp3"), c.leadsTo ? 1u : 2u)
            << "a leaving panel takes no second press";
        h->advance(1.1);
        if (c.leadsTo) {
            EXPECT_EQ(scene(), c.leadsTo);
            EXPECT_TRUE(touchesOn()) << "the next screen answers";
        } else {
            EXPECT_FALSE(transitionRunning());
            // One store page for each of the two presses.
            EXPECT_EQ(openedUrls(), (std::vector<std::string>(2, Settings::instance().storeUrl())));
            EXPECT_FLOAT_EQ(panel->completeLayer->getScale(), 1.0f) << "Rate leaves the panel open";
        }
        if (std::string(c.name) == "Play again") {
            EXPECT_EQ(RedirectView, 6);
        }
    }
}

}  // namespace
