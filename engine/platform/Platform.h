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

private:
    bool headless_ = true;
};

}  // namespace engine
