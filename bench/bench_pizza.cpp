// Building the pizza station, with the picture cache cold and warm, against decoding the same
// pictures alone.
//
//   build/<dir>/bench/bench_pizza --benchmark_counters_tabular=true
//
// The "ratio" counters are the scene build's time over the bare decode, both timed in the same
// iterations after the same cache purge.
#include "station_scene_bench.h"
#include "stations/pizza/PizzaView.h"

namespace {

constexpr int kLevel = 4;

void BM_PizzaDecodePicturesAlone(benchmark::State& state) {
    station_bench::decodePicturesAlone(state, &PizzaView::createScene, kLevel);
}
void BM_PizzaCreateSceneCold(benchmark::State& state) {
    station_bench::createSceneCold(state, &PizzaView::createScene, kLevel);
}
void BM_PizzaCreateSceneWarm(benchmark::State& state) {
    station_bench::createSceneWarm(state, &PizzaView::createScene, kLevel);
}

}  // namespace

BENCHMARK(BM_PizzaDecodePicturesAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PizzaCreateSceneCold)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_PizzaCreateSceneWarm)->Unit(benchmark::kMillisecond)->MinTime(3);

BENCHMARK_MAIN();
