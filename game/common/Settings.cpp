/*
 * Keeps one shared pair of store-page addresses, lets a new value in only through a common
 * web-address check, and hands the current ones to the platform's opener.
 */
#include "common/Settings.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

Settings& Settings::instance() {
    static Settings s;
    return s;
}

// The opener's own check: a setting it would refuse is refused when it is set.
bool Settings::isWebAddress(const std::string& url) { return engine::Platform::isWebAddress(url); }

static bool assignUrl(std::string& slot, const std::string& url, const char* what) {
    if (!Settings::isWebAddress(url)) {
        engine::report(url, "Ignoring %s \"%s\": not an http or https address", what, url.c_str());
        return false;
    }
    slot = url;
    return true;
}

bool Settings::setRateUrl(const std::string& url) { return assignUrl(rateUrl_, url, "rate address"); }

bool Settings::setStoreUrl(const std::string& url) { return assignUrl(storeUrl_, url, "store address"); }

// An unset or empty variable is skipped silently. An accepted one replaces the current address, so
// command-line values must be set after this call to win.
void Settings::loadFromEnvironment() {
    if (const char* v = std::getenv(kRateUrlVariable); v && *v) setRateUrl(v);
    if (const char* v = std::getenv(kStoreUrlVariable); v && *v) setStoreUrl(v);
}

// Drops environment overrides too, until loadFromEnvironment runs again.
void Settings::reset() {
    rateUrl_ = kDefaultRateUrl;
    storeUrl_ = kDefaultStoreUrl;
}

bool Settings::openRatePage() const { return engine::Platform::instance().openURL(rateUrl_); }

bool Settings::openStorePage() const { return engine::Platform::instance().openURL(storeUrl_); }
