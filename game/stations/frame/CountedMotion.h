#pragma once
// Rubbing, rolling, whisking and stirring: each move inside the target counts, some counts
// change what the child sees, and the last one ends the step. The count lives in the station
// (its member keeps counting across drags) and is only reset when a step asks for it.
#include <functional>
#include <utility>
#include <vector>

namespace engine {
class Sprite;
}

class CountedMotion {
  public:
    explicit CountedMotion(int& counter) : count_(counter) {}
    CountedMotion(const CountedMotion&) = delete;
    CountedMotion& operator=(const CountedMotion&) = delete;

    // At exactly `count` moves, `run` runs (several stages may share a count; they run in the
    // order they were added).
    CountedMotion& at(int count, std::function<void()> run);
    // At exactly `count` moves the sprite takes `picture`.
    CountedMotion& at(int count, engine::Sprite* sprite, const char* picture);
    // Runs on every counted move, with the new count, before that count's stages.
    CountedMotion& each(std::function<void(int)> run);
    // The last stage: at `count` moves `done` runs and further moves no longer count.
    CountedMotion& last(int count, std::function<void()> done);

    // One move inside the target (two with easy touch on). Returns true when this move finished
    // the motion.
    bool count();
    int value() const { return count_; }
    int target() const { return last_; }
    bool finished() const { return last_ > 0 && count_ >= last_; }
    void reset() { count_ = 0; }

  private:
    bool step();
    struct Stage {
        int count;
        std::function<void()> run;
    };
    int& count_;
    int last_ = 0;
    std::vector<Stage> stages_;
    std::function<void()> done_;
    std::function<void(int)> each_;
};
