// One frame of 1,000 sprites (mixed sizes, rotations, opacities) drawn by the engine through the
// software renderer, against a bare SDL loop drawing the same pictures with SDL_RenderCopyEx on
// an identical software renderer. The closing line gives engine / bare as a ratio (goal <= 1.2).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <random>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace {

// Builds one list of sprite placements from a fixed seed and draws it by two routes onto software
// renderers of equal size, timing each. The pictures and placements sit in one shared scene
// object, so each benchmark draws the same data and does its setup outside the timed loop. A
// reporter stores the per-frame times by function name, and main divides two of them once the runs
// have ended.
constexpr int kW = 1400, kH = 768, kSprites = 1000;

struct Placement {
    // Index into Scene::surfaces; both drawing routes also use it to index their own texture
    // lists, which they fill in the same order.
    int picture;
    // x and y are the sprite's centre in pixels with y running down; rotation is in degrees.
    float x, y, rotation, scale;
    uint8_t opacity;
};

struct Scene {
    std::vector<SDL_Surface*> surfaces;  // the pictures, RGBA
    std::vector<Placement> sprites;

    Scene() {
        const int sizes[][2] = {{24, 24}, {48, 32}, {64, 64}, {96, 80}, {128, 128}, {200, 120}};
        for (auto& s : sizes) {
            SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, s[0], s[1], 32, SDL_PIXELFORMAT_RGBA32);
            auto* px = static_cast<uint32_t*>(surf->pixels);
            for (int y = 0; y < s[1]; ++y)
                for (int x = 0; x < s[0]; ++x) {
                    // A rounded blob with a soft edge, like the game's art.
                    float dx = (x + 0.5f) / s[0] - 0.5f, dy = (y + 0.5f) / s[1] - 0.5f;
                    // Squared distance from the centre in units of the picture's size, so 0.25 is
                    // the ellipse touching the edges. In a 24x24 picture the pixel (0, 12) gives
                    // about 0.230 and falls in the half-transparent rim.
                    float d = dx * dx + dy * dy;
                    uint32_t a = d < 0.2f ? 255 : d < 0.25f ? 128 : 0;
                    // The pitch is in bytes and may include padding, so the row offset comes from
                    // it and not from the width.
                    px[y * surf->pitch / 4 + x] =
                        SDL_MapRGBA(surf->format, uint8_t(x * 5), uint8_t(y * 3), 180, uint8_t(a));
                }
            surfaces.push_back(surf);
        }
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> ux(0, kW), uy(0, kH), rot(0, 360), sc(0.5f, 1.5f);
        std::uniform_int_distribution<int> pic(0, int(surfaces.size()) - 1), op(60, 255);
        // A braced list evaluates its elements left to right, so the random draws happen in a
        // fixed order; reordering them changes the scene.
        for (int i = 0; i < kSprites; ++i)
            sprites.push_back({pic(rng), ux(rng), uy(rng), rot(rng), sc(rng), uint8_t(op(rng))});
    }
    ~Scene() {
        for (auto* s : surfaces) SDL_FreeSurface(s);
    }
};

// Built on the first call and kept until the program exits, so repeated runs of a benchmark reuse
// it.
Scene& scene() {
    static Scene s;
    return s;
}

// Time per frame by benchmark function name, written by RatioReporter and read by main.
std::map<std::string, double> gTimes;

