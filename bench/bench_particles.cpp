// The update of 1,000 live particles, reported per particle.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/particles/ParticleSystem.h"

namespace {

// Sets the emitter's cap, the fill checks and the per-particle divisor alike, so the three stay in
// step.
constexpr int kParticles = 1000;

// Long-lived particles and the highest emission rate the reader takes (it caps the rate): the
// emitter fills over a few frames of updates before the timing and stays full, so every measured
// update moves exactly 1,000 particles.
std::string writeEmitter(int emitterType) {
    // The process id and emitter type in the name keep parallel runs, and the two benchmarks here,
    // from overwriting each other's file.
    std::string path = "/tmp/brimbel-bench-particles-" + std::to_string(getpid()) + "-" +
                       std::to_string(emitterType) + ".plist";
    std::ofstream f(path);
    f << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
      << "<key>maxParticles</key><real>" << kParticles << "</real>"
      << "<key>emissionRate</key><real>1000000</real>"
      << "<key>particleLifespan</key><real>100000</real>"
      << "<key>duration</key><real>-1</real>"
      << "<key>emitterType</key><real>" << emitterType << "</real>"
      << "<key>angle</key><real>90</real><key>angleVariance</key><real>180</real>"
      << "<key>speed</key><real>0.01</real><key>speedVariance</key><real>0.005</real>"
      << "<key>gravityx</key><real>0</real><key>gravityy</key><real>-0.001</real>"
      << "<key>radialAcceleration</key><real>0.001</real><key>tangentialAcceleration</key><real>0.001</real>"
      << "<key>maxRadius</key><real>100</real><key>minRadius</key><real>0</real>"
      << "<key>rotatePerSecond</key><real>30</real>"
      << "<key>startParticleSize</key><real>20</real><key>finishParticleSize</key><real>2</real>"
      << "<key>rotationStart</key><real>0</real><key>rotationEnd</key><real>360</real>"
      << "<key>startColorAlpha</key><real>1</real><key>finishColorAlpha</key><real>0</real>"
      << "<key>textureImageData</key><string>"
      // 1x1 white PNG
      << "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8/5+hHgAHggJ/PchI7wAAAABJRU5ErkJggg=="
      << "</string></dict></plist>\n";
    // The stream closes as the function returns, so the whole file is on disk before the caller
    // loads it.
    return path;
}

void runUpdate(benchmark::State& state, int emitterType) {
    engine::seedRandom(1);
    std::string file = writeEmitter(emitterType);
    engine::ParticleSystem* ps = engine::ParticleSystem::create(file);
    ps->retain();
    engine::ReleasePool::instance().drain();
    // Filled the way a game fills it, frame by frame (a second is far more than it takes).
    for (int frame = 0; frame < 60 && ps->getParticleCount() < size_t(kParticles); ++frame) ps->update(1.0f / 60);
    if (ps->getParticleCount() != size_t(kParticles)) {
        state.SkipWithError("emitter did not fill");
    }
    for (auto _ : state) ps->update(1.0f / 60);
    if (ps->getParticleCount() != size_t(kParticles)) state.SkipWithError("particles died during the run");
    state.SetItemsProcessed(int64_t(state.iterations()) * kParticles);
    state.counters["ns_per_particle"] = benchmark::Counter(
        double(state.iterations()) * kParticles, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    ps->release();
    std::remove(file.c_str());
}

void BM_Update1000GravityParticles(benchmark::State& state) {
    runUpdate(state, 0);
}
void BM_Update1000RadialParticles(benchmark::State& state) {
    runUpdate(state, 1);
}

BENCHMARK(BM_Update1000GravityParticles);
BENCHMARK(BM_Update1000RadialParticles);

}  // namespace

BENCHMARK_MAIN();
