#pragma once
// Reading what a driver script left behind: its JSON dumps and its shots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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

}  // namespace e2e_dumps
