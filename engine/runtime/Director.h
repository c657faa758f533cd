#pragma once
// The frame loop and the running scene. Each frame: deliver queued input -> timers and per-frame
// updates -> actions -> pending scene replacement / transition step -> draw -> release what was
// removed. Headless runs step it with a fixed 1/60 s.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Geometry.h"

namespace engine {

class Scene;
class Node;
class Renderer;
class EventDispatcher;
class Scheduler;
class ActionManager;
class Transition;

class Director {
public:
    static Director& instance();

    // --- scenes ---
    void runWithScene(Scene* s);
    // Takes effect at the replacement point of the frame (safe from inside any callback).
    void replaceScene(Scene* s);
    void replaceScene(Transition* t);  // a transition carrying the new scene
    Scene* getRunningScene() const { return running_; }
    bool isTransitionRunning() const;
    // Real-time runs (a window) never let a frame wait on the picture workers: a scene change is
    // held until the pictures of the scene coming in are decoded (the old scene keeps running
    // and drawing, its touches blocked, as in a transition), and work handed to the workers
    // (the dish photo) is taken back on a later frame. The fixed-step harness does neither, so
    // game time and what happens when do not depend on the machine: a picture still decoding
    // when drawn is finished then, handed-off work is waited for where it was handed off.
    void setRealTime(bool on) { realTime_ = on; }
    bool isRealTime() const { return realTime_; }
    bool isHoldingForPictures() const { return holding_; }

    // --- frame loop ---
    void mainLoop(float dt);     // one frame (does nothing while stopped)
    void stopAnimation();        // the background handler: frames stop
    void startAnimation();       // the foreground handler
    bool isAnimating() const { return animating_; }
    void setAnimationInterval(float seconds) { interval_ = seconds; }
    float getAnimationInterval() const { return interval_; }
    double getTotalTime() const { return time_; }  // game time in seconds
    double* totalTimeClock() { return &time_; }
    uint64_t getFrameCount() const { return frames_; }
    // Wall-clock seconds the last frame spent updating (input, timers, actions, scene changes,
    // freeing) and drawing.
    struct FrameTimes {
        double update = 0, draw = 0;
    };
    const FrameTimes& lastFrameTimes() const { return frameTimes_; }
    void end();                  // quit request (recorded; the platform loop stops)
    bool isEnding() const { return ending_; }

    // --- view ---
    // Window size in pixels (the "frame size" before a design size exists).
    void setFrameSize(Size pixels) { frame_ = pixels; }
    Size getFrameSize() const { return frame_; }
    // Exact fit: x and y scaled on their own. Afterwards getWinSize() is the design size.
    void setDesignResolutionSize(float w, float h);
    Size getWinSize() const { return design_.width > 0 ? design_ : frame_; }
    Size getVisibleSize() const { return getWinSize(); }
    Vec2 getVisibleOrigin() const { return {0, 0}; }
    // Window pixels (y down) -> design coordinates (y up).
    Vec2 windowToDesign(Vec2 windowPixels) const;
    // View coordinates (design units, y down) -> GL (design units, y up).
    Vec2 convertToGL(Vec2 viewPoint) const { return {viewPoint.x, getWinSize().height - viewPoint.y}; }

    void setRenderer(Renderer* r) { renderer_ = r; }  // not owned; nullptr draws nothing
    Renderer* getRenderer() const { return renderer_; }
    EventDispatcher& getEventDispatcher();
    Scheduler& getScheduler();
    ActionManager& getActionManager();

    // Tears down the running scene and everything queued (tests and shutdown).
    void reset();

    // The scene the game is on: during a transition, the one coming in.
    Scene* getCurrentScene() const;
    // Scene being left while a transition runs (nullptr otherwise).
    Scene* getOutgoingScene() const;
    // The scene whose code runs now: that of RunningCode's node when it is in one (either side
    // of a transition), else the current scene. The effects it starts are its own, and a scene's
    // looping effects stop when it is replaced (its one-shots may finish). A new scene is built
    // inside the code that asks for it, so what its set-up starts belongs to that code's scene:
    // a loop belongs in what runs once the scene does.
    Scene* sceneOfRunningCode() const;
    // Game class of a scene's first layer (else of the scene, else its engine type): the name the
    // dump and the event log use for scenes.
    static std::string sceneName(const Scene* s);

    // Called after each frame (harness checks, monkey invariants).
    void setAfterFrameHook(std::function<void()> hook) { afterFrame_ = std::move(hook); }

private:
    Director();
    void drawScene();
    void setNextScene();
    void finishTransition();
    // A scene is going: what it started must not outlive it.
    static void leaving(Scene* s);
    bool incomingPicturesReady() const;

    Scene* running_ = nullptr;
    Scene* next_ = nullptr;
    Renderer* renderer_ = nullptr;
    bool animating_ = true;
    bool ending_ = false;
    bool realTime_ = false;
    bool holding_ = false;
    float held_ = 0;            // seconds the pending change has waited for its pictures
    bool sceneChanged_ = false;  // a change finished this frame: release what it left behind
    FrameTimes frameTimes_;
    float interval_ = 1.0f / 60;
    double time_ = 0;
    uint64_t frames_ = 0;
    Size frame_{1400, 768};
    Size design_;
    std::function<void()> afterFrame_;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
