// Building the pasta station, with the picture cache cold and warm, against decoding the same
// pictures alone.
//
//   build/<dir>/bench/bench_pasta --benchmark_counters_tabular=true
//
// The "ratio" counters are the scene build's time over the bare decode, both timed in the same
// iterations.
#include "StationBench.h"
#include "stations/pasta/PastaView.h"

namespace {

constexpr int kLevel = 3;

void BM_DecodePicturesAlone(benchmark::State& state) {
    station_bench::DecodePicturesAlone<PastaView>(state, kLevel);
}
void BM_CreateSceneCold(benchmark::State& state) {
    station_bench::CreateSceneCold<PastaView>(state, kLevel);
}
void BM_CreateSceneWarm(benchmark::State& state) {
    station_bench::CreateSceneWarm<PastaView>(state, kLevel);
}

}  // namespace

BENCHMARK(BM_DecodePicturesAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateSceneCold)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_CreateSceneWarm)->Unit(benchmark::kMillisecond)->MinTime(3);

BENCHMARK_MAIN();
