// Level 1 played headless by the real binary, from the title screen to the finished-dish popup,
// checked from the dumps the driver script writes.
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

// Pictures of the nodes whose parent is the node with game class `cls`, for each such node.
std::vector<std::vector<std::string>> childPicturesOf(const json& d, const std::string& cls) {
    std::vector<std::vector<std::string>> out;
    for (const auto& n : d["nodes"]) {
        if (n.value("gameClass", "") != cls) continue;
        std::vector<std::string> pictures;
        for (const auto& c : d["nodes"])
            if (c["parent"] == n["id"] && c["picture"].is_string()) pictures.push_back(c["picture"]);
        out.push_back(pictures);
    }
    return out;
}

class BurgerLevel : public e2e_dumps::LevelRun {
  protected:
    BurgerLevel() : LevelRun("burger") {}
};

TEST_F(BurgerLevel, FromTheTitleScreenToTheFinishedDishPopupByTouchAlone) {
    ASSERT_EQ(play(), 0) << std::ifstream(work / "err.txt").rdbuf();

    const json start = readJson(work / "burger_start.json");
    EXPECT_EQ(start["scene"], "BurgerView");
    EXPECT_EQ(start["state"]["whichLevel"], 1);
    EXPECT_EQ(start["state"]["PopupType"], 1);
    EXPECT_TRUE(childPicturesOf(start, "PopupEntry").empty()) << "the opening card has gone";

    const json before = readJson(work / "burger_before_popup.json");
    EXPECT_EQ(before["state"]["PopupType"], 1) << "the popup waits 2 s after the bun lands";

    const json end = readJson(work / "burger_end.json");
    EXPECT_EQ(end["scene"], "BurgerView");
    EXPECT_EQ(end["state"]["PopupType"], 2);
    auto popups = childPicturesOf(end, "PopupEntry");
    ASSERT_EQ(popups.size(), 1u);
    for (const auto& n : end["nodes"])
        if (n.value("gameClass", "") == "PopupEntry") {
            EXPECT_EQ(n["z"], 101);
        }

    // Every step's sound, in the order the steps come.
    const std::vector<std::string> played = effects(end);
    const std::vector<std::string> milestones = {"pour_seeds.mp3", "pop_up_close.mp3",   "salt.mp3",
                                                 "add_water.mp3",  "pour.mp3",           "CakeDrop.mp3",
                                                 "Puzzle Put.mp3", "ending particle.mp3"};
    ASSERT_EQ(e2e_dumps::firstOutOfOrder(played, milestones), "") << "missing or out of order";
    EXPECT_EQ(count(played, "pour_seeds.mp3"), 4 + 4) << "bowls 2-5 and tools 2-5";
    EXPECT_EQ(count(played, "Puzzle Put.mp3"), 8);
    EXPECT_EQ(count(played, "CakeDrop.mp3"), 2);
    EXPECT_EQ(count(played, "ending particle.mp3"), 1);

    // 17 praised steps (5 bowls, plate, pan, turner, 8 toppings, top bun), each a burst with its
    // word and one more word; the title's Play and the level tile burst once each.
    EXPECT_EQ(count(played, "tool_particle.mp3"), 17 + 2);
    EXPECT_EQ(e2e_dumps::praiseVoices(played), 2 * 17);

    // A picture of every step, drawn by the software renderer at the window's size.
    EXPECT_EQ(e2e_dumps::shotsOfSize(work, 1400, 768), 12);
}

}  // namespace
