#pragma once
// The command line's play modes: --autoplay (headless, or in the window at real speed) and
// --monkey (always headless). The driver hands over to them.
#include <memory>

#include "app/CommandLine.h"

class AutoPlayer;
class GameApp;
class Storyboard;

class PlayModes {
  public:
    static constexpr int kBadArgument = 2;
    // Game time after which a headless autoplay gives up on one level.
    static constexpr double kLevelTimeLimit = 1200.0;

    // --monkey, or --autoplay with --headless.
    static bool runsHeadless(const CommandLine& opts);
    static int runHeadless(const CommandLine& opts);

    // Windowed: hooks an autoplayer into the app's launch when --autoplay asks for one.
    PlayModes(const CommandLine& opts, GameApp& app);
    ~PlayModes();
    // The process exit code once the window's loop has ended.
    int exitCode(int runnerCode) const;

  private:
    std::unique_ptr<Storyboard> board_;
    std::unique_ptr<AutoPlayer> player_;
    int badArgument_ = 0;
    int lingerFrames_ = 0;
};
