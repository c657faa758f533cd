#include "app/GameApp.h"

#include <cstdio>
#include <string>

#include "common/GameState.h"
#include "common/ParentSettings.h"
#include "common/Plinket.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Paths.h"
#include "engine/render/RendererFactory.h"
#include "engine/runtime/Director.h"
#include "decoration/DecorationView.h"
#include "screens/MainScreen.h"

namespace {

constexpr float kFrameInterval = 1.0f / 60;

struct DeviceRow {
    float width, height;
    const char* label;
    bool tallPhone;
};
// Compared in either orientation; the first row that matches wins.
constexpr DeviceRow kDevices[] = {
    {2048, 1536, "I PAD AIR or RETINA", false},
    {960, 640, "IPHONE 4", false},
    {1136, 1280, "IPHONE 5 or 5s", true},
    {1334, 750, "IPHONE 6", true},
    {2208, 1242, "IPHONE 6+", true},
};

std::string levelKey(int n) {
    char key[32];
    std::snprintf(key, sizeof key, kKeyLevelOpenFormat, n);
    return key;
}

}  // namespace

GameApp::GameApp() = default;
GameApp::~GameApp() = default;

void GameApp::initGLContextAttrs() {
    engine::SurfaceAttributes a;
    a.red = 8;
    a.green = 8;
    a.blue = 8;
    a.alpha = 8;
    a.depth = 24;
    a.stencil = 8;
    a.multisamplingCount = 0;
    engine::Application::setSurfaceAttributes(a);
}

bool GameApp::applicationDidFinishLaunching() {
    engine::Director& director = engine::Director::instance();

    // 1. The platform normally attaches the view (window or headless surface) first.
    if (!director.getRenderer()) {
        engine::Size frame = director.getFrameSize();
        ownView_ = engine::createNullRenderer(frame);
        director.setRenderer(ownView_.get());
    }

    // 2. Frame interval.
    director.setAnimationInterval(kFrameInterval);

    // 3. Design resolution from the window's shape; stretched over the whole window.
    const engine::Size frame = director.getFrameSize();
    if (frame.width > frame.height) {
        director.setDesignResolutionSize(1400, 768);
    } else {
        director.setDesignResolutionSize(768, 1400);
    }
    if (engine::Renderer* r = director.getRenderer()) r->setDesignSize(director.getWinSize());

    // 4. Music from launch on; only its volume ever changes.
    engine::AudioEngine::instance().playBackgroundMusic("BackgroundMusic.mp3", true);

    // 5.
    checkDevice();

    // 6 and 7.
    prepareStoredKeys();
    // A photo save cut short (a crash, a kill) leaves its temporary beside the photo; the
    // photo itself is still whole. The store clears its own when it opens.
    engine::removeStaleTemporaries(engine::getWritablePath() + DecorationView::kPhotoFile);

    // 8.
    director.runWithScene(MainScreen::createScene());
    setAfterFrameWork(launchWork_);
    return true;
}

void GameApp::setAfterFrameWork(std::function<void()> extra) {
    engine::Director::instance().setAfterFrameHook([extra = std::move(extra)] {
        Plinket::deliverPendingLogLines();
        if (extra) extra();
    });
}

void GameApp::prepareStoredKeys() {
    engine::KeyValueStore& store = engine::KeyValueStore::instance();
    const std::string file = engine::getWritablePath() + kStoreFile;
    if (store.file() != file) store.open(file);

    // Without a writable folder the keys live in memory only; the store says so once, at the
    // first save that fails, and the game plays on.
    auto flush = [&] { store.flush(); };

    // A missing key (fresh install, or a damaged store that was set aside) reads as false. One
    // that holds something else than a boolean (a store edited by hand) was still written by a
    // game that ran: it is kept, and so is every level key that is there.
    const bool firstLaunch =
        !store.hasKey(kKeyIsFirst) || (store.isBool(kKeyIsFirst) && !store.getBoolForKey(kKeyIsFirst, false));
    if (firstLaunch) {
        store.setBoolForKey(kKeyIsFirst, true);
        flush();
        for (int n = 1; n <= 7; ++n) {
            if (store.hasKey(levelKey(n))) continue;
            store.setBoolForKey(levelKey(n), false);
            flush();
        }
    }
    for (int n = 1; n <= 4; ++n) store.setBoolForKey(levelKey(n), true);
    // Kept on disk too, so the file says what the game plays with.
    flush();
    ParentSettings::instance().load();
}

void GameApp::checkDevice() {
    const engine::Size size = engine::Director::instance().getWinSize();
    const char* label = "IPAD";
    for (const DeviceRow& row : kDevices) {
        const bool same = size.width == row.width && size.height == row.height;
        const bool turned = size.width == row.height && size.height == row.width;
        if (same || turned) {
            label = row.label;
            if (row.tallPhone) isIphone5 = true;
            break;
        }
    }
    engine::log("Device : %s \nWinSize :-> Width : %0.2f || Height : %0.2f", label, size.width, size.height);
}

void GameApp::applicationDidEnterBackground() {
    engine::Director::instance().stopAnimation();
    engine::AudioEngine::instance().setEffectsVolume(0.0f);
    engine::AudioEngine::instance().setBackgroundMusicVolume(0.0f);
}

void GameApp::applicationWillEnterForeground() {
    engine::Director::instance().startAnimation();
    // The title screen's switch still says off: the music stays off with it.
    engine::AudioEngine::instance().setBackgroundMusicVolume(sound == 1 ? 0.0f : 0.7f);
    engine::AudioEngine::instance().setEffectsVolume(1.0f);
}
