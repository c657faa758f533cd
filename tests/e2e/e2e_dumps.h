#pragma once
// Reading what a driver script left in its working folder: the JSON dumps and the PNG shots.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace e2e {

inline nlohmann::json readJson(const std::filesystem::path& p) {
    std::ifstream f(p);
    std::stringstream ss;
    ss << f.rdbuf();
    return nlohmann::json::parse(ss.str());
}

// Every PNG in `dir` is a real PNG drawn at the window's size (1400 x 768); returns how many.
inline int checkShots(const std::filesystem::path& dir) {
    int shots = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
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
    return shots;
}

}  // namespace e2e
