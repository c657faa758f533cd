// The autoplayer: reading the hint overlay, playing every level in the game from the title
// screen, reporting a step with no hint as stuck, finishing every level after monkey bursts, and
// the storyboard it draws.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "autoplay/AutoPlayer.h"
#include "autoplay/HeadlessGame.h"
#include "autoplay/HintReader.h"
#include "autoplay/Monkey.h"
#include "autoplay/SceneProbe.h"
#include "autoplay/Storyboard.h"
#include "common/GameState.h"
#include "common/Hand_Indication.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "stations/StationRegistry.h"

namespace {

using engine::Vec2;

// Runs the real game without a window and lets a player that follows the hint overlay work through
// it. The whole-game tests hang the player's tick on HeadlessGame's after-frame callback, and
// playOn steps frames until the player is done or game time runs out. What is then compared is the
// exit code, the report, the order of scenes and the global whichLevel. The soft lock tests switch
// that same callback between a monkey and the player. The hint reader is tested with the overlay
// alone in a scene, and the storyboard by comparing its picture with the renderer's.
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
    // The limit counts from the harness's time at the call, so each of several calls on one game
    // gets its own budget. The player is ticked by the after-frame callback, which must be set
    // before this. Running out of time is not reported here: callers tell it from finished() or
    // the exit code.
    const double end = game.harness().time() + limit;
    while (!player.finished() && game.harness().time() < end) game.harness().step();
}

// Looks at each node carrying the Next button's picture, because one may be in the scene without
// being shown.
bool levelCompleteShown() {
    for (engine::Node* n : SceneProbe::byPicture("LevelCompleteNextBtn.png"))
        if (SceneProbe::isShown(n)) return true;
    return false;
}

// A refused argument must give both an empty list and a message, an accepted one levels and no
// message. Callers can then test either of the two.
TEST(AutoplayLevels, ArgumentsNameALevelWithAStationOrAll) {
    struct Case {
        const char* arg;
        bool ok;
    };
    // "1x" must not be read as 1, and "ALL" shows that the word is case-sensitive.
    for (Case c : {Case{"1", true}, Case{"all", true}, Case{"0", false}, Case{"8", false}, Case{"1x", false},
                   Case{"", false}, Case{"ALL", false}}) {
        // A fresh string per case, so that a message from an earlier argument cannot count for
        // this one.
        std::string error;
        auto levels = AutoPlayer::levelsFor(c.arg, &error);
        EXPECT_EQ(!levels.empty(), c.ok) << c.arg;
        EXPECT_EQ(error.empty(), c.ok) << c.arg << ": " << error;
    }
    std::string error;
    auto all = AutoPlayer::levelsFor("all", &error);
    // Checks the list against the registry in both directions. A level without a station must be
    // missing from "all" and also be refused when asked for by its own number.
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
    // The overlay is added to the scene before the scene runs, and one step passes before a test
    // gives it a hint.
    void SetUp() override {
        h = std::make_unique<engine::Harness>(gameOptions());
        auto* scene = engine::Scene::create();
        hint = Hand_Indication::create();
        scene->addChild(hint, 100);
        engine::Director::instance().runWithScene(scene);
        h->step();
    }
    // Observes once after each step, as the reader must see the hand on its way and not just where
    // it ends. Seconds become frames at 60 a second: 0.5 gives 30 frames, 0.1 gives 6.
    void watch(double seconds) {
        const int frames = int(seconds * 60);
        for (int i = 0; i < frames; ++i) {
            h->step();
            reader.observe();
        }
    }
    std::unique_ptr<engine::Harness> h;
    // Points into the running scene; the fixture does not delete it.
    Hand_Indication* hint = nullptr;
    HintReader reader;
};

