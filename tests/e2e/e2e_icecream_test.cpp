// Level 6 played headless by the real binary, from the title screen through the station, the
// finished-dish popup and the decoration to the level-complete panel, checked from the dumps the
// driver script writes.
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
using e2e_dumps::effects;
using e2e_dumps::readJson;
using nlohmann::json;

std::vector<json> withPicture(const json& d, const std::string& picture) {
    std::vector<json> out;
    for (const auto& n : d["nodes"])
        if (n["picture"].is_string() && n["picture"] == picture) out.push_back(n);
    return out;
}

bool hasGameClassChildren(const json& d, const std::string& cls) {
    for (const auto& n : d["nodes"]) {
        if (n.value("gameClass", "") != cls) continue;
        for (const auto& c : d["nodes"])
            if (c["parent"] == n["id"] && c["picture"].is_string()) return true;
    }
    return false;
}

class IceCreamLevel : public e2e_dumps::LevelRun {
  protected:
    IceCreamLevel() : LevelRun("icecream") {}
};

TEST_F(IceCreamLevel, FromTheTitleScreenToTheLevelCompletePanelByTouchAlone) {
    ASSERT_EQ(play(), 0) << std::ifstream(work / "err.txt").rdbuf();

    const json start = readJson(work / "icecream_start.json");
    EXPECT_EQ(start["scene"], "IceCreamView");
    EXPECT_EQ(start["state"]["whichLevel"], 6);
    EXPECT_EQ(start["state"]["PopupType"], 1);
    EXPECT_FALSE(hasGameClassChildren(start, "PopupEntry")) << "the opening card has gone";

    // Touches outside the design area where the scoop waits, before it has come in: nothing.
    const json early = readJson(work / "icecream_scoop_early.json");
    auto scoop = withPicture(early, "IceCreamView_ToolThumb5.png");
    ASSERT_EQ(scoop.size(), 1u);
    EXPECT_EQ(scoop[0]["position"]["x"], 1500);
    EXPECT_EQ(scoop[0]["position"]["y"], 306);
    EXPECT_EQ(count(effects(early), "tach.mp3"), 0);
    for (int i = 1; i <= 3; ++i)
        for (const auto& mark :
             withPicture(early, "IceCreamView_BigBowlCreamHall" + std::to_string(i) + ".png"))
            EXPECT_FALSE(mark["visible"].get<bool>()) << "mark " << i;

    const json before = readJson(work / "icecream_before_popup.json");
    EXPECT_EQ(before["state"]["PopupType"], 1) << "the popup waits 2 s after the third ball";
    for (int i = 1; i <= 3; ++i) {
        auto ball = withPicture(before, "IceCreamView_IceCreamBall" + std::to_string(i) + ".png");
        ASSERT_EQ(ball.size(), 1u);
        EXPECT_TRUE(ball[0]["visible"].get<bool>()) << "ball " << i;
    }
    // The scoop has left; the touches after the third ball (outside the design area) left it there.
    scoop = withPicture(before, "IceCreamView_ToolThumb5.png");
    ASSERT_EQ(scoop.size(), 1u);
    EXPECT_EQ(scoop[0]["position"]["x"], 1500);

    const json end = readJson(work / "icecream_end.json");
    EXPECT_EQ(end["scene"], "IceCreamView");
    EXPECT_EQ(end["state"]["PopupType"], 2);
    for (const auto& n : end["nodes"])
        if (n.value("gameClass", "") == "PopupEntry") {
            EXPECT_EQ(n["z"], 101);
        }

    // Every step's sound, in the order the steps come.
    const std::vector<std::string> played = effects(end);
    const std::vector<std::string> milestones = {
        "pop_up_close.mp3", "flour pour.mp3",    "oil  pour.mp3",      "pour.mp3",
        "blender.mp3",      "p10_door_open.mp3", "ClockSound.mp3",     "ovenend.mp3",
        "tach.mp3",         "Puzzle Put.mp3",    "ending particle.mp3"};
    ASSERT_EQ(e2e_dumps::firstOutOfOrder(played, milestones), "") << "missing or out of order";
    EXPECT_EQ(count(played, "pop_up_close.mp3"), 6) << "tools 1, 4, 6, 7, 8 and 9 pop in offered";
    EXPECT_EQ(count(played, "p10_door_open.mp3"), 3) << "open, close, open";
    EXPECT_EQ(count(played, "ClockSound.mp3"), 1);
    EXPECT_EQ(count(played, "ovenend.mp3"), 1);
    EXPECT_EQ(count(played, "blender.mp3"), 1);
    EXPECT_EQ(count(played, "tach.mp3"), 3);
    EXPECT_EQ(count(played, "Puzzle Put.mp3"), 3);
    EXPECT_EQ(count(played, "ending particle.mp3"), 1);
    // Bursts: tools 1, 2, 4, 5, 7, 8, the mixer, both whiskings, the cap twice, the door, the
    // frozen bowl and three balls; the title's Play and the level tile burst once each.
    EXPECT_EQ(count(played, "tool_particle.mp3"), 16 + 2);

    const json deco = readJson(work / "icecream_decoration.json");
    EXPECT_EQ(deco["scene"], "DecorationView");
    EXPECT_EQ(deco["state"]["DecorationViewNo"], 6);

    const json done = readJson(work / "icecream_complete.json");
    EXPECT_EQ(done["state"]["PopupType"], 4);
    EXPECT_FALSE(e2e_dumps::shown(done, "LevelCompleteNextBtn.png").empty())
        << "the level-complete panel is open";
    EXPECT_TRUE(fs::exists(work / "data" / "HomeScreen.png")) << "the photo was saved";

    // A picture of every step, drawn by the software renderer at the window's size.
    EXPECT_EQ(e2e_dumps::shotsOfSize(work, 1400, 768), 17);
}

}  // namespace
