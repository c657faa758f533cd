#pragma once
// Reads the hint overlay the way a child watches it, once a frame: the hand sliding from a tool
// to its target, the hand pressing on a spot, the arrow bouncing over something. It looks only
// at the overlay's hand and arrow pictures (position, opacity, visibility, scale), never at the
// station that shows them.
#include <string>

#include "engine/core/Geometry.h"

namespace engine {
class Node;
}

class HintReader {
  public:
    enum class Kind { None, Slide, Press, Arrow };
    struct Hint {
        Kind kind = Kind::None;
        engine::Vec2 from;  // Slide: where the hand starts
        engine::Vec2 to;    // Slide: where it goes; Press and Arrow: the spot
    };

    void observe();  // once a frame
    // What the overlay shows now; a slide is known once the hand has gone the whole way once.
    const Hint& current() const { return current_; }
    // The last hint that was shown, kept after it goes away (for reports).
    const Hint& last() const { return last_; }
    double lastSeenAt() const { return lastSeen_; }
    // Counts the times the hand came out of its parking place, and the spots the arrow took:
    // a change means the overlay shows something new.
    uint64_t handShows() const { return handShows_; }
    uint64_t arrowSpots() const { return arrowSpots_; }
    bool overlayFound() const { return found_; }
    static std::string describe(const Hint& h);

  private:
    void setCurrent(const Hint& h);
    void observeHand(engine::Node* hand);
    void observeArrow(engine::Node* arrow);

    Hint hand_;  // what the hand shows (kept while it repeats)
    bool arrowOn_ = false;

    Hint current_, last_;
    double lastSeen_ = -1;
    uint64_t handShows_ = 0;
    uint64_t arrowSpots_ = 0;
    bool found_ = false;

    // Hand tracking.
    bool handPrev_ = false;
    engine::Vec2 handPrevPos_;
    float handPrevScale_ = 0;
    int handPrevOpacity_ = 0;
    engine::Vec2 slideFrom_;
    bool sliding_ = false;
    bool haveFrom_ = false;
    // Arrow tracking: its base is the lowest point of its bounce.
    bool arrowPrev_ = false;
    engine::Vec2 arrowBase_;
};
