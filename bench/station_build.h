#pragma once
// A station's cold and warm scene build timed against decoding its pictures alone, the two
// back to back in each iteration so a busy machine slows both alike. Each bench_<station>.cpp
// instantiates these for its own station.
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

using Clock = std::chrono::steady_clock;

inline void collectPictures(engine::Node* n, std::set<std::string>& out) {
    if (auto* s = dynamic_cast<engine::Sprite*>(n); s && !s->getFileName().empty()) out.insert(s->getFileName());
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

template <class Station>
void buildAndDrop() {
    engine::Scene* scene = Station::createScene();
    benchmark::DoNotOptimize(scene);
    engine::ReleasePool::instance().drain();
}

template <class Station>
void coldDecode() {
    engine::TextureCache::instance().removeAllTextures();
    for (const std::string& f : pictures<Station>())
        benchmark::DoNotOptimize(engine::TextureCache::instance().addImage(f));
}

inline double timed(const std::function<void()>& fn) {
    auto t0 = Clock::now();
    fn();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

template <class Station>
struct Fixture {
    explicit Fixture(int level) {
        engine::Harness::Options o;
        o.assetsDir = BRIMBEL_ASSET_DIR;
        h = std::make_unique<engine::Harness>(o);
        resetGameState();
        whichLevel = level;
        pictures<Station>();
    }
    std::unique_ptr<engine::Harness> h;
};

template <class Station>
void decodeAlone(benchmark::State& state, int level) {
    Fixture<Station> f(level);
    for (auto _ : state) coldDecode<Station>();
    state.counters["pictures"] = double(pictures<Station>().size());
}

// "ratio" is build time over decode time; cold builds start from an empty picture cache.
template <class Station>
void createScene(benchmark::State& state, int level, bool cold) {
    Fixture<Station> f(level);
    double decode = 0, build = 0;
    for (auto _ : state) {
        decode += timed(coldDecode<Station>);  // leaves the cache warm
        if (cold) engine::TextureCache::instance().removeAllTextures();
        build += timed(buildAndDrop<Station>);
    }
    state.counters["ratio"] = build / decode;
}

}  // namespace station_bench
