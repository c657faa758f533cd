#pragma once
// What happened, in game time: effects, music, ad-bridge calls, opened URLs, quit requests,
// scene changes and log lines. The dump's "events" list is this log.
// It keeps the latest kDefaultCapacity records: a long session (the monkey, a child playing for
// hours) must not grow without end, and a dump wants what led up to it. What fell off the front
// is counted.
#include <nlohmann/json.hpp>
#include <cstddef>
#include <deque>
#include <string>

namespace engine {

struct RecordedEvent {
    double t = 0;            // game time in seconds
    std::string type;        // "effect", "music", "ad", "url", "quit", "scene", "log", ...
    nlohmann::json fields;   // type-specific details
};

class EventLog {
public:
    // Far more than any scripted run records (a full autoplay of every level stays well below).
    static constexpr size_t kDefaultCapacity = 20000;

    static EventLog& instance();
    void record(std::string type, nlohmann::json fields = nlohmann::json::object());
    const std::deque<RecordedEvent>& events() const { return events_; }
    // Records dropped from the front since the last clear.
    size_t dropped() const { return dropped_; }
    void clear() {
        events_.clear();
        dropped_ = 0;
    }
    // At least 1; trims at once when smaller than what is held.
    void setCapacity(size_t n);
    size_t capacity() const { return capacity_; }
    // Game time source; the Director points it at its clock.
    void setClock(double* seconds) { clock_ = seconds; }
    double now() const { return clock_ ? *clock_ : 0.0; }
    nlohmann::json toJson() const;

private:
    void trim();
    std::deque<RecordedEvent> events_;
    size_t capacity_ = kDefaultCapacity;
    size_t dropped_ = 0;
    double* clock_ = nullptr;
};

}  // namespace engine
