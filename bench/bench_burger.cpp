// Building the burger station, with the picture cache warm and cold, against decoding the same
// pictures alone; and one drawn frame of its busiest moment (frying, particles running).
//
//   build/<dir>/bench/bench_burger --benchmark_counters_tabular=true
//
// The "ratio" counters of the scene builds are their time over the bare decode, both timed in
// the same iterations; the resting frame is the baseline of the frying one.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/GameState.h"
#include "engine/core/Ref.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "screens/PopupEntry.h"
#include "stations/burger/BurgerView.h"

namespace {

using Clock = std::chrono::steady_clock;

void collectPictures(engine::Node* n, std::set<std::string>& out) {
    if (auto* s = dynamic_cast<engine::Sprite*>(n); s && !s->getFileName().empty())
        out.insert(s->getFileName());
    for (engine::Node* c : n->getChildren()) collectPictures(c, out);
}

// Every picture a fresh station loads, found by building one.
const std::vector<std::string>& stationPictures() {
    static std::vector<std::string> files = [] {
        std::set<std::string> found;
        engine::Scene* scene = BurgerView::createScene();
        collectPictures(scene, found);
        engine::ReleasePool::instance().drain();
        return std::vector<std::string>(found.begin(), found.end());
    }();
    return files;
}

void buildAndDrop() {
    engine::Scene* scene = BurgerView::createScene();
    benchmark::DoNotOptimize(scene);
    engine::ReleasePool::instance().drain();
}

void decodeAll() {
    for (const std::string& f : stationPictures())
        benchmark::DoNotOptimize(engine::TextureCache::instance().addImage(f));
}

struct Fixture {
    Fixture() {
        engine::Harness::Options o;
        o.assetsDir = BRIMBEL_ASSET_DIR;
        h = std::make_unique<engine::Harness>(o);
        resetGameState();
        whichLevel = 1;
        stationPictures();
    }
    std::unique_ptr<engine::Harness> h;
};

double timed(const std::function<void()>& fn) {
    auto t0 = Clock::now();
    fn();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void coldDecode() {
    engine::TextureCache::instance().removeAllTextures();
    decodeAll();
}

void BM_DecodePicturesAlone(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        state.PauseTiming();
        engine::TextureCache::instance().removeAllTextures();
        state.ResumeTiming();
        decodeAll();
    }
    state.counters["pictures"] = double(stationPictures().size());
}

// Each iteration times the bare decode and the scene build back to back, so a busy machine
// slows both alike; "ratio" is build time over decode time.
void BM_CreateSceneCold(benchmark::State& state) {
    Fixture f;
    double decode = 0, build = 0;
    for (auto _ : state) {
        decode += timed(coldDecode);
        engine::TextureCache::instance().removeAllTextures();
        build += timed(buildAndDrop);
    }
    state.counters["ratio"] = build / decode;
}

void BM_CreateSceneWarm(benchmark::State& state) {
    Fixture f;
    double decode = 0, build = 0;
    for (auto _ : state) {
        decode += timed(coldDecode);  // leaves the cache warm
        build += timed(buildAndDrop);
    }
    state.counters["ratio"] = build / decode;
}

// The pan on the hob with the frying particles running, drawn by the software renderer; the
// station at rest (first step, nothing moving but the hint hand) is its baseline.
void drawFrames(benchmark::State& state, bool frying) {
    engine::Harness::Options o;
    o.assetsDir = BRIMBEL_ASSET_DIR;
    o.softwareRenderer = true;
    engine::Harness h(o);
    resetGameState();
    whichLevel = 1;
    engine::Director::instance().runWithScene(BurgerView::createScene());
    h.step();
    auto* view = dynamic_cast<BurgerView*>(h.findByClass("BurgerView"));
    if (!view) {
        state.SkipWithError("no station");
        return;
    }
    EntryBurger->removeFromParent();
    if (!frying) {
        h.advance(1.0);
        for (auto _ : state) h.step();
        return;
    }
    // Straight to the frying moment: the pan on the hob, the patty in it.
    view->node(BurgerView::BigBowlBack)->setPosition(690, -632);
    view->node(BurgerView::PanBack)->setPosition(782, 260);
    view->frame().hobCap()->setVisible(false);
    view->frame().hobFire()->setVisible(true);
    view->sprite(BurgerView::RawPattyInPan)->setVisible(true);
    view->fryingParticles()->resetSystem();
    h.advance(1.0);  // particles fill up
    for (auto _ : state) h.step();
    state.counters["particles"] = double(view->fryingParticles()->getParticleCount());
}

void BM_DrawRestingFrame(benchmark::State& state) {
    drawFrames(state, false);
}
void BM_DrawFryingFrame(benchmark::State& state) {
    drawFrames(state, true);
}

}  // namespace

BENCHMARK(BM_DecodePicturesAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateSceneCold)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_CreateSceneWarm)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_DrawRestingFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawFryingFrame)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
