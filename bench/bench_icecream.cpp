// Building the ice cream station, with the picture cache cold and warm, against decoding the
// same pictures alone.
//
//   build/<dir>/bench/bench_icecream --benchmark_counters_tabular=true
#include "station_build.h"
#include "stations/icecream/IceCreamView.h"

namespace {

constexpr int kLevel = 6;

void BM_DecodePicturesAlone(benchmark::State& state) {
    station_bench::decodeAlone<IceCreamView>(state, kLevel);
}
void BM_CreateSceneCold(benchmark::State& state) {
    station_bench::createScene<IceCreamView>(state, kLevel, true);
}
void BM_CreateSceneWarm(benchmark::State& state) {
    station_bench::createScene<IceCreamView>(state, kLevel, false);
}

}  // namespace

BENCHMARK(BM_DecodePicturesAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateSceneCold)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_CreateSceneWarm)->Unit(benchmark::kMillisecond)->MinTime(3);

BENCHMARK_MAIN();
