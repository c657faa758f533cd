#pragma once
// Runs an application in an SDL2 window until it quits: window (title, resizable, F11 and
// Alt+Enter fullscreen), mouse and touch as the one touch, Esc as the back key, minimise and
// restore as background and foreground, vsync'd 60 fps frames.
#include <string>

#include "engine/core/Geometry.h"

namespace engine {

class Application;

struct DesktopOptions {
    std::string title = "Brimbel";
    Size windowSize{1400, 768};
    bool fullscreen = false;
};

// Creates the window (so the application's launch handler finds a view), calls the launch
// handler, then loops. Returns the process exit code; 1 with one clear line when there is no
// display.
int runDesktop(Application& app, const DesktopOptions& opts);
// True when a window can be opened (a display is reachable).
bool desktopDisplayAvailable(std::string* why = nullptr);

}  // namespace engine