// skew: the whole scene squashed vertically, so every rotated sprite becomes a parallelogram
// and takes the textured-triangle path instead of SDL_RenderCopyEx.
void drawEngineSprites(benchmark::State& state, bool skew) {
    Scene& sc = scene();
    auto renderer = engine::SdlRenderer::createSoftware(kW, kH, {float(kW), float(kH)});
    std::vector<engine::Texture*> textures;
    for (SDL_Surface* s : sc.surfaces)
        textures.push_back(engine::Texture::createFromSurface(SDL_DuplicateSurface(s), "bench"));
    // These references, and the one on the root, keep the objects alive across the pool drain
    // below; the releases after the loop balance them.
    for (auto* t : textures) t->retain();
    engine::Node* root = engine::Node::create();
    root->retain();
    if (skew) root->setScale(1.0f, 0.8f);
    for (const Placement& p : sc.sprites) {
        engine::Sprite* s = engine::Sprite::createWithTexture(textures[size_t(p.picture)]);
        // The engine's y runs up while the placement's runs down: p.y = 168 becomes 600.
        s->setPosition(p.x, float(kH) - p.y);
        s->setRotation(p.rotation);
        s->setScale(p.scale);
        s->setOpacity(p.opacity);
        root->addChild(s);
    }
    // Empties the pool before the loop, so leftovers from the setup are not part of the measured
    // frames.
    engine::ReleasePool::instance().drain();
    for (auto _ : state) {
        renderer->beginFrame({30, 30, 40, 255});
        root->visit(*renderer, engine::AffineTransform::identity(), 255);
        renderer->endFrame();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSprites);
    root->release();
    for (auto* t : textures) t->release();
    engine::ReleasePool::instance().drain();
}

void BM_EngineSprites(benchmark::State& state) {
    drawEngineSprites(state, false);
}
// For information (no bare-SDL counterpart draws parallelograms).
void BM_EngineSkewedSprites(benchmark::State& state) {
    drawEngineSprites(state, true);
}

void BM_BareSdlRenderCopyEx(benchmark::State& state) {
    Scene& sc = scene();
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    std::vector<SDL_Texture*> textures;
    for (SDL_Surface* s : sc.surfaces) {
        SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
        // Without blending, neither the soft rims nor the per-sprite opacity would show.
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        textures.push_back(t);
    }
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 30, 30, 40, 255);
        SDL_RenderClear(r);
        for (const Placement& p : sc.sprites) {
            SDL_Texture* t = textures[size_t(p.picture)];
            SDL_Surface* s = sc.surfaces[size_t(p.picture)];
            float w = float(s->w) * p.scale, h = float(s->h) * p.scale;
            // Turns the centre into a top-left corner: a 64-pixel picture at scale 1.5 is 96 wide,
            // so x = 300 starts at 252. The null centre passed below makes SDL rotate about the
            // middle of this rectangle.
            SDL_FRect dst{p.x - w / 2, p.y - h / 2, w, h};
            // Alpha belongs to the texture, which many sprites share, so it has to be set again
            // before each copy.
            SDL_SetTextureAlphaMod(t, p.opacity);
            SDL_RenderCopyExF(r, t, nullptr, &dst, double(p.rotation), nullptr, SDL_FLIP_NONE);
        }
        // SDL may queue draw calls; flushing makes their work count in the iteration that issued
        // them.
        SDL_RenderFlush(r);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSprites);
    // The renderer draws into the target surface, so the surface is freed last.
    for (auto* t : textures) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}

BENCHMARK(BM_EngineSprites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSdlRenderCopyEx)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineSkewedSprites)->Unit(benchmark::kMillisecond);

// Prints the usual table and keeps each run's time per frame for the closing ratio.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // A later entry for the same function overwrites an earlier one, so with repetitions the
        // median replaces the single runs once it is reported.
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration || r.aggregate_name == "median")
                gTimes[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A command-line filter can leave either benchmark out; checking first also keeps operator[]
    // from inserting a zero time.
    if (gTimes.count("BM_EngineSprites") && gTimes.count("BM_BareSdlRenderCopyEx")) {
        double ratio = gTimes["BM_EngineSprites"] / gTimes["BM_BareSdlRenderCopyEx"];
        std::printf("ratio engine/bare SDL (1000 sprites, one frame): %.3f (goal <= 1.2)\n", ratio);
    }
    benchmark::Shutdown();
    return 0;
}
