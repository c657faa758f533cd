#pragma once
// What the desktop and the browser runners share: the SDL window and its renderer attached to
// the director, the launch, SDL's events turned into the game's touch, back key and background,
// and one frame. The runners own the loop around it.
#include <future>
#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Geometry.h"
#include "engine/platform/TouchFeed.h"
#include "engine/platform/WindowRunner.h"
#include "engine/render/Renderer.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class WindowSession {
  public:
    explicit WindowSession(Application& app) : app_(app) {}
    ~WindowSession();
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    // How the sound device is opened: before the first frame, or on a thread of its own once
    // the first frame is drawn, while the next ones are (opening one can take a tenth of a
    // second; the game's sounds are recorded meanwhile and its music and loops start once it is
    // open).
    enum class Sound { Now, Behind };
    // Opens the window and its renderer and attaches them to the director; false (with one line
    // on standard error) when it cannot. `extraFlags` are SDL window flags the runner adds.
    bool open(const WindowOptions& opts, unsigned extraFlags, Sound sound = Sound::Now);
    // The application's launch handler; false when the game did not start.
    bool launch();
    // Handles one event; false once the window was closed.
    bool handle(const SDL_Event& e);
    // One frame of `dt` seconds (nothing while in the background).
    void frame(float dt);
    // The window's size changed (the runner resized it, or the user did).
    void resized();
    bool inBackground() const { return background_; }
    bool ending() const;
    SDL_Window* window() const { return window_; }
    // Detaches everything from the director and closes the window.
    void close();

  private:
    void goBackground();
    void goForeground();
    void updateTouchWindow();
    // Hands the sound device to the audio engine once it is open (`wait`: however long it takes).
    void adoptSound(bool wait);
    void openSoundBehind();

    Application& app_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<TouchFeed> touch_;
    std::future<std::unique_ptr<AudioBackend>> sound_;  // being opened behind
    bool soundWanted_ = false;                          // behind, once the first frame is out
    bool background_ = false;
    bool sdlStarted_ = false;
};

// The drawable's pixels (more than the window's points on a high-DPI screen).
Size drawableSize(SDL_Window* w);
void toggleFullscreen(SDL_Window* w);

}  // namespace engine
