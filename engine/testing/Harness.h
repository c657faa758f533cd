#pragma once
// Headless test harness: a fixed-step clock, input injection, node queries and the JSON dump.
// One harness at a time; it resets the engine's singletons when made and when destroyed.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Geometry.h"

namespace engine {

class Node;
class Renderer;
class Application;

class Harness {
public:
    struct Options {
        std::string assetsDir;          // "" = the texture cache's current search path
        std::string dataDir;            // "" = a fresh temporary folder, removed afterwards
        uint64_t seed = 1;
        Size windowPixels{1400, 768};
        bool softwareRenderer = false;  // needed for shot(); else the null renderer (targets only)
    };
    Harness();
    explicit Harness(Options o);
    ~Harness();

    static constexpr float kStep = 1.0f / 60;

    // --- time ---
    void step(int frames = 1);
    void advance(double seconds);  // whole 1/60 s frames, rounding up
    double time() const;

    // --- input (design coordinates) ---
    // Each call queues its event and steps one frame, in which it is delivered.
    void touchDown(Vec2 p);
    void touchMove(Vec2 p);
    void touchUp(Vec2 p);
    void tap(Vec2 p);  // down, one frame, up, one frame
    // down at `from`, `moves` evenly spaced moves over `seconds` (0 = one a frame), up at `to`.
    void drag(Vec2 from, Vec2 to, double seconds, int moves = 0);
    void keyBack();
    void background();  // the application's background handler
    void foreground();

    // --- queries over the running scene ---
    std::vector<Node*> findAll(const std::function<bool(Node*)>& pred) const;
    Node* findFirst(const std::function<bool(Node*)>& pred) const;
    Node* findByClass(const std::string& gameClass) const;
    std::vector<Node*> findByPicture(const std::string& file) const;
    std::string sceneClass() const;  // game class of the running scene's first layer

    // --- output ---
    // {"time", "scene", "transition", "touchEnabled", "state", "store", "music": {"file", "loop"},
    //  "musicVolume", "effectsVolume", "events": [{"t", "type", ...fields}] (the latest ones;
    //  "eventsDropped" counts the older ones when the log had to let some go),
    //  "nodes": [{"id", "parent" (0 for the root), "engineType", "gameClass" (game classes only),
    //             "name" (when set), "picture" (file or null), "position": {x, y},
    //             "bbox": {x, y, w, h} (world), "scaleX", "scaleY", "rotation", "anchor": {x, y},
    //             "opacity", "visible", "z", "tag", "actions", "text" (labels),
    //             "percentage" (progress bars)}]}
    // The tree (and "scene") is the scene the game is on: while a transition runs, the incoming
    // one. The dump hook runs last, so the game's "state" and "store" replace the empty defaults.
    nlohmann::json dump() const;
    bool shot(const std::string& pngPath);  // needs softwareRenderer
    // The game adds its state ("state", "store", ...) through this hook.
    using DumpHook = std::function<void(nlohmann::json&)>;
    void setDumpHook(DumpHook h) { hook_ = std::move(h); }
    // The latest kLogLinesKept lines (a long monkey run must not grow without end).
    static constexpr size_t kLogLinesKept = 20000;
    const std::deque<std::string>& logLines() const { return logs_; }
    bool logContains(const std::string& text) const;
    const std::string& dataDir() const { return dataDir_; }
    Renderer* renderer() const;

private:
    Options opts_;
    std::string dataDir_;
    bool ownsDataDir_ = false;
    DumpHook hook_;
    std::deque<std::string> logs_;
    int logSink_ = -1;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Dump of one node subtree (used by Harness::dump; exposed for tests).
nlohmann::json dumpNodeTree(Node* root);

}  // namespace engine
