/*
 * Keeps a bounded queue of timed events and exports it as a JSON array. record stamps an event
 * with the current clock and appends it, then trim drops the oldest ones over capacity and counts
 * them.
 */
#include "engine/core/EventLog.h"

namespace engine {

EventLog& EventLog::instance() {
    static EventLog log;
    return log;
}

void EventLog::record(std::string type, nlohmann::json fields) {
    events_.push_back({now(), std::move(type), std::move(fields)});
    trim();
}

void EventLog::setCapacity(size_t n) {
    capacity_ = n < 1 ? 1 : n;
    trim();
}

void EventLog::trim() {
    while (events_.size() > capacity_) {
        events_.pop_front();
        ++dropped_;
    }
}

nlohmann::json EventLog::toJson() const {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& e : events_) {
        nlohmann::json j = nlohmann::json::object();
        j["t"] = e.t;
        j["type"] = e.type;
        // Object fields are merged beside "t" and "type" but cannot replace them; other non-null
        // data goes under "value".
        if (e.fields.is_object()) {
            for (auto it = e.fields.begin(); it != e.fields.end(); ++it)
                if (it.key() != "t" && it.key() != "type") j[it.key()] = it.value();
        } else if (!e.fields.is_null()) {
            j["value"] = e.fields;
        }
        out.push_back(std::move(j));
    }
    return out;
}

}  // namespace engine
