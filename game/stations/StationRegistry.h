#pragma once
// Which scene each level opens, and the decoration scene that follows every dish. Every level
// has its station; a test can take one away, and then the level select does not offer it and
// the loading screen leads to the level select instead.
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

class StationRegistry {
  public:
    using Factory = engine::Scene* (*)();
    static constexpr int kLevels = 7;

    // The station of level 1-7; nullptr for other numbers (and for a station a test took away).
    static Factory station(int level);
    static bool hasStation(int level) { return station(level) != nullptr; }
    // A new scene for the level's station, or nullptr.
    static engine::Scene* createStation(int level);
    // The pictures of the level's station, to decode ahead of it (the loading screen, the level
    // select's pause); empty for a station that does not list them (its pictures are decoded as
    // it is built) and for a stand-in.
    static std::vector<std::string> pictures(int level);

    // The decoration scene, or nullptr while it does not exist.
    static Factory decoration();
    static engine::Scene* createDecoration();

    // Tests put a stand-in scene (or nullptr, "no station") in place of a level's entry;
    // clearOverrides() goes back to the real table.
    static void overrideStation(int level, Factory factory);
    static void overrideDecoration(Factory factory);
    static void clearOverrides();

  private:
    static std::array<std::optional<Factory>, kLevels>& stationOverrides();
    static std::optional<Factory>& decorationOverride();
};
