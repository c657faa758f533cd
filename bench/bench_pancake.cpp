// Building the pancake station with a cold picture cache, against decoding the same pictures
// alone; and one drawn frame of its busiest moment (the pancake cooking with the fire particles
// running while the batter stream pours), against the station at rest.
//
//   build/<dir>/bench/bench_pancake --benchmark_counters_tabular=true
//
// The "ratio" counter of the scene build is its time over the bare decode, both timed in the
// same iterations after the same cache purge.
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
#include "engine/render/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "screens/PopupEntry.h"
#include "stations/frame/PourStream.h"
#include "stations/pancake/PanCakeView.h"

namespace {

using Clock = std::chrono::steady_clock;

// Every picture a fresh station shows, found by building one.
const std::vector<std::string>& stationPictures() {
    static std::vector<std::string> files = [] {
        std::set<std::string> found;
        std::function<void(engine::Node*)> collect = [&](engine::Node* n) {
            if (auto* s = dynamic_cast<engine::Sprite*>(n); s && !s->getFileName().empty())
                found.insert(s->getFileName());
            for (engine::Node* c : n->getChildren()) collect(c);
        };
        engine::Scene* scene = PanCakeView::createScene();
        collect(scene);
        engine::ReleasePool::instance().drain();
        return std::vector<std::string>(found.begin(), found.end());
    }();
    return files;
}

void buildAndDrop() {
    engine::Scene* scene = PanCakeView::createScene();
    benchmark::DoNotOptimize(scene);
    engine::ReleasePool::instance().drain();
}

void decodeAll() {
    for (const std::string& f : stationPictures())
        benchmark::DoNotOptimize(engine::TextureCache::instance().addImage(f));
}

void coldDecode() {
    engine::TextureCache::instance().removeAllTextures();
    decodeAll();
}

double timed(const std::function<void()>& fn) {
    auto t0 = Clock::now();
    fn();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

struct Fixture {
    Fixture() {
        engine::Harness::Options o;
        o.assetsDir = BRIMBEL_ASSET_DIR;
        h = std::make_unique<engine::Harness>(o);
        resetGameState();
        whichLevel = 5;
        stationPictures();
    }
    std::unique_ptr<engine::Harness> h;
};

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

// Each iteration times the bare decode and the scene build back to back, each after the same
// purge, so a busy machine slows both alike; "ratio" is build time over decode time.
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

void drawFrames(benchmark::State& state, bool cooking) {
    engine::Harness::Options o;
    o.assetsDir = BRIMBEL_ASSET_DIR;
    o.softwareRenderer = true;
    engine::Harness h(o);
    resetGameState();
    whichLevel = 5;
    engine::Director::instance().runWithScene(PanCakeView::createScene());
    h.step();
    auto* view = dynamic_cast<PanCakeView*>(h.findByClass("PanCakeView"));
    if (!view) {
        state.SkipWithError("no station");
        return;
    }
    PanCakeEntry->removeFromParent();
    if (cooking) {
        // Straight to the stove: the pan on the hob, a pancake cooking, batter pouring.
        using P = PanCakeView;
        view->node(P::BowlBack)->setPosition(871, 431);
        view->node(P::Pan)->setPosition(773, 260);
        view->frame().hobCap()->setPosition(385, 78);
        view->sprite(P::RawPancake)->setScale(1);
        view->sprite(P::CookedPancake)->setOpacity(160);
        view->fireParticles()->resetSystem();
        PourStream::start(view->sprite(P::BatterStream), "PC_LiqAnim_%d.png", 0.1f);
    }
    h.advance(1.0);  // particles fill up
    for (auto _ : state) h.step();
    state.counters["particles"] = double(view->fireParticles()->getParticleCount());
}

void BM_DrawRestingFrame(benchmark::State& state) {
    drawFrames(state, false);
}
void BM_DrawCookingFrame(benchmark::State& state) {
    drawFrames(state, true);
}

}  // namespace

BENCHMARK(BM_DecodePicturesAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateSceneCold)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_DrawRestingFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawCookingFrame)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
