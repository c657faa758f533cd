// The browser's window runner: SDL draws on the page's canvas, and the page's frame callback
// (requestAnimationFrame) runs each frame. The canvas keeps the game's shape inside the browser
// window (the page's background shows around it) and is sized in device pixels, so it stays sharp.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

#include "engine/platform/WindowRunner.h"
#include "engine/platform/WindowSession.h"
#include "engine/render/PictureDecoder.h"
#include "engine/runtime/Director.h"

namespace engine {

namespace {

// Decoding between frames: what a 60 Hz frame leaves after the game's own work.
constexpr double kDecodeBudgetSeconds = 0.008;

struct Loop {
    std::unique_ptr<WindowSession> session;
    std::function<int(int)> afterLoop;
    Size shape{1400, 768};
    double last = 0;
    bool refit = true;
    double screenRatio = 0;  // the device pixel ratio the canvas was last sized for
    int exitCode = 0;
};

Loop* gLoop = nullptr;

Size pageSize() {
    double w = EM_ASM_DOUBLE({ return window.innerWidth; });
    double h = EM_ASM_DOUBLE({ return window.innerHeight; });
    return {float(std::max(1.0, w)), float(std::max(1.0, h))};
}

// The largest size of the game's shape that fits the page, in CSS pixels.
Size fitted(Size shape, Size page) {
    const float scale = std::min(page.width / shape.width, page.height / shape.height);
    return {std::max(1.0f, std::floor(shape.width * scale)), std::max(1.0f, std::floor(shape.height * scale))};
}

// Drawing-buffer pixels per CSS pixel: the screen's own ratio, or less when the page caps it
// (Module.brimbelPixelCap, in buffer pixels per design unit: past one the art, drawn for the
// design size, gains no sharpness). Never fewer buffer pixels than CSS pixels.
double bufferRatio(Size css, Size design, double screen) {
    const double cap = EM_ASM_DOUBLE({ return Number(Module["brimbelPixelCap"]) || 0; });
    if (cap <= 0) return screen;
    const double wanted = cap * std::max(design.width / css.width, design.height / css.height);
    return std::clamp(wanted, 1.0, std::max(1.0, screen));
}

// SDL's canvas in a page is its window: points times the screen's ratio make the drawing buffer
// (SDL reckons the drawable so, whatever the canvas holds), and it leaves the canvas's CSS size
// behind on some turns. So the window is sized in points that give the wanted buffer, and the
// CSS size, the one the page lays out, is set here.
void fitToPage(Loop& loop) {
    const Size css = fitted(loop.shape, pageSize());
    const double screen = EM_ASM_DOUBLE({ return window.devicePixelRatio || 1; });
    const double ratio = bufferRatio(css, Director::instance().getWinSize(), screen);
    const int w = std::max(1, int(std::lround(css.width * ratio / screen)));
    const int h = std::max(1, int(std::lround(css.height * ratio / screen)));
    SDL_Window* window = loop.session->window();
    int cw = 0, ch = 0;
    SDL_GetWindowSize(window, &cw, &ch);
    if (cw != w || ch != h || screen != loop.screenRatio) {
        loop.screenRatio = screen;
        SDL_SetWindowSize(window, w, h);
        // SDL sends no size-changed event when only the ratio changed, yet its renderer takes the
        // viewport from that event: one is sent.
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        e.window.windowID = SDL_GetWindowID(window);
        e.window.data1 = w;
        e.window.data2 = h;
        SDL_PushEvent(&e);
    }
    EM_ASM({
        var style = Module["canvas"].style;
        style.width = $0 + "px";
        style.height = $1 + "px";
    }, css.width, css.height);
    // SDL tells the game through its own event when it resized; the drawable may change without
    // one when only the device pixel ratio did (the page was zoomed).
    loop.session->resized();
}

EM_BOOL onPageResize(int, const EmscriptenUiEvent*, void*) {
    if (gLoop) gLoop->refit = true;
    return EM_FALSE;
}

void finish(Loop& loop) {
    emscripten_cancel_main_loop();
    loop.session->close();
    const int code = loop.afterLoop(loop.exitCode);
    // The page shows that the game has ended (and offers to start it again).
    EM_ASM({ if (Module["brimbelEnded"]) Module["brimbelEnded"]($0); }, code);
}

void frame(void* arg) {
    Loop& loop = *static_cast<Loop*>(arg);
    WindowSession& session = *loop.session;
    SDL_Event e;
    bool running = true;
    while (running && SDL_PollEvent(&e)) running = session.handle(e);
    if (!running || session.ending()) {
        finish(loop);
        return;
    }
    if (loop.refit) {
        loop.refit = false;
        fitToPage(loop);
    }
    const double now = emscripten_get_now();
    const float dt = float((now - loop.last) / 1000.0);
    loop.last = now;
    // Pictures asked ahead are decoded here, a few each frame, as the workers would elsewhere.
    PictureDecoder::instance().runQueued(kDecodeBudgetSeconds);
    session.frame(dt);
}

}  // namespace

bool windowAvailable(std::string* why) {
    const bool page = EM_ASM_INT({ return typeof document !== "undefined" && !!Module["canvas"]; }) != 0;
    if (!page && why) *why = "no page to draw on: this build runs headless only";
    return page;
}

int runWindow(Application& app, const WindowOptions& opts, const std::function<int(int)>& afterLoop) {
    std::string why;
    if (!windowAvailable(&why)) {
        std::fprintf(stderr, "brimbel: %s\n", why.c_str());
        return afterLoop(1);
    }
    // Nothing here may live on this call's stack: the loop outlives it.
    static Loop loop;
    gLoop = &loop;
    loop.session = std::make_unique<WindowSession>(app);
    loop.afterLoop = afterLoop;
    if (opts.windowSize.width > 0 && opts.windowSize.height > 0) loop.shape = opts.windowSize;
    WindowOptions start = opts;
    start.fullscreen = false;  // the page's own button asks the browser, which needs a click
    start.windowSize = fitted(loop.shape, pageSize());
    if (!loop.session->open(start, 0)) {
        loop.session->close();
        return afterLoop(1);
    }
    if (!loop.session->launch()) {
        loop.session->close();
        return afterLoop(1);
    }
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onPageResize);
    loop.last = emscripten_get_now();
    // The page's frames from here on; this call never comes back.
    emscripten_set_main_loop_arg(frame, &loop, 0, 1);
    return loop.exitCode;
}

}  // namespace engine
