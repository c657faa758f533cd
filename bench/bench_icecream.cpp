// Building the ice cream station, with the picture cache cold and warm, against decoding the
// same pictures alone.
//
//   build/<dir>/bench/bench_icecream --benchmark_counters_tabular=true
//
// The "ratio" counters of the scene builds are their time over the bare decode, both timed in
// the same iterations.
#include "StationBench.h"
#include "stations/icecream/IceCreamView.h"

using namespace station_bench;

BENCHMARK_TEMPLATE(DecodePicturesAlone, IceCreamView, 6)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(CreateSceneCold, IceCreamView, 6)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK_TEMPLATE(CreateSceneColdOnWorkers, IceCreamView, 6)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK_TEMPLATE(CreateSceneWarm, IceCreamView, 6)->Unit(benchmark::kMillisecond)->MinTime(3);

BENCHMARK_MAIN();
