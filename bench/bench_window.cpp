// A window's start-up: the game from its start to its first shown title frame (`brimbel
// --verbose --frames 1`: libraries, SDL's video set-up, window, renderer, fonts, the title's
// pictures, one frame drawn and shown), against the bare SDL program (bare_window) opening the
// same window and renderer and showing one cleared frame (with no graphics device, as under Xvfb
// here, both draw with SDL's software renderer; "bare_gpu_ms" is the bare program with the GL
// renderer, which the game opened before it knew better). Each says "first frame shown" on
// standard error once its frame is on the screen; the clock stops there. Both run in each
// iteration, one after the other, so a busy machine slows both alike. Needs a display:
//
//   xvfb-run -a -s "-screen 0 1400x768x24" build/<dir>/bench/bench_window --benchmark_counters_tabular=true
//
// Time is the game's start to its first shown frame (CPU: this process's, near nothing);
// "bare_ms" is the bare program's; "ratio" the game's over it (goal: at most 1.3). The whole
// runs, to the process's exit, are "game_exit_ms" and "bare_exit_ms".
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Run {
    double shown = -1, exited = -1;  // seconds from the spawn; negative when it failed
};

// Runs the program to its end, noting when it says its first frame is shown.
Run runToEnd(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const auto t0 = std::chrono::steady_clock::now();
    auto since = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(); };
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    Run run;
    if (spawned != 0) {
        close(fds[0]);
        return run;
    }
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        text.append(buf, size_t(n));
        if (run.shown < 0 && text.find("first frame shown") != std::string::npos) run.shown = since();
    }
    close(fds[0]);
    int status = 0;
    const bool ok = waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!ok || run.shown < 0) {
        std::fprintf(stderr, "%s failed:\n%s", argv[0], text.c_str());
        return {};
    }
    run.exited = since();
    return run;
}

void BM_WindowToFirstShownFrame(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no display: run it under xvfb-run");
        return;
    }
    const std::string data = "/tmp/brimbel-bench-window-" + std::to_string(getpid());
    const std::vector<std::string> game = {BRIMBEL_PROGRAM, "--verbose", "--frames", "1", "--assets",
                                           BRIMBEL_ASSET_DIR, "--data-dir", data};
    const std::vector<std::string> bare = {BARE_WINDOW_PROGRAM}, bareGpu = {BARE_WINDOW_PROGRAM, "--gpu"};
    // One of each untimed: the files they read are in the page cache for every timed run.
    if (runToEnd(bare).shown < 0 || runToEnd(game).shown < 0) {
        state.SkipWithError("a program failed");
        return;
    }
    double bareShown = 0, gameShown = 0, bareExit = 0, gameExit = 0, bareGpuShown = 0;
    for (auto _ : state) {
        const Run b = runToEnd(bare);
        const Run g = runToEnd(game);
        const Run bg = runToEnd(bareGpu);
        if (b.shown < 0 || g.shown < 0 || bg.shown < 0) {
            state.SkipWithError("a program failed");
            break;
        }
        state.SetIterationTime(g.shown);
        bareShown += b.shown;
        gameShown += g.shown;
        bareGpuShown += bg.shown;
        bareExit += b.exited;
        gameExit += g.exited;
    }
    const double n = double(state.iterations());
    if (n > 0 && bareShown > 0) {
        state.counters["bare_ms"] = bareShown / n * 1e3;
        state.counters["ratio"] = gameShown / bareShown;
        state.counters["game_exit_ms"] = gameExit / n * 1e3;
        state.counters["bare_exit_ms"] = bareExit / n * 1e3;
        state.counters["bare_gpu_ms"] = bareGpuShown / n * 1e3;
    }
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
}

}  // namespace

BENCHMARK(BM_WindowToFirstShownFrame)->Unit(benchmark::kMillisecond)->Iterations(20)->UseManualTime();

BENCHMARK_MAIN();
