// The key-value store on disk: round trips, damaged files, unwritable folders, and a writer
// killed at random moments while flushing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>

#include "engine/platform/KeyValueStore.h"
#include "output_support.h"

using engine::KeyValueStore;
using output_test::LogCatcher;
using output_test::TempDir;

namespace {

void writeFile(const std::string& path, const std::string& data) {
    std::ofstream(path, std::ios::binary) << data;
}

bool exists(const std::string& path) {
    return ::access(path.c_str(), F_OK) == 0;
}

}  // namespace

TEST(OutputStore, FlushedValuesSurviveReopening) {
    TempDir dir;
    KeyValueStore& s = KeyValueStore::instance();
    s.open(dir.file("UserDefault.plist"));
    EXPECT_TRUE(s.getBoolForKey("isFirst", true));  // absent: the default
    EXPECT_FALSE(s.getBoolForKey("isFirst"));
    s.setBoolForKey("isFirst", true);
    s.setBoolForKey("isLevelOpen5", false);
    ASSERT_TRUE(s.flush());

    s.clearInMemory();
    s.open(dir.file("UserDefault.plist"));
    EXPECT_TRUE(s.getBoolForKey("isFirst"));
    EXPECT_FALSE(s.getBoolForKey("isLevelOpen5", true));
    EXPECT_EQ(s.all().size(), 2u);
    // Only the file itself remains: no temporaries left behind.
    EXPECT_EQ(dir.list(), std::vector<std::string>{"UserDefault.plist"});
}

TEST(OutputStore, DamagedFilesAreSetAsideAndReadEmpty) {
    struct Case {
        const char* name;
        std::string content;
    };
    const Case cases[] = {
        {"truncated xml", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>isFirst</key><tr"},
        {"binary noise", std::string("\x00\xff\x13\x37garbage", 11)},
        {"empty file", ""},
        {"array root", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><true/></array></plist>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::string file = dir.file("store.plist");
        writeFile(file, c.content);
        LogCatcher logs;
        KeyValueStore& s = KeyValueStore::instance();
        s.open(file);
        EXPECT_TRUE(s.all().empty());
        EXPECT_EQ(logs.countContaining("damaged"), 1u);
        EXPECT_FALSE(exists(file));
        EXPECT_TRUE(exists(file + ".damaged-1"));
        // The next flush writes a good file; a second damage goes to the next free name.
        s.setBoolForKey("isFirst", true);
        ASSERT_TRUE(s.flush());
        writeFile(file, "nonsense");
        s.open(file);
        EXPECT_TRUE(exists(file + ".damaged-2"));
    }
}

TEST(OutputStore, OtherValueTypesAreIgnoredNotFatal) {
    TempDir dir;
    std::string file = dir.file("store.plist");
    writeFile(file,
              "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>isFirst</key><true/>"
              "<key>score</key><integer>3</integer></dict></plist>");
    KeyValueStore& s = KeyValueStore::instance();
    s.open(file);
    EXPECT_TRUE(s.getBoolForKey("isFirst"));
    EXPECT_EQ(s.all().size(), 1u);
    EXPECT_TRUE(exists(file));
}

TEST(OutputStore, UnwritableFolderReportsFailureWithOneLogLine) {
    // A folder that does not exist cannot be written, even by root.
    TempDir dir;
    KeyValueStore& s = KeyValueStore::instance();
    s.open(dir.file("missing-folder/store.plist"));
    s.setBoolForKey("isFirst", true);
    LogCatcher logs;
    EXPECT_FALSE(s.flush());
    EXPECT_FALSE(s.flush());  // the same failure again is not logged again
    EXPECT_EQ(logs.lines.size(), 1u);
    EXPECT_EQ(logs.countContaining("not saved"), 1u);
    EXPECT_TRUE(s.getBoolForKey("isFirst"));  // still in memory: the game goes on
}

// A writer killed at random moments, many times over: the file always loads, with every key
// from the old flush or every key from the new one.
TEST(OutputStore, KilledWhileFlushingLeavesOldOrNewContents) {
    TempDir dir;
    std::string file = dir.file("store.plist");
    constexpr int kKeys = 24;
    auto setAll = [](KeyValueStore& s, bool v) {
        for (int k = 0; k < kKeys; ++k) s.setBoolForKey("isLevelOpen" + std::to_string(k), v);
    };
    KeyValueStore& s = KeyValueStore::instance();
    s.open(file);
    setAll(s, false);
    ASSERT_TRUE(s.flush());

    // Kill anywhere within the first several flushes, however fast this disk syncs.
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(s.flush());
    auto flushUs =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count() /
        5;
    std::mt19937 rng(20261223);
    std::uniform_int_distribution<int> delayUs(0, int(std::min<long long>(200000, 1000 + 12 * flushUs)));
    int sawTrue = 0, sawFalse = 0;
    for (int round = 0; round < 80; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Child: flush alternating contents until killed (200,000 flushes as a safety net).
            ::close(ready[0]);
            KeyValueStore& c = KeyValueStore::instance();
            c.open(file);
            bool v = c.getBoolForKey("isLevelOpen0");
            // The clock starts when the writing does, however slow the fork was.
            (void)!::write(ready[1], "r", 1);
            for (int i = 0; i < 200000; ++i) {
                v = !v;
                setAll(c, v);
                c.flush();
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        ::usleep(useconds_t(delayUs(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);

        LogCatcher logs;
        s.open(file);
        ASSERT_TRUE(logs.lines.empty()) << "round " << round << ": " << logs.lines.front();
        ASSERT_EQ(s.all().size(), size_t(kKeys)) << "round " << round;
        bool first = s.getBoolForKey("isLevelOpen0");
        for (auto& [k, v] : s.all()) ASSERT_EQ(v, first) << "round " << round << " key " << k;
        (first ? sawTrue : sawFalse)++;
    }
    // Opening removed the temporaries the killed writers left.
    EXPECT_EQ(dir.list(), std::vector<std::string>{"store.plist"});
    // The kills landed at different points of the cycle: both contents were seen.
    EXPECT_GT(sawTrue, 0);
    EXPECT_GT(sawFalse, 0);
}
