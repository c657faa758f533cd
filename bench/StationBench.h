#pragma once
// Building a station scene with the picture cache cold and warm, against a bare decode of the
// same pictures: SDL_image reading each file into a surface of its own, nothing cached, nothing
// converted. Both are timed in the same iterations, so a busy machine slows both alike. The
// cold build decodes on the spot, one picture after another as the bare decode does; the cold
// build on workers lets the decode workers do it and counts until every picture is in.
//
// Columns: Time and CPU are the build alone (the bare decode and the cache purges around it are
// not in them; CPU is the game thread's, the workers' is not in it); "bare_decode_ms" is the bare decode's time per iteration of a cold build, and
// "ratio" the cold build's time over it. The warm build decodes nothing and is timed alone: no
// decode, no ratio.
// A station's bench instantiates these for its class and level:
//
//   BENCHMARK_TEMPLATE(station_bench::CreateSceneCold, DonutView, 2)->MinTime(3);
#include <SDL.h>
#include <SDL_image.h>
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
    // Looked at every 0.1 ms, as a frame loop looks once a frame: spinning on the cache would
    // fight the workers for its lock and time that instead.
    for (cache.collectFinished(); !cache.ready(); cache.collectFinished())
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    engine::ReleasePool::instance().drain();
}

// What the game's own decode has to beat: each file into its own surface, freed at once.
template <class Station>
void bareDecode() {
    for (const std::string& f : pictures<Station>()) {
        SDL_Surface* s = IMG_Load((std::string(BRIMBEL_ASSET_DIR) + "/" + f).c_str());
        benchmark::DoNotOptimize(s);
        SDL_FreeSurface(s);
    }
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
    for (auto _ : state) bareDecode<Station>();
    state.counters["pictures"] = double(pictures<Station>().size());
}

template <class Station, int Level>
void createScene(benchmark::State& state, bool cold, bool onWorkers = false) {
    Fixture<Station, Level> f;
    auto& cache = engine::TextureCache::instance();
    double decode = 0, build = 0;
    if (!cold) {
        cache.setDecodeOnWorkers(false);
        buildAndDrop<Station>();  // every picture in the cache before the first timing
    }
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            purge();
            decode += timed(bareDecode<Station>);
            cache.setDecodeOnWorkers(onWorkers);
            state.ResumeTiming();
        }
        build += timed(buildAndDrop<Station>);
        if (cold) cache.setDecodeOnWorkers(false);
    }
    if (!cold) return;
    const double n = double(state.iterations());
    state.counters["bare_decode_ms"] = n > 0 ? decode / n * 1e3 : 0;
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
