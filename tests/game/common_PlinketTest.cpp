// The ad bridge with no Java VM (the desktop game). The real JVM path is in tests/jni.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "common/GameState.h"
#include "common/Plinket.h"
#include "common_TestEvents.h"
#include "engine/core/EventLog.h"
#include "engine/testing/Harness.h"

namespace {

// Exercises the ad bridge without a Java VM, playing the Java side by calling the exported native
// entry points directly. Outgoing calls are checked through the event log, incoming ones through
// counting listeners, the reward flag and the log. The current listener and the flag are globals,
// so the fixture resets them around each test. The threaded tests fix the lifetime rule for
// listeners: replacing or removing one waits for a callback running on another thread, yet a
// callback may remove its own listener.
struct Listener : PlinketRewardListener {
    // Plain ints are enough, as the tests read them on the calling thread or after joining the
    // other one.
    int loaded = 0, failed = 0, earned = 0;
    void onRewardADLoaded() override { ++loaded; }
    void onRewardAdFailedToLoad() override { ++failed; }
    void onUserEarnedReward() override { ++earned; }
};

class PlinketNoVm : public ::testing::Test {
protected:
    void SetUp() override {
        resetGameState();
        Plinket::removePlinketRewardListener();
        // Cleared last, so whatever the harness and the resets recorded is gone and the tests can
        // index events from 0.
        engine::EventLog::instance().clear();
    }
    // Listeners are local to a test, so the global pointer must not carry over into the next one.
    void TearDown() override { Plinket::removePlinketRewardListener(); }
    engine::Harness h;
};

TEST_F(PlinketNoVm, EveryCallIsANoOpThatIsStillRecorded) {
    Plinket::hideRectangleBanner();
    Plinket::showBannerAdsTop();
    Plinket::showInterstitialAds();
    Plinket::hideBannerAds();
    Plinket::showRectangleBanner(rectangleBannerPostion);
    Plinket::showRewardAds();
    Plinket::showMoreApps();
    EXPECT_EQ(test_events::adCalls(),
              (std::vector<std::string>{"hideRectangleBanner", "showBannerAdsTop", "showInterstitialAds",
                                        "hideBannerAds", "showRectangleBanner", "showRewardAds", "showMoreApps"}));
    const auto& events = engine::EventLog::instance().events();
    // Index 4 is the fifth call, showRectangleBanner, the only one above that passes an argument.
    // Calls without one record null.
    EXPECT_EQ(events[4].fields["arg"], 4);
    EXPECT_TRUE(events[0].fields["arg"].is_null());
    // Comes after the log checks, so anything this direct call might record cannot upset them.
    EXPECT_FALSE(Plinket::callJava("probe", Plinket::kJavaClass, "bannerAdTop", "()V", std::nullopt));
}

TEST_F(PlinketNoVm, ListenerIsReplacedAndRemoved) {
    Listener a, b;
    // SetUp has already removed the listener, so this shows that removing with none set is
    // allowed.
    Plinket::removePlinketRewardListener();
    EXPECT_EQ(plinketRewardListener.load(), nullptr);
    Plinket::setPlinketRewardListener(&a);
    Plinket::setPlinketRewardListener(&b);
    EXPECT_EQ(plinketRewardListener.load(), &b);
    // From here each entry point is called once. The counts show that only the current listener
    // hears it and that each event reaches its own method.
    Java_com_sdk_plinket_PlinketRewardedAdmob_PlinketOnRewardADLoaded(nullptr, nullptr);
    Java_com_sdk_plinket_PlinketRewardedAdmob_PlinketOnRewardAdFailedToLoad(nullptr, nullptr);
    Java_com_sdk_plinket_PlinketRewardedAdmob_PlinketOnUserEarnedReward(nullptr, nullptr);
    EXPECT_EQ((std::vector<int>{a.loaded, a.failed, a.earned}), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ((std::vector<int>{b.loaded, b.failed, b.earned}), (std::vector<int>{1, 1, 1}));
    Plinket::removePlinketRewardListener();
    EXPECT_EQ(plinketRewardListener.load(), nullptr);
}

// The game may destroy a listener as soon as it has replaced or removed it: a call already
// running on the Java side's thread must have finished by then, and none may start after.
TEST_F(PlinketNoVm, ReplacingTheListenerWaitsForACallInProgress) {
    struct Slow : PlinketRewardListener {
        // Set on the Java thread and read on the test's thread, hence atomic. A gap of 150 ms
        // between them gives the test time to replace the listener in the middle of the call.
        std::atomic<bool> entered{false}, finished{false};
        void onRewardADLoaded() override {
            entered = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            finished = true;
        }
        void onRewardAdFailedToLoad() override {}
        void onUserEarnedReward() override {}
    };
    for (bool remove : {false, true}) {
        SCOPED_TRACE(remove ? "removed" : "replaced");
        // Held by pointer so the test can destroy it at a chosen moment, right after the
        // replacement returns.
        auto slow = std::make_unique<Slow>();
        Listener next;
        Plinket::setPlinketRewardListener(slow.get());
        std::thread java([] { Java_com_sdk_plinket_PlinketRewardedAdmob_PlinketOnRewardADLoaded(nullptr, nullptr); });
        while (!slow->entered) std::this_thread::yield();
        // Reached only once entered is true, so a callback is known to have begun. If this
        // returned without waiting, finished would still be false and the reset below would
        // destroy an object in use.
        remove ? Plinket::removePlinketRewardListener() : Plinket::setPlinketRewardListener(&next);
        EXPECT_TRUE(slow->finished) << "the old listener was still being called";
        slow.reset();  // what the game is now free to do
        java.join();
        // The first call went to the slow listener. This one must reach next when it was
        // installed, giving 1, and nobody after a removal, leaving 0.
        Java_com_sdk_plinket_PlinketRewardedAdmob_PlinketOnRewardADLoaded(nullptr, nullptr);
        EXPECT_EQ(next.loaded, remove ? 0 : 1);
        // Next goes out of scope with this round of the loop, so it must not stay installed.
        Plinket::removePlinketRewardListener();
    }
}

// A listener may take itself off from its own callback (on the Java side's thread).
TEST_F(PlinketNoVm, AListenerCanRemoveItselfFromItsCallback) {
    struct Once : Listener {
        void onUserEarnedReward() override {
            Listener::onUserEarnedReward();
            // Runs while the callback itself is the call in progress. If removal waited for that
            // call too, the thread would wait for itself and the join below would hang.
            Plinket::removePlinketRewardListener();
        }
    } once;
    Plinket::setPlinketRewardListener(&once);
    // Two rewards in a row: the first counts and removes the listener, the second finds none, so
    // earned stays at 1.
    std::thread java([] {
        Java_com_sdk_plinket_PlinketRewardedAdmob_PlinketOnUserEarnedReward(nullptr, nullptr);
        Java_com_sdk_plinket_PlinketRewardedAdmob_PlinketOnUserEarnedReward(nullptr, nullptr);
    });
    java.join();
    EXPECT_EQ(once.earned, 1);
    EXPECT_EQ(plinketRewardListener.load(), nullptr);
}

// No listener is installed here, so the flag and the log lines must come from the entry points
// themselves.
TEST_F(PlinketNoVm, EntryPointsLogAndOnlyTheRewardSetsTheFlag) {
    Java_com_sdk_plinket_PlinketRewardedAdmob_PlinketOnRewardADLoaded(nullptr, nullptr);
    Java_com_sdk_plinket_PlinketRewardedAdmob_PlinketOnRewardAdFailedToLoad(nullptr, nullptr);
    EXPECT_FALSE(isVideoWatch.load());
    Java_com_sdk_plinket_PlinketRewardedAdmob_PlinketOnUserEarnedReward(nullptr, nullptr);
    EXPECT_TRUE(isVideoWatch.load());
    // The entry points may run on a Java thread, so their lines wait until deliverPendingLogLines
    // is called, while the flag changes at once.
    EXPECT_FALSE(h.logContains("Hobwick OnRewardADLoaded")) << "held for the game thread";
    Plinket::deliverPendingLogLines();
    EXPECT_TRUE(h.logContains("Hobwick OnRewardADLoaded"));
    EXPECT_TRUE(h.logContains("Hobwick OnRewardAdFailedToLoad"));
    EXPECT_TRUE(h.logContains("Hobwick OnUserEarnedReward"));
}

}  // namespace
