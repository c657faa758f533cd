// The desktop's window runner: SDL's window and a loop of our own, vsync'd and capped at the
// director's frame interval.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/WindowRunner.h"
#include "engine/platform/WindowSession.h"
#include "engine/runtime/Director.h"

namespace engine {

namespace {

bool isHeadlessDriver(const char* driver) {
    return !driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0;
}

// Without a display server's address there is nothing to ask; asking anyway makes the windowing
// libraries print their own complaints before ours.
bool noDisplayAddress() {
    auto unset = [](const char* name) {
        const char* v = std::getenv(name);
        return !v || !*v;
    };
    return unset("DISPLAY") && unset("WAYLAND_DISPLAY") && unset("SDL_VIDEODRIVER");
}

}  // namespace

bool windowAvailable(std::string* why) {
    if (noDisplayAddress()) {
        if (why) *why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
    // Starting SDL's video system connects to the display, which is much of a window's start-up:
    // when a window can be opened, it stays started for the window that follows (whose SDL_Quit
    // stops it), and a second look finds it started.
    bool wasInit = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!wasInit && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (why) *why = SDL_GetError();
        return false;
    }
    bool ok = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (isHeadlessDriver(driver)) {
        ok = false;
        if (why) *why = std::string("the video driver \"") + (driver ? driver : "none") + "\" shows nothing";
    } else if (SDL_GetNumVideoDisplays() < 1) {
        ok = false;
        if (why) *why = "no screen is connected";
    }
    if (!wasInit && !ok) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return ok;
}

int runWindow(Application& app, const WindowOptions& opts, const std::function<int(int)>& afterLoop) {
    std::string why;
    if (!windowAvailable(&why)) {
        std::fprintf(stderr, "brimbel: no display to open a window on (%s); use --headless\n", why.c_str());
        return afterLoop(1);
    }
    int exitCode = 0;
    {
        WindowSession session(app);
        // The desktop has threads to spare: the sound device opens while the title is drawn.
        if (!session.open(opts, SDL_WINDOW_RESIZABLE, WindowSession::Sound::Behind)) return afterLoop(1);
        if (!session.launch()) exitCode = 1;

        Director& director = Director::instance();
        Uint64 freq = SDL_GetPerformanceFrequency();
        Uint64 last = SDL_GetPerformanceCounter();
        bool running = exitCode == 0;
        int shown = 0;
        while (running && !session.ending()) {
            SDL_Event e;
            // Minimised: nothing is drawn, so wait for events instead of spinning.
            bool haveEvent = session.inBackground() ? SDL_WaitEventTimeout(&e, 100) != 0 : SDL_PollEvent(&e) != 0;
            while (haveEvent && running) {
                running = session.handle(e);
                haveEvent = SDL_PollEvent(&e) != 0;
            }
            if (!running || session.ending()) break;

            Uint64 now = SDL_GetPerformanceCounter();
            float dt = float(double(now - last) / double(freq));
            last = now;
            session.frame(dt);
            if (!session.inBackground() && ++shown == 1) log("first frame shown");  // timed by bench_window
            if (opts.frames > 0 && shown >= opts.frames) break;

            // vsync paces the frames; this caps them where vsync is off or the screen is faster.
            float interval = director.getAnimationInterval();
            double spent = double(SDL_GetPerformanceCounter() - now) / double(freq);
            if (!session.inBackground() && interval > 0 && spent < interval)
                SDL_Delay(Uint32((interval - spent) * 1000));
        }
    }
    return afterLoop(exitCode);
}

}  // namespace engine
