/*
 * Keeps the application object in a function-local static and hands out plain pointers to it,
 * which dangle once it is replaced or released. On Android the load hook stores the Java VM and
 * registers the natives before it creates the application.
 */
#include "app/NativeEntry.h"

#include <memory>

#include "app/GameApp.h"
#include "engine/core/Log.h"

#if defined(__ANDROID__) && defined(BRIMBEL_HAVE_JNI)
#include "common/Plinket.h"
#include "engine/platform/JniHelper.h"
#endif

namespace {
std::unique_ptr<GameApp>& theApp() {
    static std::unique_ptr<GameApp> app;
    return app;
}
}  // namespace

GameApp* brimbelNativeEntry() {
    engine::logTagged("main", "brimbelNativeEntry: creating the application");
    // The old one goes first, so the application base never sees two at once.
    theApp().reset();
    theApp() = std::make_unique<GameApp>();
    return theApp().get();
}

// Null before the first creation and after a release.
GameApp* currentGameApp() { return theApp().get(); }

void releaseGameApp() { theApp().reset(); }

#if defined(__ANDROID__) && defined(BRIMBEL_HAVE_JNI)
extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    engine::JniHelper::setJavaVM(vm);
    Plinket::registerNatives();
    brimbelNativeEntry();
    return JNI_VERSION_1_4;
}
#endif
