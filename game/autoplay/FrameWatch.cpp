/*
 * Checks the running game for broken states and keeps the first one found in what_. The node, loop
 * and touch-off checks run from afterFrame(), while actions and timers are checked as they fire,
 * through observers that call checkFiring(). Nothing clears what_, so broken() stays true once
 * set, even after restart().
 */
#include "autoplay/FrameWatch.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/input/EventDispatcher.h"
#include "engine/runtime/ActionManager.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

std::string describe(const engine::Node* n) {
    std::string cls = n->gameClass();
    char buf[200];
    std::snprintf(buf, sizeof buf, "%s%s%s (tag %d, at %.1f, %.1f)", n->engineType(), cls.empty() ? "" : " ",
                  cls.c_str(), n->getTag(), n->getPositionX(), n->getPositionY());
    return buf;
}

// Climbs the parent links: a node taken out of the tree runs out of parents before it meets the
// scene, and so counts as outside.
bool inScene(const engine::Node* n, const engine::Scene* s) {
    if (!s) return false;
    for (; n; n = n->getParent())
        if (n == s) return true;
    return false;
}

}  // namespace

FrameWatch::FrameWatch() {
    install();
}

FrameWatch::~FrameWatch() {
    engine::Director& d = engine::Director::instance();
    // The observers hold a pointer to this object, so they must be gone before it is.
    d.getActionManager().setStepObserver(nullptr);
    d.getScheduler().setFireObserver(nullptr);
}

void FrameWatch::install() {
    engine::Director& d = engine::Director::instance();
    d.getActionManager().setStepObserver([this](const engine::Node* n) { checkFiring(n, "an action"); });
    d.getScheduler().setFireObserver([this](const engine::Node* n) { checkFiring(n, "a timer"); });
}

void FrameWatch::restart() {
    offSince_ = -1;
}

void FrameWatch::fail(std::string what) {
    if (what_.empty()) what_ = std::move(what);
}

void FrameWatch::checkFiring(const engine::Node* n, const char* kind) {
    if (!what_.empty()) return;
    engine::Director& d = engine::Director::instance();
    // While a transition runs the scene going out still plays its part.
    if (inScene(n, d.getCurrentScene()) || inScene(n, d.getOutgoingScene()) ||
        inScene(n, d.getRunningScene()))
        return;
    fail(std::string(kind) + " fired for " + describe(n) + ", which is not in the running scene");
}

void FrameWatch::checkTree() {
    engine::Director& d = engine::Director::instance();
    // A lambda can't name itself, so it is passed along as `self` to recurse. Once what_ is set,
    // the calls still to come return at once, which ends the walk at the first bad node.
    auto check = [this](const engine::Node* root, auto&& self) -> void {
        if (!what_.empty()) return;
        const float v[4] = {root->getPositionX(), root->getPositionY(), root->getScaleX(), root->getScaleY()};
        for (float f : v)
            if (!std::isfinite(f)) {
                fail("a node has a non-finite position or scale: " + describe(root));
                return;
            }
        for (const engine::Node* c : root->getChildren()) self(c, self);
    };
    if (engine::Scene* s = d.getCurrentScene()) check(s, check);
    if (engine::Scene* s = d.getOutgoingScene()) check(s, check);
}

void FrameWatch::checkLoops() {
    engine::Director& d = engine::Director::instance();
    auto live = [&](engine::AudioEngine::Owner owner) {
        for (const engine::Scene* s : {d.getCurrentScene(), d.getOutgoingScene(), d.getRunningScene()})
            if (s && s->serial() == owner) return true;
        return false;
    };
    for (const auto& loop : engine::AudioEngine::instance().playingLoops()) {
        // A loop with owner 0 is let through; any other owner must be the serial of a scene the
        // Director still holds.
        if (loop.owner == 0 || live(loop.owner)) continue;
        fail("the looping effect " + loop.file + " (id " + std::to_string(loop.id) +
             ") still plays for a scene that is gone");
        return;
    }
}

void FrameWatch::afterFrame() {
    checkTree();
    checkLoops();
    engine::Director& d = engine::Director::instance();
    const double now = d.getTotalTime();
    // offSince_ below 0 means the clock is not running. A transition resets it too, so only an
    // unbroken stretch counts: off since 12.0 s, it fails on the first frame past 22.0 s.
    if (d.getEventDispatcher().isEnabled() || d.isTransitionRunning()) {
        offSince_ = -1;
    } else if (offSince_ < 0) {
        offSince_ = now;
    } else if (now - offSince_ > kMaxTouchOff) {
        char buf[160];
        std::snprintf(buf, sizeof buf,
                      "touch input has been off for %.1f s of game time (since %.2f s) with no transition",
                      now - offSince_, offSince_);
        fail(buf);
    }
}
