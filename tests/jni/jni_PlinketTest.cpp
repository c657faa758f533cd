// The ad bridge against a real JVM: the Java stand-in records what reaches it, and its
// PlinketRewardedAdmob calls the native callbacks from a thread of its own.
#include <gtest/gtest.h>
#include <jni.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "common/GameState.h"
#include "common/Plinket.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/platform/JniHelper.h"
#include "test_jvm.h"

namespace {

// Collects the log lines; a lock, in case a line ever arrives on another thread.
class LogCapture {
public:
    LogCapture() {
        // The sink holds a pointer to this object, so the id is kept for the destructor to take
        // the sink out again before the members go.
        id_ = engine::addLogSink([this](const std::string&, const std::string& line) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back(line);
        });
    }
    ~LogCapture() { engine::removeLogSink(id_); }
    // Returns a copy made under the lock, so a test can walk the lines while the sink may still be
    // adding more.
    std::vector<std::string> lines() {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }

private:
    int id_;
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

// Counts what the bridge reports. The counters are atomic because the callbacks run on the Java
// thread while the test thread owns and reads the object.
struct CountingListener : PlinketRewardListener {
    std::atomic<int> loaded{0}, failed{0}, earned{0};
    std::atomic<bool> flagSeenAtEarn{false};
    void onRewardADLoaded() override { ++loaded; }
    void onRewardAdFailedToLoad() override { ++failed; }
    void onUserEarnedReward() override {
        // The flag is sampled inside the callback itself, so clearing isVideoWatch later cannot
        // change what was seen here.
        flagSeenAtEarn = isVideoWatch.load();
        ++earned;
    }
};

class PlinketJni : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(testVm(), nullptr) << "the JVM did not start";
        // A JNIEnv is valid only on the thread it was obtained for, so env is used by the test
        // thread alone.
        env = engine::JniHelper::getEnv();
        ASSERT_NE(env, nullptr);
        ASSERT_TRUE(Plinket::registerNatives());
        // A local reference, held for the whole test and given back in TearDown.
        hobwick = env->FindClass(Plinket::kJavaClass);
        ASSERT_NE(hobwick, nullptr);
        takeCalls();  // start from an empty record
        engine::EventLog::instance().clear();
        resetGameState();
        Plinket::removePlinketRewardListener();
    }
    void TearDown() override {
        Plinket::removePlinketRewardListener();
        // TearDown runs even when an assertion in SetUp has failed, so either pointer may still be
        // null here.
        if (env && hobwick) env->DeleteLocalRef(hobwick);
    }

    // The calls the Java stand-in received since the last take, one a line.
    std::string takeCalls() {
        jmethodID take = env->GetStaticMethodID(hobwick, "takeCalls", "()Ljava/lang/String;");
        auto s = static_cast<jstring>(env->CallStaticObjectMethod(hobwick, take));
        const char* chars = env->GetStringUTFChars(s, nullptr);
        // The characters belong to the JVM and are invalid once released, so they are copied
        // first.
        std::string out = chars;
        env->ReleaseStringUTFChars(s, chars);
        env->DeleteLocalRef(s);
        return out;
    }

    // Starts a Java thread that reports `events` (0 loaded, 1 failed, 2 earned) in order.
    jobject reportOnJavaThread(std::vector<jint> events) {
        jclass rewarded = env->FindClass(Plinket::kRewardedClass);
        jmethodID report = env->GetStaticMethodID(rewarded, "reportOnNewThread", "([I)Ljava/lang/Thread;");
        jintArray arr = env->NewIntArray(static_cast<jsize>(events.size()));
        // Copies the numbers into the Java array, so the vector may go when this returns although
        // the thread is still reporting.
        env->SetIntArrayRegion(arr, 0, static_cast<jsize>(events.size()), events.data());
        jobject thread = env->CallStaticObjectMethod(rewarded, report, arr);
        env->DeleteLocalRef(arr);
        env->DeleteLocalRef(rewarded);
        // The caller owns this local reference and hands it to join(), which deletes it.
        return thread;
    }
    // Blocks until the Java thread has ended, so every callback it makes has returned by then. It
    // also deletes the reference, so `thread` must not be used afterwards.
    void join(jobject thread) {
        jclass threadClass = env->FindClass("java/lang/Thread");
        env->CallVoidMethod(thread, env->GetMethodID(threadClass, "join", "()V"));
        ASSERT_FALSE(env->ExceptionCheck());
        env->DeleteLocalRef(threadClass);
        env->DeleteLocalRef(thread);
    }

    JNIEnv* env = nullptr;
    jclass hobwick = nullptr;
};

