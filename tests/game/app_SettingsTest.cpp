/*
 * Checks the two page addresses: where they may come from, which are accepted and how they are
 * opened. An address arrives through a setter or the environment and replaces the default only
 * after passing the web address check. Opening a page passes it to the engine's platform layer,
 * which leaves a url event for the test to read. Settings and environment variables belong to the
 * whole process, so both are cleared around each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/Settings.h"
#include "engine/core/EventLog.h"
#include "engine/platform/Platform.h"
#include "engine/testing/Harness.h"

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Settings::instance().reset();
        ::unsetenv(Settings::kRateUrlVariable);
        ::unsetenv(Settings::kStoreUrlVariable);
    }
    void TearDown() override {
        // The same clearing after the test keeps its variables from reaching whatever runs next in
        // this process.
        SetUp();
    }
};

TEST_F(SettingsTest, DefaultsAreTwoDifferentWebAddresses) {
    const Settings& s = Settings::instance();
    EXPECT_NE(s.rateUrl(), s.storeUrl());
    EXPECT_TRUE(Settings::isWebAddress(s.rateUrl()));
    EXPECT_TRUE(Settings::isWebAddress(s.storeUrl()));
}

TEST_F(SettingsTest, EnvironmentOverridesTheDefaultsButOnlyWithWebAddresses) {
    ::setenv(Settings::kRateUrlVariable, "https://example.org/rate-us", 1);
    ::setenv(Settings::kStoreUrlVariable, "file:///etc/passwd", 1);
    // The variables are read at this call, not when they are set. One good and one refused value
    // together show that each is judged alone.
    Settings::instance().loadFromEnvironment();
    EXPECT_EQ(Settings::instance().rateUrl(), "https://example.org/rate-us");
    EXPECT_EQ(Settings::instance().storeUrl(), Settings::kDefaultStoreUrl) << "a refused value keeps the default";
}

TEST_F(SettingsTest, WebAddressCheck) {
    struct Case {
        const char* url;
        bool ok;
    };
    // The scheme may be in capitals but must be http or https, something must follow it, and a
    // space or line break anywhere refuses the address.
    for (Case c : {Case{"https://play.example/app?id=1&x=2", true}, Case{"HTTP://example.org", true},
                   Case{"market://details?id=x", false}, Case{"file:///etc/passwd", false},
                   Case{"https://", false}, Case{"https://a b", false}, Case{"https://a\nb", false},
                   Case{"--help", false}, Case{"", false}}) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(Settings::isWebAddress(c.url), c.ok);
    }
}

// One check: an address a setting takes is one the opener opens, and the other way round.
TEST_F(SettingsTest, TheSettingAndTheOpenerAgreeOnEveryAddress) {
    engine::Harness h;
    // Headless, the opener gives its answer without starting a browser.
    engine::Platform::instance().setHeadless(true);
    struct Case {
        const char* url;
        bool ok;
    };
    for (Case c : {Case{"https://example.org", true}, Case{"http://[::1]:8080/x", true},
                   Case{"https://user@example.org/x", true}, Case{"http:///x", false}, Case{"https://?q=1", false},
                   Case{"https://#top", false}, Case{"https://user@/x", false}, Case{"https://:443/", false},
                   Case{"http://[]/", false}}) {
        SCOPED_TRACE(c.url);
        Settings::instance().reset();
        EXPECT_EQ(Settings::instance().setRateUrl(c.url), c.ok);
        EXPECT_EQ(engine::Platform::instance().openURL(c.url), c.ok);
        EXPECT_EQ(Settings::isWebAddress(c.url), engine::Platform::isWebAddress(c.url));
    }
}

TEST_F(SettingsTest, OpeningAPageGoesThroughTheEngineOpener) {
    engine::Harness h;
    engine::Platform::instance().setHeadless(true);
    // Drops earlier events, so the list below holds just the two openings.
    engine::EventLog::instance().clear();
    ASSERT_TRUE(Settings::instance().setRateUrl("https://example.org/r"));
    EXPECT_TRUE(Settings::instance().openRatePage());
    EXPECT_TRUE(Settings::instance().openStorePage());
    std::vector<std::string> opened;
    for (const auto& e : engine::EventLog::instance().events())
        if (e.type == "url") opened.push_back(e.fields.value("url", ""));
    // The order is that of the calls. No store address was set, so that page opens its default.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/r", Settings::kDefaultStoreUrl}));
}

}  // namespace
