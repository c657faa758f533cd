// Frame times over a whole `--autoplay all` run, from the title screen through every level in the
// game to the last level-complete panel, scene changes included: the update (input, timers,
// actions, scene changes, freeing) and the drawing of each frame timed apart, as p50/p99/max.
//
//   build/<dir>/bench/bench_frames --benchmark_counters_tabular=true
//
// /0 runs as `brimbel --headless --autoplay all` does (no frames drawn, no waiting for pictures);
// /1 draws every frame with the software renderer and runs in real time as a window does (scene
// changes wait for their pictures, the photo is written behind the frames). The slowest updates
// and the slowest draws are printed with their scene and game time; the counters give how many
// of each took over 16.7 ms, and the draws of transition frames apart from the others. Each
// transition's median draw is set against the still frames of the same two scenes: the median
// draw of the 30 frames before it (the outgoing scene) and of the 30 after it (the incoming one).
// "tr_vs_one_p50"/"_max" set it against one still frame (the two medians averaged), over every
// transition of the run; "tr_vs_both_p50"/"_max" against both scenes drawn still (the two medians
// added), which is what a transition has to show. Goals: no update and no draw over 16.7 ms, a
// transition frame at most 1.5x a still frame of its scenes.
//
// A window decodes the title's pictures while the display and its renderer start (bench_window
// times that); so /1 starts its frames once they are in, as a window's first frame does.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "autoplay/AutoPlayer.h"
#include "autoplay/HeadlessGame.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Director.h"
#include "stations/StationRegistry.h"

namespace {

struct Frame {
    double update, draw, time;
    std::string scene;
    bool transition;
};

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

void BM_AutoplayAllFrames(benchmark::State& state) {
    const bool drawn = state.range(0) != 0;
    std::vector<Frame> frames;
    int exitCode = 0;
    for (auto _ : state) {
        engine::Harness::Options o;
        o.assetsDir = BRIMBEL_ASSET_DIR;
        o.softwareRenderer = drawn;
        HeadlessGame game(o);
        engine::Director& director = engine::Director::instance();
        for (int waited = 0; drawn && !engine::TextureCache::instance().ready() && waited < 5000; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        director.setRealTime(drawn);
        AutoPlayer player(AutoPlayer::levelsFor("all", nullptr));
        game.setAfterFrame([&] {
            const auto& t = director.lastFrameTimes();
            frames.push_back({t.update, t.draw, director.getTotalTime(),
                              engine::Director::sceneName(director.getCurrentScene()), director.isTransitionRunning()});
            player.tick();
        });
        while (!player.finished() && game.harness().time() < 600 * StationRegistry::kLevels) game.harness().step();
        exitCode = player.exitCode();
    }
    if (exitCode != 0) state.SkipWithError("autoplay did not finish");
    std::vector<double> update, draw, stillDraw, transitionDraw;
    int over = 0, drawsOver = 0;
    for (const Frame& f : frames) {
        update.push_back(f.update * 1e3);
        draw.push_back(f.draw * 1e3);
        (f.transition ? transitionDraw : stillDraw).push_back(f.draw * 1e3);
        over += f.update > 1.0 / 60;
        drawsOver += f.draw > 1.0 / 60;
    }
    state.counters["frames"] = double(frames.size());
    state.counters["update_p50_ms"] = percentile(update, 0.5);
    state.counters["update_p99_ms"] = percentile(update, 0.99);
    state.counters["update_max_ms"] = percentile(update, 1.0);
    state.counters["draw_p50_ms"] = percentile(draw, 0.5);
    state.counters["draw_p99_ms"] = percentile(draw, 0.99);
    state.counters["draw_max_ms"] = percentile(draw, 1.0);
    state.counters["updates_over_16.7ms"] = over;
    state.counters["draws_over_16.7ms"] = drawsOver;
    if (drawn && !transitionDraw.empty() && !stillDraw.empty()) {
        state.counters["transition_draw_p50_ms"] = percentile(transitionDraw, 0.5);
        state.counters["transition_draw_max_ms"] = percentile(transitionDraw, 1.0);
        // Draw times of the still frames in [from, to), clipped to the run.
        auto stillDraws = [&](ptrdiff_t from, ptrdiff_t to) {
            std::vector<double> v;
            for (ptrdiff_t i = std::max<ptrdiff_t>(from, 0); i < std::min<ptrdiff_t>(to, ptrdiff_t(frames.size())); ++i)
                if (!frames[size_t(i)].transition) v.push_back(frames[size_t(i)].draw);
            return v;
        };
        constexpr ptrdiff_t kAround = 30;
        std::vector<double> overOne, overBoth;
        for (size_t i = 0; i < frames.size();) {
            if (!frames[i].transition) {
                ++i;
                continue;
            }
            size_t end = i;
            std::vector<double> during;
            for (; end < frames.size() && frames[end].transition; ++end) during.push_back(frames[end].draw);
            const auto before = stillDraws(ptrdiff_t(i) - kAround, ptrdiff_t(i));
            const auto after = stillDraws(ptrdiff_t(end), ptrdiff_t(end) + kAround);
            i = end;
            if (before.empty() || after.empty()) continue;
            const double out = percentile(before, 0.5), in = percentile(after, 0.5);
            if (out <= 0 || in <= 0) continue;
            overOne.push_back(percentile(during, 0.5) / ((out + in) / 2));
            overBoth.push_back(percentile(during, 0.5) / (out + in));
        }
        state.counters["transitions"] = double(overOne.size());
        state.counters["tr_vs_one_p50"] = percentile(overOne, 0.5);
        state.counters["tr_vs_one_max"] = percentile(overOne, 1.0);
        state.counters["tr_vs_both_p50"] = percentile(overBoth, 0.5);
        state.counters["tr_vs_both_max"] = percentile(overBoth, 1.0);
    }

    auto slowest = [&](const char* what, double Frame::*by) {
        std::sort(frames.begin(), frames.end(), [by](const Frame& a, const Frame& b) { return a.*by > b.*by; });
        std::printf("%s: slowest %s\n", drawn ? "drawn" : "headless", what);
        for (size_t i = 0; i < std::min<size_t>(12, frames.size()); ++i)
            std::printf("  %6.2f ms update, %6.2f ms draw, %-16s at %.2f s%s\n", frames[i].update * 1e3,
                        frames[i].draw * 1e3, frames[i].scene.c_str(), frames[i].time,
                        frames[i].transition ? " (transition)" : "");
    };
    slowest("updates", &Frame::update);
    if (drawn) slowest("draws", &Frame::draw);
}

}  // namespace

BENCHMARK(BM_AutoplayAllFrames)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
