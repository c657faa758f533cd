#pragma once
// Whose code the frame loop is running just now: the target of the action stepping, the owner of
// the timer firing or of the node updating, the node whose listener hears a touch or a key. The
// Director reads it to tell which scene started something (an effect) while two scenes run side
// by side in a transition. nullptr outside those calls (scene set-up, onEnter, the app's calls).
namespace engine {

class Node;

class RunningCode {
  public:
    static Node* node() { return node_; }

    // Marks `n` as the running code's node for the scope's life; scopes nest (an action callback
    // that dispatches nothing, a touch handler that steps nothing, but nesting costs nothing).
    class Scope {
      public:
        explicit Scope(Node* n) : saved_(node_) { node_ = n; }
        ~Scope() { node_ = saved_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        Node* saved_;
    };

  private:
    static inline Node* node_ = nullptr;
};

}  // namespace engine
