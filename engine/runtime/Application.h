#pragma once
// The game's application object derives from this; the platform calls its handlers.
namespace engine {

struct SurfaceAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8, multisamplingCount = 0;
};

class Application {
public:
    Application();
    virtual ~Application();
    static Application* instance();

    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    static void setSurfaceAttributes(const SurfaceAttributes& a);
    static SurfaceAttributes surfaceAttributes();
};

}  // namespace engine
