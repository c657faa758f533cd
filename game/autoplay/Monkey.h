#pragma once
// A toddler at the screen: random taps, drags of random length, long presses, back keys and
// trips to the background, spread over whatever scene is showing, as fast as the fixed step
// allows, with FrameWatch checking every frame. Headless only (it drives the harness).
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {
class Harness;
}

class Monkey {
  public:
    static constexpr int kBroke = 4;

    struct Result {
        int exitCode = 0;  // 0 nothing broke, kBroke something did
        long eventsDone = 0;
        std::string report;  // one line either way
        long restarts = 0;   // quits taken as "start again from the title"
        // Ways out of the game taken (store pages opened, the more-games call) and grown-ups'
        // questions asked on the way.
        long linksOpened = 0;
        long questionsAsked = 0;
        long cornersOpened = 0;  // the parents' corner, which is behind the question too
        // How often each scene came on screen, in the order they were first seen.
        std::vector<std::pair<std::string, long>> visits;
    };

    // `restartGame` is called when the game asked to quit; it must leave a fresh game running
    // on the (possibly new) harness that `harness` returns from then on.
    Monkey(uint64_t seed, std::function<engine::Harness&()> harness, std::function<void()> restartGame);
    ~Monkey();

    // Plays `events` events (from event number `first`), stopping at the first broken frame.
    Result run(long events, long first = 1);
    // The event being played, for crash reports.
    static long currentEvent();
    // Called by the play mode's after-frame work.
    void afterFrame();

  private:
    enum class Kind { Tap, Drag, LongPress, Back, Background, Idle };
    Kind pick();
    // Reads what the event log recorded since the last look.
    void countLinks(Result& r);
    engine::Vec2 point(bool nearThings);
    void play(Kind k);
    static const char* name(Kind k);

    uint64_t seed_;
    std::mt19937_64 rng_;
    std::function<engine::Harness&()> harness_;
    std::function<void()> restart_;
    std::unique_ptr<class FrameWatch> watch_;
    size_t logSeen_ = 0;  // records of the event log looked at, those trimmed off included
};
