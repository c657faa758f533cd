#pragma once
// The JVM the JNI test programs run against, started in-process with the Java side of the ad
// bridge on its class path.
#include <jni.h>

#include <string>

#include "engine/platform/JniHelper.h"

// One JVM for the whole process (the invocation API allows no second one); nullptr when it did
// not start.
inline JavaVM* testVm() {
    static JavaVM* vm = [] {
        std::string classPath = std::string("-Djava.class.path=") + BRIMBEL_ANDROID_CLASSES;
        JavaVMOption options[] = {
            {const_cast<char*>(classPath.c_str()), nullptr},
            {const_cast<char*>("-Xrs"), nullptr},  // leave SIGINT/SIGTERM to the test runner
            // No attach listener thread: it is the JVM's own, and closes its socket at exit
            // unsynchronised, which ThreadSanitizer would report against us.
            {const_cast<char*>("-XX:+DisableAttachMechanism"), nullptr},
        };
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 3;
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* created = nullptr;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args) != JNI_OK) return (JavaVM*)nullptr;
        engine::JniHelper::setJavaVM(created);
        return created;
    }();
    return vm;
}
