// Every station's ways in through the real scene registry: its hit area on the level select, and
// Next on the level before it, through the loading screen.
#include <iterator>

#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "screens/Level_Screen.h"
#include "screens/SettingPanel.h"
#include "screens_fixture.h"

namespace {

struct Station {
    int level;
    const char* scene;
};
constexpr Station kStations[] = {
    {1, "BurgerView"},  {2, "DonutView"},    {3, "PastaView"},   {4, "PizzaView"},
    {5, "PanCakeView"}, {6, "IceCreamView"}, {7, "PopcornView"},
};
static_assert(std::size(kStations) == Level_Screen::kLevels, "every level has its station here");

class StationWays : public ScreensTest {
  protected:
    void fresh() {
        TearDown();
        SetUp();
    }
};

TEST_F(StationWays, EachLevelSelectHitAreaOpensItsStation) {
    for (const Station& s : kStations) {
        SCOPED_TRACE(s.scene);
        fresh();
        run(Level_Screen::createScene());
        auto* screen = dynamic_cast<Level_Screen*>(h->findByClass("Level_Screen"));
        ASSERT_NE(screen, nullptr);
        h->advance(2.0);  // every picture has opened out
        h->tap(centre(screen->hitAreas[s.level - 1]));
        EXPECT_EQ(whichLevel, s.level);
        h->advance(1.5);
        EXPECT_EQ(scene(), s.scene);
    }
}

TEST_F(StationWays, NextOnTheLevelBeforeGoesThroughTheLoadingScreenIntoTheStation) {
    // Next advances from levels 1-5 only, so it leads into the stations of levels 2-6.
    for (const Station& s : kStations) {
        if (s.level < 2 || s.level > 6) continue;
        SCOPED_TRACE(s.scene);
        fresh();
        engine::KeyValueStore::instance().setBoolForKey("isLevelOpen" + std::to_string(s.level), true);
        whichLevel = s.level - 1;
        ScreensHost* host = runHost();
        auto* panel = SettingPanel::create();
        host->addChild(panel, 100);
        h->step();
        panel->menuButton->setVisible(false);
        panel->completeLayer->setScale(1);
        h->tap(centre(panel->nextButton));
        h->advance(1.1);
        EXPECT_EQ(scene(), "LoadingScreen");
        EXPECT_EQ(RedirectView, s.level);
        for (int k = 0; k < 20 && scene() != s.scene; ++k) h->advance(0.5);
        EXPECT_EQ(scene(), s.scene);
        EXPECT_TRUE(touchesOn());
    }
}

}  // namespace
