/*
 * Registers the latest constructed application as the shared instance, which its destructor clears
 * only while still current, and keeps one static copy of the surface attributes.
 */
#include "engine/runtime/Application.h"

namespace engine {

namespace {
Application* current = nullptr;
SurfaceAttributes attributes;
}  // namespace

Application::Application() {
    current = this;
}

Application::~Application() {
    if (current == this) current = nullptr;
}

Application* Application::instance() {
    return current;
}

void Application::setSurfaceAttributes(const SurfaceAttributes& a) {
    attributes = a;
}

SurfaceAttributes Application::surfaceAttributes() {
    return attributes;
}

}  // namespace engine
