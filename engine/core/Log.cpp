/*
 * Formats a printf-style message once into a string and hands it, with its tag, to each installed
 * sink in the order they were added. Both log functions go through emit(), and the sink list is
 * the only shared state besides the id counter. With no sinks installed a line is formatted and
 * dropped.
 */
#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <utility>
#include <vector>

namespace engine {

namespace {

struct SinkEntry {
    int id;
    LogSink sink;
};

// Built on first use, so a sink can be added during static initialisation of another source file.
std::vector<SinkEntry>& sinks() {
    static std::vector<SinkEntry> v;
    return v;
}
int nextSinkId = 1;

void emit(const char* tag, const char* fmt, va_list args) {
    char buf[1024];
    // The first vsnprintf uses up its argument list; the copy leaves args intact for the second
    // pass over a long line.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(buf, sizeof buf, fmt, copy);
    va_end(copy);
    std::string line;
    if (n >= int(sizeof buf)) {
        // One extra byte for the terminating zero, cut off again below.
        line.resize(size_t(n) + 1);
        std::vsnprintf(line.data(), line.size(), fmt, args);
        line.resize(size_t(n));
    } else {
        line.assign(buf, n < 0 ? 0 : size_t(n));
    }
    // A copy, so a sink may add or remove sinks while it runs.
    std::vector<SinkEntry> now = sinks();
    const std::string tagStr(tag);
    for (auto& e : now) e.sink(tagStr, line);
}

}  // namespace

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    emit("brimbel", fmt, args);
    va_end(args);
}

void logTagged(const char* tag, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    emit(tag, fmt, args);
    va_end(args);
}

int addLogSink(LogSink sink) {
    int id = nextSinkId++;
    sinks().push_back({id, std::move(sink)});
    return id;
}

void removeLogSink(int id) {
    auto& v = sinks();
    for (auto it = v.begin(); it != v.end(); ++it) {
        if (it->id == id) {
            v.erase(it);
            return;
        }
    }
}

int addStderrLogSink() {
    return addLogSink([](const std::string& tag, const std::string& line) {
        std::fprintf(stderr, "[%s] %s\n", tag.c_str(), line.c_str());
    });
}

}  // namespace engine
