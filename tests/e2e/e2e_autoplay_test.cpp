// The play modes through the real binary: exit codes and the one line each run ends with.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "stations/StationRegistry.h"

namespace {

namespace fs = std::filesystem;

// Runs the game binary through a shell pipe and hands back its exit code with everything it
// printed, which the tests then match. Tests that need no more go through brimbel, which gives
// each run its own throwaway folder. The photo test holds a TempDir itself, so the folder outlives
// the run and the saved picture can still be read.
struct ProcessRun {
    // Stays -1 when popen fails, which matches neither the 0 nor the 2 the tests expect.
    int code = -1;
    std::string output;  // standard output and error together
};

// Runs the game on the data folder `dir`, which is left as the run leaves it.
ProcessRun brimbelIn(const std::string& dir, const std::string& args) {
    // The paths are quoted to survive spaces, while `args` is left bare so the shell splits it
    // into separate options.
    const std::string cmd = std::string("'") + BRIMBEL_EXE + "' --data-dir '" + dir + "' " + args + " 2>&1";
    ProcessRun r;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        std::array<char, 512> buf{};
        while (std::fgets(buf.data(), int(buf.size()), p)) r.output += buf.data();
        const int status = ::pclose(p);
        // A death by signal is reported the way shells do it: signal 11 gives 139.
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return r;
}

struct TempDir {
    TempDir() {
        // A writable array, because mkdtemp replaces the X's in place.
        char tmpl[] = "/tmp/brimbel-play-e2e-XXXXXX";
        path = ::mkdtemp(tmpl);
    }
    ~TempDir() { fs::remove_all(path); }
    std::string path;
};

ProcessRun brimbel(const std::string& args) {
    TempDir dir;
    return brimbelIn(dir.path, args);
}

// The network calls a run made, from `strace -f -e trace=network` (scripts/deps.sh installs
// strace): the lines that open, connect or send on a socket.
struct Traced {
    ProcessRun run;
    std::vector<std::string> socketCalls;
};
Traced traced(const std::string& command) {
    TempDir dir;
    const std::string trace = dir.path + "/network.trace";
    Traced t;
    // LeakSanitizer cannot run under ptrace: the traced run leaves leaks to the untraced ones.
    const std::string cmd = "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" strace -f -qq -e trace=network -o '" +
                            trace + "' " + command + " 2>&1";
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        std::array<char, 512> buf{};
        while (std::fgets(buf.data(), int(buf.size()), p)) t.run.output += buf.data();
        const int status = ::pclose(p);
        t.run.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    if (FILE* f = std::fopen(trace.c_str(), "r")) {
        std::array<char, 1024> line{};
        const std::regex call(R"(\b(socket|socketpair|connect|sendto|sendmsg|bind)\()");
        while (std::fgets(line.data(), int(line.size()), f))
            if (std::regex_search(line.data(), call)) t.socketCalls.push_back(line.data());
        std::fclose(f);
    }
    return t;
}
std::string gameCommand(const std::string& dataDir, const std::string& args) {
    return std::string("'") + BRIMBEL_EXE + "' --data-dir '" + dataDir + "' " + args;
}

// All seven levels, in order, in one run; and the game keeps to the device while it plays
// them: no socket is opened.
TEST(PlayModes, AutoplayOfEveryLevelEndsAtTheLevelCompletePanel) {
    TempDir data;
    const Traced t = traced(gameCommand(data.path, "--headless --autoplay all"));
    const ProcessRun& r = t.run;
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(t.socketCalls.empty()) << t.socketCalls.front();
    const size_t done = r.output.find("autoplay: done;");
    ASSERT_NE(done, std::string::npos) << r.output;
    const std::string line = r.output.substr(done, r.output.find('\n', done) - done);
    std::vector<int> played, registered;
    const std::regex level(R"(level (\d) in \d+\.\d s of game time)");
    for (std::sregex_iterator it(line.begin(), line.end(), level), end; it != end; ++it)
        played.push_back(std::stoi((*it)[1]));
    for (int n = 1; n <= StationRegistry::kLevels; ++n)
        if (StationRegistry::hasStation(n)) registered.push_back(n);
    EXPECT_EQ(played, registered) << line;
    EXPECT_EQ(registered.size(), size_t(StationRegistry::kLevels)) << "every level has its station";
}

// Headless play draws no frames but takes the photo as a window does; with --shots it leaves a
// numbered picture of every step and the level's contact sheet.
TEST(PlayModes, HeadlessAutoplayLeavesThePhotoOfTheDishAndItsStoryboard) {
    TempDir dir;
    const std::string shots = dir.path + "/shots";
    const ProcessRun r = brimbelIn(dir.path, "--headless --autoplay 1 --shots '" + shots + "'");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("storyboard: " + shots + "/level1-sheet.png"), std::string::npos) << r.output;
    int numbered = 0;
    for (;; ++numbered) {
        char name[32];
        std::snprintf(name, sizeof name, "/level1-%03d.png", numbered + 1);
        if (!fs::exists(shots + name)) break;
    }
    EXPECT_GT(numbered, 20) << "a shot for every step: Play, the dish, the popups, the station, decorating";
    EXPECT_EQ(std::distance(fs::directory_iterator(shots), fs::directory_iterator{}), numbered + 1)
        << "the shots, numbered from 1 without gaps, and the sheet";
    SDL_Surface* sheet = IMG_Load((shots + "/level1-sheet.png").c_str());
    ASSERT_NE(sheet, nullptr) << IMG_GetError();
    EXPECT_GT(sheet->w, 1400) << "six thumbnails a row";
    EXPECT_GT(sheet->h, (numbered / 6) * 150) << "a row of thumbnails for every six steps";
    SDL_FreeSurface(sheet);

