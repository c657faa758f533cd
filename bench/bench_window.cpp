// A window's start-up, whole process: the game from its start to its first shown title frame
// (`brimbel --frames 1`: libraries, SDL's video set-up, window, renderer, fonts, audio, the
// title's pictures, one frame drawn and shown, and the way out), against the bare SDL program
// (bare_window) opening the same window and renderer and showing one cleared frame. Both run in
// each iteration, one after the other, so a busy machine slows both alike. Needs a display:
//
//   xvfb-run -a -s "-screen 0 1400x768x24" build/<dir>/bench/bench_window --benchmark_counters_tabular=true
//
// Time and CPU are the game's run alone (CPU: this process's, near nothing: the programs'
// own time is in the real Time only); "bare_ms" is the bare program's run; "ratio" the
// game's over it. Goal: ratio at most 1.3.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Seconds the program took from spawn to exit; negative when it failed.
double runToEnd(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_WindowToFirstShownFrame(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no display: run it under xvfb-run");
        return;
    }
    const std::string data = "/tmp/brimbel-bench-window-" + std::to_string(getpid());
    const std::vector<std::string> game = {BRIMBEL_PROGRAM, "--frames", "1", "--assets", BRIMBEL_ASSET_DIR,
                                           "--data-dir", data};
    const std::vector<std::string> bare = {BARE_WINDOW_PROGRAM};
    // One of each untimed: the files they read are in the page cache for every timed run.
    if (runToEnd(bare) < 0 || runToEnd(game) < 0) {
        state.SkipWithError("a program failed");
        return;
    }
    double bareTotal = 0, gameTotal = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double b = runToEnd(bare);
        state.ResumeTiming();
        const double g = runToEnd(game);
        if (b < 0 || g < 0) {
            state.SkipWithError("a program failed");
            break;
        }
        bareTotal += b;
        gameTotal += g;
    }
    const double n = double(state.iterations());
    if (n > 0 && bareTotal > 0) {
        state.counters["bare_ms"] = bareTotal / n * 1e3;
        state.counters["ratio"] = gameTotal / bareTotal;
    }
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
}

}  // namespace

BENCHMARK(BM_WindowToFirstShownFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

BENCHMARK_MAIN();
