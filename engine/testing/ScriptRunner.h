#pragma once
// Runs a driver script against a harness: one command a line, '#' starts a comment.
//   wait S | down X Y | move X Y | up X Y | tap X Y | drag X1 Y1 X2 Y2 S [N] | key back |
//   background | foreground | dump FILE | shot FILE | quit
#include <istream>
#include <string>

namespace engine {

class Harness;

struct ScriptResult {
    int exitCode = 0;       // 0 ok, 2 bad line
    int badLine = 0;        // 1-based line number of the bad line
    std::string message;
};

ScriptResult runScript(Harness& h, std::istream& in);

}  // namespace engine
