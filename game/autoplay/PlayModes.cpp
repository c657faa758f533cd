/*
 * Runs the command line's play modes and turns their outcome into an exit code. The monkey, and
 * autoplay when headless, go through runHeadless(), which steps a HeadlessGame in a loop of its
 * own. Autoplay in a window goes through the PlayModes object instead: its constructor hangs the
 * player on the app's after-frame work, and exitCode() is asked once the app's loop has ended. In
 * both cases the player or monkey is driven from the after-frame hook, not by the loop itself.
 */
#include "autoplay/PlayModes.h"

#include "common/ParentSettings.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/GameApp.h"
#include "autoplay/AutoPlayer.h"
#include "autoplay/HeadlessGame.h"
#include "autoplay/Monkey.h"
#include "autoplay/Storyboard.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/runtime/Director.h"
#include "engine/testing/Harness.h"

// Weak, so the program links without a sanitizer runtime too; the address is then null, which is
// why installCrashReport() tests it before the call.
extern "C" void __sanitizer_set_death_callback(void (*)(void)) __attribute__((weak));

namespace {

// A signal handler gets nothing but the signal number, so the seed has to wait here for
// writeCrashLine().
uint64_t gMonkeySeed = 0;

// Async-signal-safe: no formatting library, one write.
void writeCrashLine() {
    char buf[160];
    size_t n = 0;
    auto put = [&](const char* s) {
        while (*s && n < sizeof buf - 1) buf[n++] = *s++;
    };
    // Digits come out lowest first and are written back in reverse: 305 is stored as 5, 0, 3. The
    // do loop runs at least once, so 0 prints as "0". 24 places are enough for any 64-bit value.
    auto putNum = [&](unsigned long long v) {
        char d[24];
        int k = 0;
        do {
            d[k++] = char('0' + v % 10);
            v /= 10;
        } while (v && k < 24);
        while (k && n < sizeof buf - 1) buf[n++] = d[--k];
    };
    put("monkey: crashed at event ");
    putNum(static_cast<unsigned long long>(Monkey::currentEvent()));
    put(", seed ");
    putNum(gMonkeySeed);
    put("\n");
    ssize_t ignored = write(STDERR_FILENO, buf, n);
    (void)ignored;
}

void onCrashSignal(int sig) {
    writeCrashLine();
    // With the default action back in place, raising the signal again ends the process as that
    // signal normally would, so the caller still sees a crash.
    signal(sig, SIG_DFL);
    raise(sig);
}

void installCrashReport(uint64_t seed) {
    gMonkeySeed = seed;
    for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS}) signal(sig, onCrashSignal);
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(writeCrashLine);
}

class StderrLog {
  public:
    explicit StderrLog(bool on) {
        if (on) id_ = engine::addStderrLogSink();
    }
    ~StderrLog() {
        if (id_ >= 0) engine::removeLogSink(id_);
    }
    StderrLog(const StderrLog&) = delete;
    StderrLog& operator=(const StderrLog&) = delete;

  private:
    // -1 means no sink was added and the destructor has none to remove.
    int id_ = -1;
};

engine::Harness::Options harnessOptions(const CommandLine& opts) {
    engine::Harness::Options ho;
    ho.assetsDir = engine::resolveAssetsPath(opts.assetsDir, opts.argv0);
    ho.dataDir = engine::resolveWritablePath(opts.dataDir);
    // Without a seed on the command line it is 1, so plain runs repeat the same draws.
    ho.seed = opts.seed.value_or(1);
    ho.windowPixels = opts.size;
    return ho;
}

// Indexed by level - 1: level 3 is "Pasta".
const char* const kDishes[] = {"Burger", "Donut", "Pasta", "Pizza", "Pancake", "Ice cream", "Popcorn"};

