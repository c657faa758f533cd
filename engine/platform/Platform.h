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
    bool headless_ = true;
};

}  // namespace engine
