// Level 5 played headless by the real binary, from the title screen through the pancake station,
// its decoration and photo to the level-complete panel, checked from the dumps the driver
// script writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e_dumps.h"

namespace {

namespace fs = std::filesystem;
using e2e_dumps::count;
using e2e_dumps::readJson;
using e2e_dumps::shown;
using nlohmann::json;

// The game times at which `file` was played.
std::vector<double> playTimes(const json& d, const std::string& file) {
    std::vector<double> at;
    for (const auto& e : d["events"])
        if (e.value("type", "") == "effect" && e.value("action", "") == "play" && e.value("file", "") == file)
            at.push_back(e.value("t", 0.0));
    return at;
}
std::vector<std::string> logLines(const json& d, const std::string& containing) {
    std::vector<std::string> out;
    for (const auto& e : d["events"])
        if (e.value("type", "") == "log" && e.value("line", "").find(containing) != std::string::npos)
            out.push_back(e.value("line", ""));
    return out;
}

class PancakeLevel : public e2e_dumps::LevelRun {
  protected:
    PancakeLevel() : LevelRun("pancake") {}
};

TEST_F(PancakeLevel, FromTheTitleScreenToTheLevelCompletePanelByTouchAlone) {
    ASSERT_EQ(play(), 0) << std::ifstream(work / "err.txt").rdbuf();

    const json start = readJson(work / "pancake_start.json");
    EXPECT_EQ(start["scene"], "PanCakeView");
    EXPECT_EQ(start["state"]["whichLevel"], 5);
    EXPECT_EQ(start["state"]["PopupType"], 1);
    EXPECT_EQ(shown(start, "Comman_DustbinFront.png").size(), 0u) << "this kitchen has no dustbin";

    const json before = readJson(work / "pancake_before_popup.json");
    EXPECT_EQ(before["state"]["PopupType"], 1) << "the popup waits 2 s after the plate is served";
    const json end = readJson(work / "pancake_end.json");
    EXPECT_EQ(end["scene"], "PanCakeView");
    EXPECT_EQ(end["state"]["PopupType"], 2);

    // Every step's sound, in the order the steps come.
    const std::vector<std::string> played = e2e_dumps::effects(end);
    const std::vector<std::string> milestones = {"EggCrackSFX.mp3",  "flourPouring.mp3",   "add_water.mp3",
                                                 "mix.mp3",          "pipette_drop.mp3",   "fire_on.mp3",
                                                 "blusher_pick.mp3", "ending particle.mp3"};
    ASSERT_EQ(e2e_dumps::firstOutOfOrder(played, milestones), "") << "missing or out of order";
    EXPECT_EQ(count(played, "EggCrackSFX.mp3"), 1);
    EXPECT_EQ(count(played, "flourPouring.mp3"), 4) << "sugar, flour, baking powder, salt";
    EXPECT_EQ(count(played, "add_water.mp3"), 2 + 4) << "milk, oil, and four ladles of batter";
    EXPECT_EQ(count(played, "pipette_drop.mp3"), 4);
    EXPECT_EQ(count(played, "fire_on.mp3"), 4);
    EXPECT_EQ(count(played, "blusher_pick.mp3"), 2 * 4);
    EXPECT_EQ(count(played, "ending particle.mp3"), 1);
    const std::vector<double> mixes = playTimes(end, "mix.mp3");
    for (size_t k = 1; k < mixes.size(); ++k) EXPECT_GE(mixes[k] - mixes[k - 1], 0.8 - 1e-6);

    // 24 bursts (seven ingredients, the batter, bowl, cap, pan, three for each pancake, the
    // served plate), each with its word, and eight more words for the bowl's steps; the title's
    // Play and the level tile burst once each.
    EXPECT_EQ(count(played, "tool_particle.mp3"), 24 + 2);
    EXPECT_EQ(e2e_dumps::praiseVoices(played), 24 + 8);

    // The station's numbered position line, one per touch end outside the locks (the egg's and
    // the served plate's lifts fall inside theirs), and none of the usual one.
    const auto lines = logLines(end, "PlatPanCake[");
    ASSERT_EQ(lines.size(), 22u);
    EXPECT_EQ(lines.front(), "PlatPanCake[1]->setPosition(Vec2(690, 268));");
    EXPECT_EQ(lines.back(), "PlatPanCake[22]->setPosition(Vec2(684, 260));");
    EXPECT_TRUE(logLines(end, "Vec2(POSX*").empty());

    // The popup led to the decoration of dish 5, and its photo to the level-complete panel.
    const json deco = readJson(work / "decoration.json");
    EXPECT_EQ(deco["scene"], "DecorationView");
    EXPECT_EQ(deco["state"]["DecorationViewNo"], 5);
    EXPECT_GE(shown(deco, "DV5_UseItem5_1.png").size(), 1u);
    const json done = readJson(work / "level_complete.json");
    EXPECT_EQ(done["state"]["PopupType"], 4);
    EXPECT_GE(shown(done, "LevelCompleteNextBtn.png").size(), 1u);
    EXPECT_GE(shown(done, "LevelCompleteStar1.png").size(), 1u);
    EXPECT_TRUE(fs::exists(work / "data" / "HomeScreen.png"));

    // A picture of every step, drawn by the software renderer at the window's size.
    EXPECT_EQ(e2e_dumps::shotsOfSize(work, 1400, 768), 16);
}

}  // namespace
