#include "engine/platform/Platform.h"

#include <cctype>

#include "engine/core/EventLog.h"
#include "engine/core/Log.h"

namespace engine {

// No spaces or control characters: they have no business in a store address and could
// confuse the program that opens it. The host (between "//" and the path, less any user part
// and port) must not be empty.
bool Platform::isWebAddress(const std::string& url) {
    std::string lower;
    for (char c : url.substr(0, 8)) lower += char(std::tolower(static_cast<unsigned char>(c)));
    size_t rest = 0;
    if (lower.compare(0, 7, "http://") == 0)
        rest = 7;
    else if (lower.compare(0, 8, "https://") == 0)
        rest = 8;
    else
        return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    std::string authority = url.substr(rest, url.find_first_of("/?#", rest) - rest);
    if (size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    std::string host = !authority.empty() && authority[0] == '[' ? authority.substr(0, authority.find(']') + 1)
                                           : authority.substr(0, authority.find(':'));
    return !host.empty() && host != "[]";
}

Platform& Platform::instance() {
    static Platform p;
    return p;
}

bool Platform::openURL(const std::string& url) {
    if (!Platform::isWebAddress(url)) {
        report(url, "not opening \"%s\": only http and https addresses are opened", url.c_str());
        return false;
    }
    EventLog::instance().record("url", {{"url", url}});
    if (headless_) return true;
    return launch(url);
}

}  // namespace engine
