#pragma once
// The scene-build benchmarks a station's bench runs: building the station with the picture cache
// cold and warm, timed against decoding the same pictures alone after the same cache purge, in
// the same iterations, so a busy machine slows both sides alike. "ratio" is build over decode.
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

using Factory = engine::Scene* (*)();

inline void collectPictures(engine::Node* n, std::set<std::string>& out) {
    if (auto* s = dynamic_cast<engine::Sprite*>(n); s && !s->getFileName().empty())
        out.insert(s->getFileName());
    for (engine::Node* c : n->getChildren()) collectPictures(c, out);
}

// Every picture a fresh station loads, found by building one.
inline std::vector<std::string> picturesOf(Factory create) {
    std::set<std::string> found;
    collectPictures(create(), found);
    engine::ReleasePool::instance().drain();
    return {found.begin(), found.end()};
}

inline double timed(const std::function<void()>& fn) {
    auto t0 = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The harness over the generated assets, the level's game state and the station's pictures.
struct Station {
    Station(Factory create, int level) : create(create) {
        engine::Harness::Options o;
        o.assetsDir = BRIMBEL_ASSET_DIR;
        h = std::make_unique<engine::Harness>(o);
        resetGameState();
        whichLevel = level;
        pictures = picturesOf(create);
    }
    void buildAndDrop() const {
        benchmark::DoNotOptimize(create());
        engine::ReleasePool::instance().drain();
    }
    void decodeAll() const {
        for (const std::string& f : pictures)
            benchmark::DoNotOptimize(engine::TextureCache::instance().addImage(f));
    }
    void coldDecode() const {
        engine::TextureCache::instance().removeAllTextures();
        decodeAll();
    }

    Factory create;
    std::unique_ptr<engine::Harness> h;
    std::vector<std::string> pictures;
};

inline void decodePicturesAlone(benchmark::State& state, Factory create, int level) {
    Station s(create, level);
    for (auto _ : state) {
        state.PauseTiming();
        engine::TextureCache::instance().removeAllTextures();
        state.ResumeTiming();
        s.decodeAll();
    }
    state.counters["pictures"] = double(s.pictures.size());
}

inline void createSceneCold(benchmark::State& state, Factory create, int level) {
    Station s(create, level);
    double decode = 0, build = 0;
    for (auto _ : state) {
        decode += timed([&] { s.coldDecode(); });
        engine::TextureCache::instance().removeAllTextures();
        build += timed([&] { s.buildAndDrop(); });
    }
    state.counters["ratio"] = build / decode;
}

inline void createSceneWarm(benchmark::State& state, Factory create, int level) {
    Station s(create, level);
    double decode = 0, build = 0;
    for (auto _ : state) {
        decode += timed([&] { s.coldDecode(); });  // leaves the cache warm
        build += timed([&] { s.buildAndDrop(); });
    }
    state.counters["ratio"] = build / decode;
}

}  // namespace station_bench