TEST_F(HintReading, ASlideIsKnownOnceTheHandHasGoneTheWholeWay) {
    hint->OneWayMove({1070, 334}, {690, 268}, 0, 0.0f, 1.0f, -1);
    // 48 frames show the hand under way, which must not count as a slide yet. The 30 frames that
    // follow bring the total to 1.3 s, past the end of the run.
    watch(0.8);
    EXPECT_EQ(reader.current().kind, HintReader::Kind::None) << "still on its way";
    watch(0.5);
    ASSERT_EQ(reader.current().kind, HintReader::Kind::Slide);
    // The start is allowed more error than the end, since the first observation comes a step after
    // the hint begins. The path is about 386 units long, so a hand crossing it evenly in one
    // second moves about 6.4 units a frame, within the 8 allowed.
    EXPECT_LT(dist(reader.current().from, {1070, 334}), 8);
    EXPECT_LT(dist(reader.current().to, {690, 268}), 1);
    watch(3.0);  // repeating keeps it
    EXPECT_EQ(reader.current().kind, HintReader::Kind::Slide);
    hint->HideHand();
    // Hiding reaches the reader only through later observations, so a few frames must pass before
    // current() is checked.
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
    // Taken before the arrow appears, so the check below counts only what the arrow adds.
    const uint64_t spots = reader.arrowSpots();
    hint->Arrow1Indi({900, 500}, 0.0f, 0.7f, -1);
    watch(1.0);
    ASSERT_EQ(reader.current().kind, HintReader::Kind::Arrow);
    EXPECT_LT(dist(reader.current().to, {900, 500}), 1) << "the foot of the bounce";
    // The arrow is observed on 60 frames while it bounces, yet it counts as one new spot.
    EXPECT_EQ(reader.arrowSpots(), spots + 1);
    hint->HideArrow();
    watch(0.1);
    EXPECT_EQ(reader.current().kind, HintReader::Kind::None);
}

// Every level whose station is in the game, in one run; each level's steps are reported in order,
// numbered from 1, and the level's end once, at its panel.
TEST(Autoplay, PlaysEveryLevelInTheGameFromTheTitleScreen) {
    std::string error;
    const std::vector<int> levels = AutoPlayer::levelsFor("all", &error);
    ASSERT_FALSE(levels.empty()) << error;
    HeadlessGame game(gameOptions());
    AutoPlayer player(levels);
    std::vector<AutoPlayer::Step> steps;
    std::vector<int> ended;
    player.onStep([&](const AutoPlayer::Step& s) { steps.push_back(s); });
    // The panel is checked inside the callback because the player moves on to the next level
    // afterwards, and by the end of the run only the last panel is left to see.
    player.onLevelDone([&](int level, bool stuck) {
        EXPECT_FALSE(stuck) << level;
        EXPECT_TRUE(levelCompleteShown()) << "level " << level << " ends at its panel";
        ended.push_back(level);
    });
    game.setAfterFrame([&] { player.tick(); });
    // The budget grows with the list: three levels would get 1800 seconds of game time.
    playOn(game, player, 600.0 * double(levels.size()));
    ASSERT_TRUE(player.finished());
    EXPECT_EQ(player.exitCode(), AutoPlayer::kDone) << player.report();
    ASSERT_EQ(player.times().size(), levels.size());
    for (size_t i = 0; i < levels.size(); ++i) {
        EXPECT_EQ(player.times()[i].level, levels[i]);
        // A level reported as done after a few seconds would mean that it was skipped and not
        // played.
        EXPECT_GT(player.times()[i].seconds, 10.0);
    }
    // Comparing whole lists also catches a level that ended twice or out of order.
    EXPECT_EQ(ended, levels);
    EXPECT_EQ(SceneProbe::sceneName(), "DecorationView");
    EXPECT_TRUE(levelCompleteShown());

    ASSERT_FALSE(steps.empty());
    // Walks neighbouring pairs. Within a level the number goes up by one, so step 7 follows step
    // 6; where the level changes it must fall back to 1.
    for (size_t i = 1; i < steps.size(); ++i) {
        const AutoPlayer::Step& a = steps[i - 1];
        const AutoPlayer::Step& b = steps[i];
        if (b.level == a.level) {
            EXPECT_EQ(b.number, a.number + 1) << b.what;
        } else {
            EXPECT_EQ(b.number, 1) << "level " << b.level << " counts from 1";
        }
        // Equal times are accepted, so two steps may fall on the same frame.
        EXPECT_GE(b.time, a.time);
    }
    for (int level : levels) {
        const long n = std::count_if(steps.begin(), steps.end(), [&](const auto& s) { return s.level == level; });
        EXPECT_GT(n, 15) << "level " << level << ": a station, its decoration and the popups";
    }
}

