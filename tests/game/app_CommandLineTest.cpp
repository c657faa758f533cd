/*
 * Checks how the command line becomes options, an exit code and printed text. A helper puts a
 * program name in front of the given flags, runs the parser against string streams and hands back
 * all it produced, so the tests need no process or console. An empty exit lets the launch go on, 0
 * ends it after printed information and 2 ends it over bad arguments. The size parser is also
 * called on its own.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "app/CommandLine.h"

namespace {

struct Parsed {
    std::optional<int> exit;
    CommandLine opts;
    std::string out, err;
};

Parsed parse(std::vector<const char*> args) {
    // The first argument is the program's own name by convention; without it the first flag would
    // stand in that place.
    args.insert(args.begin(), "brimbel");
    Parsed p;
    std::ostringstream out, err;
    // The size is taken after the insert, so it counts the name: parse({"--seed", "42"}) passes 3.
    p.exit = CommandLine::parse(static_cast<int>(args.size()), args.data(), p.opts, out, err);
    p.out = out.str();
    p.err = err.str();
    return p;
}

TEST(CommandLineTest, DefaultsToAWindowAtTheDesignSize) {
    Parsed p = parse({});
    // An exit holding 0 would also count as true here, so this asks for no code at all, not for
    // code zero.
    ASSERT_FALSE(p.exit);
    EXPECT_FALSE(p.opts.headless);
    EXPECT_FALSE(p.opts.fullscreen);
    EXPECT_FALSE(p.opts.verbose);
    EXPECT_FALSE(p.opts.seed);
    EXPECT_EQ(p.opts.size.width, 1400);
    EXPECT_EQ(p.opts.size.height, 768);
}

TEST(CommandLineTest, TakesEveryFlag) {
    // --headless and --script are each refused when given alone below, so they come together here.
    // The size is upright, unlike the default, so an ignored flag or swapped sides would show.
    Parsed p = parse({"--headless", "--script", "-", "--seed", "42", "--data-dir", "/tmp/d", "--assets", "/tmp/a",
                      "--size", "768x1400", "--verbose", "--rate-url", "https://example.org/rate", "--store-url",
                      "http://example.org/store", "--parental-gate", "off", "--easy-touch", "yes"});
    ASSERT_FALSE(p.exit) << p.err;
    EXPECT_TRUE(p.opts.headless);
    EXPECT_EQ(p.opts.script, "-");
    EXPECT_EQ(p.opts.seed, 42u);
    EXPECT_EQ(p.opts.dataDir, "/tmp/d");
    EXPECT_EQ(p.opts.assetsDir, "/tmp/a");
    EXPECT_EQ(p.opts.size.width, 768);
    EXPECT_EQ(p.opts.size.height, 1400);
    EXPECT_TRUE(p.opts.verbose);
    EXPECT_EQ(p.opts.rateUrl, "https://example.org/rate");
    EXPECT_EQ(p.opts.storeUrl, "http://example.org/store");
    EXPECT_EQ(p.opts.parentalGate, false);
    EXPECT_EQ(p.opts.easyTouch, true);
    EXPECT_FALSE(parse({}).opts.parentalGate) << "not said: the stored choice holds";
    EXPECT_TRUE(parse({"--fullscreen"}).opts.fullscreen);
}

TEST(CommandLineTest, HelpAndVersionPrintAndEndWithZero) {
    Parsed help = parse({"--help"});
    EXPECT_EQ(help.exit, 0);
    // A flag passes if its text stands anywhere in the help, so the wording may change, but a new
    // flag must be added to this list by hand.
    for (const char* flag : {"--headless", "--script", "--seed", "--data-dir", "--assets", "--size", "--fullscreen",
                             "--verbose", "--version", "--rate-url", "--store-url", "--parental-gate", "--easy-touch",
                             "--finger"})
        EXPECT_NE(help.out.find(flag), std::string::npos) << flag;
    Parsed version = parse({"--version"});
    EXPECT_EQ(version.exit, 0);
    EXPECT_NE(version.out.find(std::string("brimbel ") + BRIMBEL_VERSION), std::string::npos) << version.out;
}

TEST(CommandLineTest, BadArgumentsEndWithTwoAndSayWhy) {
    const std::vector<std::vector<const char*>> cases = {
        {"--size", "1400"},          {"--size", "0x768"},         {"--size", "-5x10"},
        {"--size", "100x100x3"},     {"--size", "axb"},           {"--seed", "many"},
        {"--headless"},              {"--script", "run.txt"},     {"--rate-url", "file:///etc/passwd"},
        {"--store-url", "javascript:alert(1)"}, {"--rate-url", "https://a b"}, {"--no-such-flag"},
    };
    for (const auto& args : cases) {
        // The row's first word is a plain pointer, so the std::string in the middle is what makes
        // the joining work. The size check covers one-word rows such as --no-such-flag.
        SCOPED_TRACE(args[0] + std::string(" ") + (args.size() > 1 ? args[1] : ""));
        Parsed p = parse(args);
        EXPECT_EQ(p.exit, 2);
        EXPECT_FALSE(p.err.empty());
    }
}

TEST(CommandLineTest, SizeText) {
    struct Case {
        const char* text;
        bool ok;
        float w, h;
    };
    // Either case of the x is taken and 1x1 is still a size, while a missing side, a leading space
    // or a side of 99999 refuses the whole text.
    for (Case c : {Case{"1400x768", true, 1400, 768}, Case{"800X1280", true, 800, 1280}, Case{"1x1", true, 1, 1},
                   Case{"x768", false, 0, 0}, Case{"1400x", false, 0, 0}, Case{"99999x768", false, 0, 0},
                   Case{" 1400x768", false, 0, 0}}) {
        SCOPED_TRACE(c.text);
        engine::Size s;
        EXPECT_EQ(CommandLine::parseSize(c.text, s), c.ok);
        // After a refusal the size is not looked at, so the parser may leave anything in it.
        if (c.ok) {
            EXPECT_EQ(s.width, c.w);
            EXPECT_EQ(s.height, c.h);
        }
    }
}

}  // namespace
