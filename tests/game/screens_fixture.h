#pragma once
// Shared set-up for the menu-screen tests: a harness over the generated assets, a fresh game
// state, and small readers for what the event log recorded.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/GameState.h"
#include "common/Settings.h"
#include "engine/core/EventLog.h"
#include "engine/input/EventDispatcher.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "stations/StationRegistry.h"

// Stands in for a kitchen or the decoration scene that is not part of these tests.
class ScreensStandIn : public engine::Layer {
  public:
    static engine::Scene* createScene() {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(engine::makeNode<ScreensStandIn>());
        return scene;
    }
};

// An empty scene layer that counts the touches reaching it, to show what overlays let through.
class ScreensHost : public engine::Layer {
  public:
    int touchesBegan = 0;
    bool init() override;
};

class ScreensTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Runs `scene` and lets one frame pass so it is the running scene.
    void run(engine::Scene* scene);
    // A scene holding one ScreensHost (returned) for overlays under test.
    ScreensHost* runHost();
    void advanceTo(double seconds) { h->advance(seconds - h->time()); }
    // Every level and the decoration lead to the stand-in.
    void standInForAllScenes();
    // A build that opens links at the first tap (the grown-ups' question switched off for the
    // run), for tests of what the links themselves do.
    static void openLinksDirectly();

    // Recorded ad-bridge calls from `from` on, e.g. "showRectangleBanner(4)".
    std::vector<std::string> adCalls(size_t from = 0) const;
    size_t countAd(const std::string& call, size_t from = 0) const;
    size_t countEffect(const std::string& file, size_t from = 0) const;
    std::vector<double> effectTimes(const std::string& file, size_t from = 0) const;
    std::vector<std::string> openedUrls() const;
    size_t mark() const { return engine::EventLog::instance().events().size(); }

    static engine::Vec2 centre(const engine::Node* node);
    bool touchesOn() const { return engine::Director::instance().getEventDispatcher().isEnabled(); }
    bool transitionRunning() const { return engine::Director::instance().isTransitionRunning(); }
    std::string scene() const { return h->sceneClass(); }

    std::unique_ptr<engine::Harness> h;
};
