// One frame's action update for 2,000 nodes running the kind of chains the game runs: parts of
// 0.2-1 s that end and start again (a bouncing arrow), eased glides back and forth, sequences
// inside a counted repeat (a pulse, a pause, a fade) and a hint hand's move, pause and jump home.
// The baseline is a bare loop doing the same arithmetic over plain arrays: the same parts, the
// same easing, the time left over carried into the next part. The closing line gives the ratio
// measured in this run for the mix (goal: at most 5x) and for each kind of chain alone.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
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

using engine::Vec2;

constexpr int kNodes = 2000;
constexpr float kDt = 1.0f / 60;
constexpr int kChains = 4;
const Vec2 kGlideTo{700, 400};

// Each node's part length, spread evenly over 0.2-1 s so parts end on different frames.
float partSeconds(int i) {
    float golden = float(i) * 0.618034f;
    return 0.2f + 0.8f * (golden - std::floor(golden));
}
Vec2 home(int i) {
    return {float(i % 100) * 10, float(i / 100) * 30};
}

// `chain` picks one kind for every node; -1 mixes all four, a quarter each.
int kindOf(int i, int chain) {
    return chain < 0 ? i % kChains : chain;
}

engine::Action* chainFor(int i, int chain) {
    using namespace engine;
    const float d = partSeconds(i);
    switch (kindOf(i, chain)) {
        case 0:  // the arrow over a target
            return RepeatForever::create(Sequence::create({MoveBy::create(d, {0, 30}), MoveBy::create(d, {0, -30})}));
        case 1:  // an item gliding out and back
            return RepeatForever::create(Sequence::create(
                {EaseSineInOut::create(MoveTo::create(d, kGlideTo)), EaseSineInOut::create(MoveTo::create(d, home(i)))}));
        case 2:  // a pulse, a pause and a fade, over and over
            return Repeat::create(Sequence::create({ScaleTo::create(d / 2, 1.2f), ScaleTo::create(d / 2, 1.0f),
                                                    DelayTime::create(d), FadeTo::create(d, 128),
                                                    FadeTo::create(d, 255)}),
                                  1000000);
        default:  // the hint hand: move, rest, back to the start at once
            return RepeatForever::create(
                Sequence::create({MoveTo::create(d, kGlideTo), DelayTime::create(0.2f), Place::create(home(i))}));
    }
}

