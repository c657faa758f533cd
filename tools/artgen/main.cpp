// brimbel_artgen: draws the game's pictures from the recipes in assets/art.
#include <CLI/CLI.hpp>

#include <iostream>

#include "Generator.h"

int main(int argc, char** argv) {
    artgen::Options o;
    CLI::App app{"Draws the game's pictures from their recipes"};
    app.add_option("--recipes", o.recipesDir, "Folder of *.recipes files")->required();
    app.add_option("--names", o.namesFile, "The asset name list")->required();
    app.add_option("--out", o.outDir, "Where the pictures go");
    app.add_option("--state", o.stateDir, "Where the manifest and the resolution report go")->required();
    app.add_option("--sheets", o.sheetsDir, "Where contact sheets go (none if empty)");
    app.add_option("--emoji", o.emojiDir, "Folder of twemoji SVG files")->required();
    app.add_option("--source", o.sourceDir, "The generator's source folder (painter code keys)")->required();
    app.add_option("--stamp", o.stamp, "File touched after a successful run");
    app.add_option("-j,--jobs", o.jobs, "Threads (default: every usable core)");
    app.add_flag("--check", o.checkOnly, "Only check that every picture has a recipe");
    app.add_flag("--force", o.force, "Redraw everything");
    app.add_flag("-q,--quiet", o.quiet, "Only errors");
    CLI11_PARSE(app, argc, argv);
    if (!o.checkOnly && o.outDir.empty()) {
        std::cerr << "artgen: --out is required unless --check\n";
        return 2;
    }
    try {
        return artgen::runGenerator(o);
    } catch (const std::exception& e) {
        std::cerr << "artgen: error: " << e.what() << "\n";
        return 1;
    }
}
