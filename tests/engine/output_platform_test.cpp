// Opening web addresses (only http and https, recorded headless), the JNI helper without a VM,
// the desktop runner where there is no display, and the decode workers it gives.
#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "engine/core/EventLog.h"
#include "engine/platform/WindowRunner.h"
#include "engine/platform/JniHelper.h"
#include "engine/platform/Platform.h"
#include "engine/runtime/Application.h"
#include "output_support.h"

using output_test::LogCatcher;

TEST(OutputPlatform, OnlyWebAddressesAreOpenedAndHeadlessRunsRecordThem) {
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"https://play.example.com/store/apps/details?id=brimbel", true},
        {"http://example.com/", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"https://example.com/a;b&c$(id)`x`", true},  // one argument, never a shell: harmless
        {"ftp://example.com/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=brimbel", false},
        {"https://", false},
        {"https:///path-only", false},
        {"https://example.com/ two words", false},
        {"https://example.com/\n--version", false},
        {"", false},
        {"-https://example.com", false},
    };
    engine::Platform& p = engine::Platform::instance();
    // In headless mode an accepted address becomes an event in the log, so the test opens no
    // browser.
    p.setHeadless(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // The log is shared by the process; without clearing it, ev[0] could be the address of an
        // earlier case.
        engine::EventLog::instance().clear();
        LogCatcher logs;
        EXPECT_EQ(p.openURL(c.url), c.opens);
        const auto& ev = engine::EventLog::instance().events();
        if (c.opens) {
            // Stops here when nothing was recorded, since the next lines read the first event.
            ASSERT_EQ(ev.size(), 1u);
            EXPECT_EQ(ev[0].type, "url");
            EXPECT_EQ(ev[0].fields["url"], c.url);
        } else {
            // Events of other types are tolerated; what must not be there is a "url" event at the
            // end.
            EXPECT_TRUE(ev.empty() || ev.back().type != "url");
            EXPECT_EQ(logs.countContaining("not opening"), 1u);
        }
    }
}

TEST(OutputPlatform, JniHelperWithoutAVmFindsNothing) {
    // With no VM there is no environment to call through, so the lookup below has to fail before
    // it makes any JNI call.
    engine::JniHelper::setJavaVM(nullptr);
    EXPECT_EQ(engine::JniHelper::getJavaVM(), nullptr);
    EXPECT_EQ(engine::JniHelper::getEnv(), nullptr);
    engine::JniMethodInfo info;
    EXPECT_FALSE(
        engine::JniHelper::getStaticMethodInfo(info, "java/lang/System", "currentTimeMillis", "()J"));
    // A failed lookup must leave the pointers null, so a caller cannot pick up a stale method.
    EXPECT_EQ(info.env, nullptr);
    EXPECT_EQ(info.methodID, nullptr);
}

namespace {

// Records whether the runner got as far as launching. Launching would succeed, so a failing exit
// code can only come from the runner itself.
class NeverLaunched : public engine::Application {
  public:
    bool applicationDidFinishLaunching() override {
        launched = true;
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    bool launched = false;
};

}  // namespace

TEST(OutputPlatform, NoDisplayMeansOneClearLineAndExitCodeOne) {
    const char* old = std::getenv("SDL_VIDEODRIVER");
    // Copied before setenv, which may invalidate the pointer; afterwards old only tells whether
    // the variable was set.
    std::string saved = old ? old : "";
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);  // a driver that shows nothing
    std::string why;
    EXPECT_FALSE(engine::windowAvailable(&why));
    // The reason has to name the driver that was turned down.
    EXPECT_NE(why.find("dummy"), std::string::npos) << why;

    NeverLaunched app;
    ::testing::internal::CaptureStderr();
    int rc = engine::runWindow(app, {});
    std::string err = ::testing::internal::GetCapturedStderr();
    // The environment is put back before the checks, so a failing one cannot leave the dummy
    // driver set for later tests.
    if (old)
        ::setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        ::unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(rc, 1);
    EXPECT_FALSE(app.launched);
    EXPECT_NE(err.find("no display"), std::string::npos) << err;
    // One newline means exactly one line, so nothing else may be printed to stderr.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
}

// Decode workers leave the game thread its core: counted on the cores the process may run on
// (a 2-core tablet, a pinned run), not on all the machine has.
TEST(OutputPlatform, DecodeWorkersFitTheCoresTheGameMayUse) {
    cpu_set_t saved;
    ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
    std::vector<int> cpus;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &saved)) cpus.push_back(c);
    struct Case {
        size_t cores;
        unsigned workers;
    };
    for (const Case& c : {Case{1, 1}, Case{2, 1}, Case{3, 1}, Case{4, 2}, Case{16, 4}}) {
        if (cpus.size() < c.cores) continue;
        cpu_set_t some;
        CPU_ZERO(&some);
        for (size_t i = 0; i < c.cores; ++i) CPU_SET(cpus[i], &some);
        ASSERT_EQ(sched_setaffinity(0, sizeof some, &some), 0);
        EXPECT_EQ(engine::pictureDecodeWorkers(), c.workers) << c.cores << " cores";
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof saved, &saved), 0);
}


// A window tries a GL only where the machine shows a device one could draw with.
TEST(OutputPlatform, AGraphicsDeviceIsADrmNodeOrNvidiasOwn) {
    struct Case {
        std::vector<std::string> dirs, files;
        bool present;
    };
    const Case cases[] = {
        {{}, {}, false},                                      // a container's /dev
        {{"dri"}, {}, false},                                 // the folder, nothing in it
        {{"dri", "dri/by-path"}, {}, false},                  // links folder only
        {{"dri"}, {"dri/renderD128"}, true},                  // a render node
        {{"dri"}, {"dri/card0"}, true},                       // a display card
        {{}, {"nvidiactl"}, true},                            // NVIDIA's driver without DRM
    };
    for (const Case& c : cases) {
        output_test::TempDir dev;
        for (const std::string& d : c.dirs) ASSERT_EQ(::mkdir(dev.file(d).c_str(), 0755), 0);
        for (const std::string& f : c.files) std::ofstream(dev.file(f)) << "";
        EXPECT_EQ(engine::graphicsDevicePresent(dev.path()), c.present)
            << testing::PrintToString(c.dirs) << " " << testing::PrintToString(c.files);
    }
    EXPECT_FALSE(engine::graphicsDevicePresent("/no/such/folder"));
}
