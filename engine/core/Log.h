#pragma once
// Debug log lines. Every line goes to the installed sinks (the harness captures them, the
// desktop run prints them with --verbose, the event log records them for the dump).
#include <functional>
#include <string>

namespace engine {

using LogSink = std::function<void(const std::string& tag, const std::string& line)>;

// printf-style, tag "brimbel".
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logTagged(const char* tag, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// Returns an id for removeLogSink.
int addLogSink(LogSink sink);
void removeLogSink(int id);

// Prints every line to stderr as "[tag] line" (the desktop run's --verbose); returns its id.
int addStderrLogSink();

}  // namespace engine
