#pragma once
// Reading what a driver script left behind: its JSON dumps, the effects they log, the praise
// voices among them and the PNG shots; and running a script.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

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

inline int count(const std::vector<std::string>& v, const std::string& x) {
    return int(std::count(v.begin(), v.end(), x));
}

// The PNG files in `dir`, each checked to be a picture of `w` x `h`.
inline int shotsOfSize(const std::filesystem::path& dir, uint32_t w, uint32_t h) {
    int shots = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".png") continue;
        std::ifstream f(entry.path(), std::ios::binary);
        std::string head(24, '\0');
        f.read(head.data(), 24);
        EXPECT_EQ(head.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << entry.path();
        auto be32 = [&](size_t i) {
            return (uint32_t(uint8_t(head[i])) << 24) | (uint32_t(uint8_t(head[i + 1])) << 16) |
                   (uint32_t(uint8_t(head[i + 2])) << 8) | uint32_t(uint8_t(head[i + 3]));
        };
        EXPECT_EQ(be32(16), w) << entry.path();
        EXPECT_EQ(be32(20), h) << entry.path();
        ++shots;
    }
    return shots;
}

// How many of the eleven praise words were spoken.
inline int praiseVoices(const std::vector<std::string>& played) {
    int n = 0;
    for (const char* v : {"amazing.mp3", "awesome.mp3", "beautiful.mp3", "excellent.mp3", "fantastic.mp3",
                          "great.mp3", "perfect.mp3", "welldone.mp3", "wonderful.mp3",
                          "you_are_very_telented.mp3", "you_have_got_skills.mp3"})
        n += count(played, v);
    return n;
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

// Runs a driver script headless in `work` (the dumps and shots land there, the data folder is
// work/data); returns the exit status, or -1 when the game did not exit normally.
inline int runScript(const std::filesystem::path& work, const std::string& exe, const std::string& script) {
    std::string cmd = "cd '" + work.string() + "' && '" + exe + "' --headless --script '" + script +
                      "' --seed 3 --data-dir data >out.txt 2>err.txt";
    int st = std::system(cmd.c_str());
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

}  // namespace e2e_dumps
