// The asset name list is the contract between the game code and the generators: every name the
// game quotes must be on it, and every name on it must have been generated with a usable size.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = fs::path(__FILE__).parent_path().parent_path().parent_path();
const fs::path kAssets = BRIMBEL_ASSET_DIR;

std::vector<std::string> readNames() {
    std::ifstream in(kRoot / "assets" / "names.txt");
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') names.push_back(line);
    return names;
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

struct PngSize {
    uint32_t width = 0, height = 0;
};

// Width and height from the IHDR chunk; 0 x 0 when the file is not a PNG.
PngSize pngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char head[24] = {};
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return {};
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(signature, signature + 8, head)) return {};
    auto be = [&](int at) {
        return uint32_t(head[at]) << 24 | uint32_t(head[at + 1]) << 16 | uint32_t(head[at + 2]) << 8 | head[at + 3];
    };
    return {be(16), be(20)};
}

bool generatedHere() { return fs::is_directory(kAssets) && fs::exists(kAssets / "Comman_BG.png"); }

}  // namespace

TEST(AssetNames, ListIsCleanAndComplete) {
    auto names = readNames();
    ASSERT_FALSE(names.empty()) << "assets/names.txt is missing or empty";
    std::set<std::string> seen;
    for (const auto& n : names) {
        EXPECT_TRUE(seen.insert(n).second) << "listed twice: " << n;
        EXPECT_TRUE(endsWith(n, ".png") || endsWith(n, ".mp3") || endsWith(n, ".plist")) << "odd kind: " << n;
        EXPECT_EQ(n.find('/'), std::string::npos) << "names are bare file names: " << n;
    }
}

TEST(AssetNames, EveryListedNameIsGenerated) {
    if (!generatedHere()) GTEST_SKIP() << "assets are not generated in this build (BRIMBEL_BUILD_ASSETS=OFF)";
    // Sounds and particle files count once their generators are part of the build.
    const bool sounds = fs::exists(kRoot / "assets" / "sound" / "CMakeLists.txt");
    const bool particles = fs::exists(kRoot / "assets" / "particles" / "CMakeLists.txt");
    for (const auto& n : readNames()) {
        if (endsWith(n, ".png")) {
            PngSize size = pngSize(kAssets / n);
            EXPECT_GT(size.width, 0u) << n << " was not generated (no recipe?) or is not a PNG";
        } else if ((endsWith(n, ".mp3") && sounds) || (endsWith(n, ".plist") && particles)) {
            std::error_code ec;
            EXPECT_GT(fs::file_size(kAssets / n, ec), 0u) << n << " was not generated (no source?)";
        }
    }
}

TEST(AssetNames, EveryPictureHasARecipeLine) {
    if (!generatedHere()) GTEST_SKIP() << "assets are not generated in this build";
    // The art generator's report of which recipe line drew which picture, in the build that drew
    // them (a cross build's asset folder links to a native build's).
    std::ifstream in(fs::canonical(kAssets).parent_path() / "artgen" / "art-resolution.tsv");
    ASSERT_TRUE(in) << "no art-resolution.tsv beside the assets";
    std::set<std::string> resolved;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') resolved.insert(line.substr(0, line.find('\t')));
    for (const auto& n : readNames()) {
        if (endsWith(n, ".png")) {
            EXPECT_TRUE(resolved.count(n)) << n << " has no recipe line";
        }
    }
}

