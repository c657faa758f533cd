// Building the donut station, with the picture cache cold and warm, against decoding the same
// pictures alone.
//
//   build/<dir>/bench/bench_donut --benchmark_counters_tabular=true
//
// The "ratio" counters are the scene build's time over the bare decode, both timed in the same
// iterations after the same cache purge.
#include "station_scene_bench.h"
#include "stations/donut/DonutView.h"

namespace {

constexpr int kLevel = 2;

void BM_DonutDecodePicturesAlone(benchmark::State& state) {
    station_bench::decodePicturesAlone(state, &DonutView::createScene, kLevel);
}
void BM_DonutCreateSceneCold(benchmark::State& state) {
    station_bench::createSceneCold(state, &DonutView::createScene, kLevel);
}
void BM_DonutCreateSceneWarm(benchmark::State& state) {
    station_bench::createSceneWarm(state, &DonutView::createScene, kLevel);
}

}  // namespace

BENCHMARK(BM_DonutDecodePicturesAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DonutCreateSceneCold)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_DonutCreateSceneWarm)->Unit(benchmark::kMillisecond)->MinTime(3);

BENCHMARK_MAIN();
