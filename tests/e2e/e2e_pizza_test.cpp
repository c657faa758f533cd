// Level 4 played headless by the real binary, from the title screen through the pizza station,
// its decoration and photo to the level-complete panel, checked from the dumps the driver
// script writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

json readJson(const fs::path& p) {
    std::ifstream f(p);
    std::stringstream ss;
    ss << f.rdbuf();
    return json::parse(ss.str());
}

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

int count(const std::vector<std::string>& v, const std::string& x) {
    return int(std::count(v.begin(), v.end(), x));
}

// The shown node with this picture (the first one when none is shown).
const json* nodeWithPicture(const json& d, const std::string& picture) {
    const json* any = nullptr;
    for (const auto& n : d["nodes"])
        if (n["picture"].is_string() && n["picture"] == picture) {
            if (n["visible"].get<bool>()) return &n;
            if (!any) any = &n;
        }
    return any;
}

class PizzaLevel : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/brimbel-pizza-XXXXXX";
        work = ::mkdtemp(tmpl);
    }
    void TearDown() override { fs::remove_all(work); }

    int play() {
        std::string cmd = "cd '" + work.string() + "' && '" + BRIMBEL_EXE + "' --headless --script '" +
                          BRIMBEL_E2E_SCRIPTS +
                          "/pizza_level.txt' --seed 4 --data-dir data >out.txt 2>err.txt";
        int st = std::system(cmd.c_str());
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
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
    int blender = 0;
    for (const auto& e : effectEvents(mixing))
        if (e.value("file", "") == "blender.mp3") {
            EXPECT_TRUE(e.value("loop", false));
            blender = e.value("id", 0);
        }
    ASSERT_NE(blender, 0);

    // Baking: the clock is out, the button lit, the glow coming up.
    const json baking = readJson(work / "pizza_baking.json");
    const json* clock = nodeWithPicture(baking, "NoodlesView_Clock.png");
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ((*clock)["position"]["x"], 152);
    EXPECT_NE(nodeWithPicture(baking, "Comman_OvenBtn2.png"), nullptr);
    EXPECT_GT((*nodeWithPicture(baking, "Comman_OvenHit1.png"))["opacity"].get<int>(), 0);

    // The second bake done and the door open: the ready pizza waits in the oven, on offer.
    const json ready = readJson(work / "pizza_ready.json");
    const json* pizza = nodeWithPicture(ready, "PizzaView_PlatePizzaReady.png");
    ASSERT_NE(pizza, nullptr);
    EXPECT_TRUE((*pizza)["visible"].get<bool>());
    const json* door = nodeWithPicture(ready, "Comman_OvenDorOpen.png");
    ASSERT_NE(door, nullptr);

    const json before = readJson(work / "pizza_before_popup.json");
    EXPECT_EQ(before["state"]["PopupType"], 1) << "the popup waits 2 s after the pizza is served";
    const json popup = readJson(work / "pizza_popup.json");
    EXPECT_EQ(popup["scene"], "PizzaView");
    EXPECT_EQ(popup["state"]["PopupType"], 2);

    // Every step's sound, in the order the steps come.
    const std::vector<std::string> cooking = played(popup);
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
    int stops = 0;
    for (const auto& e : effectEvents(popup)) {
        EXPECT_NE(e.value("action", ""), "stopAll");
        if (e.value("action", "") == "stop") {
            EXPECT_EQ(e.value("id", 0), blender);
            ++stops;
        }
    }
    EXPECT_EQ(stops, 1);

    // 33 praises (seven dough tools, the spoon, the dough on the board, the rolling, the dough
    // on the plate, the plate into the oven twice, the base out, two sauces, sixteen vegetables
    // and the serve), each a burst with its word and one more word; the title's Play and the
    // level tile burst once each.
    EXPECT_EQ(count(cooking, "tool_particle.mp3"), 33 + 2);
    int voices = 0;
    for (const char* v : {"amazing.mp3", "awesome.mp3", "beautiful.mp3", "excellent.mp3", "fantastic.mp3",
                          "great.mp3", "perfect.mp3", "welldone.mp3", "wonderful.mp3",
                          "you_are_very_telented.mp3", "you_have_got_skills.mp3"})
        voices += count(cooking, v);
    EXPECT_EQ(voices, 2 * 33);

    const json decoration = readJson(work / "pizza_decoration.json");
    EXPECT_EQ(decoration["scene"], "DecorationView");
    EXPECT_EQ(decoration["state"]["DecorationViewNo"], 4);
    EXPECT_NE(nodeWithPicture(decoration, "DV4_MainIcon6.png"), nullptr);

    const json complete = readJson(work / "pizza_complete.json");
    EXPECT_EQ(complete["state"]["PopupType"], 4);
    const json* next = nodeWithPicture(complete, "LevelCompleteNextBtn.png");
    ASSERT_NE(next, nullptr);
    EXPECT_GT((*next)["bbox"]["w"].get<double>(), 0) << "the level-complete panel is open";
    EXPECT_TRUE(fs::exists(work / "data" / "HomeScreen.png")) << "the photo was saved";

    // A picture of every step, drawn by the software renderer at the window's size.
    int shots = 0;
    for (const auto& entry : fs::directory_iterator(work)) {
        if (entry.path().extension() != ".png") continue;
        std::ifstream f(entry.path(), std::ios::binary);
        std::string head(24, '\0');
        f.read(head.data(), 24);
        EXPECT_EQ(head.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << entry.path();
        auto be32 = [&](size_t pos) {
            return (uint32_t(uint8_t(head[pos])) << 24) | (uint32_t(uint8_t(head[pos + 1])) << 16) |
                   (uint32_t(uint8_t(head[pos + 2])) << 8) | uint32_t(uint8_t(head[pos + 3]));
        };
        EXPECT_EQ(be32(16), 1400u) << entry.path();
        EXPECT_EQ(be32(20), 768u) << entry.path();
        ++shots;
    }
    EXPECT_EQ(shots, 21);
}

}  // namespace
