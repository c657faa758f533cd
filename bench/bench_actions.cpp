// One frame's action update for 2,000 nodes, each running a sequence of move, scale and fade,
// against a bare loop that interpolates the same 2,000 positions in plain arrays. The closing
// line gives the ratio measured in this run (goal: at most 5x).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/runtime/ActionManager.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

namespace {

constexpr int kNodes = 2000;
constexpr float kDt = 1.0f / 60;
// Long enough that no move ends while the benchmark runs: every frame interpolates.
constexpr float kDuration = 1.0e6f;

void BM_ActionManagerFrame(benchmark::State& state) {
    engine::Harness h;
    engine::Scene* scene = engine::Scene::create();
    engine::Director::instance().runWithScene(scene);
    for (int i = 0; i < kNodes; ++i) {
        engine::Node* n = engine::Node::create();
        n->setPosition(float(i % 100), float(i / 100));
        scene->addChild(n);
        n->runAction(engine::Sequence::create({engine::MoveTo::create(kDuration, {700, 400}),
                                               engine::ScaleTo::create(kDuration, 2),
                                               engine::FadeTo::create(kDuration, 0)}));
    }
    h.step();  // release the creation references; the actions start from the next frame
    engine::ActionManager& am = engine::Director::instance().getActionManager();
    for (auto _ : state) {
        am.beginFrame();
        am.update(kDt);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_ActionManagerFrame);

void BM_BareInterpolationLoop(benchmark::State& state) {
    struct V {
        float x, y;
    };
    std::vector<V> from(kNodes), to(kNodes, V{700, 400}), value(kNodes);
    std::vector<float> elapsed(kNodes, 0), duration(kNodes, kDuration);
    for (int i = 0; i < kNodes; ++i) from[size_t(i)] = {float(i % 100), float(i / 100)};
    for (auto _ : state) {
        for (size_t i = 0; i < size_t(kNodes); ++i) {
            elapsed[i] += kDt;
            float t = std::min(1.0f, elapsed[i] / duration[i]);
            value[i].x = from[i].x + (to[i].x - from[i].x) * t;
            value[i].y = from[i].y + (to[i].y - from[i].y) * t;
        }
        benchmark::DoNotOptimize(value.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_BareInterpolationLoop);

// For insight only: the same three-part sequence (phase, carried time, per-part end values)
// written over plain arrays, to tell the cost of sequencing from the cost of the object model.
void BM_PlainArraySequence(benchmark::State& state) {
    struct V {
        float x, y;
    };
    const size_t n = size_t(kNodes);
    std::vector<V> pos(n), from(n), to(n, V{700, 400});
    std::vector<float> scale(n, 1), opacity(n, 255), elapsed(n, 0), startScale(n, 1), startOpacity(n, 255);
    std::vector<int> phase(n, 0);
    for (size_t i = 0; i < n; ++i) pos[i] = from[i] = {float(i % 100), float(i / 100)};
    for (auto _ : state) {
        for (size_t i = 0; i < n; ++i) {
            elapsed[i] += kDt;
            float t = std::min(1.0f, elapsed[i] / kDuration);
            switch (phase[i]) {
                case 0:
                    pos[i].x = from[i].x + (to[i].x - from[i].x) * t;
                    pos[i].y = from[i].y + (to[i].y - from[i].y) * t;
                    break;
                case 1:
                    scale[i] = startScale[i] + (2 - startScale[i]) * t;
                    break;
                case 2:
                    opacity[i] = startOpacity[i] * (1 - t);
                    break;
                default:
                    break;
            }
            if (t >= 1 && phase[i] < 3) {
                ++phase[i];
                elapsed[i] -= kDuration;
            }
        }
        benchmark::DoNotOptimize(pos.data());
        benchmark::DoNotOptimize(scale.data());
        benchmark::DoNotOptimize(opacity.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_PlainArraySequence);

// Prints as usual and keeps each benchmark's CPU time per iteration for the ratio (CPU time, so
// other work on a shared machine does not skew it).
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> perIteration;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            // Plain runs, or the median when repetitions are asked for (it arrives last).
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
            if (r.iterations > 0) perIteration[r.run_name.function_name] = r.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto a = reporter.perIteration.find("BM_ActionManagerFrame");
    auto b = reporter.perIteration.find("BM_BareInterpolationLoop");
    if (a != reporter.perIteration.end() && b != reporter.perIteration.end() && b->second > 0)
        std::printf("action update / bare loop: %.2fx (goal: at most 5x)\n", a->second / b->second);
    auto c = reporter.perIteration.find("BM_PlainArraySequence");
    if (a != reporter.perIteration.end() && c != reporter.perIteration.end() && c->second > 0)
        std::printf("action update / plain-array sequence (for insight): %.2fx\n", a->second / c->second);
    return 0;
}
