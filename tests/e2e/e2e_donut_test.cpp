// Level 2 played headless by the real binary, from the title screen through the donut station,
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
using nlohmann::json;

std::vector<json> effectEvents(const json& d) {
    std::vector<json> out;
    for (const auto& e : d["events"])
        if (e.value("type", "") == "effect") out.push_back(e);
    return out;
}

std::vector<std::string> played(const json& d) {
    std::vector<std::string> files;
    for (const auto& e : effectEvents(d))
        if (e.value("action", "") == "play") files.push_back(e.value("file", ""));
    return files;
}

const json* nodeWithPicture(const json& d, const std::string& picture) {
    for (const auto& n : d["nodes"])
        if (n["picture"].is_string() && n["picture"] == picture) return &n;
    return nullptr;
}

class DonutLevel : public e2e_dumps::LevelRun {
  protected:
    DonutLevel() : LevelRun("donut", 5) {}
};

TEST_F(DonutLevel, FromTheTitleScreenToTheStarsByTouchAlone) {
    ASSERT_EQ(play(), 0) << std::ifstream(work / "err.txt").rdbuf();

    const json start = readJson(work / "donut_start.json");
    EXPECT_EQ(start["scene"], "DonutView");
    EXPECT_EQ(start["state"]["whichLevel"], 2);
    EXPECT_EQ(start["state"]["PopupType"], 1);

    // The mixer's sound loops while it blends.
    const json mixing = readJson(work / "donut_mixing.json");
    int blender = 0;
    for (const auto& e : effectEvents(mixing))
        if (e.value("file", "") == "blender.mp3") {
            EXPECT_TRUE(e.value("loop", false));
            blender = e.value("id", 0);
        }
    ASSERT_NE(blender, 0);

    // Lifted over the pan, the ring rides the turner and the arrow shows the tray.
    const json lifted = readJson(work / "donut_lifted.json");
    const json* arrow = nodeWithPicture(lifted, "arrow.png");
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE((*arrow)["visible"].get<bool>());
    EXPECT_GT((*arrow)["bbox"]["x"].get<double>(), 1026) << "over the tray";

    const json before = readJson(work / "donut_before_popup.json");
    EXPECT_EQ(before["state"]["PopupType"], 1) << "the popup waits 2 s after the ring is served";
    const json popup = readJson(work / "donut_popup.json");
    EXPECT_EQ(popup["scene"], "DonutView");
    EXPECT_EQ(popup["state"]["PopupType"], 2);

    // Every step's sound, in the order the steps come.
    const std::vector<std::string> cooking = played(popup);
    const std::vector<std::string> milestones = {
        "flourPouring.mp3",   "flour pour.mp3", "oil  pour.mp3",
        "salt.mp3",           "drop.mp3",       "blender.mp3",
        "reset_sfx.mp3",      "Puzzle Put.mp3", "Tool Entry & Exit 1.mp3",
        "ending particle.mp3"};
    ASSERT_EQ(e2e_dumps::firstOutOfOrder(cooking, milestones), "") << "missing or out of order";
    EXPECT_EQ(count(cooking, "flour pour.mp3"), 3);
    EXPECT_EQ(count(cooking, "oil  pour.mp3"), 3);
    EXPECT_EQ(count(cooking, "drop.mp3"), 3);
    EXPECT_EQ(count(cooking, "salt.mp3"), 1 + 3);
    EXPECT_EQ(count(cooking, "ending particle.mp3"), 1);
    // Only the mixer's loop is ever stopped.
    int stops = 0;
    for (const auto& e : effectEvents(popup)) {
        EXPECT_NE(e.value("action", ""), "stopAll");
        if (e.value("action", "") == "stop") {
            EXPECT_EQ(e.value("id", 0), blender);
            ++stops;
        }
    }
    EXPECT_EQ(stops, 1);
    // 20 praises (eleven tools, the spoon, the dough, the rolling, the cut, the tray, the knob,
    // the pan and two for the serve), each a burst with its word and one more word; the title's
    // Play and the level tile burst once each.
    EXPECT_EQ(count(cooking, "tool_particle.mp3"), 20 + 2);
    EXPECT_EQ(e2e_dumps::praiseVoices(cooking), 2 * 20);

    const json decoration = readJson(work / "donut_decoration.json");
    EXPECT_EQ(decoration["scene"], "DecorationView");
    EXPECT_EQ(decoration["state"]["DecorationViewNo"], 2);
    EXPECT_NE(nodeWithPicture(decoration, "Decoration_Donut.png"), nullptr);

    const json complete = readJson(work / "donut_complete.json");
    EXPECT_EQ(complete["state"]["PopupType"], 4);
    const json* next = nodeWithPicture(complete, "LevelCompleteNextBtn.png");
    ASSERT_NE(next, nullptr);
    EXPECT_GT((*next)["bbox"]["w"].get<double>(), 0) << "the level-complete panel is open";
    EXPECT_TRUE(fs::exists(work / "data" / "HomeScreen.png")) << "the photo was saved";

    // A picture of every step, drawn by the software renderer at the window's size.
    EXPECT_EQ(e2e_dumps::shotsOfSize(work, 1400, 768), 20);
}

}  // namespace
