// Building the burger station, with the picture cache warm and cold, against decoding the same
// pictures alone; and one drawn frame of its busiest moment (frying, particles running).
//
//   build/<dir>/bench/bench_burger --benchmark_counters_tabular=true
//
// The "ratio" counters of the cold scene builds are their time over a bare decode of the same
// pictures, both timed in the same iterations (StationBench.h, which says what each column is); the resting
// frame is the baseline of the frying one.
#include "StationBench.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/runtime/Director.h"
#include "screens/PopupEntry.h"
#include "stations/burger/BurgerView.h"

namespace {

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

using namespace station_bench;

BENCHMARK_TEMPLATE(DecodePicturesAlone, BurgerView, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(CreateSceneCold, BurgerView, 1)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK_TEMPLATE(CreateSceneColdOnWorkers, BurgerView, 1)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK_TEMPLATE(CreateSceneWarm, BurgerView, 1)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_DrawRestingFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawFryingFrame)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
