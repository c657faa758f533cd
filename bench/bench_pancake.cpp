// Building the pancake station with a cold picture cache, against decoding the same pictures
// alone; and one drawn frame of its busiest moment (the pancake cooking with the fire particles
// running while the batter stream pours), against the station at rest.
//
//   build/<dir>/bench/bench_pancake --benchmark_counters_tabular=true
//
// The "ratio" counter of the scene build is its time over the bare decode (StationBench.h).
#include "StationBench.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/runtime/Director.h"
#include "screens/PopupEntry.h"
#include "stations/frame/KitchenTools.h"
#include "stations/pancake/PanCakeView.h"

using namespace station_bench;

namespace {

constexpr int kLevel = 5;

void drawFrames(benchmark::State& state, bool cooking) {
    engine::Harness::Options o;
    o.assetsDir = BRIMBEL_ASSET_DIR;
    o.softwareRenderer = true;
    engine::Harness h(o);
    resetGameState();
    whichLevel = kLevel;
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
        kitchen::startStream(view->sprite(P::BatterStream), "PC_LiqAnim_%d.png", 0.1f);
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

BENCHMARK_TEMPLATE(DecodePicturesAlone, PanCakeView, kLevel)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(CreateSceneCold, PanCakeView, kLevel)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK_TEMPLATE(CreateSceneColdOnWorkers, PanCakeView, kLevel)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_DrawRestingFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawCookingFrame)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
