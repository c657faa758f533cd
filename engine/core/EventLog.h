#pragma once
// What happened, in game time: effects, music, ad-bridge calls, opened URLs, quit requests,
// scene changes and log lines. The dump's "events" list is this log.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

struct RecordedEvent {
    double t = 0;            // game time in seconds
    std::string type;        // "effect", "music", "ad", "url", "quit", "scene", "log", ...
    nlohmann::json fields;   // type-specific details
};

class EventLog {
public:
    static EventLog& instance();
    void record(std::string type, nlohmann::json fields = nlohmann::json::object());
    const std::vector<RecordedEvent>& events() const { return events_; }
    void clear() { events_.clear(); }
    // Game time source; the Director points it at its clock.
    void setClock(double* seconds) { clock_ = seconds; }
    double now() const { return clock_ ? *clock_ : 0.0; }
    nlohmann::json toJson() const;

private:
    std::vector<RecordedEvent> events_;
    double* clock_ = nullptr;
};

}  // namespace engine
