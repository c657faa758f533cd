// The play modes through the real binary: exit codes and the one line each run ends with.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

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

TEST(PlayModes, AutoplayOfEveryLevelEndsAtTheLevelCompletePanel) {
    const ProcessRun r = brimbel("--headless --autoplay all");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("autoplay: done; level 1 in "), std::string::npos) << r.output;
    for (int level : {2, 3, 4, 5, 6, 7})
        EXPECT_NE(r.output.find("; level " + std::to_string(level) + " in "), std::string::npos)
            << "level " << level << "\n" << r.output;
}

// Headless play draws no frames but takes the photo as a window does.
TEST(PlayModes, HeadlessAutoplayLeavesThePhotoOfTheDish) {
    TempDir dir;
    const ProcessRun r = brimbelIn(dir.path, "--headless --autoplay 1");
    ASSERT_EQ(r.code, 0) << r.output;
    const std::string photo = dir.path + "/HomeScreen.png";
    SDL_Surface* loaded = IMG_Load(photo.c_str());
    ASSERT_NE(loaded, nullptr) << photo << ": " << IMG_GetError();
    // RGBA32 fixes the byte order on every platform, so alpha is byte 3 of each pixel below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // Asked of the loaded surface, since the converted one has alpha whatever the file held.
    EXPECT_TRUE(SDL_ISPIXELFORMAT_ALPHA(loaded->format->format)) << "saved with alpha";
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 1400);
    EXPECT_EQ(rgba->h, 768);
    long opaque = 0, clear = 0;
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x) {
            // Rows are stepped by pitch, which may be larger than 4 * w.
            const uint8_t a = static_cast<const uint8_t*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3];
            opaque += a == 255;
            clear += a == 0;
        }
    SDL_FreeSurface(rgba);
    EXPECT_GT(opaque, 5000) << "the dressed dish";
    // More than 537600 pixels, half the picture, must be fully transparent.
    EXPECT_GT(clear, 1400L * 768 / 2) << "on transparency, without the background";
}

TEST(PlayModes, MonkeyRunEndsWithNothingBroken) {
    const ProcessRun r = brimbel("--monkey 3000 --seed 42");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("monkey: 3000 events, seed 42: nothing broke"), std::string::npos) << r.output;
}

TEST(PlayModes, BadArgumentsAreRefused) {
    for (const char* args : {"--headless --autoplay 9", "--headless --autoplay pizza", "--monkey 0",
                             "--monkey 10 --autoplay 1", "--headless --autoplay 1 --script x.txt"}) {
        const ProcessRun r = brimbel(args);
        EXPECT_EQ(r.code, 2) << args << ": " << r.output;
    }
}

}  // namespace
