#pragma once
// What a grown-up sets in the parents' corner: the gate before every way out of the game, easy
// touch, and the music and effects levels. Kept in the store under keys of their own, written
// only when a parent changes something (a fresh store stays as the game always wrote it). The
// gate and easy touch can also be set for one run, by $BRIMBEL_PARENTAL_GATE /
// $BRIMBEL_EASY_TOUCH and then --parental-gate / --easy-touch; such a run stores nothing.
#include <optional>
#include <string>

class ParentSettings {
  public:
    static ParentSettings& instance();

    static constexpr const char* kKeyGate = "parentsGate";
    static constexpr const char* kKeyEasyTouch = "parentsEasyTouch";
    static constexpr const char* kKeyMusicLevel = "parentsMusicLevel";      // 0-100
    static constexpr const char* kKeyEffectsLevel = "parentsEffectsLevel";  // 0-100
    static constexpr const char* kGateVariable = "BRIMBEL_PARENTAL_GATE";
    static constexpr const char* kEasyTouchVariable = "BRIMBEL_EASY_TOUCH";
    static constexpr int kLevelStep = 25;

    // "on"/"off" (also 1/0, yes/no, true/false); nullopt for anything else.
    static std::optional<bool> parseSwitch(const std::string& text);

    // Reads the stored keys, then the environment, then what the command line said; hands the
    // levels to the audio engine.
    void load();
    // For this run only, over the store and the environment (the command line).
    void overrideGate(bool on) { gateOverride_ = on; }
    void overrideEasyTouch(bool on) { easyOverride_ = on; }

    bool gateOn() const { return gate_; }
    bool easyTouch() const { return easy_; }
    int musicLevel() const { return music_; }
    int effectsLevel() const { return effects_; }

    // A parent's choice: applied at once and stored.
    void setGateOn(bool on);
    void setEasyTouch(bool on);
    void setMusicLevel(int percent);
    void setEffectsLevel(int percent);

    // After a wrong answer the gate opens no card until this game time; the wrong answers in a
    // row so far. Both start again with each launch.
    double gateShutUntil() const { return gateShutUntil_; }
    void shutGateUntil(double t) { gateShutUntil_ = t; }
    int gateMisses() const { return gateMisses_; }
    void setGateMisses(int n) { gateMisses_ = n; }

    void reset();  // a fresh process: defaults, no overrides

  private:
    static void store(const char* key, bool value);
    static void store(const char* key, int value);
    void applyLevels() const;

    bool gate_ = true;
    bool easy_ = false;
    int music_ = 100;
    int effects_ = 100;
    std::optional<bool> gateOverride_, easyOverride_;
    double gateShutUntil_ = -1;
    int gateMisses_ = 0;
};
