/*
 * Carries out a parsed command line: settings and the asset folder first, then one of three ways
 * to run. Play modes that run headless take over completely; otherwise a script drives the game
 * through a Harness, or the game opens in a window. Both of the latter prepare paths, random seed
 * and platform before they create and launch the app, and release it when the run is over. The
 * returned number is meant as the process's exit code.
 */
#include "app/Driver.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>

#include "app/GameApp.h"
#include "common/GameState.h"
#include "app/NativeEntry.h"
#include "common/ParentSettings.h"
#include "common/Settings.h"
#include "autoplay/PlayModes.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/WindowRunner.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/render/TextureCache.h"
#include "engine/testing/Harness.h"
#include "engine/testing/ScriptRunner.h"

namespace {

// Also returned when the script file cannot be opened, not just for a bad line in it.
constexpr int kBadScript = 2;

// True when some line of the script asks for a screenshot: only then is the software renderer
// worth drawing every frame with.
bool wantsShots(const std::string& script) {
    // Looks at the first four characters after the indent: "  shot a.png" counts, "# shot a.png"
    // does not, since its first character is '#'.
    std::istringstream in(script);
    std::string line;
    while (std::getline(in, line)) {
        const size_t start = line.find_first_not_of(" \t");
        if (start != std::string::npos && line.compare(start, 4, "shot") == 0) return true;
    }
    return false;
}

// Ties the log sink to a scope, so early returns remove it too. Copying is forbidden because two
// owners would remove the same id twice.
class VerboseLog {
public:
    explicit VerboseLog(bool on) {
        if (on) id_ = engine::addStderrLogSink();
    }
    ~VerboseLog() {
        if (id_ >= 0) engine::removeLogSink(id_);
    }
    VerboseLog(const VerboseLog&) = delete;
    VerboseLog& operator=(const VerboseLog&) = delete;

private:
    // -1 means no sink was added, and the destructor then has nothing to remove.
    int id_ = -1;
};

}  // namespace

// Installed as the harness's dump hook. It adds the keys "state" and "store" to the dump it is
// given and leaves the others alone; the values are the game's globals at the moment of the call.
void Driver::addGameState(nlohmann::json& dump) {
    dump["state"] = {
        {"whichLevel", whichLevel},
        {"RedirectView", RedirectView},
        {"DecorationViewNo", DecorationViewNo},
        {"PopupType", PopupType},
        {"sound", sound},
        {"isVideoWatch", isVideoWatch.load()},
        {"isIphone5", isIphone5},
    };
    // Starts as an object because a default json value is null: an empty store is then dumped as
    // {}.
    nlohmann::json store = nlohmann::json::object();
    for (const auto& [key, value] : engine::KeyValueStore::instance().all()) store[key] = value;
    dump["store"] = std::move(store);
}

int Driver::run() {
    // Settings come before any mode starts, so each mode sees the same choices. Play modes are
    // asked before the headless flag is looked at, as runHeadless() needs a script and they have
    // none.
    applySettings();
    if (!findAssets()) return 1;
    if (PlayModes::runsHeadless(opts_)) return PlayModes::runHeadless(opts_);
    return opts_.headless ? runHeadless() : runWindowed();
}

// Without its pictures the game would open on a black window: say where they were looked for
// instead, on one line. Once found, every mode is handed the folder itself.
bool Driver::findAssets() {
    const std::string exe = engine::executablePath(opts_.argv0);
    const std::string dir = engine::resolveAssetsPathForExecutable(opts_.assetsDir, exe);
    if (engine::isDirectory(dir)) {
        opts_.assetsDir = dir;
        return true;
    }
    // A folder named by the user gets its own message with just that path; the list of searched
    // places is for when none was named.
    if (!opts_.assetsDir.empty()) {
        std::fprintf(stderr, "brimbel: --assets %s: no such folder\n", dir.c_str());
        return false;
    }
    std::string places;
    for (const std::string& place : engine::assetsSearchPath(exe)) places += (places.empty() ? "" : ", ") + place;
    std::fprintf(stderr, "brimbel: no asset folder found (looked in %s); reinstall the game or name one with --assets DIR\n",
                 places.c_str());
    return false;
}

