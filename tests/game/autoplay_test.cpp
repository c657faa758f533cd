// The autoplayer: reading the hint overlay, playing every level in the game from the title
// screen, reporting a step with no hint as stuck, and finishing a level after monkey bursts.
#include <gtest/gtest.h>

#include <cmath>

#include "autoplay/AutoPlayer.h"
#include "autoplay/HeadlessGame.h"
#include "autoplay/HintReader.h"
#include "autoplay/Monkey.h"
#include "autoplay/SceneProbe.h"
#include "common/Hand_Indication.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "stations/burger/BurgerView.h"
#include "stations/StationRegistry.h"

namespace {

using engine::Vec2;

engine::Harness::Options gameOptions(uint64_t seed = 1) {
    engine::Harness::Options o;
    o.assetsDir = BRIMBEL_ASSET_DIR;
    o.seed = seed;
    return o;
}

float dist(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Steps until the player is done or the game time runs out.
void playOn(HeadlessGame& game, AutoPlayer& player, double limit = 600) {
    const double end = game.harness().time() + limit;
    while (!player.finished() && game.harness().time() < end) game.harness().step();
}

bool levelCompleteShown() {
    for (engine::Node* n : SceneProbe::byPicture("LevelCompleteNextBtn.png"))
        if (SceneProbe::isShown(n)) return true;
    return false;
}

TEST(AutoplayLevels, ArgumentsNameALevelWithAStationOrAll) {
    struct Case {
        const char* arg;
        bool ok;
    };
    for (Case c : {Case{"1", true}, Case{"all", true}, Case{"0", false}, Case{"8", false}, Case{"1x", false},
                   Case{"", false}, Case{"ALL", false}}) {
        std::string error;
        auto levels = AutoPlayer::levelsFor(c.arg, &error);
        EXPECT_EQ(!levels.empty(), c.ok) << c.arg;
        EXPECT_EQ(error.empty(), c.ok) << c.arg << ": " << error;
    }
    std::string error;
    auto all = AutoPlayer::levelsFor("all", &error);
    for (int n = 1; n <= StationRegistry::kLevels; ++n) {
        const bool listed = std::find(all.begin(), all.end(), n) != all.end();
        EXPECT_EQ(listed, StationRegistry::hasStation(n)) << n;
        if (!StationRegistry::hasStation(n)) {
            EXPECT_TRUE(AutoPlayer::levelsFor(std::to_string(n), &error).empty());
        }
    }
}

// The overlay alone in a scene: what it shows is what the reader reports.
class HintReading : public ::testing::Test {
  protected:
    void SetUp() override {
        h = std::make_unique<engine::Harness>(gameOptions());
        auto* scene = engine::Scene::create();
        hint = Hand_Indication::create();
        scene->addChild(hint, 100);
        engine::Director::instance().runWithScene(scene);
        h->step();
    }
    void watch(double seconds) {
        const int frames = int(seconds * 60);
        for (int i = 0; i < frames; ++i) {
            h->step();
            reader.observe();
        }
    }
    std::unique_ptr<engine::Harness> h;
    Hand_Indication* hint = nullptr;
    HintReader reader;
};

TEST_F(HintReading, ASlideIsKnownOnceTheHandHasGoneTheWholeWay) {
    hint->OneWayMove({1070, 334}, {690, 268}, 0, 0.0f, 1.0f, -1);
    watch(0.8);
    EXPECT_EQ(reader.current().kind, HintReader::Kind::None) << "still on its way";
    watch(0.5);
    ASSERT_EQ(reader.current().kind, HintReader::Kind::Slide);
    EXPECT_LT(dist(reader.current().from, {1070, 334}), 8);
    EXPECT_LT(dist(reader.current().to, {690, 268}), 1);
    watch(3.0);  // repeating keeps it
    EXPECT_EQ(reader.current().kind, HintReader::Kind::Slide);
    hint->HideHand();
    watch(0.1);
    EXPECT_EQ(reader.current().kind, HintReader::Kind::None);
    EXPECT_EQ(reader.last().kind, HintReader::Kind::Slide) << "kept for the report";
}

TEST_F(HintReading, APressAndAnArrowShowTheirSpot) {
    hint->TapEffect({400, 300}, 0.0f, 1.0f, -1, 0);
    watch(0.5);
    ASSERT_EQ(reader.current().kind, HintReader::Kind::Press);
    EXPECT_LT(dist(reader.current().to, {400, 300}), 1);
    hint->HideHand();
    const uint64_t spots = reader.arrowSpots();
    hint->Arrow1Indi({900, 500}, 0.0f, 0.7f, -1);
    watch(1.0);
    ASSERT_EQ(reader.current().kind, HintReader::Kind::Arrow);
    EXPECT_LT(dist(reader.current().to, {900, 500}), 1) << "the foot of the bounce";
    EXPECT_EQ(reader.arrowSpots(), spots + 1);
    hint->HideArrow();
    watch(0.1);
    EXPECT_EQ(reader.current().kind, HintReader::Kind::None);
}

TEST(Autoplay, PlaysEveryLevelInTheGameFromTheTitleScreen) {
    std::string error;
    const std::vector<int> levels = AutoPlayer::levelsFor("all", &error);
    ASSERT_FALSE(levels.empty()) << error;
    HeadlessGame game(gameOptions());
    AutoPlayer player(levels);
    game.setAfterFrame([&] { player.tick(); });
    playOn(game, player, 600.0 * double(levels.size()));
    ASSERT_TRUE(player.finished());
    EXPECT_EQ(player.exitCode(), AutoPlayer::kDone) << player.report();
    ASSERT_EQ(player.times().size(), levels.size());
    for (size_t i = 0; i < levels.size(); ++i) {
        EXPECT_EQ(player.times()[i].level, levels[i]);
        EXPECT_GT(player.times()[i].seconds, 10.0);
    }
    EXPECT_EQ(SceneProbe::sceneName(), "DecorationView");
    EXPECT_TRUE(levelCompleteShown());
}

// Levels still to come stand in as burger stations: "all" then goes on through Next (2 after 1)
// and through the level select (4 after 2), and decorates dishes 2 and 4 too.
TEST(Autoplay, AllGoesOnThroughNextAndTheLevelSelect) {
    StationRegistry::overrideStation(2, &BurgerView::createScene);
    StationRegistry::overrideStation(3, nullptr);
    StationRegistry::overrideStation(4, &BurgerView::createScene);
    for (int n = 5; n <= StationRegistry::kLevels; ++n) StationRegistry::overrideStation(n, nullptr);
    std::string error;
    const std::vector<int> levels = AutoPlayer::levelsFor("all", &error);
    ASSERT_EQ(levels, (std::vector<int>{1, 2, 4}));
    HeadlessGame game(gameOptions(3));
    AutoPlayer player(levels);
    std::vector<std::string> scenes;
    game.setAfterFrame([&] {
        player.tick();
        const std::string s = SceneProbe::sceneName();
        if (scenes.empty() || scenes.back() != s) scenes.push_back(s);
    });
    playOn(game, player, 1800);
    StationRegistry::clearOverrides();
    EXPECT_EQ(player.exitCode(), AutoPlayer::kDone) << player.report();
    ASSERT_EQ(player.times().size(), 3u);
    // 1 -> Next -> loading screen -> 2; 2 -> Levels -> level select -> 4.
    const std::vector<std::string> expected = {
        "MainScreen", "Level_Screen",   "BurgerView",   "DecorationView", "LoadingScreen",
        "BurgerView", "DecorationView", "Level_Screen", "BurgerView",     "DecorationView"};
    EXPECT_EQ(scenes, expected);
    EXPECT_TRUE(levelCompleteShown());
}

// A station whose steps show no hint: the player says where it got stuck and stops.
engine::Scene* silentStation() {
    auto* scene = engine::Scene::create();
    scene->addChild(Hand_Indication::create(), 100);
    return scene;
}

TEST(Autoplay, AStepWithoutAHintIsReportedAsStuck) {
    StationRegistry::overrideStation(1, &silentStation);
    HeadlessGame game(gameOptions());
    AutoPlayer player({1});
    player.setStuckAfter(5.0);
    game.setAfterFrame([&] { player.tick(); });
    playOn(game, player, 60);
    StationRegistry::clearOverrides();
    ASSERT_TRUE(player.finished());
    EXPECT_EQ(player.exitCode(), AutoPlayer::kStuck);
    for (const char* part : {"stuck in level 1", "scene Hand_Indication", "game time", "last hint: none"})
        EXPECT_NE(player.report().find(part), std::string::npos) << part << " in: " << player.report();
}

// Random bursts in the middle of level 1, each followed by the hint player for a while; after
// the last one the hint player still finishes the level.
class SoftLock : public ::testing::TestWithParam<uint64_t> {};

TEST_P(SoftLock, Level1StillFinishesAfterMonkeyBursts) {
    const uint64_t seed = GetParam();
    HeadlessGame game(gameOptions(seed));
    std::unique_ptr<AutoPlayer> player = std::make_unique<AutoPlayer>(std::vector<int>{1});
    Monkey monkey(
        seed, [&]() -> engine::Harness& { return game.harness(); }, [&] { game.restart(); });
    bool monkeying = false;
    game.setAfterFrame([&] {
        if (monkeying)
            monkey.afterFrame();
        else
            player->tick();
    });
    // Into the station first, then bursts at different steps.
    long event = 1;
    for (double playFor : {25.0, 20.0, 30.0}) {
        playOn(game, *player, playFor);
        ASSERT_FALSE(player->finished()) << player->report();
        if (event == 1) {
            EXPECT_EQ(SceneProbe::sceneName(), "BurgerView") << "the first burst comes mid-level";
        }
        monkeying = true;
        const Monkey::Result r = monkey.run(150, event);
        monkeying = false;
        ASSERT_EQ(r.exitCode, 0) << r.report;
        event += r.eventsDone;
        // The hint player takes over from wherever the burst left the game.
        player = std::make_unique<AutoPlayer>(std::vector<int>{1});
    }
    playOn(game, *player, 900);
    EXPECT_EQ(player->exitCode(), AutoPlayer::kDone) << player->report();
    EXPECT_TRUE(levelCompleteShown());
}

INSTANTIATE_TEST_SUITE_P(Seeds, SoftLock, ::testing::Values(11u, 12u));

}  // namespace
