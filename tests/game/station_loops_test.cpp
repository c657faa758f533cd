// Leaving a station while one of its looping sounds plays leaves nothing playing: every loop the
// game's stations start (streams, mixers, the pancake's batter and fire), each left as a child
// leaves, by the station menu's Menu button or by the back key, and then its Levels button. The
// station is played up to the loop by the hint-following player, from the title screen.
#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "autoplay/AutoPlayer.h"
#include "autoplay/HeadlessGame.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/EventLog.h"
#include "engine/input/EventDispatcher.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "screens/SettingPanel.h"

namespace {

using engine::Vec2;

enum class Way { MenuButton, BackKey };

struct Loop {
    const char* what;
    int level;
    const char* scene;
    int nth;           // the station's nth looping effect
    const char* file;  // which it is
    Way way;
    int rounds = 1;  // a station's last loops may come again in each round of its steps
};

// Every loop a station plays, in the order the station starts them (the last test below holds
// the table to what a whole play-through starts). Burger, pasta and popcorn play none.
constexpr Loop kLoops[] = {
    {"the donut's mixer", 2, "DonutView", 1, "blender.mp3", Way::MenuButton},
    {"the pizza's mixer", 4, "PizzaView", 1, "blender.mp3", Way::BackKey},
    {"the pancake's sugar stream", 5, "PanCakeView", 1, "flourPouring.mp3", Way::MenuButton},
    {"the pancake's milk stream", 5, "PanCakeView", 2, "add_water.mp3", Way::BackKey},
    {"the pancake's flour spoon", 5, "PanCakeView", 3, "flourPouring.mp3", Way::MenuButton},
    {"the pancake's baking powder stream", 5, "PanCakeView", 4, "flourPouring.mp3", Way::BackKey},
    {"the pancake's salt stream", 5, "PanCakeView", 5, "flourPouring.mp3", Way::MenuButton},
    {"the pancake's oil stream", 5, "PanCakeView", 6, "add_water.mp3", Way::BackKey},
    // Four pancakes: the batter and the fire come again for each.
    {"the pancake's batter pour", 5, "PanCakeView", 7, "add_water.mp3", Way::MenuButton, 4},
    {"the pancake's fire", 5, "PanCakeView", 8, "fire_on.mp3", Way::BackKey, 4},
    {"the ice cream's mixer", 6, "IceCreamView", 1, "blender.mp3", Way::MenuButton},
};

void PrintTo(const Loop& loop, std::ostream* os) {
    *os << loop.what;
}

engine::Vec2 centre(const engine::Node* n) {
    engine::Rect r = n->worldBoundingBox();
    return {r.getMidX(), r.getMidY()};
}

// The nth looping play recorded, if there was one.
std::optional<engine::RecordedEvent> nthLoop(int nth) {
    int seen = 0;
    for (const auto& e : engine::EventLog::instance().events())
        if (e.type == "effect" && e.fields.value("action", "") == "play" && e.fields.value("loop", false) &&
            ++seen == nth)
            return e;
    return std::nullopt;
}

// Both tests play the same game: the assets, seed 3.
engine::Harness::Options seeded() {
    engine::Harness::Options o;
    o.assetsDir = BRIMBEL_ASSET_DIR;
    o.seed = 3;
    return o;
}

bool playing(int id) {
    for (const auto& l : engine::AudioEngine::instance().playingLoops())
        if (l.id == id) return true;
    return false;
}

class LeavingMidLoop : public ::testing::TestWithParam<Loop> {};

TEST_P(LeavingMidLoop, StopsTheLoopAndLeavesNothingPlaying) {
    const Loop& loop = GetParam();
    HeadlessGame game(seeded());
    engine::Harness& h = game.harness();
    engine::EventLog::instance().clear();
    AutoPlayer player({loop.level});
    bool playerOn = true;
    game.setAfterFrame([&] {
        if (playerOn) player.tick();
    });

    const double limit = h.time() + 300;
    while (!nthLoop(loop.nth) && !player.finished() && h.time() < limit) h.step();
    const auto started = nthLoop(loop.nth);
    ASSERT_TRUE(started) << player.report();
    ASSERT_EQ(started->fields.value("file", ""), loop.file);
    const int id = started->fields.value("id", 0);
    playerOn = false;
    ASSERT_EQ(h.sceneClass(), loop.scene);

    // The child reaches for the menu a moment into the sound, as soon as touches are on.
    h.advance(0.2);
    auto& touches = engine::Director::instance().getEventDispatcher();
    for (int f = 0; loop.way == Way::MenuButton && !touches.isEnabled() && f < 600; ++f) h.step();
    ASSERT_TRUE(playing(id)) << "the loop ended before the child could leave";
    auto* menu = dynamic_cast<SettingPanel*>(h.findByClass("SettingPanel"));
    ASSERT_NE(menu, nullptr);
    if (loop.way == Way::MenuButton)
        h.tap(centre(menu->menuButton));
    else
        h.keyBack();
    h.advance(0.5);
    ASSERT_TRUE(menu->isMenuOpen());
    h.tap(centre(menu->levelsButton));
    h.advance(2.0);
    ASSERT_EQ(h.sceneClass(), "Level_Screen");
    ASSERT_FALSE(engine::Director::instance().isTransitionRunning());

    bool stopped = false;
    for (const auto& e : engine::EventLog::instance().events())
        stopped |=
            e.type == "effect" && e.fields.value("action", "") == "stop" && e.fields.value("id", 0) == id;
    EXPECT_TRUE(stopped) << "its stop is recorded";
    EXPECT_TRUE(engine::AudioEngine::instance().playingLoops().empty())
        << "nothing loops on the level select";
}

INSTANTIATE_TEST_SUITE_P(EveryLoop, LeavingMidLoop, ::testing::ValuesIn(kLoops),
                         [](const ::testing::TestParamInfo<Loop>& info) {
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

// The table is every loop there is: playing every level through, the stations start exactly
// these, in this order.
TEST(StationLoops, TheTableNamesEveryLoopTheStationsStart) {
    HeadlessGame game(seeded());
    engine::Harness& h = game.harness();
    engine::EventLog::instance().clear();
    std::string error;
    AutoPlayer player(AutoPlayer::levelsFor("all", &error));
    std::vector<std::string> started;
    size_t read = 0;
    game.setAfterFrame([&] {
        player.tick();
        const auto& events = engine::EventLog::instance().events();
        for (; read < events.size(); ++read) {
            const auto& e = events[read];
            if (e.type == "effect" && e.fields.value("action", "") == "play" && e.fields.value("loop", false))
                started.push_back(h.sceneClass() + " " + e.fields.value("file", ""));
        }
    });
    const double limit = h.time() + 1800;
    while (!player.finished() && h.time() < limit) h.step();
    ASSERT_EQ(player.exitCode(), AutoPlayer::kDone) << player.report();

    std::vector<std::string> listed;
    for (size_t i = 0; i < std::size(kLoops);) {
        size_t end = i + 1;  // the rows that come again together
        while (kLoops[i].rounds > 1 && end < std::size(kLoops) && kLoops[end].rounds == kLoops[i].rounds)
            ++end;
        for (int round = 0; round < kLoops[i].rounds; ++round)
            for (size_t k = i; k < end; ++k)
                listed.push_back(std::string(kLoops[k].scene) + " " + kLoops[k].file);
        i = end;
    }
    EXPECT_EQ(started, listed);
}

}  // namespace
