#pragma once
// Turns the recipe files into pictures: resolves every name to its recipe line, works out which
// pictures changed since the last run (manifest of keys and content hashes), draws those on all
// cores and writes the contact sheets.
#include <string>
#include <vector>

#include "Recipe.h"

namespace artgen {

struct Options {
    std::string recipesDir;  // *.recipes; "fallback.recipes" is the lowest layer
    std::string namesFile;   // the project's list of asset names (only *.png are ours)
    std::string outDir;      // where the pictures go
    std::string stateDir;    // manifest and resolution report
    std::string sheetsDir;   // contact sheets ("" = none)
    std::string emojiDir;    // twemoji SVGs
    std::string sourceDir;   // tools/artgen, for painter code keys
    std::string stamp;       // touched after a successful run
    std::string pngquant;    // the program that makes the palette forms ("" = ship as drawn)
    int jobs = 0;            // 0 = every core this process may use
    bool checkOnly = false;  // resolve and report, draw nothing
    bool force = false;      // redraw everything
    bool quiet = false;
};

struct Resolved {
    std::string name;
    const RecipeLine* line = nullptr;
    std::vector<int> numbers;
    int index = 0, count = 1;
    int width = 0, height = 0;
};

// Resolves every picture name; appends human-readable problems to `errors`.
std::vector<Resolved> resolve(const std::vector<std::string>& pictures, const std::vector<RecipeLine>& lines,
                              std::vector<std::string>& errors, std::vector<std::string>& warnings);

// Returns the process exit code.
int runGenerator(const Options& options);

}  // namespace artgen
