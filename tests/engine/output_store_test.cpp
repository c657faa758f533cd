// The key-value store on disk: round trips, damaged files, unwritable folders, and a writer
// killed at random moments while flushing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <plist/plist.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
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

TEST(OutputStore, ValuesThatAreNotBooleansAreKeptThroughARewrite) {
    TempDir dir;
    std::string file = dir.file("store.plist");
    writeFile(file,
              "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>isFirst</key><true/>"
              "<key>score</key><integer>3</integer><key>name</key><string>Ada</string>"
              "<key>later</key><dict><key>a</key><array><real>1.5</real></array></dict>"
              "<key>isLevelOpen5</key><string>yes</string></dict></plist>");
    KeyValueStore& s = KeyValueStore::instance();
    LogCatcher logs;
    s.open(file);
    EXPECT_TRUE(s.getBoolForKey("isFirst"));
    EXPECT_EQ(s.all().size(), 1u);
    EXPECT_EQ(logs.countContaining("not booleans"), 1u);
    s.setBoolForKey("isLevelOpen5", true);  // the game's own value wins over the string
    ASSERT_TRUE(s.flush());

    std::ifstream in(file, std::ios::binary);
    std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    plist_t root = nullptr;
    plist_from_memory(xml.data(), uint32_t(xml.size()), &root);
    ASSERT_NE(root, nullptr);
    uint64_t score = 0;
    plist_get_uint_val(plist_dict_get_item(root, "score"), &score);
    EXPECT_EQ(score, 3u);
    EXPECT_STREQ(plist_get_string_ptr(plist_dict_get_item(root, "name"), nullptr), "Ada");
    plist_t later = plist_dict_get_item(root, "later");
    ASSERT_EQ(plist_get_node_type(later), PLIST_DICT);
    EXPECT_EQ(plist_array_get_size(plist_dict_get_item(later, "a")), 1u);
    EXPECT_EQ(plist_get_node_type(plist_dict_get_item(root, "isLevelOpen5")), PLIST_BOOLEAN);
    plist_free(root);
    EXPECT_EQ(dir.list(), std::vector<std::string>{"store.plist"});
}

// Kept values holding what XML text cannot (control characters, bytes that are not UTF-8, a
// carriage return its reader would turn into a line feed) are written back as data with the same
// bytes, at any depth, and a date too early for a four-digit year as its text; a key that cannot be written is dropped with one line. Python's plistlib,
// a strict reader, must take the file and find every value.
TEST(OutputStore, TheRewrittenFileIsWellFormedForAStrictReader) {
    if (std::system("python3 -c 'import plistlib' 2>/dev/null") != 0) GTEST_SKIP() << "no python3";
    TempDir dir;
    const std::string file = dir.file("store.plist");
    writeFile(file,
              "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>isFirst</key><true/>"
              "<key>bell</key><string>a\x07" "b</string>"
              "<key>latin1</key><string>caf\xe9</string>"
              "<key>crlf</key><string>one\r\ntwo</string>"
              "<key>fine</key><string>tab\there \xc3\xa9t\xc3\xa9</string>"
              "<key>deep</key><dict><key>list</key><array><string>x\x01</string><integer>-4</integer></array></dict>"
              "<key>bad\x02key</key><true/>"
              "<key>when</key><date>2024-05-01T10:00:00Z</date><key>blob</key><data>AAEC</data>"
              "<key>half</key><real>0.5</real><key>long ago</key><date>0001-01-01T00:00:00Z</date></dict></plist>");
    KeyValueStore& s = KeyValueStore::instance();
    LogCatcher logs;
    s.open(file);
    EXPECT_EQ(logs.countContaining("bad\\x02key"), 1u) << "the dropped key is named";
    ASSERT_TRUE(s.flush());

    const std::string script = dir.file("read.py");
    writeFile(script,
              "import plistlib, sys\n"
              "d = plistlib.load(open(sys.argv[1], 'rb'))\n"
              "for k in sorted(d): print(k, repr(d[k]))\n");
    const std::string out = dir.file("out.txt");
    ASSERT_EQ(std::system(("python3 " + script + " " + file + " > " + out + " 2>&1").c_str()), 0)
        << std::ifstream(out).rdbuf();
    std::ifstream in(out);
    const std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got,
              "bell b'a\\x07b'\n"
              "blob b'\\x00\\x01\\x02'\n"
              "crlf b'one\\r\\ntwo'\n"
              "deep {'list': [b'x\\x01', -4]}\n"
              "fine 'tab\\there \u00e9t\u00e9'\n"
              "half 0.5\n"
              "isFirst True\n"
              "latin1 b'caf\\xe9'\n"
              "long ago '1-01-01T00:00:00Z'\n"
              "when datetime.datetime(2024, 5, 1, 10, 0)\n");
    // And this reader reads its own file back the same.
    s.open(file);
    EXPECT_TRUE(s.getBoolForKey("isFirst"));
    EXPECT_TRUE(s.hasKey("bell"));
    EXPECT_FALSE(s.hasKey("bad\x02key"));
}

