// Level 1 played headless by the real binary, from the title screen to the finished-dish popup,
// checked from the dumps the driver script writes.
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

std::vector<std::string> effects(const json& d) {
    std::vector<std::string> files;
    for (const auto& e : d["events"])
        if (e.value("type", "") == "effect" && e.value("action", "") == "play")
            files.push_back(e.value("file", ""));
    return files;
}

int count(const std::vector<std::string>& v, const std::string& x) {
    return int(std::count(v.begin(), v.end(), x));
}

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

class BurgerLevel : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/brimbel-burger-XXXXXX";
        work = ::mkdtemp(tmpl);
    }
    void TearDown() override { fs::remove_all(work); }

    int play() {
        std::string cmd = "cd '" + work.string() + "' && '" + BRIMBEL_EXE + "' --headless --script '" +
                          BRIMBEL_E2E_SCRIPTS +
                          "/burger_level.txt' --seed 3 --data-dir data >out.txt 2>err.txt";
        int st = std::system(cmd.c_str());
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    fs::path work;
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
    const char* milestones[] = {"pour_seeds.mp3", "pop_up_close.mp3",   "salt.mp3",
                                "add_water.mp3",  "pour.mp3",           "CakeDrop.mp3",
                                "Puzzle Put.mp3", "ending particle.mp3"};
    auto at = played.begin();
    for (const char* m : milestones) {
        at = std::find(at, played.end(), m);
        ASSERT_NE(at, played.end()) << m << " missing or out of order";
    }
    EXPECT_EQ(count(played, "pour_seeds.mp3"), 4 + 4) << "bowls 2-5 and tools 2-5";
    EXPECT_EQ(count(played, "Puzzle Put.mp3"), 8);
    EXPECT_EQ(count(played, "CakeDrop.mp3"), 2);
    EXPECT_EQ(count(played, "ending particle.mp3"), 1);

    // 17 praised steps (5 bowls, plate, pan, turner, 8 toppings, top bun), each a burst with its
    // word and one more word; the title's Play and the level tile burst once each.
    EXPECT_EQ(count(played, "tool_particle.mp3"), 17 + 2);
    int voices = 0;
    for (const char* v : {"amazing.mp3", "awesome.mp3", "beautiful.mp3", "excellent.mp3", "fantastic.mp3",
                          "great.mp3", "perfect.mp3", "welldone.mp3", "wonderful.mp3",
                          "you_are_very_telented.mp3", "you_have_got_skills.mp3"})
        voices += count(played, v);
    EXPECT_EQ(voices, 2 * 17);

    // A picture of every step, drawn by the software renderer at the window's size.
    int shots = 0;
    for (const auto& entry : fs::directory_iterator(work)) {
        if (entry.path().extension() != ".png") continue;
        std::ifstream f(entry.path(), std::ios::binary);
        std::string head(24, '\0');
        f.read(head.data(), 24);
        EXPECT_EQ(head.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << entry.path();
        auto be32 = [&](size_t at) {
            return (uint32_t(uint8_t(head[at])) << 24) | (uint32_t(uint8_t(head[at + 1])) << 16) |
                   (uint32_t(uint8_t(head[at + 2])) << 8) | uint32_t(uint8_t(head[at + 3]));
        };
        EXPECT_EQ(be32(16), 1400u) << entry.path();
        EXPECT_EQ(be32(20), 768u) << entry.path();
        ++shots;
    }
    EXPECT_EQ(shots, 12);
}

}  // namespace
