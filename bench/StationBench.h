#pragma once
// Timing a station's cold scene build against decoding its pictures alone, for any station:
//
//   BENCHMARK(station_bench::DecodePicturesAlone<PastaView>)->Unit(benchmark::kMillisecond);
//   BENCHMARK(station_bench::CreateSceneCold<PastaView>)->Unit(benchmark::kMillisecond)->MinTime(3);
//
// Each iteration times the bare decode and the scene build back to back, with the same cache
// purge before each, so a busy machine slows both alike; "ratio" is build time over decode time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/GameState.h"
#include "engine/core/Ref.h"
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
const std::vector<std::string>& stationPictures() {
    static std::vector<std::string> files = [] {
        std::set<std::string> found;
        engine::Scene* scene = Station::createScene();
        collectPictures(scene, found);
        engine::ReleasePool::instance().drain();
        return std::vector<std::string>(found.begin(), found.end());
    }();
    return files;
}

template <class Station>
void buildAndDrop() {
    engine::Scene* scene = Station::createScene();
    benchmark::DoNotOptimize(scene);
    engine::ReleasePool::instance().drain();
}

template <class Station>
void coldDecode() {
    engine::TextureCache::instance().removeAllTextures();
    for (const std::string& f : stationPictures<Station>())
        benchmark::DoNotOptimize(engine::TextureCache::instance().addImage(f));
}

inline double timed(const std::function<void()>& fn) {
    auto t0 = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// A harness with the game's assets, its state reset for the station's level.
template <class Station>
struct Fixture {
    explicit Fixture(int level) {
        engine::Harness::Options o;
        o.assetsDir = BRIMBEL_ASSET_DIR;
        h = std::make_unique<engine::Harness>(o);
        resetGameState();
        whichLevel = level;
        stationPictures<Station>();
    }
    std::unique_ptr<engine::Harness> h;
};

template <class Station>
void DecodePicturesAlone(benchmark::State& state, int level) {
    Fixture<Station> f(level);
    for (auto _ : state) coldDecode<Station>();
    state.counters["pictures"] = double(stationPictures<Station>().size());
}

template <class Station>
void CreateSceneCold(benchmark::State& state, int level) {
    Fixture<Station> f(level);
    double decode = 0, build = 0;
    for (auto _ : state) {
        decode += timed(coldDecode<Station>);
        engine::TextureCache::instance().removeAllTextures();
        build += timed(buildAndDrop<Station>);
    }
    state.counters["ratio"] = build / decode;
}

template <class Station>
void CreateSceneWarm(benchmark::State& state, int level) {
    Fixture<Station> f(level);
    double decode = 0, build = 0;
    for (auto _ : state) {
        decode += timed(coldDecode<Station>);  // leaves the cache warm
        build += timed(buildAndDrop<Station>);
    }
    state.counters["ratio"] = build / decode;
}

}  // namespace station_bench
