#pragma once
// Holds the Java VM (Android, or an embedded JVM in tests) and finds static methods on the
// calling thread, attaching it when needed. With no VM it finds nothing.
#include <string>

#ifdef BRIMBEL_HAVE_JNI
#include <jni.h>
#else
struct _JNIEnv;
typedef _JNIEnv JNIEnv;
struct _JavaVM;
typedef _JavaVM JavaVM;
typedef void* jclass;
typedef void* jmethodID;
#endif

namespace engine {

struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};

class JniHelper {
public:
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    static JNIEnv* getEnv();  // attaches the calling thread when needed; nullptr without a VM
    // False when there is no VM or the class or method is missing (pending exception cleared).
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* classPath, const char* method,
                                    const char* signature);
};

}  // namespace engine
