/*
 * Carries an SDL window through its whole life for a runner that owns the loop: open, launch, then
 * handle and frame repeatedly, then close. Input goes from SDL's events through the touch feed or
 * straight into the director's event dispatcher, and is queued there rather than acted on. The
 * background flag ties events to frames: while it is set, frame does not advance the director.
 * Sound may be opened on another thread, and frame collects the finished device. open must succeed
 * before the other steps, since they use the window, renderer and touch feed it creates.
 */
#include "engine/platform/WindowSession.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/Platform.h"
#include "engine/render/RendererFactory.h"
#include "engine/render/TtfTextRasterizer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Director.h"

namespace engine {

namespace {

// SDL applies GL attributes when a window is created, so this runs after SDL_Init and before
// SDL_CreateWindow. The application's hook goes first, so that any values it sets are in place
// when the attributes are read.
void requestSurface(Application& app) {
    app.initGLContextAttrs();
    SurfaceAttributes a = Application::surfaceAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencil);
    // A count of 4 asks for one multisample buffer with 4 samples; zero or a negative count asks
    // for 0 and 0.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, a.multisamplingCount > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, std::max(0, a.multisamplingCount));
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

}  // namespace

// Asks the window's SDL_Renderer for its output size, and falls back to the window size when there
// is no such renderer or it reports nothing usable.
Size drawableSize(SDL_Window* w) {
    int dw = 0, dh = 0;
    if (SDL_Renderer* r = SDL_GetRenderer(w)) SDL_GetRendererOutputSize(r, &dw, &dh);
    if (dw <= 0 || dh <= 0) SDL_GetWindowSize(w, &dw, &dh);
    return {float(dw), float(dh)};
}

void toggleFullscreen(SDL_Window* w) {
    // The desktop fullscreen flag contains the SDL_WINDOW_FULLSCREEN bit, so this one test
    // recognises both kinds of fullscreen.
    bool full = (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(w, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

WindowSession::~WindowSession() {
    close();
}

bool WindowSession::open(const WindowOptions& opts, unsigned extraFlags, Sound sound) {
    // A touchscreen's taps arrive as finger events; the copies SDL makes as mouse events are
    // skipped by id, and mouse clicks must not turn into fingers.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // First, so the fonts are looked for while the display and the renderer start.
    installDefaultTextRasterizer();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "brimbel: cannot start the display: %s\n", SDL_GetError());
        return false;
    }
    // Set as soon as SDL is up, so that close still shuts it down when a later step of open fails.
    sdlStarted_ = true;
    requestSurface(app_);
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN | extraFlags;
    if (opts.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // A size below one, such as 0.5, truncates to 0 and is raised to 1.
    int w = std::max(1, int(opts.windowSize.width)), h = std::max(1, int(opts.windowSize.height));
    window_ = SDL_CreateWindow(opts.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
        // Some drivers refuse the requested surface (no stencil, say); a plain window still works.
        SDL_GL_ResetAttributes();
        window_ = SDL_CreateWindow(opts.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    }
    if (!window_) {
        std::fprintf(stderr, "brimbel: cannot open a window: %s\n", SDL_GetError());
        return false;
    }

    Director& director = Director::instance();
    renderer_ = createWindowRenderer(window_, director.getWinSize(), graphicsDevicePresent());
    if (!renderer_) {
        std::fprintf(stderr, "brimbel: cannot draw in the window: %s\n", SDL_GetError());
        return false;
    }
    // Measured only now, because drawableSize can find an SDL_Renderer only after the window's
    // renderer has been created.
    director.setFrameSize(drawableSize(window_));
    director.setRenderer(renderer_.get());
    // Real time: a frame never stalls on the picture workers (scene changes, the photo).
    director.setRealTime(true);
    Platform::instance().setHeadless(false);
    // Behind only notes the wish here, and frame acts on it; Now opens the device before open
    // returns.
    if (sound == Sound::Behind)
        soundWanted_ = true;
    else
        AudioEngine::instance().setBackend(SdlMixerBackend::create());

    // The callbacks outlive this call, which is sound because director refers to the singleton and
    // not to a local object.
    touch_ = std::make_unique<TouchFeed>(
        [&director](TouchFeed::Phase phase, Vec2 p) { director.getEventDispatcher().queueTouch(phase, p); },
        [&director](Vec2 px) { return director.windowToDesign(px); });
    updateTouchWindow();
    return true;
}

bool WindowSession::launch() {
    if (app_.applicationDidFinishLaunching()) return true;
    log("the game did not start");
    return false;
}

void WindowSession::updateTouchWindow() {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    touch_->setWindow({float(ww), float(wh)}, drawableSize(window_));
}

void WindowSession::resized() {
    Director::instance().setFrameSize(drawableSize(window_));
    updateTouchWindow();
}

bool WindowSession::ending() const {
    return Director::instance().isEnding();
}

// Minimizing can bring both a minimized and a hidden event; the flag lets the application hear of
// it once. The touch is cancelled first, so a gesture in progress ends before the application is
// told.
void WindowSession::goBackground() {
    if (background_) return;
    background_ = true;
    touch_->cancel();
    app_.applicationDidEnterBackground();
}

void WindowSession::goForeground() {
    // A shown event also comes for a window that was never in the background, and must not reach
    // the application as a return.
    if (!background_) return;
    background_ = false;
    app_.applicationWillEnterForeground();
}

bool WindowSession::handle(const SDL_Event& e) {
    Director& director = Director::instance();
    switch (e.type) {
        case SDL_QUIT:
            return false;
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
                // Losing focus ends the gesture but does not pause: the window may still be
                // visible, and frames go on.
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    touch_->cancel();
                    break;
                // SDL sends this for every size change, including those made by the program, such
                // as the fullscreen toggle.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    resized();
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    return false;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT) break;
            if (e.type == SDL_MOUSEBUTTONDOWN)
                touch_->mouseDown(float(e.button.x), float(e.button.y), e.button.which == SDL_TOUCH_MOUSEID);
            else
                touch_->mouseUp(float(e.button.x), float(e.button.y), e.button.which == SDL_TOUCH_MOUSEID);
            break;
        case SDL_MOUSEMOTION:
            touch_->mouseMove(float(e.motion.x), float(e.motion.y), e.motion.which == SDL_TOUCH_MOUSEID);
            break;
        case SDL_FINGERDOWN:
            touch_->fingerDown(e.tfinger.fingerId, e.tfinger.x, e.tfinger.y);
            break;
        case SDL_FINGERMOTION:
            touch_->fingerMove(e.tfinger.fingerId, e.tfinger.x, e.tfinger.y);
            break;
        case SDL_FINGERUP:
            touch_->fingerUp(e.tfinger.fingerId, e.tfinger.x, e.tfinger.y);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = e.type == SDL_KEYDOWN;
            SDL_Keycode k = e.key.keysym.sym;
            bool back = k == SDLK_ESCAPE || k == SDLK_AC_BACK || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK;
            // Holding the key repeats its down event; dropping the repeats leaves the game one
            // press and one release.
            if (back && !e.key.repeat) director.getEventDispatcher().queueKey(KeyCode::Back, down);
            if (down && !e.key.repeat && (k == SDLK_F11 || (k == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))))
                toggleFullscreen(window_);
            break;
        }
        default:
            break;
    }
    return true;
}

void WindowSession::openSoundBehind() {
    soundWanted_ = false;
    // The async policy is needed: a deferred task would never report ready to adoptSound's poll,
    // and would run only when waited for.
    sound_ = std::async(std::launch::async, [] {
        std::unique_ptr<AudioBackend> backend = SdlMixerBackend::create();
        // SDL keeps an error message per thread; one it did not start must free its own.
        SDL_TLSCleanup();
        return backend;
    });
}

void WindowSession::adoptSound(bool wait) {
    // The future is invalid before an opening has started and again after get has taken the
    // result, so each device is handed over once and further calls do nothing.
    if (!sound_.valid()) return;
    if (!wait && sound_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    AudioEngine::instance().setBackend(sound_.get());
}

void WindowSession::frame(float dt) {
    // Comes before the background check, so a device that finishes opening while the window is
    // hidden is still handed over.
    adoptSound(false);
    if (background_) return;
    Director& director = Director::instance();
    // A stall (a debugger, a dragged window, a hidden tab) must not fast-forward the game.
    dt = std::min(dt, 0.1f);
    Size design = director.getWinSize();
    // The design size can change after open, so it is compared on each frame and passed on before
    // drawing.
    if (renderer_->designSize() != design) renderer_->setDesignSize(design);
    director.mainLoop(dt);
    // Only once the first frame is out: opening the device is work on other cores, and on two
    // cores it ran beside the first frame.
    if (soundWanted_) openSoundBehind();
}

// The order matters: the director lets go of the renderer before it is destroyed, the renderer
// goes before its window, and SDL_Quit comes last, after the audio backend is removed. The guard
// makes a second call harmless, as when the destructor follows an explicit close.
void WindowSession::close() {
    if (!sdlStarted_) return;
    Director& director = Director::instance();
    director.reset();
    director.setRenderer(nullptr);
    // A device still being opened is waited for: SDL must not be shut down under it.
    adoptSound(true);
    AudioEngine::instance().setBackend(nullptr);
    renderer_.reset();
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_Quit();
    sdlStarted_ = false;
}

}  // namespace engine