// A store that is there but cannot be read may hold a child's whole progress: it is never
// replaced, whatever is set and flushed afterwards. (As root, permissions cannot show it; a
// symlink loop and a folder in its place can.)
TEST(OutputStore, AFileThatCannotBeReadIsNeverWrittenOver) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        std::function<bool(const std::string&)> untouched;
    };
    auto isLink = [](const std::string& f) {
        struct stat st {};
        return ::lstat(f.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    };
    auto isDir = [](const std::string& f) {
        struct stat st {};
        return ::lstat(f.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    };
    auto isFifo = [](const std::string& f) {
        struct stat st {};
        return ::lstat(f.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
    };
    std::unique_ptr<output_test::Fifo> fifo;  // (opening one to read would wait for a writer)
    std::vector<Case> cases = {
        {"symlink loop", [](const std::string& f) { ASSERT_EQ(::symlink(f.c_str(), f.c_str()), 0); }, isLink},
        {"a folder", [](const std::string& f) { ASSERT_EQ(::mkdir(f.c_str(), 0755), 0); }, isDir},
        {"a FIFO",
         [&](const std::string& f) {
             fifo = std::make_unique<output_test::Fifo>(f);
             ASSERT_TRUE(fifo->ok());
         },
         isFifo},
        {"a link to a FIFO",
         [&](const std::string& f) {
             fifo = std::make_unique<output_test::Fifo>(f + ".fifo");
             ASSERT_TRUE(fifo->ok());
             ASSERT_EQ(::symlink((f + ".fifo").c_str(), f.c_str()), 0);
         },
         isLink},
        {"a device", [](const std::string& f) { ASSERT_EQ(::symlink("/dev/zero", f.c_str()), 0); }, isLink},
    };
    if (::geteuid() != 0) {
        const std::string kept =
            "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>isFirst</key><true/></dict></plist>";
        cases.push_back({"no read permission",
                         [kept](const std::string& f) {
                             writeFile(f, kept);
                             ASSERT_EQ(::chmod(f.c_str(), 0200), 0);
                         },
                         [kept](const std::string& f) {
                             ::chmod(f.c_str(), 0600);
                             std::ifstream in(f, std::ios::binary);
                             return std::string(std::istreambuf_iterator<char>(in), {}) == kept;
                         }});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::string file = dir.file("UserDefault.plist");
        c.make(file);
        KeyValueStore& s = KeyValueStore::instance();
        LogCatcher logs;
        const auto start = std::chrono::steady_clock::now();
        s.open(file);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << "open did not wait";
        EXPECT_TRUE(s.isReadOnly());
        s.setBoolForKey("isFirst", true);
        EXPECT_FALSE(s.flush());
        EXPECT_FALSE(s.flush());
        EXPECT_TRUE(s.getBoolForKey("isFirst")) << "the game plays on from memory";
        EXPECT_EQ(logs.lines.size(), 1u);
        EXPECT_EQ(logs.countContaining("cannot be read"), 1u);
        EXPECT_TRUE(c.untouched(file));
        std::vector<std::string> left = dir.list();
        std::erase(left, "UserDefault.plist.fifo");
        EXPECT_EQ(left, std::vector<std::string>{"UserDefault.plist"});
        fifo.reset();
    }
}

// Nesting deep enough to overflow libplist's recursive free, a binary list of a few hundred
// bytes whose shared references libplist would copy out to a billion values, and a file far
// larger than the game writes: each is refused before parsing and set aside, with one line,
// and the next start is clean.
TEST(OutputStore, DeepWideOrHugeStoresAreSetAsideBeforeParsing) {
    auto nested = [](int depth) {
        std::string x = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>isFirst</key><true/><key>deep</key>";
        for (int i = 0; i < depth; ++i) x += "<array>";
        for (int i = 0; i < depth; ++i) x += "</array>";
        return x + "</dict></plist>";
    };
    struct Case {
        const char* name;
        std::string content;
        const char* why;
    };
    std::string many = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>";
    for (int i = 0; many.size() < KeyValueStore::kMaxFileBytes + 10; ++i)
        many += "<key>isLevelOpen" + std::to_string(i) + "</key><true/>";
    many += "</dict></plist>";
    const Case cases[] = {
        {"1,000 nested arrays", nested(1000), "nested more than"},
        {"200,000 nested arrays", nested(200000), "larger than"},
        {"binary, 1,000 nested arrays", output_test::binaryChain(1000, 1), "nested more than"},
        {"binary, 2^30 values from shared references", output_test::binaryChain(30, 2), "values"},
        {"too many keys", many, "larger than"},
        // Found by fuzzing: libplist asserts (and the game aborted every start) on a key
        // with a zero byte in it.
        {"binary, a key with a zero byte", output_test::binaryWithKey(std::string("isLe\0el", 7)), "zero byte"},
        // Found by fuzzing: a string value with a zero byte, copied and written back out,
        // made libplist read past its copy.
        {"a string with a zero byte",
         "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>name</key><string>A" + std::string(1, '\0') +
             "da</string></dict></plist>",
         "zero byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::string file = dir.file("store.plist");
        writeFile(file, c.content);
        KeyValueStore& s = KeyValueStore::instance();
        LogCatcher logs;
        s.open(file);
        EXPECT_TRUE(s.all().empty());
        ASSERT_EQ(logs.lines.size(), 1u);
        EXPECT_NE(logs.lines[0].find("damaged"), std::string::npos) << logs.lines[0];
        EXPECT_NE(logs.lines[0].find(c.why), std::string::npos) << logs.lines[0];
        EXPECT_FALSE(exists(file));
        EXPECT_TRUE(exists(file + ".damaged-1"));
        s.setBoolForKey("isFirst", true);
        ASSERT_TRUE(s.flush());
        s.open(file);
        EXPECT_TRUE(s.getBoolForKey("isFirst"));
    }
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