TEST_F(PlinketJni, EveryOutgoingCallReachesItsJavaMethodWithItsArgument) {
    struct Case {
        std::function<void()> call;
        const char* javaRecord;
        const char* name;
        // JSON null for the calls that take no argument.
        nlohmann::json arg;
    };
    const Case cases[] = {
        {Plinket::showBannerAdsTop, "bannerAdTop", "showBannerAdsTop", nullptr},
        {Plinket::hideBannerAds, "hideBanner", "hideBannerAds", nullptr},
        {[] { Plinket::showRectangleBanner(rectangleBannerPostion); }, "showRectangleBanner(4)",
         "showRectangleBanner", 4},
        {[] { Plinket::showRectangleBanner(-7); }, "showRectangleBanner(-7)", "showRectangleBanner", -7},
        {Plinket::hideRectangleBanner, "rectangleBannerHide", "hideRectangleBanner", nullptr},
        {Plinket::showInterstitialAds, "interstitialAd", "showInterstitialAds", nullptr},
        {Plinket::showRewardAds, "RewardVideoAD", "showRewardAds", nullptr},
        {Plinket::showMoreApps, "moreApps", "showMoreApps", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that exactly one event is expected and events[0] belongs to
        // this call.
        engine::EventLog::instance().clear();
        c.call();
        EXPECT_EQ(takeCalls(), c.javaRecord);
        EXPECT_FALSE(env->ExceptionCheck());
        const auto& events = engine::EventLog::instance().events();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].type, "ad");
        EXPECT_EQ(events[0].fields["call"], c.name);
        EXPECT_EQ(events[0].fields["arg"], c.arg);
    }
}

TEST_F(PlinketJni, CallsKeepTheirOrder) {
    Plinket::hideBannerAds();
    Plinket::showRectangleBanner(4);
    Plinket::showBannerAdsTop();
    Plinket::hideRectangleBanner();
    EXPECT_EQ(takeCalls(), "hideBanner\nshowRectangleBanner(4)\nbannerAdTop\nrectangleBannerHide");
}

TEST_F(PlinketJni, AMissingClassOrMethodDoesNothing) {
    struct Case {
        const char* classPath;
        const char* method;
        const char* signature;
    };
    // One case for each way the lookup can fail: the class, the method name, the signature. JNI
    // matches name and signature together, so "(I)V" does not find a "()V" method.
    const Case cases[] = {
        {"com/quorvane/sdk/NoSuchComponent", "bannerAdTop", "()V"},
        {Plinket::kJavaClass, "noSuchMethod", "()V"},
        {Plinket::kJavaClass, "bannerAdTop", "(I)V"},  // right name, wrong signature
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.classPath) + "." + c.method + c.signature);
        EXPECT_FALSE(Plinket::callJava("probe", c.classPath, c.method, c.signature, std::nullopt));
        // JNI lookups that fail throw in Java, and with an exception pending most further JNI
        // calls are not allowed, takeCalls() below among them.
        EXPECT_FALSE(env->ExceptionCheck()) << "a failed lookup must not leave an exception pending";
    }
    EXPECT_EQ(takeCalls(), "");
    // The bridge still works afterwards.
    Plinket::showMoreApps();
    EXPECT_EQ(takeCalls(), "moreApps");
}

