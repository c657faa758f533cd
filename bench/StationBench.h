#pragma once
// Building a station scene with the picture cache cold and warm, against decoding the same
// pictures alone on one thread, both timed in the same iterations so a busy machine slows both
// alike. The cold build decodes on the spot as the baseline does; the cold build on workers
// lets the decode workers do it and counts until every picture is in. A station's bench
// instantiates these for its class and level:
//
//   BENCHMARK_TEMPLATE(station_bench::CreateSceneCold, DonutView, 2)->MinTime(3);
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/GameState.h"
#include "engine/core/Ref.h"
#include "engine/render/PictureDecoder.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"

namespace station_bench {

inline void collectPictures(engine::Node* n, std::set<std::string>& out) {
    if (auto* s = dynamic_cast<engine::Sprite*>(n); s && !s->getFileName().empty())
        out.insert(s->getFileName());
    for (engine::Node* c : n->getChildren()) collectPictures(c, out);
}

// Every picture a fresh station loads, found by building one.
template <class Station>
const std::vector<std::string>& pictures() {
    static std::vector<std::string> files = [] {
        std::set<std::string> found;
        engine::Scene* scene = Station::createScene();
        collectPictures(scene, found);
        engine::ReleasePool::instance().drain();
        return std::vector<std::string>(found.begin(), found.end());
    }();
    return files;
}

// Built, and (decoding on workers) every picture it asked for taken in.
template <class Station>
void buildAndDrop() {
    engine::Scene* scene = Station::createScene();
    benchmark::DoNotOptimize(scene);
    auto& cache = engine::TextureCache::instance();
    for (cache.collectFinished(); !cache.ready(); cache.collectFinished()) std::this_thread::yield();
    engine::ReleasePool::instance().drain();
}

template <class Station>
void decodeAll() {
    for (const std::string& f : pictures<Station>())
        benchmark::DoNotOptimize(engine::TextureCache::instance().addImage(f));
}

// Also waits for the workers to be idle, so no decode left over runs into the next timing.
inline void purge() {
    engine::TextureCache::instance().removeAllTextures();
    while (engine::PictureDecoder::instance().outstanding() > 0) std::this_thread::yield();
}

template <class Station, int Level>
struct Fixture {
    Fixture() {
        engine::Harness::Options o;
        o.assetsDir = BRIMBEL_ASSET_DIR;
        h = std::make_unique<engine::Harness>(o);
        resetGameState();
        whichLevel = Level;
        // The baseline decodes on this thread, one picture after another.
        engine::TextureCache::instance().setDecodeOnWorkers(false);
        pictures<Station>();
    }
    std::unique_ptr<engine::Harness> h;
};

inline double timed(const std::function<void()>& fn) {
    auto t0 = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

template <class Station, int Level>
void DecodePicturesAlone(benchmark::State& state) {
    Fixture<Station, Level> f;
    for (auto _ : state) {
        state.PauseTiming();
        purge();
        state.ResumeTiming();
        decodeAll<Station>();
    }
    state.counters["pictures"] = double(pictures<Station>().size());
}

// "ratio" is the build's time over the bare decode's; the cache is purged, untimed, before the
// decode and, for a cold build, before the build too.
template <class Station, int Level>
void createScene(benchmark::State& state, bool cold, bool onWorkers = false) {
    Fixture<Station, Level> f;
    auto& cache = engine::TextureCache::instance();
    double decode = 0, build = 0;
    for (auto _ : state) {
        purge();
        decode += timed(decodeAll<Station>);  // leaves the cache warm
        if (cold) purge();
        cache.setDecodeOnWorkers(onWorkers);
        build += timed(buildAndDrop<Station>);
        cache.setDecodeOnWorkers(false);
    }
    state.counters["ratio"] = build / decode;
}

template <class Station, int Level>
void CreateSceneCold(benchmark::State& state) {
    createScene<Station, Level>(state, true);
}

template <class Station, int Level>
void CreateSceneColdOnWorkers(benchmark::State& state) {
    createScene<Station, Level>(state, true, true);
}

template <class Station, int Level>
void CreateSceneWarm(benchmark::State& state) {
    createScene<Station, Level>(state, false);
}

}  // namespace station_bench
