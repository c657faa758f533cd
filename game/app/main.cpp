// brimbel: the game in a window, or headless through a driver script (see --help).
#include <iostream>

#include "app/CommandLine.h"
#include "app/Driver.h"

int main(int argc, char** argv) {
    CommandLine opts;
    if (auto done = CommandLine::parse(argc, argv, opts, std::cout, std::cerr)) return *done;
    return Driver(std::move(opts)).run();
}
