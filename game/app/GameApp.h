#pragma once
// The one application object: puts the title screen on stage at launch and quiets the game
// while it is in the background.
#include <functional>
#include <memory>

#include "engine/runtime/Application.h"

namespace engine {
class Renderer;
}

class GameApp : public engine::Application {
public:
    static constexpr const char* kTitle = "Brimbel";
    static constexpr const char* kStoreFile = "UserDefault.plist";

    GameApp();
    ~GameApp() override;

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    void checkDevice();

    // Work done on the game thread after every frame: the ad bridge's log lines, then `extra`
    // (play modes that check the game after each frame hook in here). Set at launch.
    void setAfterFrameWork(std::function<void()> extra);
    // The `extra` that launch installs (a windowed play mode, whose launch the runner makes).
    void setLaunchAfterFrameWork(std::function<void()> extra) { launchWork_ = std::move(extra); }

private:
    void prepareStoredKeys();

    // The view made at launch when the platform attached none (a drawing-less one).
    std::unique_ptr<engine::Renderer> ownView_;
    std::function<void()> launchWork_;
};