// Every step the player gets through becomes a shot, every level a contact sheet.
void tellStoryboard(AutoPlayer& player, Storyboard& board) {
    // The callbacks keep references to both objects, so the board must live as long as the player
    // may call them.
    player.onStep([&board](const AutoPlayer::Step& s) { board.shot(s.level, s.number, s.what, s.time); });
    player.onLevelDone([&board, &player](int level, bool stuck) {
        char title[160];
        const char* dish = level >= 1 && level <= 7 ? kDishes[level - 1] : "?";
        // A level that ended well has its time at the back of times(); with no time to show, the
        // title says stuck.
        if (stuck || player.times().empty()) {
            std::snprintf(title, sizeof title, "Level %d: %s, stuck", level, dish);
        } else {
            std::snprintf(title, sizeof title, "Level %d: %s, %.1f s of game time", level, dish,
                          player.times().back().seconds);
        }
        if (board.writeSheet(level, title))
            std::printf("storyboard: %s%s\n", board.dir().c_str(), Storyboard::sheetName(level).c_str());
        else
            std::fprintf(stderr, "storyboard: no sheet for level %d\n", level);
    });
}

// The storyboard asked for, or nullptr (with a line on standard error when its folder cannot be made).
std::unique_ptr<Storyboard> storyboardFor(const CommandLine& opts, bool& failed) {
    // nullptr alone can mean that no storyboard was asked for, so `failed` tells the caller
    // whether to stop.
    failed = false;
    if (opts.shots.empty()) return nullptr;
    auto board = std::make_unique<Storyboard>(opts.shots);
    if (!board->ok()) {
        std::fprintf(stderr, "brimbel: --shots: %s\n", board->error().c_str());
        failed = true;
        return nullptr;
    }
    return board;
}

// The shaky finger plays each level on a fresh game and says, per level, whether a small
// child's hand got through it and in how much game time.
int runShakyFinger(const CommandLine& opts, const std::vector<int>& levels) {
    const engine::Harness::Options ho = harnessOptions(opts);
    int finished = 0;
    for (int level : levels) {
        HeadlessGame game(ho);
        AutoPlayer player({level});
        // Each level gets its own shaking, the same on every run: seed 1 and level 3 give 7922.
        player.setShaky(ho.seed * 7919 + uint64_t(level));
        game.setAfterFrame([&player] { player.tick(); });
        while (!player.finished()) {
            // The game is new for each level, so its clock starts afresh and the limit is per
            // level.
            if (game.harness().time() > PlayModes::kLevelTimeLimit) {
                player.giveUp("the level took more than " + std::to_string(int(PlayModes::kLevelTimeLimit)) +
                              " s of game time");
                break;
            }
            game.harness().step();
        }
        // A player that gave up has a stuck exit code, so both tests must hold for the level to
        // count as finished.
        const bool done = player.exitCode() == AutoPlayer::kDone && !player.times().empty();
        finished += done;
        if (done) {
            std::printf("finger: level %d (%s): finished in %.1f s of game time\n", level, kDishes[level - 1],
                        player.times().back().seconds);
        } else {
            std::printf("finger: level %d (%s): not finished after %.1f s of game time (%s)\n", level,
                        kDishes[level - 1], game.harness().time(), player.report().c_str());
        }
    }
    std::printf("finger: shaky, seed %llu, easy touch %s: %d/%zu levels finished\n",
                static_cast<unsigned long long>(ho.seed), ParentSettings::instance().easyTouch() ? "on" : "off",
                finished, levels.size());
    // One unfinished level is enough to make the whole run count as stuck.
    return finished == int(levels.size()) ? AutoPlayer::kDone : AutoPlayer::kStuck;
}

int runAutoplay(const CommandLine& opts) {
    std::string error;
    std::vector<int> levels = AutoPlayer::levelsFor(opts.autoplay, &error);
    if (levels.empty()) {
        std::fprintf(stderr, "brimbel: --autoplay: %s\n", error.c_str());
        return PlayModes::kBadArgument;
    }
    // The shaky run returns before the storyboard is made, so it takes no shots.
    if (opts.finger == "shaky") return runShakyFinger(opts, levels);
    bool badFolder = false;
    std::unique_ptr<Storyboard> board = storyboardFor(opts, badFolder);
    if (badFolder) return PlayModes::kBadArgument;
    HeadlessGame game(harnessOptions(opts));
    AutoPlayer player(levels);
    if (board) tellStoryboard(player, *board);
    game.setAfterFrame([&player] { player.tick(); });
    // One clock runs over the whole list, so the limit is shared: a slow level can use time that
    // quick ones left over.
    const double limit = PlayModes::kLevelTimeLimit * double(levels.size());
    while (!player.finished()) {
        if (game.harness().time() > limit) {
            player.giveUp("the run took more than " + std::to_string(int(limit)) + " s of game time");
            break;
        }
        game.harness().step();
    }
    std::fprintf(player.exitCode() == 0 ? stdout : stderr, "%s\n", player.report().c_str());
    return player.exitCode();
}

