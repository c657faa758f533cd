// Building the popcorn station, with the picture cache cold and warm, against decoding the same
// pictures alone.
//
//   build/<dir>/bench/bench_popcorn --benchmark_counters_tabular=true
//
// The "ratio" counters of the cold scene builds are their time over a bare decode of the same
// pictures, both timed in the same iterations (StationBench.h says what each column is).
#include "StationBench.h"
#include "stations/popcorn/PopcornView.h"

using namespace station_bench;

BENCHMARK_TEMPLATE(DecodePicturesAlone, PopcornView, 7)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(CreateSceneCold, PopcornView, 7)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK_TEMPLATE(CreateSceneColdOnWorkers, PopcornView, 7)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK_TEMPLATE(CreateSceneWarm, PopcornView, 7)->Unit(benchmark::kMillisecond)->MinTime(3);

BENCHMARK_MAIN();
