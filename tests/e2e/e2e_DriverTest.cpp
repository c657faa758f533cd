// Runs the real brimbel binary headless and reads what it writes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Starts the program as a child process in a temporary folder, then checks its exit status, its
// text output and the files it left. Most tests go through script, which adds the usual flags and
// calls brimbel; dump then parses a JSON file the run wrote. Runs within one test share the work
// and data folders, so a result must be read before the next run writes a file of the same name.
struct Outcome {
    int status = -1;
    std::string out, err;
};

// A file that can't be opened gives an empty string, not an error. Binary mode keeps the bytes of
// a PNG unchanged.
std::string readFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

class E2E : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char tmpl[] = "/tmp/brimbel-e2e-XXXXXX";
        work = ::mkdtemp(tmpl);
        data = work / "data";
    }
    void TearDown() override { fs::remove_all(work); }

    // Runs brimbel in the work folder with `args`; `stdinText` feeds its standard input.
    // `dropDisplay` takes away every way to reach a display.
    Outcome brimbel(std::vector<std::string> args, const std::string& stdinText = "", bool dropDisplay = false) {
        const fs::path outFile = work / "stdout.txt", errFile = work / "stderr.txt", inFile = work / "stdin.txt";
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the child opens the file.
        std::ofstream(inFile, std::ios::binary) << stdinText;
        args.insert(args.begin(), BRIMBEL_EXE);
        // These pointers reach into the strings of args, so args must not change from here until
        // execv.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);

        pid_t pid = ::fork();
        if (pid == 0) {
            // Changing folder in the child leaves the test process where it was, and relative
            // names in scripts land in the work folder. _exit skips the exit handlers and stdio
            // buffers inherited from the test; 126 marks a failed chdir and 127 a failed execv.
            if (::chdir(work.c_str()) != 0) ::_exit(126);
            int in = ::open(inFile.c_str(), O_RDONLY);
            // O_TRUNC empties what an earlier run in the same test left, so each Outcome holds its
            // own run's text.
            int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(in, 0);
            ::dup2(out, 1);
            ::dup2(err, 2);
            if (dropDisplay) {
                ::unsetenv("DISPLAY");
                ::unsetenv("WAYLAND_DISPLAY");
                ::unsetenv("SDL_VIDEODRIVER");
            }
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        Outcome r;
        int st = 0;
        ::waitpid(pid, &st, 0);
        // A child killed by a signal reports 128 plus its number, as shells do: signal 11 gives
        // 139, which no test here expects.
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        r.out = readFile(outFile);
        r.err = readFile(errFile);
        return r;
    }
    Outcome script(const std::string& name, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--headless", "--script", std::string(BRIMBEL_E2E_SCRIPTS) + "/" + name,
                                         "--data-dir", data.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return brimbel(args);
    }
    // A missing or cut-off file makes parse throw, which fails the test; hence the status checks
    // before most dumps.
    json dump(const std::string& file) { return json::parse(readFile(work / file)); }

    // Keeps the calls in log order. value with a default lets events without a type pass by
    // instead of throwing.
    static std::vector<std::string> adCalls(const json& d) {
        std::vector<std::string> calls;
        for (const auto& e : d["events"])
            if (e.value("type", "") == "ad") calls.push_back(e["call"].get<std::string>());
        return calls;
    }
    static std::vector<std::string> effects(const json& d) {
        std::vector<std::string> files;
        for (const auto& e : d["events"])
            if (e.value("type", "") == "effect" && e.value("action", "") == "play") files.push_back(e.value("file", ""));
        return files;
    }

    fs::path work, data;
};

TEST_F(E2E, TitleToLevelSelectAndBack) {
    Outcome r = script("title_to_levels_and_back.txt");
    ASSERT_EQ(r.status, 0) << r.err;

    const json title = dump("title.json"), levels = dump("levels.json"), back = dump("back.json");
    EXPECT_EQ(title["scene"], "MainScreen");
    EXPECT_EQ(levels["scene"], "Level_Screen");
    EXPECT_EQ(back["scene"], "MainScreen");

    // The event log runs on through the whole script, so each dump also holds the earlier screens'
    // calls: two at the title, four at the levels, six on the way back.
    const std::vector<std::string> banner = {"hideRectangleBanner", "showBannerAdsTop"};
    EXPECT_EQ(adCalls(title), banner);
    std::vector<std::string> twice = banner;
    twice.insert(twice.end(), banner.begin(), banner.end());
    EXPECT_EQ(adCalls(levels), twice);
    std::vector<std::string> thrice = twice;
    thrice.insert(thrice.end(), banner.begin(), banner.end());
    EXPECT_EQ(adCalls(back), thrice);

    // Play's burst sound, then Home's click; the title's arrival sounds come before.
    std::vector<std::string> played = effects(back);
    // The second search starts at the burst, so a click logged before it would not count.
    auto play = std::find(played.begin(), played.end(), "tool_particle.mp3");
    ASSERT_NE(play, played.end());
    EXPECT_NE(std::find(play, played.end(), "tap button.mp3"), played.end());

    const json& state = back["state"];
    for (const char* key : {"whichLevel", "RedirectView", "DecorationViewNo", "PopupType", "sound", "isVideoWatch",
                            "isIphone5"})
        EXPECT_TRUE(state.contains(key)) << key;
    EXPECT_EQ(state["whichLevel"], 7) << "no level was chosen";
    EXPECT_EQ(state["isIphone5"], false);
    const json& store = back["store"];
    EXPECT_EQ(store["isFirst"], true);
    // Levels 1 to 4 must be open and 5 to 7 closed.
    for (int n = 1; n <= 7; ++n) EXPECT_EQ(store["isLevelOpen" + std::to_string(n)], n <= 4) << n;
    EXPECT_TRUE(fs::exists(data / "UserDefault.plist")) << "the store lives in the data folder";
}

