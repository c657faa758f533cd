/*
 * Formats printf-style lines and passes each to the installed sinks in the order they were added.
 * log(), logTagged() and report() all end in emitLine(); report() also writes outside the sinks
 * the first time it sees a subject. The sink list and the reporting state are function-local
 * statics, so they exist from first use.
 */
#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace engine {

namespace {

struct SinkEntry {
    int id;
    LogSink sink;
};

std::vector<SinkEntry>& sinks() {
    static std::vector<SinkEntry> v;
    return v;
}
int nextSinkId = 1;
std::set<int> stderrSinks;

struct Reported {
    std::mutex mutex;
    std::set<std::string> subjects;
    std::function<void(const std::string&)> out;
};
Reported& reported() {
    static Reported r;
    return r;
}

// The first vsnprintf uses up its list, so it gets a copy and args stays fresh for the second. n
// leaves out the terminator: 1023 characters fit buf, while 1024 take the second pass with room
// for 1025. A formatting error (negative n) gives an empty line.
std::string format(const char* fmt, va_list args) {
    char buf[1024];
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(buf, sizeof buf, fmt, copy);
    va_end(copy);
    std::string line;
    if (n >= int(sizeof buf)) {
        line.resize(size_t(n) + 1);
        std::vsnprintf(line.data(), line.size(), fmt, args);
        line.resize(size_t(n));
    } else {
        line.assign(buf, n < 0 ? 0 : size_t(n));
    }
    return line;
}

void emitLine(const char* tag, const std::string& line) {
    // A copy, so a sink may add or remove sinks while it runs.
    std::vector<SinkEntry> now = sinks();
    const std::string tagStr(tag);
    for (auto& e : now) e.sink(tagStr, line);
}

void emit(const char* tag, const char* fmt, va_list args) {
    emitLine(tag, format(fmt, args));
}

}  // namespace

void report(const std::string& subject, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const std::string line = format(fmt, args);
    va_end(args);
    emitLine("brimbel", line);
    std::function<void(const std::string&)> out;
    {
        Reported& r = reported();
        std::lock_guard lock(r.mutex);
        // A repeated subject has still reached the sinks above; only the extra output is skipped.
        if (!r.subjects.insert(subject).second) return;
        // Copied so that it runs after the lock is gone: out may call report() again, and the
        // mutex is not recursive.
        out = r.out;
    }
    if (out) {
        out(line);
    } else if (stderrSinks.empty()) {
        std::fprintf(stderr, "brimbel: %s\n", line.c_str());
    }
}

void setReportOutput(std::function<void(const std::string& line)> out) {
    Reported& r = reported();
    std::lock_guard lock(r.mutex);
    r.out = std::move(out);
}

void forgetReported() {
    Reported& r = reported();
    std::lock_guard lock(r.mutex);
    r.subjects.clear();
}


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

// An unknown id does nothing. Ids are not reused, so a stale one cannot remove a later sink.
void removeLogSink(int id) {
    stderrSinks.erase(id);
    auto& v = sinks();
    for (auto it = v.begin(); it != v.end(); ++it) {
        if (it->id == id) {
            v.erase(it);
            return;
        }
    }
}

int addStderrLogSink() {
    const int id = addLogSink([](const std::string& tag, const std::string& line) {
        std::fprintf(stderr, "[%s] %s\n", tag.c_str(), line.c_str());
    });
    stderrSinks.insert(id);
    return id;
}

}  // namespace engine
