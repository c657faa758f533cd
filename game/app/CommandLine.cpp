/*
 * Turns argv into a CommandLine with CLI11 in two stages: single values are checked while CLI11
 * reads them, rules between options right after. Failures of both kinds are thrown as CLI11
 * errors, so the same handlers print them and choose the exit code. Values land in a local copy or
 * in local variables, and the caller's object is written only at the very end, so a parse that
 * fails leaves it as it was. The play-mode options are declared and cross-checked by two helpers
 * that parse() calls.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <charconv>

#include "common/ParentSettings.h"
#include "common/Settings.h"

namespace {

constexpr int kUsageError = 2;
// Largest side --size takes, in pixels: 16384 still passes, 16385 is a bad value.
constexpr int kMaxWindowSide = 16384;

// Reads all of [begin, end) as one side. from_chars takes no leading space or plus sign and
// reports overflow through ec; p == end refuses leftovers, so "768px" fails. That failure still
// leaves 768 in out, so callers must look at the result first.
bool parseSide(const char* begin, const char* end, int& out) {
    if (begin == end) return false;
    auto [p, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && p == end && out > 0 && out <= kMaxWindowSide;
}

// Where play modes that drive the game by themselves hook into the command line.
void addPlayModes(CLI::App& app, CommandLine& opts) {
    app.add_option("--autoplay", opts.autoplay,
                   "Play from the title screen following only the hints, to the level-complete panel "
                   "(all: every level in the game); exits 0 when done, 3 when stuck")
        ->type_name("LEVEL|all");
    app.add_option("--monkey", opts.monkey,
                   "Play N random taps, drags, long presses, back keys and trips to the background, "
                   "headless, checking every frame; exits 0 when nothing broke, 4 when something did")
        ->type_name("N")
        ->check(CLI::Range(1L, 100000000L));
    app.add_option("--shots", opts.shots,
                   "With --autoplay: a numbered picture of the screen after every step and one contact "
                   "sheet per level, in DIR")
        ->type_name("DIR");
    app.add_option("--finger", opts.finger,
                   "With --autoplay: exact, or shaky (a small child's hand, from --seed): every level played "
                   "afresh, one line each with whether it was finished and how long it took")
        ->type_name("exact|shaky")
        ->check(CLI::IsMember({"exact", "shaky"}));
}

// The play modes bring their own input: headless needs no script with them.
void checkPlayModes(const CommandLine& opts) {
    // monkey is tested for being set, not for its number. The errors thrown below derive from
    // CLI::ParseError, which is why parse() can treat them like any bad flag.
    const bool playMode = !opts.autoplay.empty() || opts.monkey;
    if (!opts.autoplay.empty() && opts.monkey) throw CLI::ValidationError("--autoplay", "cannot go with --monkey");
    if (playMode && !opts.script.empty()) throw CLI::ValidationError("--script", "cannot go with --autoplay or --monkey");
    if (!opts.shots.empty() && opts.autoplay.empty()) throw CLI::ValidationError("--shots", "needs --autoplay");
    // Compared with the default, so a typed "--finger exact" without --autoplay counts as not
    // given and passes.
    if (opts.finger != "exact" && opts.autoplay.empty()) throw CLI::ValidationError("--finger", "needs --autoplay");
}

}  // namespace

bool CommandLine::parseSize(const std::string& text, engine::Size& size) {
    // Splits at the first x: "1400x768" gives x = 4 and the sides 1400 and 768, while "1400x768x2"
    // leaves "768x2" for the height and is refused. size is written only when both sides are good.
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    if (!parseSide(text.data(), text.data() + x, w)) return false;
    if (!parseSide(text.data() + x + 1, text.data() + text.size(), h)) return false;
    size = {static_cast<float>(w), static_cast<float>(h)};
    return true;
}

std::optional<int> CommandLine::parse(int argc, const char* const* argv, CommandLine& out, std::ostream& stdOut,
                                      std::ostream& stdErr) {
    // CLI11 keeps references to the variables bound below and fills them during app.parse(), so
    // they must stay alive until then.
    CommandLine opts;
    opts.argv0 = argc > 0 ? argv[0] : "brimbel";

    CLI::App app{"Brimbel: a cooking game for young children.\n"
                 "Opens a window by default; --headless --script FILE runs a driver script with no window.",
                 "brimbel"};
    app.set_version_flag("--version", std::string("brimbel ") + BRIMBEL_VERSION);

    app.add_flag("--headless", opts.headless, "Run with no window (needs --script)");
    app.add_option("--script", opts.script, "Driver script to run headless, or - for standard input")
        ->type_name("FILE");
    uint64_t seed = 0;
    // The option is kept for its count(): the value alone could not tell "--seed 0" from no seed
    // at all.
    CLI::Option* seedOpt = app.add_option("--seed", seed, "Seed of the shared random generator")->type_name("N");
    app.add_option("--data-dir", opts.dataDir, "Writable folder for the stored progress and the photo")
        ->type_name("DIR");
    app.add_option("--assets", opts.assetsDir, "Folder with the pictures, particles and sounds")->type_name("DIR");
    std::string size;
    app.add_option("--size", size, "Window size at launch; a portrait size gives the portrait design")
        ->type_name("WxH")
        ->check(CLI::Validator(
            [](std::string& s) {
                // A CLI11 validator answers with an empty string to accept and with the error text
                // to refuse. The size read here is thrown away; the text is read again once
                // parsing has succeeded.
                engine::Size ignored;
                return parseSize(s, ignored) ? std::string() : "expected WIDTHxHEIGHT, e.g. 1400x768";
            },
            ""));
    app.add_flag("--fullscreen", opts.fullscreen, "Start in fullscreen (F11 toggles)");
    app.add_flag("--verbose", opts.verbose, "Print the game's log lines on standard error");
    auto webAddress = CLI::Validator(
        [](std::string& s) { return Settings::isWebAddress(s) ? std::string() : "expected an http(s) address"; },
        "");
    app.add_option("--rate-url", opts.rateUrl,
                   std::string("Store page of the title screen's rate button (or $") + Settings::kRateUrlVariable +
                       ")")
        ->type_name("URL")
        ->check(webAddress);
    app.add_option("--store-url", opts.storeUrl,
                   std::string("Store page of the level-complete Rate button (or $") +
                       Settings::kStoreUrlVariable + ")")
        ->type_name("URL")
        ->check(webAddress);
    auto onOff = CLI::Validator(
        [](std::string& s) { return ParentSettings::parseSwitch(s) ? std::string() : "expected on or off"; }, "");
    // Plain strings first, turned into switches only when the option was given, so that "off" and
    // "not said" stay apart.
    std::string gate, easy;
    CLI::Option* gateOpt =
        app.add_option("--parental-gate", gate,
                       std::string("The grown-up's question before every link out of the game, on by default (or $") +
                           ParentSettings::kGateVariable + ")")
            ->type_name("on|off")
            ->check(onOff);
    CLI::Option* easyOpt =
        app.add_option("--easy-touch", easy,
                       std::string("Generous drops, tap-tap for tools, fewer stirs, sooner hints; off by default (or $") +
                           ParentSettings::kEasyTouchVariable + ")")
            ->type_name("on|off")
            ->check(onOff);
    addPlayModes(app, opts);

    // The order of the handlers matters: the help and version exceptions derive from ParseError
    // too, and would end with 2 if the general handler came first. The cross-checks sit inside the
    // try so that they are reported the same way.
    try {
        app.parse(argc, argv);
        if (!opts.script.empty() && !opts.headless) throw CLI::ValidationError("--script", "needs --headless");
        checkPlayModes(opts);
        // "--headless" alone ends here with 2, while "--headless --monkey 500" passes because the
        // monkey brings its own input.
        if (opts.headless && opts.script.empty() && opts.autoplay.empty() && !opts.monkey)
            throw CLI::ValidationError("--headless", "needs --script FILE (or - for standard input)");
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e, stdOut, stdErr);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e, stdOut, stdErr);
    } catch (const CLI::ParseError& e) {
        // Called for its printing only: CLI11 has its own number for each kind of error, and this
        // program promises a single one.
        app.exit(e, stdOut, stdErr);
        return kUsageError;
    }
    // The validator has already accepted the text, so the result needs no look. Without --size the
    // default from the struct stays.
    if (!size.empty()) parseSize(size, opts.size);
    if (seedOpt->count()) opts.seed = seed;
    if (gateOpt->count()) opts.parentalGate = ParentSettings::parseSwitch(gate);
    if (easyOpt->count()) opts.easyTouch = ParentSettings::parseSwitch(easy);
    out = std::move(opts);
    return std::nullopt;
}
