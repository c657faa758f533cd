// Building the pasta station, with the picture cache cold and warm, against decoding the same
// pictures alone.
//
//   build/<dir>/bench/bench_pasta --benchmark_counters_tabular=true
//
// The "ratio" counters of the cold scene builds are their time over a bare decode of the same
// pictures, both timed in the same iterations (StationBench.h says what each column is).
#include "StationBench.h"
#include "stations/pasta/PastaView.h"

using namespace station_bench;

BENCHMARK_TEMPLATE(DecodePicturesAlone, PastaView, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(CreateSceneCold, PastaView, 3)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK_TEMPLATE(CreateSceneColdOnWorkers, PastaView, 3)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK_TEMPLATE(CreateSceneWarm, PastaView, 3)->Unit(benchmark::kMillisecond)->MinTime(3);

BENCHMARK_MAIN();
