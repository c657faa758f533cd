#pragma once
// The whole game launched on the test harness, as the play modes and their tests run it: the
// title screen first, the after-frame work kept across restarts.
#include <functional>
#include <memory>
#include <string>

#include "engine/testing/Harness.h"

class HeadlessGame {
  public:
    explicit HeadlessGame(engine::Harness::Options options);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    engine::Harness& harness() { return *harness_; }
    // Run after every frame (after the game's own after-frame work).
    void setAfterFrame(std::function<void()> work);
    // A new harness and a newly launched game on the same data folder (the game had quit).
    void restart();

  private:
    void launch();

    engine::Harness::Options options_;
    std::unique_ptr<engine::Harness> harness_;
    std::function<void()> work_;
    std::string ownDir_;
};
