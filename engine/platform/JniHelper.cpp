/*
 * Keeps one process-wide VM pointer and turns class and method names into handles for static Java
 * calls. A lookup first gets the calling thread's environment, attaching the thread if the VM does
 * not know it, then finds the class and the method. The VM must be set beforehand, or lookups fail
 * quietly. Builds without BRIMBEL_HAVE_JNI keep the pointer but find nothing.
 */
#include "engine/platform/JniHelper.h"

#include <pthread.h>

#include <atomic>
#include <mutex>
#include <set>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

std::atomic<JavaVM*> gVm{nullptr};

#ifdef BRIMBEL_HAVE_JNI
// A class the app was built without stays missing: every ad call would say so again. Once per
// class is enough (calls may come from more than one thread).
bool firstTimeMissing(const char* classPath) {
    static std::mutex m;
    static std::set<std::string> reported;
    std::lock_guard<std::mutex> lock(m);
    return reported.insert(classPath).second;
}

pthread_key_t gDetachKey;
pthread_once_t gKeyOnce = PTHREAD_ONCE_INIT;

// A thread we attached is detached when it ends, as the VM requires.
void detachThread(void*) {
    if (JavaVM* vm = gVm.load()) vm->DetachCurrentThread();
}

void makeKey() {
    pthread_key_create(&gDetachKey, detachThread);
}
#endif

}  // namespace

void JniHelper::setJavaVM(JavaVM* vm) {
    gVm.store(vm);
}

JavaVM* JniHelper::getJavaVM() {
    return gVm.load();
}

JNIEnv* JniHelper::getEnv() {
#ifdef BRIMBEL_HAVE_JNI
    JavaVM* vm = gVm.load();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (rc == JNI_OK) return env;
    if (rc != JNI_EDETACHED) {
        log("JNI: cannot get the environment (%d)", int(rc));
        return nullptr;
    }
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        log("JNI: cannot attach the thread");
        return nullptr;
    }
    pthread_once(&gKeyOnce, makeKey);
    // The key's destructor runs only for a non-null value, so this marks the thread for detaching.
    // Threads that were already attached return earlier and are left attached.
    pthread_setspecific(gDetachKey, env);
    return env;
#else
    return nullptr;
#endif
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* classPath, const char* method,
                                    const char* signature) {
    // Cleared first, so a failed lookup never leaves handles from an earlier one.
    info = {};
    if (!classPath || !method || !signature) return false;
#ifdef BRIMBEL_HAVE_JNI
    JNIEnv* env = getEnv();
    if (!env) return false;
    jclass cls = env->FindClass(classPath);
    if (!cls) {
        if (env->ExceptionCheck()) env->ExceptionClear();
        if (firstTimeMissing(classPath)) log("JNI: class %s not found", classPath);
        return false;
    }
    jmethodID id = env->GetStaticMethodID(cls, method, signature);
    if (!id) {
        // With an exception pending, most JNI calls are not allowed, so it is cleared before the
        // reference is deleted.
        if (env->ExceptionCheck()) env->ExceptionClear();
        env->DeleteLocalRef(cls);
        log("JNI: static method %s.%s%s not found", classPath, method, signature);
        return false;
    }
    info.env = env;
    // A local reference, valid only on this thread; the caller releases it.
    info.classID = cls;
    info.methodID = id;
    return true;
#else
    return false;
#endif
}

}  // namespace engine