int runMonkey(const CommandLine& opts) {
    const engine::Harness::Options ho = harnessOptions(opts);
    // Installed before the game is launched, so a crash during launch is reported too, as event 0.
    installCrashReport(ho.seed);
    HeadlessGame game(ho);
    // The harness is asked for anew each time because restart() replaces it; a stored reference
    // would point to the old one.
    Monkey monkey(
        ho.seed, [&]() -> engine::Harness& { return game.harness(); }, [&] { game.restart(); });
    game.setAfterFrame([&monkey] { monkey.afterFrame(); });
    const Monkey::Result r = monkey.run(*opts.monkey);
    std::fprintf(r.exitCode == 0 ? stdout : stderr, "%s\n", r.report.c_str());
    return r.exitCode;
}

}  // namespace

bool PlayModes::runsHeadless(const CommandLine& opts) {
    // The monkey is headless whether or not that was asked for, while autoplay needs the headless
    // option.
    return opts.monkey.has_value() || (opts.headless && !opts.autoplay.empty());
}

int PlayModes::runHeadless(const CommandLine& opts) {
    StderrLog verbose(opts.verbose);
    // If both modes are given, the monkey wins.
    return opts.monkey ? runMonkey(opts) : runAutoplay(opts);
}

PlayModes::PlayModes(const CommandLine& opts, GameApp& app) {
    if (opts.autoplay.empty()) return;
    std::string error;
    std::vector<int> levels = AutoPlayer::levelsFor(opts.autoplay, &error);
    if (levels.empty()) {
        std::fprintf(stderr, "brimbel: --autoplay: %s\n", error.c_str());
        badArgument_ = kBadArgument;
        // A constructor can't return a code, so it is kept for exitCode(), and the app is ended by
        // its first after-frame work.
        app.setLaunchAfterFrameWork([] { engine::Director::instance().end(); });
        return;
    }
    bool badFolder = false;
    board_ = storyboardFor(opts, badFolder);
    if (badFolder) {
        badArgument_ = kBadArgument;
        app.setLaunchAfterFrameWork([] { engine::Director::instance().end(); });
        return;
    }
    player_ = std::make_unique<AutoPlayer>(std::move(levels));
    if (opts.finger == "shaky") player_->setShaky(opts.seed.value_or(1));
    if (board_) tellStoryboard(*player_, *board_);
    // The work captures this object, so it must stay in place for as long as the app runs frames.
    app.setLaunchAfterFrameWork([this] {
        if (!player_->finished()) {
            player_->tick();
            // Let the panel be seen for two seconds before the window closes.
            if (player_->finished()) lingerFrames_ = 120;
            return;
        }
        // Counts down from 120, one per frame after the player finished, whether it got through or
        // was stuck.
        if (--lingerFrames_ <= 0) engine::Director::instance().end();
    });
}

PlayModes::~PlayModes() = default;

// The order sets which code wins: a bad argument first, then a failure of the runner, then a
// window closed too early, and last the player's own result. Without a player the runner's code is
// passed on.
int PlayModes::exitCode(int runnerCode) const {
    if (badArgument_) return badArgument_;
    if (!player_ || runnerCode != 0) return runnerCode;
    if (!player_->finished()) {
        std::fprintf(stderr, "autoplay: the window was closed before the end\n");
        return 1;
    }
    std::fprintf(player_->exitCode() == 0 ? stdout : stderr, "%s\n", player_->report().c_str());
    return player_->exitCode();
}
