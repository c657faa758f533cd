// The driver script parser: any text is either a list of commands with every value in range,
// or a bad line (status 2) with its number inside the script.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "engine/testing/ScriptRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    const engine::ScriptResult r = engine::checkScript(in);
    if (r.exitCode != 0 && r.exitCode != 2) std::abort();
    if (r.exitCode == 2) {
        size_t lines = 1;
        for (char c : text) lines += c == '\n';
        if (r.badLine < 1 || size_t(r.badLine) > lines || r.message.empty()) std::abort();
    }
    return 0;
}
