#pragma once
// The brimbel command line (CLI11). parse() fills the options, or says the process is done:
// --help and --version print and end with 0, a bad flag prints why and ends with 2.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "engine/core/Geometry.h"

struct CommandLine {
    bool headless = false;
    std::string script;            // file, or "-" for standard input
    std::optional<uint64_t> seed;  // headless runs default to 1, windowed runs to a fresh one
    std::string dataDir;
    std::string assetsDir;
    engine::Size size{1400, 768};  // window pixels at launch
    bool fullscreen = false;
    bool verbose = false;
    std::string rateUrl;   // "" = from the environment or the default
    std::string storeUrl;
    std::string argv0;
    // For this run only, over the stored choice and the environment ("" = not said).
    std::optional<bool> parentalGate;
    std::optional<bool> easyTouch;
    // Play modes that drive the game by themselves (game/autoplay): added by addPlayModes().
    std::string autoplay;        // "" off, else a level 1-7 or "all"
    std::optional<long> monkey;  // number of random events
    std::string shots;           // "" none, else the folder of the autoplay's storyboard
    std::string finger = "exact";  // the autoplay's hand: "exact", or "shaky" as a small child's

    // nullopt: go on and run; a value: exit with it (help, version or an error was printed).
    static std::optional<int> parse(int argc, const char* const* argv, CommandLine& out, std::ostream& stdOut,
                                    std::ostream& stdErr);
    // "1400x768" -> size; false for anything that is not two positive whole numbers.
    static bool parseSize(const std::string& text, engine::Size& size);
};
