// The play modes through the real binary: exit codes and the one line each run ends with.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

struct ProcessRun {
    int code = -1;
    std::string output;  // standard output and error together
};

ProcessRun brimbel(const std::string& args) {
    char tmpl[] = "/tmp/brimbel-play-e2e-XXXXXX";
    const std::string dir = ::mkdtemp(tmpl);
    const std::string cmd = std::string("'") + BRIMBEL_EXE + "' --data-dir '" + dir + "' " + args + " 2>&1";
    ProcessRun r;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        std::array<char, 512> buf{};
        while (std::fgets(buf.data(), int(buf.size()), p)) r.output += buf.data();
        const int status = ::pclose(p);
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    fs::remove_all(dir);
    return r;
}

TEST(PlayModes, AutoplayOfEveryLevelEndsAtTheLevelCompletePanel) {
    const ProcessRun r = brimbel("--headless --autoplay all");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("autoplay: done; level 1 in "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(" level 5 in "), std::string::npos) << r.output;
}

TEST(PlayModes, MonkeyRunEndsWithNothingBroken) {
    const ProcessRun r = brimbel("--monkey 3000 --seed 42");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("monkey: 3000 events, seed 42: nothing broke"), std::string::npos) << r.output;
}

TEST(PlayModes, BadArgumentsAreRefused) {
    for (const char* args : {"--headless --autoplay 9", "--headless --autoplay pizza", "--monkey 0",
                             "--monkey 10 --autoplay 1", "--headless --autoplay 1 --script x.txt"}) {
        const ProcessRun r = brimbel(args);
        EXPECT_EQ(r.code, 2) << args << ": " << r.output;
    }
}

}  // namespace