    const std::string photo = dir.path + "/HomeScreen.png";
    SDL_Surface* loaded = IMG_Load(photo.c_str());
    ASSERT_NE(loaded, nullptr) << photo << ": " << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    EXPECT_TRUE(SDL_ISPIXELFORMAT_ALPHA(loaded->format->format)) << "saved with alpha";
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 1400);
    EXPECT_EQ(rgba->h, 768);
    long opaque = 0, clear = 0;
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x) {
            const uint8_t a = static_cast<const uint8_t*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3];
            opaque += a == 255;
            clear += a == 0;
        }
    SDL_FreeSurface(rgba);
    EXPECT_GT(opaque, 5000) << "the dressed dish";
    EXPECT_GT(clear, 1400L * 768 / 2) << "on transparency, without the background";
}

// The trace sees a socket when there is one (the check above is not blind), and the monkey's
// taps on every button, the ways out included, open none.
TEST(Privacy, TheMonkeyOpensNoSocketWhereTheTraceWouldSeeOne) {
    const Traced control = traced("bash -c 'exec 3<>/dev/tcp/127.0.0.1/9' ");
    EXPECT_FALSE(control.socketCalls.empty()) << "strace missing? " << control.run.output;
    TempDir data;
    const Traced t = traced(gameCommand(data.path, "--monkey 3000 --seed 11"));
    EXPECT_EQ(t.run.code, 0) << t.run.output;
    EXPECT_NE(t.run.output.find("links opened: 0,"), std::string::npos) << t.run.output;
    EXPECT_TRUE(t.socketCalls.empty()) << t.socketCalls.front();
}

// A small child's hand with easy touch on gets through every level on each seed of the set.
class ShakyFinger : public ::testing::TestWithParam<int> {};

TEST_P(ShakyFinger, FinishesEveryLevelWithEasyTouch) {
    const ProcessRun r = brimbel("--headless --autoplay all --finger shaky --easy-touch on --seed " +
                                 std::to_string(GetParam()));
    EXPECT_EQ(r.code, 0) << r.output;
    const std::regex finished(R"(finger: level (\d) \([^)]*\): finished in \d+\.\d s of game time)");
    std::vector<int> levels;
    for (std::sregex_iterator it(r.output.begin(), r.output.end(), finished), end; it != end; ++it)
        levels.push_back(std::stoi((*it)[1]));
    EXPECT_EQ(levels, (std::vector<int>{1, 2, 3, 4, 5, 6, 7})) << r.output;
    EXPECT_NE(r.output.find("easy touch on: 7/7 levels finished"), std::string::npos) << r.output;
}

INSTANTIATE_TEST_SUITE_P(Seeds, ShakyFinger, ::testing::Values(3, 14));

TEST(PlayModes, MonkeyRunEndsWithNothingBroken) {
    const ProcessRun r = brimbel("--monkey 3000 --seed 42");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("monkey: 3000 events, seed 42: nothing broke"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("scenes visited: MainScreen "), std::string::npos) << r.output;
}

TEST(PlayModes, BadArgumentsAreRefused) {
    for (const char* args : {"--headless --autoplay 9", "--headless --autoplay pizza", "--monkey 0",
                             "--monkey 10 --autoplay 1", "--headless --autoplay 1 --script x.txt",
                             "--headless --script x.txt --shots y", "--monkey 10 --shots y",
                             "--headless --autoplay 1 --shots /proc/brimbel/shots", "--monkey 10 --finger shaky",
                             "--headless --autoplay 1 --finger wobbly", "--headless --autoplay 1 --easy-touch maybe",
                             "--headless --autoplay 1 --parental-gate sometimes"}) {
        const ProcessRun r = brimbel(args);
        EXPECT_EQ(r.code, 2) << args << ": " << r.output;
    }
}

}  // namespace
