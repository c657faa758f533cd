/*
 * Runs the game one frame at a time and owns the reference to the scene on screen. A scene change
 * is only parked in next_ by replaceScene; mainLoop picks it up after input, timers and actions
 * have run, so no callback loses its scene underneath it. setNextScene then either swaps the
 * scenes at once or starts a transition, during which both scenes stay entered until
 * finishTransition drops the old one. Scenes left behind go to the release pool, which is drained
 * after drawing.
 */
#include "engine/runtime/Director.h"

#include <chrono>

#include "engine/audio/AudioEngine.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/ActionManager.h"
#include "engine/runtime/RunningCode.h"
#include "engine/runtime/Scheduler.h"
#include "engine/runtime/Transition.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace engine {

struct Director::Impl {
    EventDispatcher dispatcher;
    Scheduler scheduler;
    ActionManager actions;
    Transition* transition = nullptr;  // == running_ while one runs
    Scene* outScene = nullptr;         // holds a reference while the transition runs
    float transitionElapsed = 0;
};

Director& Director::instance() {
    // Never destroyed: nodes freed during static destruction still find their managers.
    static Director* d = new Director();
    return *d;
}

Director::Director() : impl_(std::make_unique<Impl>()) {
    // The log gets the address of time_ and the audio engine a lambda holding this; both stay
    // valid because the instance is never destroyed. For the same reason reset() sets time_ back
    // in place.
    EventLog::instance().setClock(&time_);
    AudioEngine::instance().setOwnerSource([this]() -> AudioEngine::Owner {
        const Scene* s = sceneOfRunningCode();
        return s ? s->serial() : 0;
    });
}

EventDispatcher& Director::getEventDispatcher() {
    return impl_->dispatcher;
}
Scheduler& Director::getScheduler() {
    return impl_->scheduler;
}
ActionManager& Director::getActionManager() {
    return impl_->actions;
}

bool Director::isTransitionRunning() const {
    return impl_->transition != nullptr;
}

Scene* Director::getCurrentScene() const {
    return impl_->transition ? impl_->transition->inScene() : running_;
}

Scene* Director::getOutgoingScene() const {
    return impl_->transition ? impl_->outScene : nullptr;
}

// Walks from the running node up to its root. A transition only retains its incoming scene and
// does not make it a child, so the walk ends at the incoming or the outgoing scene itself, not at
// the transition.
Scene* Director::sceneOfRunningCode() const {
    if (Node* n = RunningCode::node()) {
        while (n->getParent()) n = n->getParent();
        // A node its own code took out of the tree has no scene left; the current one stands in.
        if (auto* s = dynamic_cast<Scene*>(n)) return s;
    }
    return getCurrentScene();
}

void Director::leaving(Scene* s) {
    AudioEngine::instance().stopLoopsOf(s->serial());
}

// Tries the layers among the direct children first, then the scene, then any child, and takes the
// first non-empty game class. The engine type is the last resort, and a null scene gives an empty
// name.
std::string Director::sceneName(const Scene* s) {
    if (!s) return "";
    for (Node* c : s->getChildren()) {
        if (dynamic_cast<Layer*>(c)) {
            std::string g = c->gameClass();
            if (!g.empty()) return g;
        }
    }
    std::string g = s->gameClass();
    if (!g.empty()) return g;
    for (Node* c : s->getChildren()) {
        std::string cg = c->gameClass();
        if (!cg.empty()) return cg;
    }
    return s->engineType();
}

// Only the very first scene starts at once. With a scene running or pending, the call becomes a
// replacement and waits for its point in the frame.
void Director::runWithScene(Scene* s) {
    if (!s) return;
    if (running_ || next_) {
        replaceScene(s);
        return;
    }
    s->retain();
    running_ = s;
    s->onEnter();
    EventLog::instance().record("scene", {{"scene", sceneName(s)}});
}

void Director::replaceScene(Scene* s) {
    if (!s) return;
    // Retaining before releasing keeps the scene alive when the one already pending is passed
    // again. With several requests before the change happens, the last one wins and its wait
    // starts from zero.
    s->retain();
    if (next_) next_->release();
    next_ = s;
    held_ = 0;
    auto* t = dynamic_cast<Transition*>(s);
    Scene* in = t && t->inScene() ? t->inScene() : s;
    TextureCache::instance().preload(in->pictures());
}

