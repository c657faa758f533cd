/*
 * launch() builds a harness and starts the game on it, both for a new object and for restart().
 * Teardown goes the other way round, the app before its harness.
 */
#include "autoplay/HeadlessGame.h"

#include <stdlib.h>

#include <filesystem>

#include "app/Driver.h"
#include "app/GameApp.h"
#include "app/NativeEntry.h"
#include "engine/platform/Platform.h"

HeadlessGame::HeadlessGame(engine::Harness::Options options) : options_(std::move(options)) {
    // Without a data folder the game gets a temporary one that outlives restarts.
    if (options_.dataDir.empty()) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "brimbel-play-XXXXXX").string();
        // mkdtemp fills in the X's in place. ownDir_ is set just for a folder made here, so the
        // destructor does not delete one the caller named.
        if (mkdtemp(tmpl.data())) options_.dataDir = ownDir_ = tmpl;
    }
    launch();
}

HeadlessGame::~HeadlessGame() {
    releaseGameApp();
    harness_.reset();
    if (!ownDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(ownDir_, ec);
    }
}

void HeadlessGame::setAfterFrame(std::function<void()> work) {
    work_ = std::move(work);
    if (GameApp* app = currentGameApp())
        app->setAfterFrameWork([this] {
            if (work_) work_();
        });
}

void HeadlessGame::restart() {
    releaseGameApp();
    harness_.reset();
    launch();
}

void HeadlessGame::launch() {
    harness_ = std::make_unique<engine::Harness>(options_);
    harness_->setDumpHook(&Driver::addGameState);
    engine::Platform::instance().setHeadless(true);
    GameApp* app = brimbelNativeEntry();
    app->initGLContextAttrs();
    app->applicationDidFinishLaunching();
    // Each new app needs the hook again. It looks work_ up on every frame, so work set later or
    // kept over a restart runs, and an empty one is skipped.
    app->setAfterFrameWork([this] {
        if (work_) work_();
    });
}
