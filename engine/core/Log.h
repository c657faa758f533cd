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

// A fault a player or a parent should hear of without --verbose (a store set aside, a missing
// or damaged picture, a refused address, a photo not saved): logged as log() logs, and also
// written to standard error as "brimbel: <line>", once per `subject` (the file or address it is
// about) for the life of the process, unless a stderr sink prints every line anyway.
void report(const std::string& subject, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
// Tests: where report()'s own lines go instead of standard error (nullptr: back to it), and
// forgetting which subjects were reported.
void setReportOutput(std::function<void(const std::string& line)> out);
void forgetReported();

// Returns an id for removeLogSink.
int addLogSink(LogSink sink);
void removeLogSink(int id);

// Prints every line to stderr as "[tag] line" (the desktop run's --verbose); returns its id.
// While one is installed, report() writes nothing more of its own.
int addStderrLogSink();

}  // namespace engine
