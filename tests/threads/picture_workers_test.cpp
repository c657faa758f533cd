// Pictures decoded on worker threads: pending pictures, asking ahead, releasing behind, the CPU
// copy given up after a GPU upload, and the scene change that waits for its pictures. These run
// under ThreadSanitizer too (label "tsan").
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/render/PictureDecoder.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

// Each test gets its own folder of small pictures and a harness that reads from it. The cache and
// the decoder are single instances shared by the whole process, so a state such as paused workers
// outlives a test unless it is undone. Tests pause the workers to hold a picture pending, and call
// settle() to let them finish.
struct PictureWorkers : ::testing::Test {
    std::filesystem::path dir;
    std::unique_ptr<Harness> h;
    TextureCache& cache = TextureCache::instance();
    PictureDecoder& decoder = PictureDecoder::instance();

    void SetUp() override {
        // mkdtemp replaces the X's in place, so it needs a writable string, and `dir` can be taken
        // from it only after the call.
        std::string tmpl = (std::filesystem::temp_directory_path() / "brimbel-workers-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        // Width and red both follow the index, so a test can tell which file it got: p3 is 43 wide
        // with red 60, and p11 is 51 wide with red 220, still within a byte.
        for (int i = 0; i < 12; ++i) writePng("p" + std::to_string(i) + ".png", 40 + i, 30, {Uint8(20 * i), 90, 10, 255});
        // A good header over a cut-off body: only decoding finds the fault.
        writePng("whole.png", 64, 48, {1, 2, 3, 255});
        std::ifstream in(dir / "whole.png", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        // A PNG's signature and header chunk take 8 + 25 = 33 bytes, so 60 bytes keep the 64 by 48
        // size and lose most of the rest. The temporary stream closes at the end of the statement,
        // so the file is complete before the harness starts.
        std::ofstream(dir / "cut.png", std::ios::binary) << bytes.substr(0, 60);
        Harness::Options o;
        o.assetsDir = dir.string();
        h = std::make_unique<Harness>(o);
    }
    void TearDown() override {
        // Several tests end with the workers paused; they must run again before the harness goes
        // down and the next test begins.
        decoder.setPaused(false);
        h.reset();
        // With an error code the removal does not throw, so a folder that cannot be deleted does
        // not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    // PNG keeps pixels without loss, so tests can compare colours exactly. A failed ASSERT leaves
    // only this helper, not the caller.
    void writePng(const std::string& name, int w, int hgt, Color4B c) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, hgt, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
        ASSERT_EQ(IMG_SavePNG(s, (dir / name).c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
    }
    // Steps frames until the workers are through (a few seconds at most on a loaded machine).
    void settle() {
        // Waits for both the decoder to have nothing outstanding and the cache to be ready,
        // stepping a frame each time round. When the tries run out it returns without failing, and
        // the caller's own checks have to show it.
        for (int i = 0; i < 3000 && (decoder.outstanding() > 0 || !cache.ready()); ++i) {
            SDL_Delay(1);
            h->step();
        }
        // One more frame, so that whatever acts on finished pictures during a frame gets its turn.
        h->step();
    }
};

TEST_F(PictureWorkers, APendingPictureHasItsSizeAtOnceAndItsPixelsWhenAskedFor) {
    // Pausing keeps the picture pending for certain; otherwise a quick worker could finish it
    // before the first check.
    decoder.setPaused(true);
    Sprite* s = Sprite::create("p3.png");
    Texture* t = s->getTexture();
    EXPECT_FALSE(t->isReady());
    // The width is 40 + 3 = 43, known while the pixels are still to come.
    EXPECT_EQ(s->getContentSize(), (Size{43, 30}));
    // Asking for the pixels finishes the decode on this thread, paused workers or not.
    EXPECT_EQ(t->pixelAt(2, 2), (Color4B{60, 90, 10, 255}));
    EXPECT_TRUE(t->isReady());
    EXPECT_EQ(cache.unplanned(), std::vector<std::string>{"p3.png"});
}

TEST_F(PictureWorkers, PicturesAskedAheadArriveDecodedAndAreNotUnplanned) {
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i) names.push_back("p" + std::to_string(i) + ".png");
    // Names noted earlier would otherwise show up in the check that the list is empty.
    cache.clearUnplanned();
    cache.preload(names);
    settle();
    EXPECT_TRUE(cache.ready(names));
    for (const std::string& n : names) {
        Texture* t = cache.addImage(n);
        EXPECT_TRUE(t->isReady() && t->hasPixelsInMemory()) << n;
    }
    // The addImage calls above ask by name, but for pictures already preloaded, so none of them
    // counts as unplanned.
    EXPECT_TRUE(cache.unplanned().empty());
    EXPECT_EQ(cache.addImage("p5.png")->pixelAt(0, 0), (Color4B{100, 90, 10, 255}));
}

TEST_F(PictureWorkers, ABodyBrokenPastItsHeaderBecomesTheCheckerAtTheSizeLaidOut) {
    Sprite* s = Sprite::create("cut.png");
    // The sprite is in no scene, so this reference keeps it alive through the frames that settle()
    // steps. It is given back below.
    s->retain();
    EXPECT_EQ(s->getContentSize(), (Size{64, 48}));
    settle();
    EXPECT_TRUE(s->getTexture()->isPlaceholder());
    EXPECT_EQ(s->getTexture()->pixelAt(0, 0), (Color4B{255, 0, 255, 255}));
    // The failed decode must leave the size alone, or a layout made from the header would shift.
    EXPECT_EQ(s->getContentSize(), (Size{64, 48}));
    s->release();
    // The broken file is mentioned once in the log, not once a frame or once a use.
    int lines = 0;
    for (const std::string& l : h->logLines()) lines += l.find("cut.png") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(PictureWorkers, ReleasingBehindKeepsWhatIsShownListedOrJustAskedAhead) {
    Sprite* shown = Sprite::create("p0.png");
    // The retained sprite keeps p0 in use through both releases below, without it ever being
    // listed.
    shown->retain();
    cache.addImage("p1.png");  // nothing shows it
    cache.addImage("p2.png");  // listed by the running scene
    cache.preload({"p3.png"});
    settle();
    // Only p1 is neither shown, listed nor newly preloaded, so it alone leaves and the count
    // becomes 1.
    cache.releaseBehind({"p2.png"});
    EXPECT_NE(cache.getIfLoaded("p0.png"), nullptr);
    EXPECT_EQ(cache.getIfLoaded("p1.png"), nullptr);
    EXPECT_NE(cache.getIfLoaded("p2.png"), nullptr);
    EXPECT_NE(cache.getIfLoaded("p3.png"), nullptr);
    EXPECT_EQ(cache.leaving(), 1u);
    // Asked ahead is kept through one release only.
    cache.releaseBehind({});
    // The list is empty this time and p3 has used up its one release, so p2 and p3 join p1 among
    // those leaving, which makes three.
    EXPECT_EQ(cache.getIfLoaded("p3.png"), nullptr);
    EXPECT_NE(cache.getIfLoaded("p0.png"), nullptr);
    // What leaves is freed over the next frames, never less than one a frame.
    EXPECT_EQ(cache.leaving(), 3u);
    // Even a budget of zero frees one picture, taking the count from 3 to 2, so the queue always
    // drains.
    cache.freeLeaving(0);
    EXPECT_EQ(cache.leaving(), 2u);
    h->step();  // a frame's budget is plenty for small pictures
    EXPECT_EQ(cache.leaving(), 0u);
    shown->release();
}

TEST_F(PictureWorkers, ADroppedCpuCopyIsDecodedAgainUnlessThePixelsWereChanged) {
    Texture* t = cache.addImage("p4.png");
    // Asking for the surface brings the pixels into memory, so there is a copy to drop.
    t->surface();
    t->dropPixelsIfReloadable();
    EXPECT_FALSE(t->hasPixelsInMemory());
    // Reading a pixel decodes the file again; red is 20 * 4 = 80, as first written.
    EXPECT_EQ(t->pixelAt(1, 1), (Color4B{80, 90, 10, 255}));
    EXPECT_TRUE(t->hasPixelsInMemory());
    t->markDirty();
    t->dropPixelsIfReloadable();
    EXPECT_TRUE(t->hasPixelsInMemory()) << "changed pixels cannot be read back from the file";
}

// Many pictures asked ahead and by name at once, some dropped while decoding, the cache purged
// under running workers: the races ThreadSanitizer looks for.
TEST_F(PictureWorkers, AskingAheadByNameAndPurgingAllAtOnceIsSafe) {
    // No round waits for the workers, so requests, releases and purges pile up on decodes still
    // running. The start shifts with the round: round 1 preloads p1, p3 up to p11, while p0, p3,
    // p6 and p9 are asked for by name. Round 0 both releases and purges.
    for (int round = 0; round < 20; ++round) {
        std::vector<std::string> ahead;
        for (int i = round % 3; i < 12; i += 2) ahead.push_back("p" + std::to_string(i) + ".png");
        cache.preload(ahead);
        for (int i = 0; i < 12; i += 3) cache.addImage("p" + std::to_string(i) + ".png");
        h->step();
        if (round % 4 == 0) cache.releaseBehind({});
        if (round % 5 == 0) cache.removeAllTextures();
    }
    settle();
    EXPECT_TRUE(cache.ready());
    EXPECT_EQ(decoder.outstanding(), 0u);
}

// Adds a running scene that shows p0 and counts the touches it receives, so a test can see which
// scene is live and whether input gets through.
struct SceneChange : PictureWorkers {
    Scene* oldScene = nullptr;
    int touches = 0;
    void SetUp() override {
        PictureWorkers::SetUp();
        oldScene = Scene::create();
        oldScene->addChild(Sprite::create("p0.png"));
        auto* l = EventListenerTouchOneByOne::create();
        // The comma expression counts the touch and then returns true, which claims it.
        l->onTouchBegan = [this](Touch*, Event*) { return ++touches, true; };
        Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(l, oldScene);
        Director::instance().runWithScene(oldScene);
        // Finishes p0 and the first scene's start, so that only the incoming scene's pictures can
        // be pending in a test.
        settle();
    }
    // The two pictures arrive by different routes: p7 through a sprite, p8 only through the
    // scene's list. A change has to wait for both.
    Scene* incoming() {
        Scene* s = Scene::create();
        s->addChild(Sprite::create("p7.png"));
        s->setPictures({"p8.png"});
        return s;
    }
};

TEST_F(SceneChange, ARealTimeChangeWaitsForItsPicturesWithTheOldSceneRunning) {
    Director& d = Director::instance();
    d.setRealTime(true);
    // With the workers paused neither picture can arrive, so the hold lasts until the test ends
    // it.
    decoder.setPaused(true);
    Scene* next = incoming();
    d.replaceScene(next);
    h->step(3);
    EXPECT_EQ(d.getRunningScene(), oldScene);
    EXPECT_TRUE(d.isHoldingForPictures());
    h->tap({10, 10});
    EXPECT_EQ(touches, 0) << "touches wait, as in a transition";
    decoder.setPaused(false);
    settle();
    EXPECT_EQ(d.getRunningScene(), next);
    EXPECT_FALSE(d.isHoldingForPictures());
    EXPECT_TRUE(cache.ready({"p7.png", "p8.png"}));
    // The old scene's picture went with it; the new one's list stays.
    EXPECT_EQ(cache.getIfLoaded("p0.png"), nullptr);
    // No sprite shows p8, so only the new scene's list keeps it through the release of the old
    // pictures.
    EXPECT_NE(cache.getIfLoaded("p8.png"), nullptr);
}

TEST_F(SceneChange, TheFixedStepHarnessChangesAtOnceWhateverIsStillDecoding) {
    decoder.setPaused(true);
    Scene* next = incoming();
    Director::instance().replaceScene(next);
    // One frame is enough although the paused workers have decoded nothing, so fixed-step tests do
    // not depend on decoding speed.
    h->step();
    EXPECT_EQ(Director::instance().getRunningScene(), next);
}

TEST_F(SceneChange, AHoldEndsAfterTwoSecondsEvenIfAPictureNeverCame) {
    Director& d = Director::instance();
    d.setRealTime(true);
    // The workers stay paused to the end, so only the time limit can let the change through.
    decoder.setPaused(true);
    Scene* next = incoming();
    d.replaceScene(next);
    // The two advances bracket the limit: at 1.9 s the old scene still runs, and at 2.1 s the new
    // one has taken over.
    h->advance(1.9);
    EXPECT_EQ(d.getRunningScene(), oldScene);
    h->advance(0.2);
    EXPECT_EQ(d.getRunningScene(), next);
}

}  // namespace
