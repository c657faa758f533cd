#pragma once
// How every station's benchmark times its scene: a build with a cold picture cache against
// decoding the same pictures alone, both after the same cache purge and timed back to back in
// each iteration, so a busy machine slows both alike ("ratio" is build time over decode time).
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

inline double timed(const std::function<void()>& fn) {
    auto t0 = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

template <class Station, int Level>
struct StationBench {
    // Every picture a fresh station shows, found by building one.
    static const std::vector<std::string>& pictures() {
        static std::vector<std::string> files = [] {
            std::set<std::string> found;
            std::function<void(engine::Node*)> collect = [&](engine::Node* n) {
                if (auto* s = dynamic_cast<engine::Sprite*>(n); s && !s->getFileName().empty())
                    found.insert(s->getFileName());
                for (engine::Node* c : n->getChildren()) collect(c);
            };
            engine::Scene* scene = Station::createScene();
            collect(scene);
            engine::ReleasePool::instance().drain();
            return std::vector<std::string>(found.begin(), found.end());
        }();
        return files;
    }

    static void buildAndDrop() {
        engine::Scene* scene = Station::createScene();
        benchmark::DoNotOptimize(scene);
        engine::ReleasePool::instance().drain();
    }
    static void decodeAll() {
        for (const std::string& f : pictures()) benchmark::DoNotOptimize(engine::TextureCache::instance().addImage(f));
    }
    static void coldDecode() {
        engine::TextureCache::instance().removeAllTextures();
        decodeAll();
    }

    struct Fixture {
        Fixture() {
            engine::Harness::Options o;
            o.assetsDir = BRIMBEL_ASSET_DIR;
            h = std::make_unique<engine::Harness>(o);
            resetGameState();
            whichLevel = Level;
            pictures();
        }
        std::unique_ptr<engine::Harness> h;
    };

    static void decodePicturesAlone(benchmark::State& state) {
        Fixture f;
        for (auto _ : state) {
            state.PauseTiming();
            engine::TextureCache::instance().removeAllTextures();
            state.ResumeTiming();
            decodeAll();
        }
        state.counters["pictures"] = double(pictures().size());
    }
    static void createSceneCold(benchmark::State& state) {
        Fixture f;
        double decode = 0, build = 0;
        for (auto _ : state) {
            decode += timed(coldDecode);
            engine::TextureCache::instance().removeAllTextures();
            build += timed(buildAndDrop);
        }
        state.counters["ratio"] = build / decode;
    }
    // The same with the cache left warm by the decode.
    static void createSceneWarm(benchmark::State& state) {
        Fixture f;
        double decode = 0, build = 0;
        for (auto _ : state) {
            decode += timed(coldDecode);
            build += timed(buildAndDrop);
        }
        state.counters["ratio"] = build / decode;
    }
};
