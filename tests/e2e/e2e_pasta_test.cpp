// Level 3 played headless by the real binary, from the title screen through the pasta station
// and the decoration to the level-complete panel, checked from the dumps the driver script
// writes.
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
using nlohmann::json;

// The first shown node with this picture (and, when given, this engine type).
const json* byPicture(const json& d, const std::string& picture, const std::string& type = "") {
    for (const auto& n : d["nodes"])
        if (n["picture"].is_string() && n["picture"] == picture && (type.empty() || n["engineType"] == type))
            return &n;
    return nullptr;
}

// Game times of the log lines with exactly this text.
std::vector<double> logTimes(const json& d, const std::string& line) {
    std::vector<double> at;
    for (const auto& e : d["events"])
        if (e.value("type", "") == "log" && e.value("line", "") == line) at.push_back(e["t"]);
    return at;
}

class PastaLevel : public e2e_dumps::LevelRun {
  protected:
    PastaLevel() : LevelRun("pasta") {}
};

TEST_F(PastaLevel, FromTheTitleScreenThroughBothStagesToTheLevelCompletePanel) {
    ASSERT_EQ(play(), 0) << std::ifstream(work / "err.txt").rdbuf();

    const json start = readJson(work / "pasta_start.json");
    EXPECT_EQ(start["scene"], "PastaView");
    EXPECT_EQ(start["state"]["whichLevel"], 3);
    EXPECT_EQ(start["state"]["PopupType"], 1);
    const json* cap = byPicture(start, "Comman_Cap1.png");
    ASSERT_NE(cap, nullptr);
    EXPECT_EQ((*cap)["position"]["x"], 382);
    EXPECT_EQ((*cap)["position"]["y"], 78);
    EXPECT_EQ((*cap)["opacity"], 254);

    // The plate only becomes usable once it has slid in.
    const json plateIn = readJson(work / "pasta_plate_in.json");
    const json* plate = byPicture(plateIn, "PastaView_PastaPlat.png");
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ((*plate)["position"]["y"], 220);
    EXPECT_EQ((*plate)["opacity"], 255);

    const json firstStir = readJson(work / "pasta_first_stir.json");
    const json* stirred = byPicture(firstStir, "PastaView_FryPanMixAnim3.png");
    ASSERT_NE(stirred, nullptr) << "the first stir ended";
    const json* garnish = byPicture(firstStir, "PastaView_FryToolThumb13.png");
    ASSERT_NE(garnish, nullptr);
    EXPECT_EQ((*garnish)["scaleX"], 1);

    // The popup opens 4.5 s after the second stir's 300th move.
    const json before = readJson(work / "pasta_before_popup.json");
    const json popup = readJson(work / "pasta_popup.json");
    const std::vector<double> ends = logTimes(popup, "Mix300");
    ASSERT_EQ(ends.size(), 2u) << "two stirs, each counted from 1 to 300";
    EXPECT_EQ(logTimes(popup, "Mix1").size(), 2u);
    EXPECT_EQ(before["state"]["PopupType"], 1);
    EXPECT_LT(double(before["time"]), ends[1] + 4.5);
    EXPECT_EQ(popup["state"]["PopupType"], 2);
    EXPECT_GT(double(popup["time"]), ends[1] + 4.5);
    for (const auto& n : popup["nodes"]) {
        if (n.value("gameClass", "") == "PopupEntry") {
            EXPECT_EQ(n["z"], 101);
        }
        if (n["picture"].is_string() && n["picture"] == "Comman_FireAnim1.png") {
            EXPECT_FALSE(n["visible"]) << "the fire stays hidden all level";
        }
    }

    // Every step's sound, in the order the steps come.
    const std::vector<std::string> played = e2e_dumps::effects(popup);
    const std::vector<std::string> milestones = {
        "oil  pour.mp3", "salt.mp3",       "add_water.mp3", "pour_seeds.mp3", "Puzzle Put.mp3",
        "add_water.mp3", "pour_seeds.mp3", "salt.mp3",      "pour_seeds.mp3", "ending particle.mp3"};
    ASSERT_EQ(e2e_dumps::firstOutOfOrder(played, milestones), "") << "missing or out of order";
    EXPECT_EQ(count(played, "pour_seeds.mp3"), 1 + 7 + 2 + 2 + 1 + 1)
        << "plate, bowls, spoons, bottles, garnish, scoop";
    EXPECT_EQ(count(played, "Puzzle Put.mp3"), 1);
    EXPECT_EQ(count(played, "ending particle.mp3"), 1);

    // 12 praised steps (oil, salt, seven bowls, salt, garnish, scoop), each a burst with its word
    // and one more word; the title's Play and the level tile burst once each.
    EXPECT_EQ(count(played, "tool_particle.mp3"), 12 + 2);
    EXPECT_EQ(e2e_dumps::praiseVoices(played), 2 * 12);

    // The popup leads to the decoration of dish 3, and on to the level-complete panel.
    const json deco = readJson(work / "pasta_decoration.json");
    EXPECT_EQ(deco["scene"], "DecorationView");
    EXPECT_EQ(deco["state"]["DecorationViewNo"], 3);
    const json done = readJson(work / "pasta_complete.json");
    EXPECT_EQ(done["state"]["PopupType"], 4);
    const json* next = byPicture(done, "LevelCompleteNextBtn.png", "Button");
    ASSERT_NE(next, nullptr);
    EXPECT_GT(double((*next)["bbox"]["w"]), 0) << "the level-complete panel is open";
    EXPECT_TRUE(fs::exists(work / "data" / "HomeScreen.png")) << "the photo was saved";

    // A picture of every step, drawn by the software renderer at the window's size.
    EXPECT_EQ(e2e_dumps::shotsOfSize(work, 1400, 768), 26);
}

}  // namespace
