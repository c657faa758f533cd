// Level 4 played headless by the real binary, from the title screen through the pizza station,
// its decoration and photo to the level-complete panel, checked from the dumps the driver
// script writes.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e_dumps.h"

namespace {

namespace fs = std::filesystem;
using namespace e2e_dumps;
using nlohmann::json;

class PizzaLevel : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/brimbel-pizza-XXXXXX";
        work = ::mkdtemp(tmpl);
    }
    void TearDown() override { fs::remove_all(work); }
    int play() { return runScript(work, BRIMBEL_EXE, std::string(BRIMBEL_E2E_SCRIPTS) + "/pizza_level.txt"); }
    fs::path work;
};

TEST_F(PizzaLevel, FromTheTitleScreenToTheStarsByTouchAlone) {
    ASSERT_EQ(play(), 0) << std::ifstream(work / "err.txt").rdbuf();

    const json start = readJson(work / "pizza_start.json");
    EXPECT_EQ(start["scene"], "PizzaView");
    EXPECT_EQ(start["state"]["whichLevel"], 4);
    EXPECT_EQ(start["state"]["PopupType"], 1);

    // The mixer's sound loops while it mixes.
    const json mixing = readJson(work / "pizza_mixing.json");
    const int blender = loopId(mixing, "blender.mp3");
    ASSERT_NE(blender, 0);

    // Baking: the clock is out, the button lit, the glow coming up.
    const json baking = readJson(work / "pizza_baking.json");
    const json* clock = nodeShowing(baking, "NoodlesView_Clock.png");
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ((*clock)["position"]["x"], 152);
    EXPECT_NE(nodeShowing(baking, "Comman_OvenBtn2.png"), nullptr);
    EXPECT_GT((*nodeShowing(baking, "Comman_OvenHit1.png"))["opacity"].get<int>(), 0);

    // The second bake done and the door open: the ready pizza waits in the oven, on offer.
    const json ready = readJson(work / "pizza_ready.json");
    const json* pizza = nodeShowing(ready, "PizzaView_PlatePizzaReady.png");
    ASSERT_NE(pizza, nullptr);
    EXPECT_TRUE((*pizza)["visible"].get<bool>());
    const json* door = nodeShowing(ready, "Comman_OvenDorOpen.png");
    ASSERT_NE(door, nullptr);

    const json before = readJson(work / "pizza_before_popup.json");
    EXPECT_EQ(before["state"]["PopupType"], 1) << "the popup waits 2 s after the pizza is served";
    const json popup = readJson(work / "pizza_popup.json");
    EXPECT_EQ(popup["scene"], "PizzaView");
    EXPECT_EQ(popup["state"]["PopupType"], 2);

    // Every step's sound, in the order the steps come.
    const std::vector<std::string> cooking = effects(popup);
    const char* milestones[] = {"flourPouring.mp3", "salt.mp3",    "flour pour.mp3",     "oil  pour.mp3",
                                "add_water.mp3",    "blender.mp3", "reset_sfx.mp3",      "p10_door_open.mp3",
                                "ClockSound.mp3",   "ovenend.mp3", "pour_seeds.mp3",     "salt.mp3",
                                "ClockSound.mp3",   "ovenend.mp3", "ending particle.mp3"};
    auto at = cooking.begin();
    for (const char* m : milestones) {
        at = std::find(at, cooking.end(), m);
        ASSERT_NE(at, cooking.end()) << m << " missing or out of order";
    }
    EXPECT_EQ(count(cooking, "flour pour.mp3"), 2);
    EXPECT_EQ(count(cooking, "salt.mp3"), 3 * (1 + 3)) << "the salt and the two shakers";
    EXPECT_EQ(count(cooking, "pour_seeds.mp3"), 3);
    EXPECT_EQ(count(cooking, "p10_door_open.mp3"), 7);
    EXPECT_EQ(count(cooking, "ClockSound.mp3"), 2);
    EXPECT_EQ(count(cooking, "ovenend.mp3"), 2);
    EXPECT_EQ(count(cooking, "ending particle.mp3"), 1);

    // Only the mixer's loop is ever stopped.
    EXPECT_EQ(stopsIn(popup), std::vector<std::string>{"stop " + std::to_string(blender)});

    // 33 praises (seven dough tools, the spoon, the dough on the board, the rolling, the dough
    // on the plate, the plate into the oven twice, the base out, two sauces, sixteen vegetables
    // and the serve), each a burst with its word and one more word; the title's Play and the
    // level tile burst once each.
    EXPECT_EQ(count(cooking, "tool_particle.mp3"), 33 + 2);
    EXPECT_EQ(praiseVoices(cooking), 2 * 33);

    const json decoration = readJson(work / "pizza_decoration.json");
    EXPECT_EQ(decoration["scene"], "DecorationView");
    EXPECT_EQ(decoration["state"]["DecorationViewNo"], 4);
    EXPECT_NE(nodeShowing(decoration, "DV4_MainIcon6.png"), nullptr);

    const json complete = readJson(work / "pizza_complete.json");
    EXPECT_EQ(complete["state"]["PopupType"], 4);
    const json* next = nodeShowing(complete, "LevelCompleteNextBtn.png");
    ASSERT_NE(next, nullptr);
    EXPECT_GT((*next)["bbox"]["w"].get<double>(), 0) << "the level-complete panel is open";
    EXPECT_TRUE(fs::exists(work / "data" / "HomeScreen.png")) << "the photo was saved";

    // A picture of every step, drawn by the software renderer at the window's size.
    EXPECT_EQ(shotsOfSize(work, 1400, 768), 21);
}

}  // namespace