// Needs a pending scene: next_ is dereferenced, so mustHold tests it first.
bool Director::incomingPicturesReady() const {
    auto* t = dynamic_cast<Transition*>(next_);
    const Scene* in = t && t->inScene() ? t->inScene() : next_;
    return TextureCache::instance().ready(in->pictures());
}

void Director::replaceScene(Transition* t) {
    // The cast picks the Scene overload; without it this function would call itself.
    replaceScene(static_cast<Scene*>(t));
}

void Director::setNextScene() {
    Scene* next = next_;  // its reference is ours now
    next_ = nullptr;
    // A replacement arriving while a transition runs cuts the transition short.
    if (impl_->transition) finishTransition();

    if (auto* t = dynamic_cast<Transition*>(next); t && t->inScene()) {
        // The reference held by running_ moves to outScene, and the one from replaceScene moves to
        // running_. The old scene gets no onExit yet, so its timers go on beside those of the new
        // one.
        impl_->outScene = running_;
        running_ = t;
        impl_->transition = t;
        impl_->transitionElapsed = 0;
        t->onEnter();
        t->inScene()->onEnter();
        impl_->dispatcher.setBlocked(true);
        EventLog::instance().record("scene",
                                    {{"scene", sceneName(t->inScene())}, {"transition", t->engineType()}});
        return;
    }
    Scene* old = running_;
    running_ = next;
    if (old) {
        leaving(old);
        old->onExit();
        old->cleanup();
        old->autorelease();  // the replaced scene lives until the frame ends
    }
    sceneChanged_ = true;
    next->onEnter();
    EventLog::instance().record("scene", {{"scene", sceneName(next)}});
}

// Ends the transition, whether its time is up or another change cuts it short. The transition
// fields and running_ are settled before any onExit runs, so code called from there already sees
// the new scene as current. The incoming scene gets no onEnter here, as it had one at the start.
void Director::finishTransition() {
    Transition* t = impl_->transition;
    Scene* out = impl_->outScene;
    impl_->transition = nullptr;
    impl_->outScene = nullptr;
    Scene* in = t->inScene();
    // The transition's own reference to this scene goes when the transition is destroyed, so
    // running_ needs one of its own.
    in->retain();
    running_ = in;
    if (out) {
        leaving(out);
        out->onExit();
        out->cleanup();
        out->autorelease();
    }
    t->onExit();
    t->cleanup();
    t->autorelease();
    impl_->dispatcher.setBlocked(false);
    sceneChanged_ = true;
}

void Director::mainLoop(float dt) {
    if (!animating_) return;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    ++frames_;
    time_ += dt;
    impl_->actions.beginFrame();
    impl_->scheduler.beginFrame();
    TextureCache& pictures = TextureCache::instance();
    pictures.collectFinished();

    // Past this, a change goes ahead and whatever is still decoding is finished as it is drawn.
    constexpr float kLongestHold = 2.0f;
    auto mustHold = [&] {
        return next_ && realTime_ && held_ < kLongestHold && !incomingPicturesReady();
    };
    // Decided before input is delivered, and mustHold is asked again after the updates, because a
    // callback in between may have requested a change or the pictures may have become ready.
    impl_->dispatcher.setBlocked(isTransitionRunning() || mustHold());
    impl_->dispatcher.deliverQueued();
    impl_->scheduler.update(dt);
    impl_->actions.update(dt);
    holding_ = mustHold();
    if (holding_) {
        // Only waiting frames count: at 1/60 s each, the change goes ahead after about 120 of
        // them. A transition already running keeps advancing meanwhile and may finish.
        held_ += dt;
        if (impl_->transition) {
            impl_->transitionElapsed += dt;
            // The tolerance absorbs float rounding in the summed steps, so 30 steps of 1/60 s end
            // a 0.5 s transition without an extra frame.
            if (impl_->transitionElapsed + 1e-4f >= impl_->transition->duration()) finishTransition();
        }
    } else if (next_) {
        setNextScene();
    } else if (impl_->transition) {
        impl_->transitionElapsed += dt;
        if (impl_->transitionElapsed + 1e-4f >= impl_->transition->duration()) finishTransition();
    }
    const Clock::time_point drawn = Clock::now();
    drawScene();
    const Clock::time_point afterDraw = Clock::now();
    ReleasePool::instance().drain();
    if (sceneChanged_) {
        sceneChanged_ = false;
        // Skipped while a transition runs, since the outgoing scene is still being drawn;
        // finishTransition sets the flag again at its end.
        if (!impl_->transition && running_) pictures.releaseBehind(running_->pictures());
    }
    // A scene's worth of large pictures freed at once costs a frame; a little each frame does not.
    constexpr double kFreeingBudget = 0.002;
    pictures.freeLeaving(kFreeingBudget);
    const Clock::time_point end = Clock::now();
    // Update time is everything around the drawing: with 3 ms before it, 7 ms of drawing and 1 ms
    // after, update is 4 ms and draw 7 ms.
    frameTimes_.update = std::chrono::duration<double>((drawn - start) + (end - afterDraw)).count();
    frameTimes_.draw = std::chrono::duration<double>(afterDraw - drawn).count();
    if (afterFrame_) afterFrame_();
}

