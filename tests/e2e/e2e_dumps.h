#pragma once
// Reading what a driver script left behind: its JSON dumps, the effects they log, the praise
// voices among them and the PNG shots; and running a script, alone or as a level's fixture.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../support/praise_voices.h"

namespace e2e_dumps {

inline nlohmann::json readJson(const std::filesystem::path& p) {
    std::ifstream f(p);
    std::stringstream ss;
    ss << f.rdbuf();
    return nlohmann::json::parse(ss.str());
}

// The effects played up to the dump, in order.
inline std::vector<std::string> effects(const nlohmann::json& d) {
    std::vector<std::string> files;
    for (const auto& e : d["events"])
        if (e.value("type", "") == "effect" && e.value("action", "") == "play")
            files.push_back(e.value("file", ""));
    return files;
}

// Every effect event up to the dump: plays, and the stops of looping effects by their id.
inline std::vector<nlohmann::json> effectEvents(const nlohmann::json& d) {
    std::vector<nlohmann::json> out;
    for (const auto& e : d["events"])
        if (e.value("type", "") == "effect") out.push_back(e);
    return out;
}

// The id of the looping play of `file`, or 0 when it never looped.
inline int loopId(const nlohmann::json& d, const std::string& file) {
    for (const auto& e : effectEvents(d))
        if (e.value("action", "") == "play" && e.value("file", "") == file && e.value("loop", false))
            return e.value("id", 0);
    return 0;
}

// What was stopped up to the dump: "stopAll", or "stop <id>" for one looping effect.
inline std::vector<std::string> stopsIn(const nlohmann::json& d) {
    std::vector<std::string> out;
    for (const auto& e : effectEvents(d)) {
        const std::string action = e.value("action", "");
        if (action == "stop") out.push_back("stop " + std::to_string(e.value("id", 0)));
        if (action == "stopAll") out.push_back(action);
    }
    return out;
}

// The node showing `picture` (the first one with it when none is shown), or nullptr.
inline const nlohmann::json* nodeShowing(const nlohmann::json& d, const std::string& picture) {
    const nlohmann::json* any = nullptr;
    for (const auto& n : d["nodes"])
        if (n["picture"].is_string() && n["picture"] == picture) {
            if (n["visible"].get<bool>()) return &n;
            if (!any) any = &n;
        }
    return any;
}

inline int count(const std::vector<std::string>& v, const std::string& x) {
    return int(std::count(v.begin(), v.end(), x));
}

// How many of the eleven praise words were spoken.
inline int praiseVoices(const std::vector<std::string>& played) {
    int n = 0;
    for (const char* v : kPraiseVoices) n += count(played, v);
    return n;
}

// The first of `milestones` that is not played after the one before it; "" when all came in order.
inline std::string firstOutOfOrder(const std::vector<std::string>& played,
                                   const std::vector<std::string>& milestones) {
    auto at = played.begin();
    for (const std::string& m : milestones) {
        at = std::find(at, played.end(), m);
        if (at == played.end()) return m;
    }
    return "";
}

// The nodes drawn with `picture` whose box on screen is not empty.
inline std::vector<nlohmann::json> shown(const nlohmann::json& d, const std::string& picture) {
    std::vector<nlohmann::json> out;
    for (const auto& n : d["nodes"])
        if (n["picture"] == picture && n["visible"] == true && n["bbox"]["w"].get<double>() > 0)
            out.push_back(n);
    return out;
}

struct Shot {
    std::filesystem::path path;
    bool isPng = false;
    uint32_t width = 0, height = 0;
};

// Every ".png" in the folder, with the size its header gives.
inline std::vector<Shot> shotsIn(const std::filesystem::path& dir) {
    std::vector<Shot> shots;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".png") continue;
        std::ifstream f(entry.path(), std::ios::binary);
        std::string head(24, '\0');
        f.read(head.data(), 24);
        auto be32 = [&](size_t at) {
            return (uint32_t(uint8_t(head[at])) << 24) | (uint32_t(uint8_t(head[at + 1])) << 16) |
                   (uint32_t(uint8_t(head[at + 2])) << 8) | uint32_t(uint8_t(head[at + 3]));
        };
        shots.push_back(
            {entry.path(), head.substr(0, 8) == std::string("\x89PNG\r\n\x1a\n", 8), be32(16), be32(20)});
    }
    return shots;
}

// The PNG files in `dir`, each checked to be a picture of `w` x `h`.
inline int shotsOfSize(const std::filesystem::path& dir, uint32_t w, uint32_t h) {
    const std::vector<Shot> shots = shotsIn(dir);
    for (const Shot& shot : shots) {
        EXPECT_TRUE(shot.isPng) << shot.path;
        EXPECT_EQ(shot.width, w) << shot.path;
        EXPECT_EQ(shot.height, h) << shot.path;
    }
    return int(shots.size());
}

// Runs a driver script headless in `work` (the dumps and shots land there, the data folder is
// work/data); returns the exit status, or -1 when the game did not exit normally.
inline int runScript(const std::filesystem::path& work, const std::string& exe, const std::string& script,
                     int seed = 3) {
    std::string cmd = "cd '" + work.string() + "' && '" + exe + "' --headless --script '" + script +
                      "' --seed " + std::to_string(seed) + " --data-dir data >out.txt 2>err.txt";
    int st = std::system(cmd.c_str());
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// One level's run of the real binary: a fresh work folder, removed afterwards, and the level's
// driver script "<level>_level.txt" played in it (the level tests define where both live).
class LevelRun : public ::testing::Test {
  protected:
    explicit LevelRun(std::string level, int seed = 3) : level_(std::move(level)), seed_(seed) {}

    void SetUp() override {
        std::string tmpl = "/tmp/brimbel-" + level_ + "-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        work = tmpl;
    }
    void TearDown() override {
        if (!work.empty()) std::filesystem::remove_all(work);
    }

    int play() {
        return runScript(work, BRIMBEL_EXE, std::string(BRIMBEL_E2E_SCRIPTS) + "/" + level_ + "_level.txt",
                         seed_);
    }
    std::filesystem::path work;

  private:
    std::string level_;
    int seed_;
};

}  // namespace e2e_dumps
