#pragma once
// A player who knows only what the screen shows: from the title screen it taps Play, the level's
// dish and the popup buttons, follows the hint hand and arrow through the station, dresses the
// dish in every decoration category, presses Done and stops at the level-complete panel (or
// goes on to the next level of its list). Call tick() once after every frame; it plays through
// the Director's input queue, so it runs the same headless and in a window.
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "autoplay/Finger.h"
#include "autoplay/HintReader.h"
#include "engine/core/Geometry.h"

namespace engine {
class Node;
}

class AutoPlayer {
  public:
    static constexpr int kDone = 0;
    static constexpr int kStuck = 3;

    // Levels to play, in order. "all" is every level (that has a station: tests can take one away).
    static std::vector<int> levelsFor(const std::string& arg, std::string* error);

    explicit AutoPlayer(std::vector<int> levels);

    void tick();
    bool finished() const { return finished_; }
    int exitCode() const { return exitCode_; }
    // Why it stopped: one line naming the level, scene, game time and last hint when stuck.
    const std::string& report() const { return report_; }

    struct LevelTime {
        int level;
        double seconds;  // game time from the previous level's end (or the start) to its panel
    };
    const std::vector<LevelTime>& times() const { return times_; }
    // Plays like a small child from here on: every touch point jittered by about 20 units, taps
    // off centre, now and then a release short of the target or a finger lifted mid-stir, and
    // pauses between tries. Its own generator, from `seed`, so the game's draws stay the game's.
    void setShaky(uint64_t seed);
    bool shaky() const { return shaky_; }

    // Game time without anything to do (no hint, no button) after which a step counts as stuck.
    void setStuckAfter(double seconds) { stuckAfter_ = seconds; }
    // Ends the run as stuck (the caller's time limit ran out).
    void giveUp(const std::string& why) { stuck(why); }
    int currentLevel() const { return idx_ < levels_.size() ? levels_[idx_] : 0; }

    // A step is one thing done that the game took: the player has moved on to something else
    // (another hint, button or scene). It is reported once that shows, so the screen then is its
    // outcome. The level's last step is reported at its level-complete panel, before `levelDone`.
    struct Step {
        int level;
        int number;        // from 1 in each level
        std::string what;  // what was done, in a few words
        double time;       // game time when its outcome showed
    };
    void onStep(std::function<void(const Step&)> f) { stepSeen_ = std::move(f); }
    // A level ended: at its panel, or stuck (after the step it got stuck on).
    void onLevelDone(std::function<void(int level, bool stuck)> f) { levelDone_ = std::move(f); }

  private:
    bool act();
    bool onLevelComplete(engine::Node* next);
    bool onLevelSelect();
    // In a station or decoration of a dish that is not the level being played.
    bool onAnotherDish() const;
    bool leaveForLevelSelect();
    bool onDecoration();
    bool followHint();
    void holdTick();
    void startDrag(engine::Vec2 from, engine::Vec2 to);
    void tapAt(engine::Vec2 p, int restFrames = 30);
    bool settled(const engine::Node* n);
    bool scrollIntoView(engine::Node* item);
    void stuck(const std::string& why);
    void finish();
    // The player is about to do `what`: if that is not what it did last, the last thing was taken.
    void begin(const std::string& what);
    void reportPendingStep();

    bool chance(double p);
    float spread(float amount);

    bool shaky_ = false;
    std::mt19937_64 shake_;

    std::vector<int> levels_;
    size_t idx_ = 0;
    Finger finger_;
    HintReader reader_;
    bool finished_ = false;
    int exitCode_ = kDone;
    std::string report_;
    std::vector<LevelTime> times_;
    double segmentStart_ = 0;
    double stuckAfter_ = 25.0;
    double lastAct_ = 0;
    std::string scene_;

    // Boxes of the buttons being watched: one is tapped only once it has stopped moving.
    struct Watch {
        float x, y, w, h;
        int frames;
    };
    std::map<const engine::Node*, Watch> watch_;

    // A drag in progress: the finger is down and travels, then stays on the target.
    bool holding_ = false;
    engine::Vec2 holdAt_;
    uint64_t handShowsAtDown_ = 0;
    uint64_t arrowSpotsAtHop_ = 0;
    int hops_ = 0;
    int wiggles_ = 0;

    // How often the same hint was followed without the overlay moving on.
    std::string lastTried_;
    int tries_ = 0;

    // Decoration: next category to dress, and whether its item list is open.
    int decoCategory_ = 1;
    bool decoPickItem_ = false;
    int decoRound_ = 0;
    int decoWait_ = 0;

    // Steps: the one done last and not reported yet, and the count in this level.
    std::function<void(const Step&)> stepSeen_;
    std::function<void(int, bool)> levelDone_;
    std::string pending_;       // its words, "" for none
    std::string pendingScene_;  // the scene it was done in
    int steps_ = 0;
};
