#pragma once
// Runs an external tool (festival, sox, abc2midi, fluidsynth, lame) with an argument vector,
// never through a shell, so file names with spaces or '&' pass through untouched.
#include <string>
#include <vector>

namespace soundgen {

// Runs argv[0] (looked up in PATH); its output goes to `logFile`. Throws std::runtime_error with
// the tool's last lines of output when it cannot be started or exits non-zero.
void run(const std::vector<std::string>& argv, const std::string& logFile);

}  // namespace soundgen