void Driver::applySettings() {
    Settings& s = Settings::instance();
    // The environment is loaded first so that the command line can override it; the other way
    // round it could replace what the user typed.
    s.loadFromEnvironment();
    if (!opts_.rateUrl.empty()) s.setRateUrl(opts_.rateUrl);
    if (!opts_.storeUrl.empty()) s.setStoreUrl(opts_.storeUrl);
    ParentSettings& parents = ParentSettings::instance();
    // The optional is tested for being set, so "--parental-gate off" does reach overrideGate(),
    // with false.
    if (opts_.parentalGate) parents.overrideGate(*opts_.parentalGate);
    if (opts_.easyTouch) parents.overrideEasyTouch(*opts_.easyTouch);
}

int Driver::runHeadless() {
    std::string script;
    if (opts_.script == "-") {
        // Read whole into memory because the text is needed twice, for wantsShots() and for the
        // run, and standard input cannot be read again.
        script.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
        std::ifstream file(opts_.script, std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "brimbel: cannot read the script %s\n", opts_.script.c_str());
            return kBadScript;
        }
        script.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    // Made before the harness, so it is destroyed after it and log lines from the harness's setup
    // and teardown are printed too.
    VerboseLog verbose(opts_.verbose);
    engine::Harness::Options ho;
    ho.assetsDir = opts_.assetsDir;
    ho.dataDir = engine::resolveWritablePath(opts_.dataDir);
    // A fixed default seed makes runs of the same script repeatable.
    ho.seed = opts_.seed.value_or(1);
    ho.windowPixels = opts_.size;
    ho.softwareRenderer = wantsShots(script);
    engine::Harness harness(ho);
    harness.setDumpHook(&Driver::addGameState);
    engine::Platform::instance().setHeadless(true);

    // The harness has to be up before the app launches, and the app is released below while the
    // harness still exists.
    GameApp* app = brimbelNativeEntry();
    app->initGLContextAttrs();
    app->applicationDidFinishLaunching();

    std::istringstream in(script);
    const engine::ScriptResult result = engine::runScript(harness, in);
    if (result.exitCode != 0 && !result.message.empty()) {
        const char* where = opts_.script == "-" ? "standard input" : opts_.script.c_str();
        if (result.message.find("line " + std::to_string(result.badLine)) != std::string::npos) {
            std::fprintf(stderr, "brimbel: %s: %s\n", where, result.message.c_str());
        } else {
            std::fprintf(stderr, "brimbel: %s line %d: %s\n", where, result.badLine, result.message.c_str());
        }
    }
    releaseGameApp();
    return result.exitCode;
}

int Driver::runWindowed() {
    std::string why;
    // Asked before anything is set up, so this failure has nothing to undo.
    if (!engine::windowAvailable(&why)) {
        // Point at the headless form of what was asked for.
        const std::string instead =
            opts_.autoplay.empty() ? "brimbel --headless --script FILE" : "brimbel --headless --autoplay " + opts_.autoplay;
        std::fprintf(stderr, "brimbel: no display to open a window on (%s); to run without one: %s\n",
                     why.empty() ? "none found" : why.c_str(), instead.c_str());
        return 1;
    }
    // Kept by what runs after the loop: in a browser this frame is gone by then.
    auto verbose = std::make_shared<VerboseLog>(opts_.verbose);
    // These calls set by hand what the headless run passes to the harness as options. They come
    // before the app is created, so it starts with its folders and seed in place.
    engine::setWritablePath(engine::resolveWritablePath(opts_.dataDir));
    const std::string& assets = opts_.assetsDir;
    engine::TextureCache::instance().setSearchPath(assets);
    engine::AudioEngine::instance().setSearchPath(assets);
    engine::Platform::instance().setHeadless(false);
    // Tests for a given seed, so "--seed 0" is honoured; otherwise each run draws a new one.
    engine::seedRandom(opts_.seed ? *opts_.seed : std::random_device{}());

    GameApp* app = brimbelNativeEntry();
    app->initGLContextAttrs();
    auto windowedPlay = std::make_shared<PlayModes>(opts_, *app);  // --autoplay in the window, when asked
    engine::WindowOptions w;
    w.title = GameApp::kTitle;
    w.windowSize = opts_.size;
    w.fullscreen = opts_.fullscreen;
    // In a browser the page runs the loop and runWindow does not return: what follows the game
    // runs from the page's frame callback once it ends, so it owns what it needs.
    return engine::runWindow(*app, w, [windowedPlay, verbose](int rc) {
        // The game is released first, then the play modes get the loop's code and have the last
        // word on the exit code.
        releaseGameApp();
        return windowedPlay->exitCode(rc);
    });
}
