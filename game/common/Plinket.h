#pragma once
// The native side of the app's Java advertising component. Each outgoing call runs one static
// Java method and returns at once; three native entry points carry the rewarded-video events
// back, on whatever thread the Java side uses.
#include <atomic>
#include <optional>

#include "engine/platform/JniHelper.h"

#ifndef BRIMBEL_HAVE_JNI
typedef void* jobject;
#endif

class PlinketRewardListener {
public:
    virtual ~PlinketRewardListener() = default;
    virtual void onRewardADLoaded() = 0;
    virtual void onRewardAdFailedToLoad() = 0;
    virtual void onUserEarnedReward() = 0;
};

// Read from the Java side's thread, so it is atomic. Not owned.
extern std::atomic<PlinketRewardListener*> plinketRewardListener;

// The position code the game always hands over for the rectangle banner.
inline constexpr int rectangleBannerPostion = 4;

class Plinket {
public:
    static constexpr const char* kJavaClass = "com/quorvane/sdk/QuorvaneHobwick";
    static constexpr const char* kRewardedClass = "com/sdk/plinket/PlinketRewardedAdmob";

    static void showBannerAdsTop();
    static void hideBannerAds();
    static void showRectangleBanner(int position);
    static void hideRectangleBanner();
    static void showInterstitialAds();
    static void showRewardAds();
    static void showMoreApps();

    // Both wait for a listener call in progress on the Java side's thread: once they return,
    // the old listener is not used again and may be destroyed. (So a listener's callback must
    // not wait for the game thread.)
    static void setPlinketRewardListener(PlinketRewardListener* listener);
    static void removePlinketRewardListener();

    // Records the call as an "ad" event, then calls the static Java method `method` on
    // `classPath` when the VM has it; a missing class or method does nothing. True when the
    // Java method was called.
    static bool callJava(const char* call, const char* classPath, const char* method, const char* signature,
                         std::optional<int> arg);

    // The entry points' log lines, held until the game thread takes them: the engine's log and
    // its sinks belong to the game thread. The game app delivers them once a frame.
    static void deliverPendingLogLines();

    // Binds the three native entry points to the Java class explicitly (a VM embedded in a
    // process does not find them by symbol name). False without a VM or without the class.
    static bool registerNatives();
};

extern "C" {
void Java_com_sdk_plinket_PlinketRewardedAdmob_PlinketOnRewardADLoaded(JNIEnv* env, jobject thiz);
void Java_com_sdk_plinket_PlinketRewardedAdmob_PlinketOnRewardAdFailedToLoad(JNIEnv* env, jobject thiz);
void Java_com_sdk_plinket_PlinketRewardedAdmob_PlinketOnUserEarnedReward(JNIEnv* env, jobject thiz);
}
