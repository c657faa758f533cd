// Level 7 played headless by the real binary, from the title screen through the popcorn station,
// the decoration of dish 7 and its photo to the level-complete panel, checked from the dumps the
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
using e2e_dumps::shown;
using nlohmann::json;

class PopcornLevel : public e2e_dumps::LevelRun {
  protected:
    PopcornLevel() : LevelRun("popcorn") {}
};

TEST_F(PopcornLevel, FromTheTitleScreenThroughDecorationToTheLevelCompletePanelByTouchAlone) {
    ASSERT_EQ(play(), 0) << std::ifstream(work / "err.txt").rdbuf();

    const json start = readJson(work / "popcorn_start.json");
    EXPECT_EQ(start["scene"], "PopcornView");
    EXPECT_EQ(start["state"]["whichLevel"], 7);
    EXPECT_EQ(start["state"]["PopupType"], 1);
    EXPECT_TRUE(shown(start, "Decorate_PopupYesBtn.png").empty()) << "the opening card has gone";
    EXPECT_EQ(shown(start, "Comman_Cap2.png").size(), 1u);
    EXPECT_EQ(shown(start, "Comman_FireAnim1.png").size() + shown(start, "Comman_FireAnim2.png").size(), 1u)
        << "the hob burns from the start";

    const json before = readJson(work / "popcorn_before_popup.json");
    EXPECT_EQ(before["state"]["PopupType"], 1) << "the popup waits 2 s after the last lid";
    EXPECT_EQ(shown(before, "PopcornView_BoxPopcorn.png").size(), 1u) << "the box is full";

    const json popup = readJson(work / "popcorn_popup.json");
    EXPECT_EQ(popup["scene"], "PopcornView");
    EXPECT_EQ(popup["state"]["PopupType"], 2);

    // Every step's sound, in the order the steps come.
    const std::vector<std::string> played = effects(popup);
    const std::vector<std::string> milestones = {"pop_up_close.mp3", "add_water.mp3",  "salt.mp3",
                                                 "pour_seeds.mp3",   "Puzzle Put.mp3", "ending particle.mp3"};
    ASSERT_EQ(e2e_dumps::firstOutOfOrder(played, milestones), "") << "missing or out of order";
    EXPECT_EQ(count(played, "salt.mp3"), 4) << "on landing and at each of three shakes";
    EXPECT_EQ(count(played, "pour_seeds.mp3"), 3) << "kernels, butter, sprinkles";
    EXPECT_EQ(count(played, "Puzzle Put.mp3"), 2) << "the scoop takes the popcorn and leaves";
    EXPECT_EQ(count(played, "ending particle.mp3"), 1);
    // Six praised steps (lid off, lid on, pot aside, flame covered, lid off, lid on), each a burst
    // with its own word and no second one; the title's Play and the level tile burst once each.
    EXPECT_EQ(count(played, "tool_particle.mp3"), 6 + 2);
    EXPECT_EQ(e2e_dumps::praiseVoices(played), 6);

    const json decoration = readJson(work / "decoration_start.json");
    EXPECT_EQ(decoration["scene"], "DecorationView");
    EXPECT_EQ(decoration["state"]["DecorationViewNo"], 7);
    EXPECT_FALSE(shown(decoration, "DV7_MainIcon1.png").empty()) << "dish 7's categories";

    const json card = readJson(work / "photo_card.json");
    EXPECT_EQ(card["state"]["PopupType"], 4);
    EXPECT_TRUE(fs::exists(work / "data" / "HomeScreen.png")) << "the photo was saved";

    const json done = readJson(work / "level_complete.json");
    EXPECT_EQ(shown(done, "LevelCompletePopup.png").size(), 1u);
    EXPECT_EQ(shown(done, "LevelCompleteNextBtn.png").size(), 2u) << "button and its picture";
    size_t stars = 0;
    for (const char* s : {"LevelCompleteStar1.png", "LevelCompleteStar2.png", "LevelCompleteStar3.png"})
        stars += shown(done, s).size();
    EXPECT_GE(stars, 1u);
    EXPECT_LE(stars, 3u);

    // A picture of every step, drawn by the software renderer at the window's size.
    EXPECT_EQ(e2e_dumps::shotsOfSize(work, 1400, 768), 17);
}

}  // namespace
