/*
 * Runs the engine under a test's control: it sets up the Director, steps frames of fixed length,
 * injects input and reads back the scene, the log and screenshots. Touches and keys are queued
 * first and then delivered by the frame stepped after them. The constructor and destructor reset
 * process-wide objects such as the Director and the audio engine, so one harness must be gone
 * before the next is made.
 */
#include "engine/testing/Harness.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/audio/AudioEngine.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/render/RendererFactory.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TtfTextRasterizer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"

namespace engine {

struct Harness::Impl {
    std::unique_ptr<Renderer> renderer;
};

Harness::Harness() : Harness(Options{}) {}

Harness::Harness(Options o) : opts_(std::move(o)), impl_(std::make_unique<Impl>()) {
    Director& d = Director::instance();
    d.reset();
    AudioEngine::instance().reset();
    seedRandom(opts_.seed);
    Platform::instance().setHeadless(true);
    // The sink captures this, so the destructor has to remove it. logs_ keeps the newest
    // kLogLinesKept lines, while each line is also recorded in the event log.
    logSink_ = addLogSink([this](const std::string& tag, const std::string& line) {
        logs_.push_back(line);
        if (logs_.size() > kLogLinesKept) logs_.pop_front();
        EventLog::instance().record("log", {{"tag", tag}, {"line", line}});
    });
    if (!opts_.assetsDir.empty()) {
        TextureCache::instance().setSearchPath(opts_.assetsDir);
        AudioEngine::instance().setSearchPath(opts_.assetsDir);
    }
    dataDir_ = opts_.dataDir;
    if (dataDir_.empty()) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "brimbel-harness-XXXXXX").string();
        // Replaces the X's in tmpl with a unique name. Only a folder made here is marked as owned,
        // so the destructor leaves a caller's dataDir alone.
        if (mkdtemp(tmpl.data())) {
            dataDir_ = tmpl;
            ownsDataDir_ = true;
        } else {
            log("cannot make a temporary data folder");
        }
    }
    if (!dataDir_.empty()) {
        if (dataDir_.back() != '/') dataDir_ += '/';
        setWritablePath(dataDir_);
    }

    Size px = opts_.windowPixels;
    // One side at zero or below replaces both with the default. A window of 2800 x 1536 gets the
    // design 1400 x 768, and one of 900 x 900 gets 768 x 1400.
    if (px.width <= 0 || px.height <= 0) px = {1400, 768};
    // The design space follows the window's orientation (a square window is portrait); exact fit
    // maps one onto the other.
    Size design = px.width > px.height ? Size{1400, 768} : Size{768, 1400};
    if (opts_.softwareRenderer) {
        impl_->renderer = createSoftwareRenderer(int(px.width), int(px.height), design);
        if (impl_->renderer)
            installDefaultTextRasterizer();
        else
            log("no software renderer: screenshots will fail");
    }
    // Covers both a harness that didn't ask for the software renderer and one where creating it
    // failed.
    if (!impl_->renderer) impl_->renderer = createNullRenderer(design);
    d.setFrameSize(px);
    d.setRenderer(impl_->renderer.get());
    d.setDesignResolutionSize(design.width, design.height);
}