// The second run starts on the data folder the first one used, and only events and nodes are
// compared. The first back.json is parsed before the second run replaces it.
TEST_F(E2E, TheSameSeedGivesTheSameRun) {
    Outcome a = script("title_to_levels_and_back.txt", {"--seed", "9"});
    ASSERT_EQ(a.status, 0) << a.err;
    const json first = dump("back.json");
    Outcome b = script("title_to_levels_and_back.txt", {"--seed", "9"});
    ASSERT_EQ(b.status, 0) << b.err;
    const json second = dump("back.json");
    EXPECT_EQ(first["events"], second["events"]);
    EXPECT_EQ(first["nodes"], second["nodes"]);
}

TEST_F(E2E, ShotWritesThePictureOfTheWindow) {
    Outcome r = script("shot.txt", {"--size", "700x384"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string png = readFile(work / "title.png");
    // Width and height are the two big-endian numbers at bytes 16 and 20 of a PNG, so be32 reads
    // up to byte 23.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // The cast to uint8_t comes first because char may be signed: 700 is stored as 0, 0, 2, 188,
    // and 188 would otherwise widen to a negative number and spoil the upper bits.
    auto be32 = [&](size_t at) {
        return (uint32_t(uint8_t(png[at])) << 24) | (uint32_t(uint8_t(png[at + 1])) << 16) |
               (uint32_t(uint8_t(png[at + 2])) << 8) | uint32_t(uint8_t(png[at + 3]));
    };
    EXPECT_EQ(be32(16), 700u);
    EXPECT_EQ(be32(20), 384u);
    EXPECT_EQ(dump("title.json")["scene"], "MainScreen");
}

TEST_F(E2E, ABadScriptLineStopsWithStatusTwoAndItsLineNumber) {
    Outcome r = script("bad_line.txt");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("line 3"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(work / "never.json"));
}

TEST_F(E2E, ScriptFromStandardInput) {
    // Calls brimbel directly, since script would put a file name where the dash has to go.
    Outcome r = brimbel({"--headless", "--script", "-", "--data-dir", data.string()}, "wait 0.5\ndump in.json\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dump("in.json")["scene"], "MainScreen");
}

TEST_F(E2E, UnreadableScriptOrBadFlags) {
    EXPECT_EQ(brimbel({"--headless", "--script", (work / "missing.txt").string()}).status, 2);
    EXPECT_EQ(brimbel({"--size", "wide"}).status, 2);
    EXPECT_EQ(brimbel({"--headless"}).status, 2);
}

TEST_F(E2E, HelpAndVersion) {
    Outcome help = brimbel({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
    Outcome version = brimbel({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_NE(version.out.find(std::string("brimbel ") + BRIMBEL_VERSION), std::string::npos);
}

TEST_F(E2E, AWindowWithNoDisplaySaysSoInOneLineAndHowToRunHeadless) {
    struct Case {
        std::vector<std::string> args;
        const char* suggestion;
    };
    // With no mode asked for, the advice is the general script form; with autoplay it must repeat
    // the level that was given.
    for (const Case& c : {Case{{}, "--headless --script FILE"}, Case{{"--autoplay", "1"}, "--headless --autoplay 1"}}) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--data-dir", data.string()});
        Outcome r = brimbel(args, "", /*dropDisplay=*/true);
        EXPECT_EQ(r.status, 1);
        // Exactly one newline means the message is a single finished line with nothing after it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(c.suggestion), std::string::npos) << r.err;
    }
}

TEST_F(E2E, AMissingAssetFolderIsOneLineAndStatusOneInEveryMode) {
    const std::string missing = (work / "no-assets").string();
    std::ofstream(work / "s.txt") << "wait 0.1\n";
    // The first entry spells out its type so that the list has one to deduce, and the others
    // convert to it. The last, empty entry is a plain start with no mode flags.
    for (const std::vector<std::string>& mode : {std::vector<std::string>{"--headless", "--script", "s.txt"},
                                                 {"--headless", "--autoplay", "1"}, {"--monkey", "10"}, {}}) {
        std::vector<std::string> args = mode;
        args.insert(args.end(), {"--assets", missing, "--data-dir", data.string()});
        Outcome r = brimbel(args);
        EXPECT_EQ(r.status, 1) << r.err;
        // Compares the whole text, so any extra warning on standard error fails the test too.
        EXPECT_EQ(r.err, "brimbel: --assets " + missing + ": no such folder\n");
    }
}

}  // namespace