// Next where it leads to the level wanted (its loading screen), the level select otherwise;
// every dish is decorated.
TEST(Autoplay, GoesOnThroughNextAndTheLevelSelect) {
    for (int level : {1, 2, 5})
        if (!StationRegistry::hasStation(level)) GTEST_SKIP() << "level " << level << " is not in the game";
    HeadlessGame game(gameOptions(3));
    // Level 2 follows 1 directly while 5 does not follow 2, so this one list takes both ways
    // onward.
    AutoPlayer player({1, 2, 5});
    std::vector<std::string> scenes;
    game.setAfterFrame([&] {
        player.tick();
        const std::string s = SceneProbe::sceneName();
        // Adds a name only when it differs from the last one, so a scene lasting hundreds of
        // frames gives one entry, while coming back to it later gives another.
        if (scenes.empty() || scenes.back() != s) scenes.push_back(s);
    });
    playOn(game, player, 1800);
    EXPECT_EQ(player.exitCode(), AutoPlayer::kDone) << player.report();
    ASSERT_EQ(player.times().size(), 3u);
    // 1 -> Next -> loading screen -> 2; 2 -> Levels -> level select -> 5.
    const std::vector<std::string> expected = {
        "MainScreen", "Level_Screen",   "BurgerView",   "DecorationView", "LoadingScreen",
        "DonutView",  "DecorationView", "Level_Screen", "PanCakeView",    "DecorationView"};
    // The list ends with DecorationView because the level-complete panel opens over that scene and
    // does not replace it.
    EXPECT_EQ(scenes, expected);
    EXPECT_TRUE(levelCompleteShown());
    EXPECT_EQ(whichLevel, 5);
}

// Dropped into another dish's station halfway through, the player leaves it by the menu and
// plays its own level.
TEST(Autoplay, LeavesAnotherDishByTheMenu) {
    if (!StationRegistry::hasStation(1) || !StationRegistry::hasStation(2)) GTEST_SKIP();
    HeadlessGame game(gameOptions(5));
    auto player = std::make_unique<AutoPlayer>(std::vector<int>{1});
    std::vector<std::string> scenes;
    // Captures the pointer variable by reference, so the callback ticks the second player once it
    // has been put in place of the first.
    game.setAfterFrame([&] {
        player->tick();
        const std::string s = SceneProbe::sceneName();
        if (scenes.empty() || scenes.back() != s) scenes.push_back(s);
    });
    // 25 seconds are meant to end inside the burger station. The scene check that follows stops
    // the test if they did not, as there would then be no other dish to leave.
    playOn(game, *player, 25);
    ASSERT_EQ(SceneProbe::sceneName(), "BurgerView");
    // The new player is told only its own level and has to work out from the screen that it is in
    // the wrong dish.
    player = std::make_unique<AutoPlayer>(std::vector<int>{2});
    playOn(game, *player, 600);
    EXPECT_EQ(player->exitCode(), AutoPlayer::kDone) << player->report();
    EXPECT_EQ(whichLevel, 2);
    const std::vector<std::string> expected = {"MainScreen", "Level_Screen", "BurgerView", "Level_Screen",
                                               "DonutView",  "DecorationView"};
    // The second Level_Screen is the way out through the menu. MainScreen does not come again, so
    // the player did not go back to the title.
    EXPECT_EQ(scenes, expected);
}

// A station whose steps show no hint: the player says where it got stuck and stops.
engine::Scene* silentStation() {
    // The overlay is there but is given nothing to show, so the player finds a station without any
    // step to follow.
    auto* scene = engine::Scene::create();
    scene->addChild(Hand_Indication::create(), 100);
    return scene;
}

TEST(Autoplay, AStepWithoutAHintIsReportedAsStuck) {
    // Must be set before the player opens level 1, or the real station would be built.
    StationRegistry::overrideStation(1, &silentStation);
    HeadlessGame game(gameOptions());
    AutoPlayer player({1});
    // Well below the 60 seconds given to playOn, so the player has time to give up by itself
    // before the loop stops it.
    player.setStuckAfter(5.0);
    game.setAfterFrame([&] { player.tick(); });
    playOn(game, player, 60);
    // Cleared before the assertions: a failing ASSERT leaves the test at once, and the override
    // would stay in place for later tests in this process.
    StationRegistry::clearOverrides();
    ASSERT_TRUE(player.finished());
    EXPECT_EQ(player.exitCode(), AutoPlayer::kStuck);
    // The scene name expected in the report is that of the overlay, the only child silentStation
    // gives its scene.
    for (const char* part : {"stuck in level 1", "scene Hand_Indication", "game time", "last hint: none"})
        EXPECT_NE(player.report().find(part), std::string::npos) << part << " in: " << player.report();
}

