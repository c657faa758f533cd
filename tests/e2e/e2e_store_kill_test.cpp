// The stored progress survives the game being killed at any moment: the real binary is started
// again and again on one data folder and killed with SIGKILL at a random moment of its start or
// its play; after every kill UserDefault.plist is either the file from before or one the game
// wrote whole, never a damaged one.
//
// BRIMBEL_KILL_RUNS sets the number of kills (60 unless set; the measurement runs 300).
#include <gtest/gtest.h>
#include <plist/plist.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Keys = std::map<std::string, bool>;

// What a launch writes over `before`, flush by flush: one that does not find "isFirst" marks
// itself and closes all seven levels one by one; then every launch opens levels 1-4.
std::vector<Keys> launchWrites(const std::optional<Keys>& before) {
    std::vector<Keys> out;
    Keys k = before.value_or(Keys{});
    if (!k.count("isFirst") || !k["isFirst"]) {
        k["isFirst"] = true;
        out.push_back(k);
        for (int n = 1; n <= 7; ++n) {
            k["isLevelOpen" + std::to_string(n)] = false;
            out.push_back(k);
        }
    }
    for (int n = 1; n <= 4; ++n) k["isLevelOpen" + std::to_string(n)] = true;
    out.push_back(k);
    return out;
}

// The keys of a whole store file; nullopt when it is not one (cut short, garbled, not booleans).
std::optional<Keys> readStore(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string data = ss.str();
    plist_t root = nullptr;
    plist_from_memory(data.data(), uint32_t(data.size()), &root);
    if (!root) return std::nullopt;
    std::optional<Keys> keys;
    if (plist_get_node_type(root) == PLIST_DICT) {
        keys = Keys{};
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(root, &it);
        for (;;) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(root, it, &key, &value);
            if (!key) break;
            uint8_t b = 0;
            if (plist_get_node_type(value) == PLIST_BOOLEAN) {
                plist_get_bool_val(value, &b);
                (*keys)[key] = b != 0;
            } else {
                keys.reset();
            }
            free(key);
            if (!keys) break;
        }
        free(it);
    }
    plist_free(root);
    return keys;
}

pid_t start(const std::string& dir, const std::vector<std::string>& args) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The game's own output is not this test's business.
        if (FILE* null = std::fopen("/dev/null", "w")) {
            ::dup2(::fileno(null), STDOUT_FILENO);
            ::dup2(::fileno(null), STDERR_FILENO);
        }
        std::vector<std::string> all = {BRIMBEL_EXE, "--data-dir", dir};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(BRIMBEL_EXE, argv.data());
        ::_exit(127);
    }
    return pid;
}

TEST(StoreKilledMidWrite, TheFileIsTheOldOrTheNewNeverDamaged) {
    int runs = 60;
    if (const char* v = std::getenv("BRIMBEL_KILL_RUNS")) runs = std::max(1, std::atoi(v));
    char tmpl[] = "/tmp/brimbel-kill-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    const fs::path dir = tmpl;
    const fs::path store = dir / "UserDefault.plist";
    std::mt19937 rng(20240607);
    using Clock = std::chrono::steady_clock;
    using us = std::chrono::microseconds;
    // The game writes its store as it starts: the kills aim at that moment, as the time from the
    // start to the first file of the store was last seen, give or take; every fourth kill comes
    // at any moment of the first second and a half of play instead.
    std::uniform_int_distribution<int> around(-1500, 2500), late(0, 1500000), kind(0, 3);
    long firstWriteUs = 20000;
    auto storeFiles = [&] {
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind("UserDefault.plist", 0) == 0) return true;
        return false;
    };

    std::optional<Keys> before;
    int absent = 0, midFirstLaunch = 0, complete = 0, freshStarts = 0, midWrite = 0;
    for (int run = 0; run < runs; ++run) {
        // Every third run starts as a fresh install, so the first launch's writes are hit too.
        const bool fresh = run % 3 == 0;
        if (fresh) {
            for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
            before.reset();
            ++freshStarts;
        }
        const bool inPlay = kind(rng) == 0;
        const long waitUs = inPlay ? late(rng) : std::max(0L, firstWriteUs + around(rng));
        const Clock::time_point t0 = Clock::now();
        const pid_t pid = start(dir.string(), {"--headless", "--autoplay", "all", "--seed", std::to_string(run + 1)});
        ASSERT_GT(pid, 0);
        if (fresh && !inPlay) {
            // Learn when the first write comes: watch the folder until a file of the store shows.
            while (!storeFiles() && Clock::now() - t0 < std::chrono::seconds(10)) std::this_thread::sleep_for(us(50));
            firstWriteUs = std::chrono::duration_cast<us>(Clock::now() - t0).count();
            std::this_thread::sleep_for(us(std::uniform_int_distribution<int>(0, 1500)(rng)));
        } else {
            std::this_thread::sleep_until(t0 + us(waitUs));
        }
        const long ms = long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count());
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A temporary beside the store: this kill came while a new store was being written.
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind("UserDefault.plist.tmp-", 0) == 0) {
                ++midWrite;
                fs::remove(e.path());
                break;
            }

        if (!fs::exists(store)) {
            EXPECT_FALSE(before) << "run " << run << " (" << ms << " ms): the store went away";
            ++absent;
            continue;
        }
        const std::optional<Keys> now = readStore(store);
        ASSERT_TRUE(now) << "run " << run << ", killed after " << ms << " ms: the store is damaged";
        const bool isOld = before && *now == *before;
        const std::vector<Keys> states = launchWrites(before);
        bool isNew = false;
        for (size_t i = 0; i < states.size(); ++i)
            if (*now == states[i]) {
                isNew = true;
                midFirstLaunch += i + 1 < states.size();
                complete += i + 1 == states.size();
            }
        EXPECT_TRUE(isOld || isNew) << "run " << run << " (" << ms << " ms): a store the game never wrote";
        before = now;
    }
    std::printf("%d kills (%d from a fresh install; the first write %.1f ms after the start), %d of them while "
                "a store was being written: no store yet %d, part of the first launch's keys %d, all keys %d\n",
                runs, freshStarts, double(firstWriteUs) / 1000, midWrite, absent, midFirstLaunch, complete);
    // The kills did reach the writes (the first launch's nine come within a few milliseconds).
    EXPECT_GT(midWrite + midFirstLaunch, 0);
    fs::remove_all(dir);
}

}  // namespace
