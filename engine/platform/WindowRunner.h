#pragma once
// Runs an application in a window until it quits: a desktop window (title, resizable, F11 and
// Alt+Enter fullscreen, vsync'd 60 fps frames), or a browser page's canvas, whose frame callback
// drives the frames. Either way: mouse and touch as the one touch, Esc as the back key, hidden
// and shown again as background and foreground.
#include <functional>
#include <string>

#include "engine/core/Geometry.h"

namespace engine {

class Application;

struct WindowOptions {
    std::string title = "Brimbel";
    // Window pixels at launch; in a browser only its shape counts (the canvas fills the page).
    Size windowSize{1400, 768};
    bool fullscreen = false;
    // Quit after this many shown frames (0: run until the game ends); the desktop's loop counts them.
    int frames = 0;
};

// Creates the window (so the application's launch handler finds a view), calls the launch
// handler, then runs frames until the game ends. The loop's code (0, or 1 with one clear line
// when there is no display or no window) goes through `afterLoop`, which tidies up and gives the
// process exit code. On the desktop that code is returned. In a browser the loop belongs to the
// page: this call does not return, and the program ends with afterLoop's code once the game ends.
int runWindow(Application& app, const WindowOptions& opts,
              const std::function<int(int)>& afterLoop = [](int code) { return code; });
// True when a window can be opened (a display is reachable, or a page to draw on).
bool windowAvailable(std::string* why = nullptr);

}  // namespace engine
