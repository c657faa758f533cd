#pragma once
#include <memory>

#include "engine/render/Renderer.h"

struct SDL_Window;

namespace engine {

// Draws no frames, only off-screen targets (on a software renderer); the harness default.
std::unique_ptr<Renderer> createNullRenderer(Size designSize);
// SDL software renderer on an RGBA surface of the given pixel size: same drawing code as a
// window, used headless for shot().
std::unique_ptr<Renderer> createSoftwareRenderer(int pixelWidth, int pixelHeight, Size designSize);
// The window's renderer: the GPU's where there is one (vsync on), else the software one drawing
// into the window's surface as the headless one draws into its own. `tryGpu` false goes straight
// to the software one, with no GL loaded.
std::unique_ptr<Renderer> createWindowRenderer(SDL_Window* window, Size designSize, bool tryGpu = true);

}  // namespace engine