void BM_ActionManagerFrame(benchmark::State& state) {
    engine::Harness h;
    engine::Scene* scene = engine::Scene::create();
    engine::Director::instance().runWithScene(scene);
    for (int i = 0; i < kNodes; ++i) {
        engine::Node* n = engine::Node::create();
        n->setPosition(home(i));
        scene->addChild(n);
        n->runAction(chainFor(i, int(state.range(0))));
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
BENCHMARK(BM_ActionManagerFrame)->DenseRange(-1, kChains - 1);

// The same chains as data, one record a node: each node walks its parts, carrying the time left
// over into the next one, with the actions' arithmetic (lerp, sine easing, rounded opacity).
struct Part {
    enum Kind : uint8_t { MoveBy, MoveTo, Scale, Fade, Delay, Place } kind;
    bool eased;
    float seconds, invSeconds;
    Vec2 value;
};
struct PlainNode {
    Vec2 pos, scale{1, 1}, start;
    float opacity = 255, startOpacity = 255, elapsed = 0;
    int part = 0, count = 0, repeatsLeft = -1;  // < 0: without end
    std::array<Part, 5> parts;
};

PlainNode plainChainFor(int i, int chain) {
    const float d = partSeconds(i);
    auto part = [](Part::Kind k, float s, Vec2 v, bool eased = false) {
        return Part{k, eased, s, s > 0 ? 1 / s : 0, v};
    };
    PlainNode n;
    n.pos = n.start = home(i);
    switch (kindOf(i, chain)) {
        case 0:
            n.parts = {part(Part::MoveBy, d, {0, 30}), part(Part::MoveBy, d, {0, -30})};
            n.count = 2;
            break;
        case 1:
            n.parts = {part(Part::MoveTo, d, kGlideTo, true), part(Part::MoveTo, d, home(i), true)};
            n.count = 2;
            break;
        case 2:
            n.parts = {part(Part::Scale, d / 2, {1.2f, 1.2f}), part(Part::Scale, d / 2, {1, 1}),
                       part(Part::Delay, d, {}), part(Part::Fade, d, {128, 0}), part(Part::Fade, d, {255, 0})};
            n.count = 5;
            n.repeatsLeft = 1000000;
            break;
        default:
            n.parts = {part(Part::MoveTo, d, kGlideTo), part(Part::Delay, 0.2f, {}), part(Part::Place, 0, home(i))};
            n.count = 3;
            break;
    }
    n.start = n.parts[0].kind == Part::Scale ? n.scale : n.pos;
    return n;
}

float sineInOut(float t) {
    return -0.5f * (std::cos(3.14159265f * t) - 1);
}

inline void apply(PlainNode& n, const Part& p, float t) {
    const float e = p.eased ? sineInOut(t) : t;
    switch (p.kind) {
        case Part::MoveBy:
            n.pos = n.start + p.value * e;
            break;
        case Part::MoveTo:
            n.pos = n.start + (p.value - n.start) * e;
            break;
        case Part::Scale:
            n.scale = n.start + (p.value - n.start) * e;
            break;
        case Part::Fade:
            n.opacity = float(std::lround(n.startOpacity + (p.value.x - n.startOpacity) * e));
            break;
        case Part::Place:
            n.pos = p.value;
            break;
        case Part::Delay:
            break;
    }
}

void BM_BareInterpolationLoop(benchmark::State& state) {
    std::vector<PlainNode> nodes(static_cast<size_t>(kNodes));
    for (int i = 0; i < kNodes; ++i) nodes[size_t(i)] = plainChainFor(i, int(state.range(0)));
    for (auto _ : state) {
        for (PlainNode& n : nodes) {
            float left = n.elapsed + kDt;
            for (;;) {
                const Part& p = n.parts[size_t(n.part)];
                if (left + 1e-4f < p.seconds) {
                    float t = left * p.invSeconds;
                    apply(n, p, t > 1 ? 1 : t);
                    n.elapsed = left;
                    break;
                }
                apply(n, p, 1);
                left -= p.seconds;
                if (++n.part == n.count) {
                    n.part = 0;
                    if (n.repeatsLeft > 0) --n.repeatsLeft;
                }
                const Part& next = n.parts[size_t(n.part)];
                n.start = next.kind == Part::Scale ? n.scale : n.pos;
                n.startOpacity = n.opacity;
            }
        }
        benchmark::DoNotOptimize(nodes.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_BareInterpolationLoop)->DenseRange(-1, kChains - 1);

// Prints as usual and keeps each benchmark's CPU time per iteration for the ratio (CPU time, so
// other work on a shared machine does not skew it).
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> perIteration;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            // Plain runs, or the median when repetitions are asked for (it arrives last).
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
            if (r.iterations > 0)
                perIteration[r.run_name.function_name + "/" + r.run_name.args] = r.GetAdjustedCPUTime();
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
    static const char* const kNames[] = {"all four mixed", "bouncing arrow", "eased glide", "pulse in a repeat",
                                         "hint hand"};
    for (int chain = -1; chain < kChains; ++chain) {
        const std::string arg = "/" + std::to_string(chain);
        auto a = reporter.perIteration.find("BM_ActionManagerFrame" + arg);
        auto b = reporter.perIteration.find("BM_BareInterpolationLoop" + arg);
        if (a == reporter.perIteration.end() || b == reporter.perIteration.end() || b->second <= 0) continue;
        std::printf("action update / bare loop, %s: %.2fx%s\n", kNames[chain + 1], a->second / b->second,
                    chain < 0 ? " (goal: at most 5x)" : "");
    }
    return 0;
}
