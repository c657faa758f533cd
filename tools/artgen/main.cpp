// brimbel_artgen: draws the game's pictures from the recipes in assets/art, and with `icon` the
// application icon from assets/icon.
#include <CLI/CLI.hpp>

#include <iostream>

#include "Generator.h"
#include "Icon.h"

// Fills two option sets from one command line, then runs a single job: the icon when the `icon`
// subcommand was given, otherwise the recipe generator. A missing option returns 2, a caught
// exception returns 1, and otherwise the job's own result becomes the exit code.
int main(int argc, char** argv) {
    // CLI11 keeps references to these fields and writes them while parsing, so the struct must
    // outlive the parse; an option left out keeps its default.
    artgen::Options o;
    CLI::App app{"Draws the game's pictures from their recipes"};
    // Required unless the icon is drawn (checked below: CLI11 would ask for them either way).
    app.add_option("--recipes", o.recipesDir, "Folder of *.recipes files");
    app.add_option("--names", o.namesFile, "The asset name list");
    app.add_option("--out", o.outDir, "Where the pictures go");
    app.add_option("--state", o.stateDir, "Where the manifest and the resolution report go");
    app.add_option("--sheets", o.sheetsDir, "Where contact sheets go (none if empty)");
    app.add_option("--emoji", o.emojiDir, "Folder of twemoji SVG files");
    app.add_option("--source", o.sourceDir, "The generator's source folder (painter code keys)");
    app.add_option("--stamp", o.stamp, "File touched after a successful run");
    app.add_option("--pngquant", o.pngquant, "pngquant, to ship each picture in a palette where that shows no difference");
    app.add_option("-j,--jobs", o.jobs, "Threads (default: every usable core)");
    app.add_flag("--check", o.checkOnly, "Only check that every picture has a recipe");
    app.add_flag("--force", o.force, "Redraw everything");
    app.add_flag("-q,--quiet", o.quiet, "Only errors");

    artgen::IconOptions icon;
    CLI::App* iconCmd = app.add_subcommand("icon", "Draws the application icon at every size and as SVG");
    // `required()` on a subcommand's option is enforced only when that subcommand is used, so
    // plain runs are unaffected.
    iconCmd->add_option("--recipe", icon.recipeFile, "The icon's recipe file")->required();
    iconCmd->add_option("--id", icon.id, "File name of the icon (the application id)")->required();
    // The comma splits one argument into several sizes, so `16,32,48` gives three entries, each
    // checked against 8 to 4096 inclusive.
    iconCmd->add_option("--sizes", icon.sizes, "PNG sizes in pixels")->delimiter(',')->required()
        ->check(CLI::Range(8, 4096));
    iconCmd->add_option("--out", icon.outDir, "Icon theme folder to fill (hicolor)")->required();
    iconCmd->add_option("--emoji", icon.emojiDir, "Folder of twemoji SVG files")->required();
    // On a parse error or `--help` this macro returns from main, so nothing below sees half-filled
    // options.
    CLI11_PARSE(app, argc, argv);

    try {
        // Must come before the checks below, which would reject an icon run for lacking
        // `--recipes`.
        if (iconCmd->parsed()) return artgen::drawIcon(icon);
        // Stops at the first empty value, in list order.
        for (auto [name, value] : {std::pair{"--recipes", &o.recipesDir}, {"--names", &o.namesFile},
                                   {"--state", &o.stateDir}, {"--emoji", &o.emojiDir}, {"--source", &o.sourceDir}})
            if (value->empty()) {
                std::cerr << "artgen: " << name << " is required\n";
                return 2;
            }
        // Kept out of the list above because its need depends on `--check`.
        if (!o.checkOnly && o.outDir.empty()) {
            std::cerr << "artgen: --out is required unless --check\n";
            return 2;
        }
        return artgen::runGenerator(o);
    } catch (const std::exception& e) {
        std::cerr << "artgen: error: " << e.what() << "\n";
        return 1;
    }
}
