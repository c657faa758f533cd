#pragma once
// Reading the engine's event log in the game's helper tests.
#include <string>
#include <vector>

#include "engine/core/EventLog.h"

namespace test_events {

// Files of the effects played since the log was last cleared, in order.
inline std::vector<std::string> effectsPlayed() {
    std::vector<std::string> files;
    for (const auto& e : engine::EventLog::instance().events())
        if (e.type == "effect" && e.fields.value("action", "") == "play") files.push_back(e.fields.value("file", ""));
    return files;
}

inline std::vector<std::string> adCalls() {
    std::vector<std::string> calls;
    for (const auto& e : engine::EventLog::instance().events())
        if (e.type == "ad") calls.push_back(e.fields.value("call", ""));
    return calls;
}

}  // namespace test_events
