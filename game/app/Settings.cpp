/*
 * Holds the rate and store addresses and has the platform open them on request. Both setters,
 * which the environment values also go through, share one check: a refused address is logged and
 * the earlier one stays in place.
 */
#include "app/Settings.h"

#include <cctype>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

Settings& Settings::instance() {
    static Settings s;
    return s;
}

bool Settings::isWebAddress(const std::string& url) {
    std::string scheme;
    size_t i = 0;
    for (; i < url.size() && url[i] != ':'; ++i) scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(url[i])));
    if (i == url.size() || (scheme != "http" && scheme != "https")) return false;
    if (url.compare(i, 3, "://") != 0 || url.size() <= i + 3) return false;
    for (char c : url) {
        // No spaces or control characters: the address is handed to the platform as one word.
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    }
    return true;
}

static bool assignUrl(std::string& slot, const std::string& url, const char* what) {
    if (!Settings::isWebAddress(url)) {
        engine::log("Ignoring %s \"%s\": not an http or https address", what, url.c_str());
        return false;
    }
    slot = url;
    return true;
}

bool Settings::setRateUrl(const std::string& url) { return assignUrl(rateUrl_, url, "rate address"); }

bool Settings::setStoreUrl(const std::string& url) { return assignUrl(storeUrl_, url, "store address"); }

void Settings::loadFromEnvironment() {
    // An unset or empty variable leaves the current address alone, without a log line.
    if (const char* v = std::getenv(kRateUrlVariable); v && *v) setRateUrl(v);
    if (const char* v = std::getenv(kStoreUrlVariable); v && *v) setStoreUrl(v);
}

void Settings::reset() {
    rateUrl_ = kDefaultRateUrl;
    storeUrl_ = kDefaultStoreUrl;
}

bool Settings::openRatePage() const { return engine::Platform::instance().openURL(rateUrl_); }

bool Settings::openStorePage() const { return engine::Platform::instance().openURL(storeUrl_); }