Harness::~Harness() {
    // The Director was handed a plain pointer to the renderer, so it is reset, and the textures
    // dropped, while the renderer still exists. The log sink goes after them, so lines logged
    // during the shutdown are still caught.
    Director::instance().reset();
    AudioEngine::instance().reset();
    TextureCache::instance().removeAllTextures();
    impl_->renderer.reset();
    removeLogSink(logSink_);
    if (ownsDataDir_) {
        // With an error code, a failed removal is reported in ec instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
}

// ---- time ----

void Harness::step(int frames) {
    for (int i = 0; i < frames; ++i) Director::instance().mainLoop(kStep);
}

void Harness::advance(double seconds) {
    if (seconds <= 0) return;
    // Rounds up to whole frames; the small allowance stops floating-point error from adding one. A
    // ratio of 30.0000001 gives 30 frames, and 30.2 gives 31.
    step(int(std::ceil(seconds / double(kStep) - 1e-6)));
}

double Harness::time() const {
    return Director::instance().getTotalTime();
}

// ---- input: each injection is delivered at the start of the next frame, which is stepped ----

namespace {
EventDispatcher& dispatcher() {
    return Director::instance().getEventDispatcher();
}
}  // namespace

void Harness::touchDown(Vec2 p) {
    dispatcher().queueTouch(EventDispatcher::TouchPhase::Began, p);
    step();
}

void Harness::touchMove(Vec2 p) {
    dispatcher().queueTouch(EventDispatcher::TouchPhase::Moved, p);
    step();
}

void Harness::touchUp(Vec2 p) {
    dispatcher().queueTouch(EventDispatcher::TouchPhase::Ended, p);
    step();
}

void Harness::tap(Vec2 p) {
    // Press and release take a frame each, so the press is handled before the release is queued.
    touchDown(p);
    touchUp(p);
}

void Harness::drag(Vec2 from, Vec2 to, double seconds, int moves) {
    // At least one frame, and by default one move per frame. The press and the release each add a
    // frame on top.
    int frames = std::max(1, int(std::lround(seconds / double(kStep))));
    if (moves <= 0) moves = frames;
    touchDown(from);
    int framesDone = 0;
    for (int i = 1; i <= moves; ++i) {
        float f = float(i) / float(moves);
        dispatcher().queueTouch(EventDispatcher::TouchPhase::Moved, from + (to - from) * f);
        // Spreads the frames over the moves: 10 frames and 4 moves give 3, 5, 8, 10, so the steps
        // are 3, 2, 3 and 2. With more moves than frames, some wait in the queue: 2 frames and 4
        // moves give 1, 1, 2, 2, so move 2 goes out with move 3, and move 4 with the release.
        int until = int(std::lround(double(i) * frames / moves));
        if (until > framesDone) {
            step(until - framesDone);
            framesDone = until;
        }
    }
    touchUp(to);
}

void Harness::keyBack() {
    // Unlike a tap, press and release share one frame.
    dispatcher().queueKey(KeyCode::Back, true);
    dispatcher().queueKey(KeyCode::Back, false);
    step();
}

void Harness::background() {
    EventLog::instance().record("lifecycle", {{"state", "background"}});
    if (Application* app = Application::instance())
        app->applicationDidEnterBackground();
    else
        Director::instance().stopAnimation();
}

void Harness::foreground() {
    EventLog::instance().record("lifecycle", {{"state", "foreground"}});
    if (Application* app = Application::instance())
        app->applicationWillEnterForeground();
    else
        Director::instance().startAnimation();
}

// ---- queries ----

namespace {

// Visits a parent before its children, and those in draw order. fn must not add or remove nodes,
// since the loop runs over the live child list.
void walk(Node* n, const std::function<void(Node*)>& fn) {
    fn(n);
    for (Node* c : n->getChildren()) walk(c, fn);
}

std::string pictureOf(const Node* n) {
    if (auto* s = dynamic_cast<const Sprite*>(n)) return s->getFileName();
    if (auto* b = dynamic_cast<const Button*>(n)) return b->getNormalFile();
    if (auto* p = dynamic_cast<const ProgressBar*>(n)) return p->getFileName();
    return "";
}

// A button's own picture sprite is reported as the button.
bool isButtonRenderer(const Node* n) {
    auto* b = dynamic_cast<const Button*>(n->getParent());
    return b && b->getRendererNormal() == n;
}

}  // namespace

std::vector<Node*> Harness::findAll(const std::function<bool(Node*)>& pred) const {
    // The nodes are not retained: the pointers hold only while the nodes live, and stepping a
    // frame may free them.
    std::vector<Node*> out;
    if (Scene* s = Director::instance().getCurrentScene())
        walk(s, [&](Node* n) {
            if (pred(n)) out.push_back(n);
        });
    return out;
}

Node* Harness::findFirst(const std::function<bool(Node*)>& pred) const {
    // Searches the whole scene, then takes the first match in walk order, so a parent wins over
    // its descendants.
    auto all = findAll(pred);
    return all.empty() ? nullptr : all.front();
}

Node* Harness::findByClass(const std::string& gameClass) const {
    return findFirst([&](Node* n) { return n->gameClass() == gameClass; });
}

std::vector<Node*> Harness::findByPicture(const std::string& file) const {
    return findAll([&](Node* n) { return !isButtonRenderer(n) && pictureOf(n) == file; });
}

std::string Harness::sceneClass() const {
    return Director::sceneName(Director::instance().getCurrentScene());
}

// ---- output ----

nlohmann::json dumpNodeTree(Node* root) {
    nlohmann::json nodes = nlohmann::json::array();
    if (!root) return nodes;
    int nextId = 0;
    // Ids count from 1 in walk order and start afresh in each dump, so they can't be used to
    // follow a node between dumps. Parent 0 marks the root. If the root has children A and B, and
    // A has one child, the root is 1, A 2, A's child 3, and B 4 with parent 1.
    std::function<void(Node*, int)> add = [&](Node* n, int parentId) {
        int id = ++nextId;
        nlohmann::json j;
        j["id"] = id;
        j["parent"] = parentId;
        j["engineType"] = n->engineType();
        std::string g = n->gameClass();
        if (!g.empty()) j["gameClass"] = g;
        if (!n->getName().empty()) j["name"] = n->getName();
        std::string pic = pictureOf(n);
        j["picture"] = pic.empty() ? nlohmann::json(nullptr) : nlohmann::json(pic);
        j["position"] = {{"x", n->getPositionX()}, {"y", n->getPositionY()}};
        Rect b = n->worldBoundingBox();
        j["bbox"] = {{"x", b.origin.x}, {"y", b.origin.y}, {"w", b.size.width}, {"h", b.size.height}};
        j["scaleX"] = n->getScaleX();
        j["scaleY"] = n->getScaleY();
        j["rotation"] = n->getRotation();
        j["anchor"] = {{"x", n->getAnchorPoint().x}, {"y", n->getAnchorPoint().y}};
        j["opacity"] = n->getOpacity();
        j["visible"] = n->isVisible();
        j["z"] = n->getLocalZOrder();
        j["tag"] = n->getTag();
        j["actions"] = n->getNumberOfRunningActions();
        if (auto* l = dynamic_cast<Label*>(n)) j["text"] = l->getString();
        if (auto* p = dynamic_cast<ProgressBar*>(n)) j["percentage"] = p->getPercentage();
        nodes.push_back(std::move(j));
        for (Node* c : n->getChildren()) add(c, id);
    };
    add(root, 0);
    return nodes;
}

nlohmann::json Harness::dump() const {
    Director& d = Director::instance();
    AudioEngine& audio = AudioEngine::instance();
    nlohmann::json j;
    j["time"] = d.getTotalTime();
    j["scene"] = sceneClass();
    j["transition"] = d.isTransitionRunning();
    j["touchEnabled"] = d.getEventDispatcher().isEnabled();
    // state and store start as empty objects, so both keys exist even without a hook. The hook
    // runs last, when the other fields are filled in.
    j["state"] = nlohmann::json::object();
    j["store"] = nlohmann::json::object();
    j["music"] = {{"file", audio.currentMusic()}, {"loop", audio.isMusicLooping()}};
    j["musicVolume"] = audio.getBackgroundMusicVolume();
    j["effectsVolume"] = audio.getEffectsVolume();
    j["events"] = EventLog::instance().toJson();
    if (size_t dropped = EventLog::instance().dropped()) j["eventsDropped"] = dropped;
    j["nodes"] = dumpNodeTree(d.getCurrentScene());
    if (hook_) hook_(j);
    return j;
}

bool Harness::shot(const std::string& pngPath) {
    Renderer* r = impl_->renderer.get();
    // The option alone isn't enough, because the constructor may have fallen back to the null
    // renderer.
    if (!opts_.softwareRenderer || !r || r->isNull()) {
        log("cannot write %s: screenshots need the harness's software renderer", pngPath.c_str());
        return false;
    }
    // A frame must exist before it can be saved.
    if (Director::instance().getFrameCount() == 0) step();
    return r->saveFrame(pngPath);
}

bool Harness::logContains(const std::string& text) const {
    // Looks at the kept lines only; one already pushed out of the buffer is no longer found.
    for (const auto& l : logs_)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

Renderer* Harness::renderer() const {
    return impl_->renderer.get();
}

}  // namespace engine