// An app built without one of the Java classes would say so on every ad call; once is enough.
TEST_F(PlinketJni, AMissingClassIsLoggedOnce) {
    // The class name differs from the one in the test above, so a message logged there cannot
    // alter this count.
    LogCapture logs;
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(Plinket::callJava("probe", "com/quorvane/sdk/NotInThisBuild", "bannerAdTop", "()V", std::nullopt));
    const auto lines = logs.lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("NotInThisBuild not found") != std::string::npos; }),
              1);
}

TEST_F(PlinketJni, CallbacksFromAJavaThreadLogSetTheFlagAndReachTheListener) {
    LogCapture logs;
    CountingListener listener;
    Plinket::setPlinketRewardListener(&listener);

    jobject thread = reportOnJavaThread({0, 1, 2});
    // The game thread goes on with its own work meanwhile: ad calls, and the reward check that
    // reads and clears the flag.
    bool rewardSeen = false;
    // The loop is bounded, so a reward that never comes fails the test instead of hanging it. The
    // exchange reads and clears in one step; a separate read and write could wipe out a flag set
    // between them.
    for (int i = 0; i < 2000 && !rewardSeen; ++i) {
        Plinket::showBannerAdsTop();
        rewardSeen = isVideoWatch.exchange(false);
    }
    join(thread);
    // The loop may run out before the Java thread reports the reward, so the flag is looked at
    // once more after the join, when no callback is left to come.
    rewardSeen = rewardSeen || isVideoWatch.exchange(false);
    Plinket::deliverPendingLogLines();  // the game thread's next frame

    EXPECT_TRUE(rewardSeen);
    EXPECT_EQ(listener.loaded, 1);
    EXPECT_EQ(listener.failed, 1);
    EXPECT_EQ(listener.earned, 1);
    std::vector<std::string> hobwickLines;
    // Keeps only lines that begin with the prefix, as the ad calls made meanwhile may log too.
    // Their order is kept, so the comparison also checks that the reports come out as sent: 0, 1,
    // 2.
    for (const std::string& line : logs.lines())
        if (line.rfind("Hobwick ", 0) == 0) hobwickLines.push_back(line);
    EXPECT_EQ(hobwickLines, (std::vector<std::string>{"Hobwick OnRewardADLoaded", "Hobwick OnRewardAdFailedToLoad",
                                                      "Hobwick OnUserEarnedReward"}));
}

TEST_F(PlinketJni, TheFlagIsSetBeforeTheListenerHearsOfTheReward) {
    CountingListener listener;
    Plinket::setPlinketRewardListener(&listener);
    // Joined before any check, so the callback has finished and both fields are final.
    join(reportOnJavaThread({2}));
    EXPECT_EQ(listener.earned, 1);
    EXPECT_TRUE(listener.flagSeenAtEarn);
}

TEST_F(PlinketJni, EarnedWithNoListenerStillSetsTheFlagAndLogs) {
    LogCapture logs;
    join(reportOnJavaThread({2}));
    // Read before the log lines are delivered: the flag must not depend on that step.
    EXPECT_TRUE(isVideoWatch.load());
    Plinket::deliverPendingLogLines();
    const auto lines = logs.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Hobwick OnUserEarnedReward"), lines.end());
}

TEST_F(PlinketJni, ListenerSwappedWhileTheJavaThreadReports) {
    CountingListener first, second;
    Plinket::setPlinketRewardListener(&first);
    // Parentheses, not braces: 200 elements of value 0, that is 200 loaded events.
    jobject thread = reportOnJavaThread(std::vector<jint>(200, 0));
    // The swap can fall anywhere in the run, so the split varies, say 30 and 170, and only the sum
    // is fixed. Both listeners are locals and must outlive the thread, which the join below
    // ensures.
    Plinket::setPlinketRewardListener(&second);
    join(thread);
    // Every event went to exactly one of the two, and the second is kept.
    EXPECT_EQ(first.loaded + second.loaded, 200);
    EXPECT_EQ(plinketRewardListener.load(), &second);
}

}  // namespace
