#include "common/Plinket.h"

#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/GameState.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"

std::atomic<PlinketRewardListener*> plinketRewardListener{nullptr};

namespace {

std::mutex& pendingMutex() {
    static std::mutex m;
    return m;
}
std::vector<const char*>& pendingLines() {
    static std::vector<const char*> lines;
    return lines;
}
// Safe on any thread; the lines are string literals. Bounded, in case the game thread is held
// up (in the background) while the ad network keeps reporting.
void queueLogLine(const char* line) {
    std::lock_guard<std::mutex> lock(pendingMutex());
    if (pendingLines().size() < 256) pendingLines().push_back(line);
}

}  // namespace

void Plinket::deliverPendingLogLines() {
    std::vector<const char*> lines;
    {
        std::lock_guard<std::mutex> lock(pendingMutex());
        lines.swap(pendingLines());
    }
    for (const char* line : lines) engine::log("%s", line);
}

bool Plinket::callJava(const char* call, const char* classPath, const char* method, const char* signature,
                       std::optional<int> arg) {
    // Recorded whether or not a VM is there, so desktop and headless runs show every ad moment.
    engine::EventLog::instance().record(
        "ad", {{"call", call}, {"arg", arg ? nlohmann::json(*arg) : nlohmann::json(nullptr)}});
#ifdef BRIMBEL_HAVE_JNI
    engine::JniMethodInfo info;
    if (!engine::JniHelper::getStaticMethodInfo(info, classPath, method, signature)) return false;
    if (arg) {
        info.env->CallStaticVoidMethod(info.classID, info.methodID, static_cast<jint>(*arg));
    } else {
        info.env->CallStaticVoidMethod(info.classID, info.methodID);
    }
    // A throwing ad component must not leave an exception pending in the game's thread.
    if (info.env->ExceptionCheck()) info.env->ExceptionClear();
    info.env->DeleteLocalRef(info.classID);
    return true;
#else
    (void)classPath;
    (void)method;
    (void)signature;
    return false;
#endif
}

void Plinket::showBannerAdsTop() { callJava("showBannerAdsTop", kJavaClass, "bannerAdTop", "()V", std::nullopt); }

void Plinket::hideBannerAds() { callJava("hideBannerAds", kJavaClass, "hideBanner", "()V", std::nullopt); }

void Plinket::showRectangleBanner(int position) {
    callJava("showRectangleBanner", kJavaClass, "showRectangleBanner", "(I)V", position);
}

void Plinket::hideRectangleBanner() {
    callJava("hideRectangleBanner", kJavaClass, "rectangleBannerHide", "()V", std::nullopt);
}

void Plinket::showInterstitialAds() {
    callJava("showInterstitialAds", kJavaClass, "interstitialAd", "()V", std::nullopt);
}

void Plinket::showRewardAds() { callJava("showRewardAds", kJavaClass, "RewardVideoAD", "()V", std::nullopt); }

void Plinket::showMoreApps() { callJava("showMoreApps", kJavaClass, "moreApps", "()V", std::nullopt); }

namespace {
// Held while a listener is called and while it is replaced, so a replaced listener is never
// called again once the replacing call returns. Recursive: a listener may replace or remove
// itself from its own callback.
std::recursive_mutex& listenerMutex() {
    static std::recursive_mutex m;
    return m;
}

template <typename Call>
void tellListener(Call call) {
    std::lock_guard<std::recursive_mutex> lock(listenerMutex());
    if (PlinketRewardListener* l = plinketRewardListener.load()) call(*l);
}
}  // namespace

void Plinket::setPlinketRewardListener(PlinketRewardListener* listener) {
    std::lock_guard<std::recursive_mutex> lock(listenerMutex());
    plinketRewardListener.store(listener);
}

void Plinket::removePlinketRewardListener() {
    std::lock_guard<std::recursive_mutex> lock(listenerMutex());
    plinketRewardListener.store(nullptr);
}

bool Plinket::registerNatives() {
#ifdef BRIMBEL_HAVE_JNI
    JNIEnv* env = engine::JniHelper::getEnv();
    if (!env) return false;
    jclass cls = env->FindClass(kRewardedClass);
    if (!cls) {
        env->ExceptionClear();
        return false;
    }
    JNINativeMethod methods[] = {
        {const_cast<char*>("PlinketOnRewardADLoaded"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&Java_com_sdk_plinket_PlinketRewardedAdmob_PlinketOnRewardADLoaded)},
        {const_cast<char*>("PlinketOnRewardAdFailedToLoad"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&Java_com_sdk_plinket_PlinketRewardedAdmob_PlinketOnRewardAdFailedToLoad)},
        {const_cast<char*>("PlinketOnUserEarnedReward"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&Java_com_sdk_plinket_PlinketRewardedAdmob_PlinketOnUserEarnedReward)},
    };
    const bool ok = env->RegisterNatives(cls, methods, 3) == 0;
    if (!ok) env->ExceptionClear();
    env->DeleteLocalRef(cls);
    return ok;
#else
    return false;
#endif
}

// These run on the Java side's thread. Of the game's state they touch only isVideoWatch
// (atomic) and the listener pointer (atomic, and guarded while its listener is called); the
// listener is called on this thread. Their log lines wait for the game thread
// (deliverPendingLogLines).
extern "C" {

void Java_com_sdk_plinket_PlinketRewardedAdmob_PlinketOnRewardADLoaded(JNIEnv*, jobject) {
    queueLogLine("Hobwick OnRewardADLoaded");
    tellListener([](PlinketRewardListener& l) { l.onRewardADLoaded(); });
}

void Java_com_sdk_plinket_PlinketRewardedAdmob_PlinketOnRewardAdFailedToLoad(JNIEnv*, jobject) {
    queueLogLine("Hobwick OnRewardAdFailedToLoad");
    tellListener([](PlinketRewardListener& l) { l.onRewardAdFailedToLoad(); });
}

void Java_com_sdk_plinket_PlinketRewardedAdmob_PlinketOnUserEarnedReward(JNIEnv*, jobject) {
    queueLogLine("Hobwick OnUserEarnedReward");
    isVideoWatch.store(true);
    tellListener([](PlinketRewardListener& l) { l.onUserEarnedReward(); });
}

}  // extern "C"
