#pragma once
// Runs the game the way the command line asks: in a desktop window, or headless through a
// driver script on the test harness.
#include <nlohmann/json.hpp>

#include "app/CommandLine.h"

class Driver {
public:
    explicit Driver(CommandLine opts) : opts_(std::move(opts)) {}
    // The process exit code: 0 done, 1 no display for a window or no asset folder, 2 a bad script
    // (or script file).
    int run();

    // What the game adds to every dump: "state" (the process-wide variables) and "store" (every
    // stored key).
    static void addGameState(nlohmann::json& dump);

private:
    int runHeadless();
    int runWindowed();
    void applySettings();
    bool findAssets();

    CommandLine opts_;
};
