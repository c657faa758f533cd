// The bare SDL program a window's start-up is measured against (bench_window): the window and
// renderer the game opens (its size, flags, surface attributes, vsync and target textures), one
// frame cleared and shown (said on standard error, as the game says it), and out. Nothing of the
// game or the engine is in it. As the game does, it draws with SDL's software renderer into the
// window's pixels where the machine has no graphics device, with no GL loaded; `--gpu` opens the
// GL renderer whatever there is.
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

bool graphicsDevice() {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists("/dev/nvidiactl", ec)) return true;
    for (fs::directory_iterator it("/dev/dri", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const bool gpu = (argc > 1 && std::strcmp(argv[1], "--gpu") == 0) || graphicsDevice();
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* w = SDL_CreateWindow("Brimbel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1400, 768,
                                     SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Renderer* r = !w     ? nullptr
                      : !gpu ? SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE)
                             : SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC |
                                                             SDL_RENDERER_TARGETTEXTURE);
    if (!r) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    std::fprintf(stderr, "first frame shown\n");  // as the game says it, for bench_window's clock
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}
