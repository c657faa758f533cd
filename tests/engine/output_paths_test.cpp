// Where the game writes and where it finds its assets.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/platform/Paths.h"
#include "../support/env_scope.h"
#include "output_support.h"

using output_test::LogCatcher;
using output_test::TempDir;

namespace {


// Checks which folder the engine picks for writing and which for its assets, using real folders in
// a temporary directory and environment variables set for the test. The writable folder is
// resolved from a flag, then the environment, then the home folder, and is created on the way.
// Assets are looked for beside the executable, under its prefix and then in the XDG data folders,
// and the full search order is compared as well. The asset checks build on one another, as later
// ones change variables set earlier.
bool isDir(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

TEST(OutputPaths, WritableFolderFollowsFlagThenEnvironmentThenHome) {
    TempDir t;
    // The process id keeps runs that share a working folder from meeting each other's name.
    const std::string relative = "rel-xdg-" + std::to_string(::getpid());
    struct Case {
        const char* name;
        std::string flag;
        std::optional<std::string> brimbel, xdg, home;
        std::string expected;
    };
    // Lower-ranking sources stay set in the first cases, so a pass shows precedence and not just a
    // lone candidate. The flag and BRIMBEL_DATA_DIR are taken as the folder itself, while
    // XDG_DATA_HOME gets brimbel/ added and HOME gets .local/share/brimbel/.
    const Case cases[] = {
        {"flag wins", t.file("flag"), t.file("env"), t.file("xdg"), t.file("home"), t.file("flag/")},
        {"BRIMBEL_DATA_DIR", "", t.file("env"), t.file("xdg"), t.file("home"), t.file("env/")},
        {"XDG_DATA_HOME", "", std::nullopt, t.file("xdg"), t.file("home"), t.file("xdg/brimbel/")},
        {"empty XDG counts as unset", "", "", "", t.file("home"), t.file("home/.local/share/brimbel/")},
        {"relative XDG is ignored", "", std::nullopt, relative, t.file("home"), t.file("home/.local/share/brimbel/")},
        {"home", "", std::nullopt, std::nullopt, t.file("home"), t.file("home/.local/share/brimbel/")},
        {"trailing slash kept single", t.file("slash/"), std::nullopt, std::nullopt, t.file("home"),
         t.file("slash/")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnvScope env;
        env.set("BRIMBEL_DATA_DIR", c.brimbel);
        env.set("XDG_DATA_HOME", c.xdg);
        env.set("HOME", c.home);
        std::string got = engine::resolveWritablePath(c.flag);
        EXPECT_EQ(got, c.expected);
        EXPECT_TRUE(isDir(got)) << "made when missing";
    }
    EXPECT_FALSE(isDir(relative)) << "nothing made under the working folder";
    // Clears up if the check above failed; remove_all does nothing when the folder is missing.
    std::filesystem::remove_all(relative);
}

TEST(OutputPaths, UnusableWritableFolderIsDetectedQuietly) {
    // Whatever then fails to save says so itself; the folder check only answers.
    TempDir t;
    // A regular file in place of the parent folder stops creation even for root, which permission
    // bits would not.
    std::string blocker = t.file("a-file");
    std::ofstream(blocker) << "not a folder";
    LogCatcher logs;
    engine::setWritablePath(blocker + "/inside");
    EXPECT_FALSE(engine::isWritablePathUsable());
    EXPECT_TRUE(logs.lines.empty());
    // The unusable path is still kept, with its closing slash added.
    EXPECT_EQ(engine::getWritablePath(), blocker + "/inside/");

    engine::setWritablePath(t.file("ok"));
    EXPECT_TRUE(engine::isWritablePathUsable());
    // The two entries are a-file and ok.
    EXPECT_EQ(t.list().size(), 2u) << "the probe file is gone again";
}

TEST(OutputPaths, AssetsBesideTheExecutableThenUnderThePrefixThenInTheXdgDataFolders) {
    TempDir t;
    for (const char* dir : {"build/assets", "prefix/bin", "prefix/share/brimbel/assets", "home/brimbel/assets",
                            "sys1", "sys2/brimbel/assets", "nowhere"})
        std::filesystem::create_directories(t.file(dir));
    // realpath allocates its result, hence the free; a path that cannot be resolved comes back as
    // it was given.
    auto real = [](const std::string& p) {
        char* r = ::realpath(p.c_str(), nullptr);
        std::string s = r ? r : p;
        std::free(r);
        return s;
    };
    EnvScope env;
    env.set("HOME", t.file("nohome"));
    env.set("XDG_DATA_HOME", t.file("home"));
    // sys1 exists but holds no brimbel/assets, so a search has to pass over it, and over the
    // relative entry, to reach sys2.
    env.set("XDG_DATA_DIRS", t.file("sys1") + ":relative:" + t.file("sys2") + "/");

    EXPECT_EQ(engine::resolveAssetsPathForExecutable("", t.file("build/brimbel")), t.file("build/assets"));
    // From prefix/bin the search goes up to prefix and down into share/brimbel/assets. The
    // expected path is resolved too, in case the temporary folder is reached through a link.
    EXPECT_EQ(engine::resolveAssetsPathForExecutable("", t.file("prefix/bin/brimbel")),
              real(t.file("prefix/share/brimbel/assets")));
    // A folder given outright wins over build/assets without having to exist, and loses its
    // closing slash.
    EXPECT_EQ(engine::resolveAssetsPathForExecutable("/my/assets/", t.file("build/brimbel")), "/my/assets");
    EXPECT_EQ(engine::resolveAssetsPath("--given", "ignored"), "--given");
    // An executable with nothing of its own: the data folders, the user's first.
    EXPECT_EQ(engine::resolveAssetsPathForExecutable("", t.file("nowhere/brimbel")), t.file("home/brimbel/assets"));
    const std::vector<std::string> expected{t.file("nowhere/assets"), t.file("share/brimbel/assets"),
                                            t.file("home/brimbel/assets"), t.file("sys1/brimbel/assets"),
                                            t.file("sys2/brimbel/assets")};
    // For an executable in nowhere/, the prefix is the temporary folder, so its share/ is already
    // second in the list. Naming it again between sys1 and sys2 must not add a sixth entry.
    env.set("XDG_DATA_DIRS", t.file("sys1") + ":relative:" + t.file("share") + ":" + t.file("sys2") + "/");
    EXPECT_EQ(engine::assetsSearchPath(t.file("nowhere/brimbel")), expected)
        << "relative entries skipped, the prefix's share/ named plainly and only once";

    // With this empty the user's folder falls back to one under nohome, which was never made, so
    // the search goes on to sys2.
    env.set("XDG_DATA_HOME", "");
    EXPECT_EQ(engine::resolveAssetsPathForExecutable("", t.file("nowhere/brimbel")), t.file("sys2/brimbel/assets"));
    env.set("XDG_DATA_DIRS", t.file("sys1"));
    // Nowhere at all: the folder beside the executable, so missing pictures name a real place.
    EXPECT_EQ(engine::resolveAssetsPathForExecutable("", t.file("nowhere/brimbel")), t.file("nowhere/assets"));
    // Index 2 is the user's data folder, after the two places derived from the executable.
    EXPECT_EQ(engine::assetsSearchPath(t.file("nowhere/brimbel"))[2], t.file("nohome/.local/share/brimbel/assets"))
        << "empty XDG_DATA_HOME counts as unset";
    env.set("XDG_DATA_HOME", "rel/share");
    EXPECT_EQ(engine::assetsSearchPath(t.file("nowhere/brimbel"))[2], t.file("nohome/.local/share/brimbel/assets"))
        << "a relative XDG_DATA_HOME is ignored";
}
