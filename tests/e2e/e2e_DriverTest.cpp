// Runs the real brimbel binary headless and reads what it writes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../support/env_scope.h"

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
        char tmpl[] = "/tmp/brimbel-e2e-XXXXXX";
        work = ::mkdtemp(tmpl);
        data = work / "data";
    }
    void TearDown() override {
        if (!mounted_.empty()) ::umount2(mounted_.c_str(), MNT_DETACH);
        fs::remove_all(work);
    }

    // Runs brimbel in the work folder with `args`; `stdinText` feeds its standard input.
    // `dropDisplay` takes away every way to reach a display.
    Outcome brimbel(std::vector<std::string> args, const std::string& stdinText = "", bool dropDisplay = false) {
        const fs::path outFile = work / "stdout.txt", errFile = work / "stderr.txt", inFile = work / "stdin.txt";
        std::ofstream(inFile, std::ios::binary) << stdinText;
        args.insert(args.begin(), BRIMBEL_EXE);
        args.insert(args.begin(), launcher.begin(), launcher.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);

        pid_t pid = ::fork();
        if (pid == 0) {
            if (::chdir(work.c_str()) != 0) ::_exit(126);
            int in = ::open(inFile.c_str(), O_RDONLY);
            int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(in, 0);
            ::dup2(out, 1);
            ::dup2(err, 2);
            if (fileSizeLimit) {
                // Writes past it fail (EFBIG) as they would on a full disk.
                rlimit lim{};
                ::getrlimit(RLIMIT_FSIZE, &lim);
                lim.rlim_cur = fileSizeLimit;
                ::setrlimit(RLIMIT_FSIZE, &lim);
                ::signal(SIGXFSZ, SIG_IGN);
            }
            if (dropDisplay) {
                ::unsetenv("DISPLAY");
                ::unsetenv("WAYLAND_DISPLAY");
                ::unsetenv("SDL_VIDEODRIVER");
            }
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        Outcome r;
        int st = 0;
        ::waitpid(pid, &st, 0);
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

    // A folder with no room left: a full tmpfs where this process may mount one, else (with
    // fileSizeLimit set for the runs) one where no file may grow past a few kilobytes.
    // `before` is written into it while there is room.
    fs::path fullFolder(const std::vector<std::pair<std::string, std::string>>& before) {
        const fs::path dir = work / "full";
        fs::create_directories(dir);
        const bool mounted = ::geteuid() == 0 && ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") == 0;
        for (const auto& [name, bytes] : before) std::ofstream(dir / name, std::ios::binary) << bytes;
        if (mounted) {
            mounted_ = dir;
            std::ofstream f(dir / "filler", std::ios::binary);
            const std::string block(4096, 'x');
            while (f.write(block.data(), block.size())) {}
        } else {
            fileSizeLimit = 8192;
        }
        return dir;
    }
    // Every file in `dir`, less fullFolder's filler.
    static std::vector<std::string> filesIn(const fs::path& dir) {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename() != "filler") out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    static size_t linesContaining(const std::string& text, const std::string& what) {
        size_t n = 0;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) n += line.find(what) != std::string::npos;
        return n;
    }

    fs::path work, data, mounted_;
    rlim_t fileSizeLimit = 0;
    // Put before brimbel's own command line: a program that runs it (xvfb-run).
    std::vector<std::string> launcher;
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

TEST_F(E2E, AWindowUnderXvfbIsDrawnIntoItsOwnPixels) {
    // Xvfb's only GL is Mesa's, rasterising on the processor (and with no graphics device, the
    // game does not start it).
    if (::access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "no xvfb-run";
    launcher = {"/usr/bin/xvfb-run", "-a", "-s", "-screen 0 1400x768x24"};
    // The tests' own setting (SDL's dummy video driver) is not for this one.
    EnvScope env;
    env.set("SDL_VIDEODRIVER", "x11");
    // Under the sanitizers: what D-Bus, which SDL starts on X, keeps to the end is not the game's.
    const char* lsan = std::getenv("LSAN_OPTIONS");
    env.set("LSAN_OPTIONS", "suppressions=" BRIMBEL_X11_LSAN ":" + std::string(lsan ? lsan : ""));
    Outcome r = brimbel({"--verbose", "--frames", "30", "--data-dir", data.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(linesContaining(r.err, ": drawing into the window's own pixels"), 1u) << r.err;
    EXPECT_EQ(linesContaining(r.err, "first frame shown"), 1u) << r.err;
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

// A shot or a dump that cannot be written on a full disk fails the run with status 1 and a
// line naming the file; an older file of that name is kept, and nothing else is left behind.
TEST_F(E2E, AShotOrADumpThatDoesNotFitFailsTheRunAndLeavesNothing) {
    const fs::path full = fullFolder({{"old.png", "an older shot"}});
    for (const char* command : {"shot", "dump"}) {
        SCOPED_TRACE(command);
        const std::string file = (full / (std::string(command) == "shot" ? "old.png" : "a.json")).string();
        Outcome r = brimbel({"--headless", "--script", "-", "--data-dir", data.string()},
                            "wait 0.2\n" + std::string(command) + " " + file + "\nwait 0.2\n");
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find("line 2: cannot write the "), std::string::npos) << r.err;
        EXPECT_GE(linesContaining(r.err, file), 1u) << r.err;
        EXPECT_EQ(filesIn(full), std::vector<std::string>{"old.png"}) << "no .part, no temporary, no half file";
        EXPECT_EQ(readFile(full / "old.png"), "an older shot");
    }
}

// FIFOs where the store and a picture should be (the store through a link): each is refused
// with one line, without waiting for a writer, and the game plays on from the title screen.
TEST_F(E2E, FifosForTheStoreAndAPictureAreRefusedAndTheGamePlaysOn) {
    const fs::path assets = fs::path(BRIMBEL_EXE).parent_path() / "assets", mine = work / "assets";
    fs::create_directories(mine);
    for (const auto& e : fs::directory_iterator(assets))
        if (e.path().filename() != "MainScreen_BG.png") fs::create_symlink(e.path(), mine / e.path().filename());
    fs::create_directories(data);
    ASSERT_EQ(::mkfifo((mine / "MainScreen_BG.png").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo((work / "store.fifo").c_str(), 0644), 0);
    fs::create_symlink(work / "store.fifo", data / "UserDefault.plist");
    // Without the check the game would wait on them for ever: after a while a writer comes and
    // goes, and the run ends late instead.
    std::atomic<bool> stop{false};
    std::thread unblock([&] {
        for (int i = 0; i < 1000 && !stop; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        while (!stop) {
            for (const fs::path& f : {mine / "MainScreen_BG.png", work / "store.fifo"}) {
                int fd = ::open(f.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    const auto start = std::chrono::steady_clock::now();
    Outcome r = brimbel({"--headless", "--script", std::string(BRIMBEL_E2E_SCRIPTS) + "/title_to_levels_and_back.txt",
                         "--data-dir", data.string(), "--assets", mine.string()});
    const auto took = std::chrono::steady_clock::now() - start;
    stop = true;
    unblock.join();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_LT(took, std::chrono::seconds(8)) << "it waited for a writer";
    EXPECT_EQ(linesContaining(r.err, "UserDefault.plist cannot be read (not a regular file)"), 1u) << r.err;
    EXPECT_EQ(linesContaining(r.err, "MainScreen_BG.png"), 1u) << r.err;
    EXPECT_EQ(dump("back.json")["scene"], "MainScreen");
    EXPECT_TRUE(fs::is_symlink(data / "UserDefault.plist")) << "the store's link is not written over";
}

// Damage is said without --verbose, one line on standard error for each damaged file, however
// often the game meets it: a damaged store set aside, a particle file every burst reads, a
// picture cut short (its line names it), a missing one, a refused address, a photo not saved.
TEST_F(E2E, EachDamagedFileIsOneLineOnStandardError) {
    const fs::path assets = fs::path(BRIMBEL_EXE).parent_path() / "assets", mine = work / "assets";
    fs::create_directories(mine);
    const std::string cut = "BurgerView_BowlBack.png", missing = "Comman_BG.png", particles = "toolComplete.plist";
    for (const auto& e : fs::directory_iterator(assets)) {
        const std::string name = e.path().filename().string();
        if (name != cut && name != missing && name != particles) fs::create_symlink(e.path(), mine / name);
    }
    const std::string whole = readFile(assets / cut);
    std::ofstream(mine / cut, std::ios::binary) << whole.substr(0, whole.size() / 2);
    std::ofstream(mine / particles) << "<plist><dict><key>oops";
    fs::create_directories(data / "HomeScreen.png");  // a folder: the photo cannot take its place
    std::ofstream(data / "UserDefault.plist") << "\x01 not a store";
    ::setenv("BRIMBEL_RATE_URL", "file:///etc/passwd", 1);
    Outcome r = brimbel({"--headless", "--autoplay", "1", "--data-dir", data.string(), "--assets", mine.string()});
    ::unsetenv("BRIMBEL_RATE_URL");
    EXPECT_EQ(r.status, 0) << r.err;
    struct Expected {
        std::string names;
        const char* says;
    };
    const Expected lines[] = {
        {"UserDefault.plist is damaged", "set aside as"},
        {particles, "the emitter stays empty"},
        {cut, "cut short"},
        {missing, "No such file"},
        {"file:///etc/passwd", "not an http or https address"},
        {(data / "HomeScreen.png").string(), "cannot save"},
    };
    size_t said = 0;
    for (const Expected& e : lines) {
        SCOPED_TRACE(e.names);
        EXPECT_EQ(linesContaining(r.err, e.names), 1u) << r.err;
        EXPECT_EQ(linesContaining(r.err, e.says), 1u) << r.err;
        said += linesContaining(r.err, e.names);
    }
    EXPECT_EQ(size_t(std::count(r.err.begin(), r.err.end(), '\n')), said) << "nothing else:\n" << r.err;
    EXPECT_EQ(linesContaining(r.err, "brimbel: "), said);
}

}  // namespace
