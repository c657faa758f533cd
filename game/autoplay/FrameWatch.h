#pragma once
// What must never happen, checked after every frame while the monkey plays: a node with a
// non-finite position or scale, touches switched off for more than 10 s of game time with no
// transition running, an action or timer firing for a node that is not in the running scene
// (through the action manager's and scheduler's debug hooks, installed while this lives), and a
// looping effect still playing for a scene that is gone.
#include <string>

namespace engine {
class Node;
}

class FrameWatch {
  public:
    static constexpr double kMaxTouchOff = 10.0;

    FrameWatch();
    ~FrameWatch();
    FrameWatch(const FrameWatch&) = delete;
    FrameWatch& operator=(const FrameWatch&) = delete;

    void afterFrame();
    bool broken() const { return !what_.empty(); }
    const std::string& what() const { return what_; }
    // Forget the touch-off clock (the game was restarted).
    void restart();
    // Puts the engine hooks back (after a Director reset the hooks are still ours).
    void install();

  private:
    void fail(std::string what);
    void checkTree();
    void checkLoops();
    void checkFiring(const engine::Node* node, const char* kind);

    std::string what_;
    double offSince_ = -1;
};
