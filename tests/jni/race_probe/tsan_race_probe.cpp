// Races on purpose, one kind per run, so the tests can check that ThreadSanitizer still reports
// them with the JVM's suppressions in force.
#include <jni.h>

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

// Two threads of ours.
int ourThreads() {
    std::thread other(bump);
    bump();
    other.join();
    return 0;
}

// The game's listener, reached through the bridge's native entry points on a thread the JVM
// started, against the game thread.
struct UnguardedListener : PlinketRewardListener {
    void onRewardADLoaded() override { bump(); }
    void onRewardAdFailedToLoad() override {}
    void onUserEarnedReward() override {}
};

int javaThread() {
    if (!testVm() || !Plinket::registerNatives()) return 2;
    JNIEnv* env = engine::JniHelper::getEnv();
    UnguardedListener listener;
    Plinket::setPlinketRewardListener(&listener);
    jclass rewarded = env->FindClass(Plinket::kRewardedClass);
    jmethodID report = env->GetStaticMethodID(rewarded, "reportOnNewThread", "([I)Ljava/lang/Thread;");
    std::vector<jint> loaded(50, 0);
    jintArray events = env->NewIntArray(jsize(loaded.size()));
    env->SetIntArrayRegion(events, 0, jsize(loaded.size()), loaded.data());
    jobject thread = env->CallStaticObjectMethod(rewarded, report, events);
    bump();
    jclass threadClass = env->FindClass("java/lang/Thread");
    env->CallVoidMethod(thread, env->GetMethodID(threadClass, "join", "()V"));
    Plinket::removePlinketRewardListener();
    return 0;
}

// A buffer of ours written on one thread while the JVM copies it into a Java array on another.
int jvmCopy() {
    if (!testVm()) return 2;
    JNIEnv* env = engine::JniHelper::getEnv();
    std::vector<jbyte> bytes(4096, 1);
    jbyteArray array = env->NewByteArray(jsize(bytes.size()));
    std::thread writer([&] {
        for (int i = 0; i < 100; ++i) std::memset(bytes.data(), i, bytes.size());
    });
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
