#pragma once
// Runs a driver script against a harness: one command a line, '#' starts a comment.
//   wait S | down X Y | move X Y | up X Y | tap X Y | drag X1 Y1 X2 Y2 S [N] | key back |
//   background | foreground | dump FILE | shot FILE | quit
// The whole script is checked before anything runs; a bad line gives exit code 2, its number
// and what is wrong with it. down/move/up/key back each take one frame (delivered at its start),
// tap is down, one frame, up, one frame. A dump or shot that cannot be written stops the run
// with exit code 1.
#include <istream>
#include <string>

namespace engine {

class Harness;

struct ScriptResult {
    int exitCode = 0;       // 0 ok, 1 output could not be written, 2 bad line
    int badLine = 0;        // 1-based line number of the bad (or failing) line
    std::string message;    // what is wrong with that line (the caller names the file and line)
};

ScriptResult runScript(Harness& h, std::istream& in);
// Only the check: exit code 0, or 2 with the first bad line. Times lie within 0-86400 s and
// coordinates within +-1000000; anything beyond is a bad line, not a silent clamp.
ScriptResult checkScript(std::istream& in);

}  // namespace engine