// Random bursts of taps, drags and back keys in the middle of a level, each followed by the hint
// player for a while; after the last one the hint player still finishes that level. Every level
// in the game, on BRIMBEL_SOFTLOCK_SEEDS seeds each (5 unless set; the measurement runs 20).
struct SoftLockCase {
    int level;
    // Seeds both the game and the monkey, so a failing case can be run again from its name.
    uint64_t seed;
};

std::vector<SoftLockCase> softLockCases() {
    int seeds = 5;
    // Text that is not a number becomes 0 through atoi and is raised to 1; 5000 is cut to 1000.
    if (const char* v = std::getenv("BRIMBEL_SOFTLOCK_SEEDS")) seeds = std::clamp(std::atoi(v), 1, 1000);
    std::vector<SoftLockCase> out;
    for (int level = 1; level <= StationRegistry::kLevels; ++level)
        if (StationRegistry::hasStation(level))
            for (int k = 0; k < seeds; ++k) out.push_back({level, uint64_t(100 * level + k + 1)});
    return out;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SoftLockCase. Failures then name the level and seed and not raw bytes.
void PrintTo(const SoftLockCase& c, std::ostream* os) {
    *os << "level " << c.level << ", seed " << c.seed;
}

class SoftLock : public ::testing::TestWithParam<SoftLockCase> {};

// Decides by exclusion, so a new station counts without a change here. A new scene that is not a
// station has to be added to the list, or it would pass for one.
bool inAStation() {
    const std::string s = SceneProbe::sceneName();
    return s != "MainScreen" && s != "Level_Screen" && s != "LoadingScreen" && s != "DecorationView";
}

TEST_P(SoftLock, TheLevelStillFinishesAfterMonkeyBursts) {
    const auto [level, seed] = GetParam();
    HeadlessGame game(gameOptions(seed));
    std::unique_ptr<AutoPlayer> player = std::make_unique<AutoPlayer>(std::vector<int>{level});
    // The monkey gets the harness through a function, so it asks for the current one and need not
    // keep a reference across a restart.
    Monkey monkey(
        seed, [&]() -> engine::Harness& { return game.harness(); }, [&] { game.restart(); });
    // Chooses who acts after a frame. The monkey and the player share one callback and must not
    // both touch the game in the same frame.
    bool monkeying = false;
    game.setAfterFrame([&] {
        if (monkeying)
            monkey.afterFrame();
        else
            player->tick();
    });
    // Into the station first, then bursts at different steps.
    long event = 1;
    // Three rounds of play and burst, with play times that put the bursts at different points of
    // the level.
    for (double playFor : {20.0, 15.0, 15.0}) {
        playOn(game, *player, playFor);
        // A level already finished would leave nothing for the burst to disturb, so the case fails
        // here.
        ASSERT_FALSE(player->finished()) << player->report();
        if (event == 1) {
            // Checked for the first burst only, because later ones start from wherever the earlier
            // bursts and the player have led.
            EXPECT_TRUE(inAStation()) << "the first burst comes mid-level, not in " << SceneProbe::sceneName();
        }
        // The flag is raised just for the run, so that frames stepped inside it go to the monkey
        // and the player stays still.
        monkeying = true;
        const Monkey::Result r = monkey.run(150, event);
        monkeying = false;
        ASSERT_EQ(r.exitCode, 0) << r.report;
        // Keeps event numbers running on across bursts: if each does its full 150, they start at
        // 1, 151 and 301.
        event += r.eventsDone;
        // The hint player takes over from wherever the burst left the game.
        player = std::make_unique<AutoPlayer>(std::vector<int>{level});
    }
    // The last player, made after the final burst, gets a longer limit since it may first have to
    // find its way back to the level.
    playOn(game, *player, 900);
    EXPECT_EQ(player->exitCode(), AutoPlayer::kDone) << player->report();
    EXPECT_TRUE(levelCompleteShown());
    EXPECT_EQ(whichLevel, level) << "its own dish, not one the bursts opened";
}

INSTANTIATE_TEST_SUITE_P(Levels, SoftLock, ::testing::ValuesIn(softLockCases()),
                         [](const ::testing::TestParamInfo<SoftLockCase>& i) {
                             // GoogleTest wants unique names of letters, digits and underscores,
                             // such as level2_seed201.
                             return "level" + std::to_string(i.param.level) + "_seed" + std::to_string(i.param.seed);
                         });

// A shot is the screen as a frame shows it: drawn off screen, it matches the software renderer's
// own frame of the same moment.
TEST(Storyboard, AShotIsTheFrameOnScreen) {
    namespace fs = std::filesystem;
    engine::Harness::Options o = gameOptions();
    // The harness's own shot is the reference picture here, so the game needs a renderer that
    // draws.
    o.softwareRenderer = true;
    HeadlessGame game(o);
    game.harness().advance(3.5);  // the title screen, settled
    const fs::path dir = fs::path(game.harness().dataDir()) / "board";
    // Built before the reference is saved, because frame.png goes into the board's folder and ok()
    // tells whether that folder could be used.
    Storyboard board(dir.string());
    ASSERT_TRUE(board.ok()) << board.error();
    ASSERT_TRUE(game.harness().shot((dir / "frame.png").string()));
    // No step is taken between the two shots, so both show the same moment.
    ASSERT_TRUE(board.shot(1, 1, "Play", game.harness().time()));
    SDL_Surface* a = IMG_Load((dir / "frame.png").c_str());
    SDL_Surface* b = IMG_Load((dir / Storyboard::shotName(1, 1)).c_str());
    ASSERT_TRUE(a && b) << IMG_GetError();
    // Both pictures are brought to the same four-byte layout, whatever format the PNGs loaded as,
    // so bytes at equal offsets can be compared.
    SDL_Surface* ra = SDL_ConvertSurfaceFormat(a, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_Surface* rb = SDL_ConvertSurfaceFormat(b, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
    // The loop below uses the first picture's size to index both, so the sizes must agree before
    // it runs.
    ASSERT_EQ(ra->w, rb->w);
    ASSERT_EQ(ra->h, rb->h);
    long differ = 0;
    for (int y = 0; y < ra->h; ++y)
        for (int x = 0; x < ra->w * 4; ++x) {
            // Rows are found by pitch, as a surface may pad them beyond width times four.
            const int pa = static_cast<const uint8_t*>(ra->pixels)[y * ra->pitch + x];
            const int pb = static_cast<const uint8_t*>(rb->pixels)[y * rb->pitch + x];
            // A channel counts as different only when it is off by more than 8 out of 255, which
            // leaves room for small rounding differences.
            differ += std::abs(pa - pb) > 8;
        }
    SDL_FreeSurface(ra);
    SDL_FreeSurface(rb);
    // One channel in a thousand may differ: 1400 x 768 x 4 is 4,300,800, so the count must stay
    // below 4300.
    EXPECT_LT(differ, long(1400) * 768 * 4 / 1000) << "channels that differ";
    EXPECT_TRUE(board.writeSheet(1, "Level 1"));
    EXPECT_TRUE(fs::exists(dir / Storyboard::sheetName(1)));
    EXPECT_FALSE(board.writeSheet(2, "Level 2")) << "a level without shots has no sheet";
}

TEST(Storyboard, AFolderThatCannotBeMadeIsSaid) {
    // Ordinary folders cannot be created under /proc on Linux, even by root, so this fails
    // whatever rights the tests run with.
    Storyboard board("/proc/brimbel-no-such-place/shots");
    EXPECT_FALSE(board.ok());
    EXPECT_NE(board.error().find("/proc/brimbel-no-such-place/shots"), std::string::npos) << board.error();
    // After a failed start a shot must be refused with false, so a caller may go on without a
    // storyboard.
    EXPECT_FALSE(board.shot(1, 1, "Play", 0));
}

}  // namespace
