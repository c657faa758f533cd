/*
 * Launches the whole application inside the test harness and checks what that leaves behind:
 * design size, stored keys, music, log lines, and the reaction to background, foreground and a
 * second application. The usual path makes the app through the native entry, sets the surface
 * attributes, finishes launching and runs one frame. Game globals, settings, the key-value store,
 * audio and the director belong to the process and not to a test, so state is reset before each
 * test and the app released after it. Tests with several launches repeat that reset and release
 * themselves. Tests about stored data give the harness a folder of their own, which can outlive
 * it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "app/GameApp.h"
#include "common/GameState.h"
#include "app/NativeEntry.h"
#include "common/Settings.h"
#include "common/Plinket.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Director.h"
#include "engine/testing/Harness.h"

namespace {

namespace fs = std::filesystem;

std::string levelKey(int n) { return "isLevelOpen" + std::to_string(n); }

// A data folder that outlives one harness, so a test can launch twice on the same store.
struct TempDir {
    TempDir() {
        // mkdtemp overwrites the six X in place, so this has to be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/brimbel-app-XXXXXX";
        path = ::mkdtemp(tmpl);
    }
    // The tests declare the folder before the harness, so it is destroyed after it and still
    // exists while the harness shuts down.
    ~TempDir() { fs::remove_all(path); }
    std::string path;
};

class GameAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Globals such as the sound switch live as long as the process; without this, one test's
        // end would be the next one's start.
        resetGameState();
        Settings::instance().reset();
    }
    // Runs even when an ASSERT has ended the test early. Some tests have released the app by then,
    // so a release with no app left has to stay allowed.
    void TearDown() override { releaseGameApp(); }

    // The default window has exactly the pixels of the landscape design, so taps given in design
    // units need no scaling in most tests.
    engine::Harness::Options options(const std::string& dataDir = "", engine::Size window = {1400, 768}) {
        engine::Harness::Options o;
        o.assetsDir = BRIMBEL_ASSET_DIR;
        o.dataDir = dataDir;
        o.windowPixels = window;
        return o;
    }
    GameApp* launch(engine::Harness& h) {
        GameApp* app = brimbelNativeEntry();
        app->initGLContextAttrs();
        // An ASSERT would not compile here, since it returns without a value; a failed launch is
        // reported and the test runs on.
        EXPECT_TRUE(app->applicationDidFinishLaunching());
        h.step();
        return app;
    }
    static std::map<std::string, bool> levels() {
        std::map<std::string, bool> out;
        // A missing key reads as true, the opposite of what a first launch writes for levels 5 to
        // 7. If launch forgot to write level 5, it would read as open and the comparison with
        // expectLevels({1, 2, 3, 4}) would fail.
        for (int n = 1; n <= 7; ++n) out[levelKey(n)] = engine::KeyValueStore::instance().getBoolForKey(levelKey(n), true);
        return out;
    }
    static std::map<std::string, bool> expectLevels(std::initializer_list<int> open) {
        std::map<std::string, bool> out;
        // All seven start closed so the map has the same keys as levels(). A number outside 1 to 7
        // would add an eighth entry and could never match.
        for (int n = 1; n <= 7; ++n) out[levelKey(n)] = false;
        for (int n : open) out[levelKey(n)] = true;
        return out;
    }
};

TEST_F(GameAppTest, LaunchSetsUpTheStageInOrder) {
    engine::Harness h(options());
    launch(h);
    engine::Director& d = engine::Director::instance();
    EXPECT_FLOAT_EQ(d.getAnimationInterval(), 1.0f / 60);
    EXPECT_EQ(d.getWinSize().width, 1400);
    EXPECT_EQ(d.getWinSize().height, 768);
    EXPECT_EQ(h.sceneClass(), "MainScreen");
    EXPECT_FALSE(d.isTransitionRunning()) << "the first scene comes with no transition";

    const engine::SurfaceAttributes a = engine::Application::surfaceAttributes();
    // Compared as one list, so a failure prints all seven values. The extra parentheses keep the
    // macro from splitting the list at its commas.
    EXPECT_EQ((std::vector<int>{a.red, a.green, a.blue, a.alpha, a.depth, a.stencil, a.multisamplingCount}),
              (std::vector<int>{8, 8, 8, 8, 24, 8, 0}));

    EXPECT_EQ(engine::AudioEngine::instance().currentMusic(), "BackgroundMusic.mp3");
    EXPECT_TRUE(engine::AudioEngine::instance().isMusicLooping());
    // The current music's name cannot tell one start from two, so the play events are counted as
    // well.
    int musicStarts = 0;
    for (const auto& e : engine::EventLog::instance().events())
        if (e.type == "music" && e.fields.value("action", "") == "play") ++musicStarts;
    EXPECT_EQ(musicStarts, 1);
    // IPAD is the label for a size outside the device table, which 1400 x 768 is. The line break
    // belongs to the logged text.
    EXPECT_TRUE(h.logContains("Device : IPAD \nWinSize :-> Width : 1400.00 || Height : 768.00"));
}

TEST_F(GameAppTest, DesignSizeFollowsTheWindowShape) {
    struct Case {
        engine::Size window;
        engine::Size design;
    };
    // Only a window wider than it is high gets the landscape design: 801 x 800 still does, while
    // the square 700 x 700 gets the upright one. The window's own size never becomes the design
    // size, so 1920 x 1080 also gives 1400 x 768.
    const Case cases[] = {
        {{1400, 768}, {1400, 768}}, {{1920, 1080}, {1400, 768}}, {{801, 800}, {1400, 768}},
        {{768, 1400}, {768, 1400}}, {{1080, 2340}, {768, 1400}}, {{700, 700}, {768, 1400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.width << "x" << c.window.height);
        // SetUp ran once for the whole test, so each further launch needs its own reset.
        resetGameState();
        engine::Harness h(options("", c.window));
        launch(h);
        EXPECT_EQ(engine::Director::instance().getWinSize().width, c.design.width);
        EXPECT_EQ(engine::Director::instance().getWinSize().height, c.design.height);
        char line[96];
        std::snprintf(line, sizeof line, "Device : IPAD \nWinSize :-> Width : %0.2f || Height : %0.2f",
                      c.design.width, c.design.height);
        EXPECT_TRUE(h.logContains(line)) << line;
        EXPECT_FALSE(isIphone5);
        // Released while this round's harness is still alive, so the next round starts with
        // neither an old app nor an old harness.
        releaseGameApp();
    }
}

TEST_F(GameAppTest, CheckDeviceMatchesItsTableInEitherOrientation) {
    struct Case {
        float w, h;
        const char* label;
        bool tallPhone;
    };
    // Both sides have to match: 1136 x 1280 is in the table, but 1136 x 640 falls through to IPAD.
    // The flag goes with the 5, 6 and 6+ labels and stays off for IPHONE 4.
    const Case cases[] = {
        {2048, 1536, "I PAD AIR or RETINA", false}, {1536, 2048, "I PAD AIR or RETINA", false},
        {960, 640, "IPHONE 4", false},              {640, 960, "IPHONE 4", false},
        {1136, 1280, "IPHONE 5 or 5s", true},       {1136, 640, "IPAD", false},
        {750, 1334, "IPHONE 6", true},              {2208, 1242, "IPHONE 6+", true},
        {1400, 768, "IPAD", false},
    };
    engine::Harness h(options());
    GameApp* app = launch(h);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Cleared by hand so each row shows what its own call did. The 1136 x 1280 row leaves the
        // flag true, and the row after it expects false.
        isIphone5 = false;
        // checkDevice goes by the design size, so changing that is enough to play another device
        // without a new window or launch.
        engine::Director::instance().setDesignResolutionSize(c.w, c.h);
        app->checkDevice();
        char line[128];
        std::snprintf(line, sizeof line, "Device : %s \nWinSize :-> Width : %0.2f || Height : %0.2f", c.label, c.w,
                      c.h);
        EXPECT_TRUE(h.logContains(line)) << line;
        EXPECT_EQ(isIphone5, c.tallPhone);
    }
}

TEST_F(GameAppTest, FirstLaunchAndLaterLaunchKeys) {
    TempDir dir;
    {
        // The inner block ends this harness before the second one opens on the same folder.
        engine::Harness h(options(dir.path));
        launch(h);
        EXPECT_TRUE(engine::KeyValueStore::instance().getBoolForKey("isFirst"));
        EXPECT_EQ(levels(), expectLevels({1, 2, 3, 4}));
        // Level 6 unlocked later in this run, and saved.
        engine::KeyValueStore::instance().setBoolForKey(levelKey(6), true);
        // Put on disk now, so that the second launch can find level 6 in the file.
        engine::KeyValueStore::instance().flush();
        releaseGameApp();
    }
    // Stands in for a new process: the globals start afresh, and what the second launch knows of
    // the levels has to come from the store.
    resetGameState();
    {
        engine::Harness h(options(dir.path));
        launch(h);
        EXPECT_TRUE(engine::KeyValueStore::instance().getBoolForKey("isFirst"));
        EXPECT_EQ(levels(), expectLevels({1, 2, 3, 4, 6})) << "a later launch resets nothing";
    }
}

TEST_F(GameAppTest, TheStoredFileHoldsTheKeysLaunchWrites) {
    TempDir dir;
    {
        engine::Harness h(options(dir.path));
        launch(h);
        releaseGameApp();
    }
    // Read back from the file alone, as the next process would.
    engine::KeyValueStore& store = engine::KeyValueStore::instance();
    // The same path the app used, its data folder plus kStoreFile. The harness has already gone by
    // now.
    store.open(dir.path + "/" + GameApp::kStoreFile);
    EXPECT_TRUE(store.getBoolForKey("isFirst"));
    // Missing keys would read as open, so levels 5 to 7 being closed shows that their false values
    // reached the file too.
    EXPECT_EQ(levels(), expectLevels({1, 2, 3, 4}));
}

TEST_F(GameAppTest, ADamagedStoreBehavesAsAFirstLaunch) {
    TempDir dir;
    // Two kinds of damage: bytes that cannot be parsed, and a file with nothing in it. Neither may
    // stop the launch or leave levels unset.
    for (const char* content : {"\x01\x02 not a property list", ""}) {
        SCOPED_TRACE(testing::Message() << "store holding \"" << content << "\"");
        {
            // The block closes the stream, so the bytes are on disk before the launch reads them.
            // Truncating matters in the second round, when the first launch has left a good store
            // under this name.
            std::ofstream f(dir.path + "/" + GameApp::kStoreFile, std::ios::binary | std::ios::trunc);
            f << content;
        }
        resetGameState();
        engine::Harness h(options(dir.path));
        launch(h);
        EXPECT_TRUE(engine::KeyValueStore::instance().getBoolForKey("isFirst"));
        EXPECT_EQ(levels(), expectLevels({1, 2, 3, 4}));
        EXPECT_EQ(h.sceneClass(), "MainScreen");
        releaseGameApp();
    }
}

// A store edited by hand: an "isFirst" of another type was still written by a game that ran, so
// nothing is reset and the file keeps what it held; a first launch fills in only missing keys.
TEST_F(GameAppTest, AnEditedStoreKeepsItsProgress) {
    struct Case {
        const char* name;
        const char* isFirst;  // the entry as the file holds it; "" for none
        // Decides what level 5 shows, the one level from 1 to 6 whose value tells the two kinds of
        // launch apart.
        bool firstLaunch;
    };
    const Case cases[] = {
        {"text", "<key>isFirst</key><string>YES</string>", false},
        {"integer", "<key>isFirst</key><integer>1</integer>", false},
        {"boolean false", "<key>isFirst</key><false/>", true},
        {"absent", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string file = dir.path + "/" + GameApp::kStoreFile;
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before the launch.
        std::ofstream(file, std::ios::binary)
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" << c.isFirst
            << "<key>isLevelOpen6</key><true/><key>isLevelOpen7</key><string>maybe</string></dict></plist>\n";
        resetGameState();
        {
            engine::Harness h(options(dir.path));
            launch(h);
            releaseGameApp();
        }
        engine::KeyValueStore& store = engine::KeyValueStore::instance();
        store.open(file);
        // Level 5 is not in the file. In the "absent" row the launch counts as the first and
        // writes false; in the "text" row nothing is written and the missing key reads as true.
        // Levels 1 to 4 read as true both ways, written or missing, and level 7's text is no
        // boolean, so it falls back to true as well.
        EXPECT_EQ(levels(), (std::map<std::string, bool>{{levelKey(1), true}, {levelKey(2), true}, {levelKey(3), true},
                                                         {levelKey(4), true}, {levelKey(5), !c.firstLaunch},
                                                         {levelKey(6), true}, {levelKey(7), true}}))
            << "level 6 stays open; level 7's text is kept (and reads as absent)";
        EXPECT_EQ(store.isBool("isFirst"), c.firstLaunch) << "a present value of another type is kept";
        EXPECT_TRUE(store.hasKey("isFirst"));
        EXPECT_FALSE(store.isBool(levelKey(7)));
        // Values of an unexpected type in a well-formed file are not damage, so the file stays in
        // its place.
        EXPECT_FALSE(fs::exists(file + ".damaged-1")) << "nothing is set aside";
    }
}

TEST_F(GameAppTest, AnUnwritableDataFolderIsLoggedOnceAndTheGamePlaysOn) {
    TempDir dir;
    // A plain file where a folder is needed: nothing can be created below it, even when the tests
    // run as root and permission bits would not stop a write.
    const std::string notAFolder = dir.path + "/file";
    std::ofstream(notAFolder) << "x";
    engine::Harness h(options(dir.path));
    std::vector<std::string> lines;
    int sink = engine::addLogSink([&](const std::string&, const std::string& line) { lines.push_back(line); });
    // Changed after the harness has started with a good folder and before the launch, so it is the
    // app that meets the bad one.
    engine::setWritablePath(notAFolder + "/data");
    launch(h);
    // Gives a complaint repeated by later frames or saves time to show up in the count.
    h.advance(1.0);
    // The sink writes into a local vector by reference, so it must be gone before that vector is.
    engine::removeLogSink(sink);

    int complaints = 0;
    for (const std::string& l : lines)
        if (l.find(notAFolder) != std::string::npos) ++complaints;
    EXPECT_EQ(complaints, 1);
    EXPECT_EQ(h.sceneClass(), "MainScreen");
    EXPECT_EQ(levels(), expectLevels({1, 2, 3, 4})) << "the keys still hold in memory";
}

// A photo save killed midway leaves "HomeScreen.png.tmp-<pid>"; the next start clears it and
// keeps the photo (and anything else in the folder).
TEST_F(GameAppTest, StaleTemporariesOfThePhotoAreClearedAtLaunch) {
    TempDir dir;
    // Two temporaries with different process numbers, neither of them this run's, next to the
    // finished photo and a file that has nothing to do with it.
    for (const char* name : {"HomeScreen.png", "HomeScreen.png.tmp-4242", "HomeScreen.png.tmp-1", "notes.txt"})
        std::ofstream(dir.path + "/" + name) << "x";
    engine::Harness h(options(dir.path));
    launch(h);
    std::set<std::string> left;
    for (const auto& e : fs::directory_iterator(dir.path)) left.insert(e.path().filename().string());
    // UserDefault.plist was not put there above; the launch itself writes it.
    EXPECT_EQ(left, (std::set<std::string>{"HomeScreen.png", "UserDefault.plist", "notes.txt"}));
}

TEST_F(GameAppTest, BackgroundAndForegroundVolumesFollowTheSoundSwitch) {
    struct Case {
        bool switchOff;
        float foregroundMusic;
    };
    // With the music on, coming back sets 0.7 and not full volume. With it switched off, coming
    // back must leave it at 0.
    for (Case c : {Case{false, 0.7f}, Case{true, 0.0f}}) {
        SCOPED_TRACE(c.switchOff ? "music switched off" : "music on");
        resetGameState();
        engine::Harness h(options());
        launch(h);
        if (c.switchOff) {
            h.advance(3.5);
            h.tap({644, 68});  // the title screen's sound button, once it has landed
            h.step();
            // The switch counts the other way round from its name: 1 is music off and 0 is music
            // on.
            ASSERT_EQ(sound, 1);
            ASSERT_FLOAT_EQ(engine::AudioEngine::instance().getBackgroundMusicVolume(), 0.0f);
        }
        const int switchBefore = sound;

        struct Step {
            bool toBackground;
            float music, effects;
            bool animating;
        };
        // Goes out and back twice, so a volume lost or changed by the first return would show in
        // the second. Effects come back to 1 in both cases, since the switch rules the music
        // alone.
        for (Step s : {Step{true, 0.0f, 0.0f, false}, Step{false, c.foregroundMusic, 1.0f, true},
                       Step{true, 0.0f, 0.0f, false}, Step{false, c.foregroundMusic, 1.0f, true}}) {
            SCOPED_TRACE(s.toBackground ? "background" : "foreground");
            s.toBackground ? h.background() : h.foreground();
            EXPECT_FLOAT_EQ(engine::AudioEngine::instance().getBackgroundMusicVolume(), s.music);
            EXPECT_FLOAT_EQ(engine::AudioEngine::instance().getEffectsVolume(), s.effects);
            EXPECT_EQ(engine::Director::instance().isAnimating(), s.animating);
            EXPECT_EQ(sound, switchBefore) << "the sound switch is not touched";
        }
        EXPECT_EQ(engine::AudioEngine::instance().currentMusic(), "BackgroundMusic.mp3") << "never restarted";
        if (c.switchOff) {
            // The child's next press turns the music on, as the switch's picture promises.
            h.tap({644, 68});
            h.step();
            EXPECT_EQ(sound, 0);
            // Pressing the switch gives full volume, unlike the 0.7 that a return to the
            // foreground sets.
            EXPECT_FLOAT_EQ(engine::AudioEngine::instance().getBackgroundMusicVolume(), 1.0f);
        }
        releaseGameApp();
    }
}

TEST_F(GameAppTest, AdBridgeLogLinesReachTheLogWithTheNextFrame) {
    engine::Harness h(options());
    launch(h);
    // As the Java side would, off the frame loop.
    Java_com_sdk_plinket_PlinketRewardedAdmob_PlinketOnUserEarnedReward(nullptr, nullptr);
    // The call only queues its line. It may come from another thread, so the log gets it when the
    // frame loop next runs.
    EXPECT_FALSE(h.logContains("Hobwick OnUserEarnedReward"));
    h.step();
    EXPECT_TRUE(h.logContains("Hobwick OnUserEarnedReward"));
    // The flag is atomic because the Java side may set it while the game's thread reads it.
    EXPECT_TRUE(isVideoWatch.load());
}

TEST_F(GameAppTest, NativeEntryLogsAndReplacesTheApplication) {
    engine::Harness h(options());
    std::vector<std::string> mainLines;
    int sink = engine::addLogSink([&](const std::string& tag, const std::string& line) {
        // Other parts log during the entry too, so only lines tagged "main" are kept for the
        // count.
        if (tag == "main") mainLines.push_back(line);
    });
    GameApp* first = brimbelNativeEntry();
    EXPECT_EQ(engine::Application::instance(), first);
    // Called with no release in between: the new application has to take over both the engine's
    // instance and currentGameApp(). The first pointer is not used after this.
    GameApp* second = brimbelNativeEntry();
    engine::removeLogSink(sink);
    EXPECT_EQ(currentGameApp(), second);
    EXPECT_EQ(engine::Application::instance(), second);
    // One line for each of the two entries.
    EXPECT_EQ(mainLines.size(), 2u);
}

}  // namespace
