// Races on purpose, one kind per run, so the tests can check that ThreadSanitizer still reports
// them with the JVM's suppressions in force.
#include <jni.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "common/Plinket.h"
#include "test_jvm.h"

namespace {

int unguarded = 0;  // written from two threads with nothing between them

void bump() {
    for (int i = 0; i < 1000; ++i) unguarded = unguarded + 1;
}

void scribble(std::vector<jbyte>& bytes) {
    for (int i = 0; i < 100; ++i) std::memset(bytes.data(), i, bytes.size());
}

// Says why a run could not race at all, so a missing report is not taken for a silenced one.
int cannot(const char* why) {
    std::fprintf(stderr, "tsan_race_probe: %s\n", why);
    return 2;
}

// Two threads of ours.
int ourThreads() {
    std::thread other(bump);
    bump();
    other.join();
    return 0;
}

// The game thread and the Java thread take turns through these, relaxed so that they order
// nothing for the sanitizer: the game thread is out of the JVM before the Java thread writes, and
// writes itself once the Java thread has, touching no lock in between. (Left to the scheduler, a
// busy machine can run the whole Java thread, exit included, while the game thread is still on
// its way out of the JVM, and the JVM's locking on that way then orders the two writes.)
std::atomic<bool> gameThreadOut{false}, javaSideWrote{false};

bool waitFor(const std::atomic<bool>& flag) {
    for (int waited = 0; !flag.load(std::memory_order_relaxed); ++waited) {
        if (waited == 60000) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The game's listener, reached through the bridge's native entry points on a thread the JVM
// started, against the game thread.
struct UnguardedListener : PlinketRewardListener {
    void onRewardADLoaded() override {
        if (!waitFor(gameThreadOut)) return;
        bump();
        javaSideWrote.store(true, std::memory_order_relaxed);
    }
    void onRewardAdFailedToLoad() override {}
    void onUserEarnedReward() override {}
};

int javaThread() {
    if (!testVm()) return cannot("the JVM did not start");
    if (!Plinket::registerNatives()) return cannot("the bridge's natives are not bound");
    JNIEnv* env = engine::JniHelper::getEnv();
    UnguardedListener listener;
    Plinket::setPlinketRewardListener(&listener);
    jclass rewarded = env->FindClass(Plinket::kRewardedClass);
    jmethodID report = env->GetStaticMethodID(rewarded, "reportOnNewThread", "([I)Ljava/lang/Thread;");
    const jint loaded = 0;
    jintArray events = env->NewIntArray(1);
    env->SetIntArrayRegion(events, 0, 1, &loaded);
    jobject thread = env->CallStaticObjectMethod(rewarded, report, events);
    gameThreadOut.store(true, std::memory_order_relaxed);
    if (!waitFor(javaSideWrote)) return cannot("the Java thread never called back");
    bump();
    jclass threadClass = env->FindClass("java/lang/Thread");
    env->CallVoidMethod(thread, env->GetMethodID(threadClass, "join", "()V"));
    Plinket::removePlinketRewardListener();
    return 0;
}

// A buffer of ours written on one thread while the JVM copies it into a Java array on another.
int jvmCopy() {
    if (!testVm()) return cannot("the JVM did not start");
    JNIEnv* env = engine::JniHelper::getEnv();
    std::vector<jbyte> bytes(4096, 1);
    jbyteArray array = env->NewByteArray(jsize(bytes.size()));
    std::thread writer([&] { scribble(bytes); });
    for (int i = 0; i < 100; ++i) env->SetByteArrayRegion(array, 0, jsize(bytes.size()), bytes.data());
    writer.join();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const char* mode = argc > 1 ? argv[1] : "";
    if (!std::strcmp(mode, "our-threads")) return ourThreads();
    if (!std::strcmp(mode, "java-thread")) return javaThread();
    if (!std::strcmp(mode, "jvm-copy")) return jvmCopy();
    std::fprintf(stderr, "usage: %s our-threads|java-thread|jvm-copy\n", argv[0]);
    return 2;
}