// Sizes the layout depends on (a picture's size is its hit box).
TEST(AssetNames, LayoutCriticalSizes) {
    if (!generatedHere()) GTEST_SKIP() << "assets are not generated in this build";
    struct Rule {
        const char* pattern;
        uint32_t minW, minH, maxW, maxH;
        const char* why;
    };
    const Rule rules[] = {
        {"(Comman|MainScreen|LevelScreen|PVLoading|DecorationView)_BG\\.png", 1400, 768, 1400, 768, "full screen"},
        {"(Transprant_Image|Black_BG)\\.png", 1400, 768, 1400, 768, "full-screen blocker"},
        {"CloseNormal\\.png", 20, 20, 44, 44, "seven scale-4 level hit areas must not overlap"},
        {"DV\\d_ItemThumb\\d+_\\d+\\.png", 60, 60, 160, 120, "200-wide list, items 120 apart"},
        {"DV\\d_MainIcon\\d+\\.png", 60, 60, 160, 130, "200-wide list, icons 130 apart"},
        {"(MakingPopu1|Decorate_Popup1)\\.png", 716, 328, 1400, 768, "go button at (358,164)"},
        {"MakingPopu2\\.png", 388, 156, 1400, 768, "go button at (194,78)"},
        {"DecoratePanelLeft\\.png", 180, 620, 400, 768, "holds the 200x570 category list"},
        {"NoodlesView_Clock\\.png", 248, 248, 400, 400, "hand and dot at (124,126), (124,164)"},
    };
    std::vector<std::regex> patterns;
    for (const auto& r : rules) patterns.emplace_back(r.pattern);
    int checked = 0;
    for (const auto& n : readNames()) {
        for (size_t i = 0; i < std::size(rules); ++i) {
            const Rule& r = rules[i];
            if (!std::regex_match(n, patterns[i])) continue;
            PngSize s = pngSize(kAssets / n);
            ++checked;
            EXPECT_TRUE(s.width >= r.minW && s.height >= r.minH && s.width <= r.maxW && s.height <= r.maxH)
                << n << " is " << s.width << "x" << s.height << ": " << r.why;
        }
    }
    EXPECT_GT(checked, 300);
}

// Every file name quoted in the game's sources must be on the list ("%d" stands for a number).
TEST(AssetNames, NamesQuotedInGameSourcesAreListed) {
    const auto names = readNames();
    const std::set<std::string> listed(names.begin(), names.end());
    // Files the game writes and reads in its writable folder at run time, not assets.
    // Files the game writes: the photo, the store, the autoplay's storyboard.
    const std::set<std::string> runtimeFiles = {"HomeScreen.png", "UserDefault.plist", "level%d-%03d.png",
                                                "level%d-sheet.png"};
    const std::regex quoted(R"re("([^"\\\n]*\.(png|mp3|plist))")re");
    const std::regex placeholder(R"(%0?\d*[di])");
    std::vector<std::string> problems;
    const fs::path game = kRoot / "game";
    if (!fs::is_directory(game)) GTEST_SKIP() << "no game sources yet";
    for (const auto& entry : fs::recursive_directory_iterator(game)) {
        auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        std::ifstream in(entry.path());
        int lineNo = 0;
        for (std::string line; std::getline(in, line);) {
            ++lineNo;
            for (std::sregex_iterator it(line.begin(), line.end(), quoted), end; it != end; ++it) {
                std::string name = (*it)[1];
                // Only bare names are asset names; paths and format-only strings are not.
                if (name.find('/') != std::string::npos || name.rfind('.', 0) == 0) continue;
                if (runtimeFiles.count(name)) continue;
                bool ok = false;
                if (std::regex_search(name, placeholder)) {
                    // Escape the literal parts, then let each placeholder match a number.
                    std::string rx;
                    for (size_t i = 0; i < name.size();) {
                        std::smatch m;
                        std::string rest = name.substr(i);
                        if (std::regex_search(rest, m, placeholder) && m.position(0) == 0) {
                            rx += "[0-9]+";
                            i += m.length(0);
                            continue;
                        }
                        if (std::string("\\^$.|?*+()[]{}").find(name[i]) != std::string::npos) rx += '\\';
                        rx += name[i++];
                    }
                    std::regex series(rx);
                    for (const auto& n : names)
                        if (std::regex_match(n, series)) {
                            ok = true;
                            break;
                        }
                } else {
                    ok = listed.count(name) != 0;
                }
                if (!ok)
                    problems.push_back(fs::relative(entry.path(), kRoot).string() + ":" + std::to_string(lineNo) +
                                       ": \"" + name + "\" is not in assets/names.txt");
            }
        }
    }
    std::ostringstream all;
    for (const auto& p : problems) all << p << "\n";
    EXPECT_TRUE(problems.empty()) << all.str();
}
