/*
 * Runs a game in an SDL window, from opening the display to shutting it down again. A probe first
 * makes sure a visible screen exists; then the window, the renderer and the audio backend are set
 * up, in that order, before the app is launched. Each turn of the loop drains the SDL events into
 * touches, keys and background changes, measures the elapsed time and lets the director run one
 * frame. While the window is hidden the loop only handles events. Teardown goes from the director
 * down to SDL, because each layer uses the one below it.
 */
#include "engine/platform/DesktopRunner.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/Platform.h"
#include "engine/platform/TouchFeed.h"
#include "engine/render/RendererFactory.h"
#include "engine/render/TtfTextRasterizer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Director.h"

namespace engine {

namespace {

// A null name means no video driver is running. The two named drivers start without error yet show
// nothing, so a successful SDL start alone does not prove there is a screen.
bool isHeadlessDriver(const char* driver) {
    return !driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0;
}

void toggleFullscreen(SDL_Window* w) {
    // SDL_WINDOW_FULLSCREEN_DESKTOP includes the SDL_WINDOW_FULLSCREEN bit, so this one test
    // recognises both kinds of fullscreen.
    bool full = (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(w, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// Must run before the window is created, since SDL reads the GL attributes at that moment. The
// app's own hook goes first, so that what it changes there is in the values read next. A
// multisampling count of 4 asks for one buffer with 4 samples; zero or less asks for none.
void requestSurface(Application& app) {
    app.initGLContextAttrs();
    SurfaceAttributes a = Application::surfaceAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencil);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, a.multisamplingCount > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, std::max(0, a.multisamplingCount));
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

// Size in pixels, which on a high-density screen can exceed the window size: an 800x600 window may
// have 1600x1200 of output. Without an SDL renderer on the window, or when its size can't be read,
// the window size is used.
Size drawableSize(SDL_Window* w) {
    int dw = 0, dh = 0;
    if (SDL_Renderer* r = SDL_GetRenderer(w)) SDL_GetRendererOutputSize(r, &dw, &dh);
    if (dw <= 0 || dh <= 0) SDL_GetWindowSize(w, &dw, &dh);
    return {float(dw), float(dh)};
}

}  // namespace

// Leaves the video subsystem as it was found: started here only if it was not running, and then
// stopped again. `why` may be null and is written only on failure.
bool desktopDisplayAvailable(std::string* why) {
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
    if (!wasInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return ok;
}

int runDesktop(Application& app, const DesktopOptions& opts) {
    std::string why;
    if (!desktopDisplayAvailable(&why)) {
        std::fprintf(stderr, "brimbel: no display to open a window on (%s); use --headless\n", why.c_str());
        return 1;
    }
    // A touchscreen's taps arrive as finger events; the copies SDL makes as mouse events are
    // skipped by id, and mouse clicks must not turn into fingers.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Has Android deliver the Back button as a key event, which the loop passes on, instead of
    // leaving the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "brimbel: cannot start the display: %s\n", SDL_GetError());
        return 1;
    }
    requestSurface(app);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
    if (opts.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Fractions are cut off and the result is at least 1, so 0.5 or a negative size still gives a
    // valid window.
    int w = std::max(1, int(opts.windowSize.width)), h = std::max(1, int(opts.windowSize.height));
    SDL_Window* window =
        SDL_CreateWindow(opts.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window) {
        // Some drivers refuse the requested surface (no stencil, say); a plain window still works.
        SDL_GL_ResetAttributes();
        window =
            SDL_CreateWindow(opts.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    }
    if (!window) {
        std::fprintf(stderr, "brimbel: cannot open a window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }

    Director& director = Director::instance();
    std::unique_ptr<Renderer> renderer = createWindowRenderer(window, director.getWinSize());
    if (!renderer) {
        std::fprintf(stderr, "brimbel: cannot draw in the window: %s\n", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    // Comes after the renderer is made, because drawableSize asks it for the real pixel size.
    director.setFrameSize(drawableSize(window));
    // The director gets a plain pointer; ownership stays with `renderer` here, so it has to be
    // cleared before that is destroyed.
    director.setRenderer(renderer.get());
    // Real time: a frame never stalls on the picture workers (scene changes, the photo).
    director.setRealTime(true);
    Platform::instance().setHeadless(false);
    installDefaultTextRasterizer();
    AudioEngine::instance().setBackend(SdlMixerBackend::create());

    int exitCode = 0;
    // A failed launch does not return at once: `running` then starts false, the loop is skipped
    // and the normal teardown still runs.
    if (!app.applicationDidFinishLaunching()) {
        log("the game did not start");
        exitCode = 1;
    }

    TouchFeed touch(
        [&director](TouchFeed::Phase phase, Vec2 p) { director.getEventDispatcher().queueTouch(phase, p); },
        [&director](Vec2 px) { return director.windowToDesign(px); });
    // Mouse events come in window units while the director works from pixels, so the feed is given
    // both sizes.
    auto updateTouchWindow = [&] {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        touch.setWindow({float(ww), float(wh)}, drawableSize(window));
    };
    updateTouchWindow();
    bool background = false, running = exitCode == 0;
    // The flag lets only the first of several events through: a window that reports both hidden
    // and minimised tells the app once. Touches are cancelled before the app hears of it, so none
    // stays held down meanwhile.
    auto goBackground = [&] {
        if (background) return;
        background = true;
        touch.cancel();
        app.applicationDidEnterBackground();
    };
    // Does nothing unless the app was in the background, so the "shown" event of a newly opened
    // window is ignored.
    auto goForeground = [&] {
        if (!background) return;
        background = false;
        app.applicationWillEnterForeground();
    };

    Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    while (running && !director.isEnding()) {
        // The wait ends after 100 ms even without an event, so the loop still checks about ten
        // times a second whether the director is ending. On a timeout `e` is not filled in, and
        // the loop below is skipped.
        SDL_Event e;
        // Minimised: nothing is drawn, so wait for events instead of spinning.
        bool haveEvent = background ? SDL_WaitEventTimeout(&e, 100) != 0 : SDL_PollEvent(&e) != 0;
        while (haveEvent) {
            switch (e.type) {
                case SDL_QUIT:
                    // Only leaves the switch: the rest of the queue is still handled, and the
                    // check after it stops the loop before another frame.
                    running = false;
                    break;
                case SDL_APP_WILLENTERBACKGROUND:
                    goBackground();
                    break;
                case SDL_APP_DIDENTERFOREGROUND:
                    goForeground();
                    break;
                case SDL_WINDOWEVENT:
                    switch (e.window.event) {
                        case SDL_WINDOWEVENT_MINIMIZED:
                        case SDL_WINDOWEVENT_HIDDEN:
                            goBackground();
                            break;
                        case SDL_WINDOWEVENT_RESTORED:
                        case SDL_WINDOWEVENT_SHOWN:
                        case SDL_WINDOWEVENT_MAXIMIZED:
                            goForeground();
                            break;
                        case SDL_WINDOWEVENT_FOCUS_LOST:
                            // The release may go to another window, so a held touch is ended here.
                            // The app is not sent to the background.
                            touch.cancel();
                            break;
                        case SDL_WINDOWEVENT_SIZE_CHANGED:
                            director.setFrameSize(drawableSize(window));
                            break;
                        case SDL_WINDOWEVENT_CLOSE:
                            running = false;
                            break;
                        default:
                            break;
                    }
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button != SDL_BUTTON_LEFT) break;
                    if (e.type == SDL_MOUSEBUTTONDOWN)
                        touch.mouseDown(float(e.button.x), float(e.button.y),
                                        e.button.which == SDL_TOUCH_MOUSEID);
                    else
                        touch.mouseUp(float(e.button.x), float(e.button.y),
                                      e.button.which == SDL_TOUCH_MOUSEID);
                    break;
                case SDL_MOUSEMOTION:
                    touch.mouseMove(float(e.motion.x), float(e.motion.y),
                                    e.motion.which == SDL_TOUCH_MOUSEID);
                    break;
                case SDL_FINGERDOWN:
                    // SDL gives finger positions as fractions of the window from 0 to 1, unlike
                    // the mouse positions above.
                    touch.fingerDown(e.tfinger.fingerId, e.tfinger.x, e.tfinger.y);
                    break;
                case SDL_FINGERMOTION:
                    touch.fingerMove(e.tfinger.fingerId, e.tfinger.x, e.tfinger.y);
                    break;
                case SDL_FINGERUP:
                    touch.fingerUp(e.tfinger.fingerId, e.tfinger.x, e.tfinger.y);
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP: {
                    bool down = e.type == SDL_KEYDOWN;
                    SDL_Keycode k = e.key.keysym.sym;
                    bool back = k == SDLK_ESCAPE || k == SDLK_AC_BACK ||
                                e.key.keysym.scancode == SDL_SCANCODE_AC_BACK;
                    // Both press and release are passed on, but not the repeats of a held key. The
                    // fullscreen keys skip repeats too, or holding F11 would keep flipping the
                    // window.
                    if (back && !e.key.repeat) director.getEventDispatcher().queueKey(KeyCode::Back, down);
                    if (down && !e.key.repeat &&
                        (k == SDLK_F11 || (k == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))))
                        toggleFullscreen(window);
                    break;
                }
                default:
                    break;
            }
            // Polls even if the first event came from the waiting call, so the queue is emptied
            // without a further wait.
            haveEvent = SDL_PollEvent(&e) != 0;
        }
        if (!running || director.isEnding()) break;

        Uint64 now = SDL_GetPerformanceCounter();
        // Divided as doubles and narrowed last: 16667 ticks at 1000000 a second give about 0.0167
        // s.
        float dt = float(double(now - last) / double(freq));
        // Updated before the background check, so time spent hidden is not added to the first
        // frame after returning.
        last = now;
        if (background) continue;
        // A stall (a debugger, a dragged window) must not fast-forward the game.
        dt = std::min(dt, 0.1f);
        Size design = director.getWinSize();
        // The renderer was made before the app launched, so a design size set at launch or later
        // reaches it here, ahead of the frame that needs it.
        if (renderer->designSize() != design) renderer->setDesignSize(design);
        director.mainLoop(dt);

        // vsync paces the frames; this caps them where vsync is off or the screen is faster.
        float interval = director.getAnimationInterval();
        double spent = double(SDL_GetPerformanceCounter() - now) / double(freq);
        // `spent` counts from the start of this frame. With an interval of 1/60 s and 4 ms spent,
        // 12.67 ms remain, cut to a 12 ms delay; the lost fraction makes the frame slightly early
        // rather than late.
        if (interval > 0 && spent < interval) SDL_Delay(Uint32((interval - spent) * 1000));
    }

    // The order matters: the director resets while the renderer still exists, then drops its
    // pointer, and the renderer goes before the window it draws in.
    director.reset();
    director.setRenderer(nullptr);
    AudioEngine::instance().setBackend(nullptr);
    renderer.reset();
    SDL_DestroyWindow(window);
    SDL_Quit();
    return exitCode;
}

}  // namespace engine
