// Start-up: from nothing to the first drawn frame of the title screen (view, music, store keys,
// every picture of the screen loaded and drawn by the software renderer), against the baseline
// of the same harness drawing one frame of an empty scene. Read the ratio of the two.
#include <benchmark/benchmark.h>

#include "app/GameApp.h"
#include "common/GameState.h"
#include "app/NativeEntry.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

namespace {

engine::Harness::Options drawingHarness() {
    engine::Harness::Options o;
    o.assetsDir = BRIMBEL_ASSET_DIR;
    o.softwareRenderer = true;
    return o;
}

void BM_Baseline_EmptySceneFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        engine::Harness h(drawingHarness());
        engine::Director::instance().runWithScene(engine::Scene::create());
        h.step();
    }
}
BENCHMARK(BM_Baseline_EmptySceneFirstFrame)->Unit(benchmark::kMillisecond);

void BM_LaunchToFirstFrameOfTitleScreen(benchmark::State& state) {
    for (auto _ : state) {
        engine::Harness h(drawingHarness());
        resetGameState();
        GameApp* app = brimbelNativeEntry();
        app->initGLContextAttrs();
        app->applicationDidFinishLaunching();
        h.step();
        releaseGameApp();
    }
}
BENCHMARK(BM_LaunchToFirstFrameOfTitleScreen)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
