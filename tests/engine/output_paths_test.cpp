// Where the game writes and where it finds its assets.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "engine/platform/Paths.h"
#include "output_support.h"

using output_test::LogCatcher;
using output_test::TempDir;

namespace {

// Sets (or unsets) environment variables for one scope.
class EnvScope {
  public:
    void set(const char* name, std::optional<std::string> value) {
        const char* old = std::getenv(name);
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~EnvScope() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

bool isDir(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

TEST(OutputPaths, WritableFolderFollowsFlagThenEnvironmentThenHome) {
    TempDir t;
    struct Case {
        const char* name;
        std::string flag;
        std::optional<std::string> brimbel, xdg, home;
        std::string expected;
    };
    const Case cases[] = {
        {"flag wins", t.file("flag"), t.file("env"), t.file("xdg"), t.file("home"), t.file("flag/")},
        {"BRIMBEL_DATA_DIR", "", t.file("env"), t.file("xdg"), t.file("home"), t.file("env/")},
        {"XDG_DATA_HOME", "", std::nullopt, t.file("xdg"), t.file("home"), t.file("xdg/brimbel/")},
        {"empty XDG counts as unset", "", "", "", t.file("home"), t.file("home/.local/share/brimbel/")},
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
}

TEST(OutputPaths, UnusableWritableFolderIsDetectedQuietly) {
    // Whatever then fails to save says so itself; the folder check only answers.
    TempDir t;
    std::string blocker = t.file("a-file");
    std::ofstream(blocker) << "not a folder";
    LogCatcher logs;
    engine::setWritablePath(blocker + "/inside");
    EXPECT_FALSE(engine::isWritablePathUsable());
    EXPECT_TRUE(logs.lines.empty());
    EXPECT_EQ(engine::getWritablePath(), blocker + "/inside/");

    engine::setWritablePath(t.file("ok"));
    EXPECT_TRUE(engine::isWritablePathUsable());
    EXPECT_EQ(t.list().size(), 2u) << "the probe file is gone again";
}

TEST(OutputPaths, AssetsBesideTheExecutableThenUnderTheInstallPrefix) {
    TempDir t;
    ::mkdir(t.file("build").c_str(), 0755);
    ::mkdir(t.file("build/assets").c_str(), 0755);
    ::mkdir(t.file("prefix").c_str(), 0755);
    ::mkdir(t.file("prefix/bin").c_str(), 0755);
    ::mkdir(t.file("prefix/share").c_str(), 0755);
    ::mkdir(t.file("prefix/share/brimbel").c_str(), 0755);
    ::mkdir(t.file("prefix/share/brimbel/assets").c_str(), 0755);

    EXPECT_EQ(engine::resolveAssetsPathForExecutable("", t.file("build/brimbel")), t.file("build/assets"));
    char* real = ::realpath(t.file("prefix/share/brimbel/assets").c_str(), nullptr);
    EXPECT_EQ(engine::resolveAssetsPathForExecutable("", t.file("prefix/bin/brimbel")), real);
    std::free(real);
    EXPECT_EQ(engine::resolveAssetsPathForExecutable("/my/assets/", t.file("build/brimbel")), "/my/assets");
    // Neither there: the folder beside the executable, so missing pictures name a real place.
    EXPECT_EQ(engine::resolveAssetsPathForExecutable("", t.file("nowhere/brimbel")),
              t.file("nowhere/assets"));
    EXPECT_EQ(engine::resolveAssetsPath("--given", "ignored"), "--given");
}
