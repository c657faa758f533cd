#pragma once
// Application services. In headless runs every call is recorded instead of acting.
#include <string>

namespace engine {

class Platform {
public:
    static Platform& instance();
    void setHeadless(bool h) { headless_ = h; }
    bool isHeadless() const { return headless_; }
    // http and https only, launched without a shell; false for anything else.
    bool openURL(const std::string& url);
    // What openURL takes, and so what a setting holding an address may be: http:// or
    // https://, a host, and no spaces or control characters.
    static bool isWebAddress(const std::string& url);

private:
    // Hands a checked address to the system (a browser, a new tab).
    static bool launch(const std::string& url);
    bool headless_ = true;
};

// Worker threads this platform gives the picture decoder; 0 where threads are not to be had
// (a browser page), and the decodes then run on the game thread between frames.
unsigned pictureDecodeWorkers();

// Whether the machine has a graphics device a window's GL could draw with, as its device folder
// (`devices`) shows one: a DRM node in dri/, or NVIDIA's own. Where it has none, any GL there
// would draw on the processor, and starting one costs tens of megabytes for nothing.
bool graphicsDevicePresent(const std::string& devices = "/dev");

}  // namespace engine