void Director::drawScene() {
    if (!renderer_) return;
    renderer_->beginFrame({0, 0, 0, 255});
    if (Transition* t = impl_->transition) {
        float d = t->duration();
        // A zero duration counts as complete, which avoids dividing by zero on the frame that
        // starts the transition.
        float p = d > 0 ? impl_->transitionElapsed / d : 1;
        t->drawTransition(*renderer_, impl_->outScene, p < 0 ? 0 : (p > 1 ? 1 : p));
    } else if (running_) {
        running_->visit(*renderer_, AffineTransform::identity(), 255);
    }
    renderer_->endFrame();
}

void Director::stopAnimation() {
    animating_ = false;
}
void Director::startAnimation() {
    animating_ = true;
}

void Director::end() {
    if (!ending_) EventLog::instance().record("quit");
    ending_ = true;
}

void Director::setDesignResolutionSize(float w, float h) {
    design_ = {w, h};
    if (renderer_) renderer_->setDesignSize(design_);
}

// Scales each axis on its own and flips y. With a 1400x768 frame and a 700x384 design size, pixel
// (350, 192) becomes (175, 288).
Vec2 Director::windowToDesign(Vec2 px) const {
    Size win = getWinSize();
    float fw = frame_.width > 0 ? frame_.width : win.width;
    float fh = frame_.height > 0 ? frame_.height : win.height;
    return {px.x * win.width / fw, win.height - px.y * win.height / fh};
}

void Director::reset() {
    if (next_) {
        next_->release();
        next_ = nullptr;
    }
    if (Transition* t = impl_->transition) {
        impl_->transition = nullptr;
        if (Scene* out = impl_->outScene) {
            out->onExit();
            out->cleanup();
            out->release();
            impl_->outScene = nullptr;
        }
        // The incoming scene is exited and cleaned up but not released: that reference belongs to
        // the transition, which running_ still holds and releases below.
        if (t->inScene()->isRunning()) t->inScene()->onExit();
        t->inScene()->cleanup();
    }
    if (running_) {
        if (running_->isRunning()) running_->onExit();
        running_->cleanup();
        running_->release();
        running_ = nullptr;
    }
    impl_->actions.clear();
    impl_->scheduler.clear();
    impl_->dispatcher.reset();
    // Everything autoreleased so far, and whatever freeing it autoreleases in turn.
    ReleasePool::instance().drain();
    // Cleared a second time because destructors run by the drain may have queued new actions or
    // timers.
    impl_->actions.clear();
    impl_->scheduler.clear();
    animating_ = true;
    ending_ = false;
    realTime_ = false;
    holding_ = false;
    held_ = 0;
    sceneChanged_ = false;
    frameTimes_ = {};
    interval_ = 1.0f / 60;
    time_ = 0;
    frames_ = 0;
    frame_ = {1400, 768};
    design_ = {};
    renderer_ = nullptr;
    afterFrame_ = nullptr;
    EventLog::instance().clear();
}

}  // namespace engine
