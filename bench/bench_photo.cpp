// The cost of the dish photo: capture_photo (cache purge, off-screen draw, read-back, PNG write)
// against writing an equal 1400 x 768 PNG alone, both in the same run. The ratio says how much
// the drawing adds to the encoding that any photo must pay.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/render/Renderer.h"
#include "engine/runtime/Director.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "common/GameState.h"
#include "decoration/DecorationView.h"

namespace {

// A pizza with an item in every category, in a headless game with the software renderer.
struct DressedDish {
    DressedDish() {
        engine::Harness::Options o;
        o.assetsDir = BRIMBEL_ASSET_DIR;
        o.softwareRenderer = true;
        h = std::make_unique<engine::Harness>(o);
        resetGameState();
        whichLevel = DecorationViewNo = 4;
        engine::Director::instance().runWithScene(DecorationView::createScene());
        h->step();
        view = dynamic_cast<DecorationView*>(h->findByClass("DecorationView"));
        for (int k = 1; k <= view->dish->categoryCount; ++k) {
            view->OnButtonClick(view->categoryButtons[k - 1]);
            view->OnButtonClickThumb(view->itemButtons[k - 1][1]);
        }
        h->advance(3.0);
    }
    std::unique_ptr<engine::Harness> h;
    DecorationView* view = nullptr;
};

void BM_CapturePhoto(benchmark::State& state) {
    DressedDish d;
    for (auto _ : state) {
        d.view->dishLayer->setVisible(true);
        d.view->capture_photo();
        benchmark::DoNotOptimize(d.view->photoTaken);
    }
    if (!d.view->photoTaken) state.SkipWithError("the photo was not written");
}

void BM_EncodePngAlone(benchmark::State& state) {
    DressedDish d;
    engine::Renderer* r = d.h->renderer();
    std::unique_ptr<engine::RenderTarget> target = r->createTarget(1400, 768);
    r->beginTarget(*target, {0, 0, 0, 0});
    d.view->dishLayer->visit(*r, d.view->nodeToWorldTransform(), 255);
    r->endTarget(*target);
    const std::string path = d.h->dataDir() + "Encoded.png";
    bool ok = true;
    for (auto _ : state) {
        ok = target->savePng(path) && ok;
        benchmark::DoNotOptimize(ok);
    }
    if (!ok) state.SkipWithError("the PNG was not written");
}

BENCHMARK(BM_EncodePngAlone)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CapturePhoto)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
