/*
 * Turns a level number into the function that builds its scene, and does the same for the
 * decoration scene. A lookup reads an override slot first and falls back to the constant table
 * when that slot is empty. A slot that holds nullptr is not empty: it means there is no scene, and
 * the create functions then return nullptr. The overrides are shared by the whole program and last
 * until clearOverrides().
 */
#include "stations/StationRegistry.h"

#include "decoration/DecorationView.h"
#include "stations/burger/BurgerView.h"
#include "stations/donut/DonutView.h"
#include "stations/icecream/IceCreamView.h"
#include "stations/pancake/PanCakeView.h"
#include "stations/pasta/PastaView.h"
#include "stations/pizza/PizzaView.h"
#include "stations/popcorn/PopcornView.h"

namespace {

// One entry per level, 1 Burger ... 7 Popcorn.
constexpr std::array<StationRegistry::Factory, StationRegistry::kLevels> kStations = {
    &BurgerView::createScene,   // 1 BurgerView
    &DonutView::createScene,    // 2 DonutView
    &PastaView::createScene,    // 3 PastaView
    &PizzaView::createScene,    // 4 PizzaView
    &PanCakeView::createScene,  // 5 PanCakeView
    &IceCreamView::createScene, // 6 IceCreamView
    &PopcornView::createScene,  // 7 PopcornView
};

// Each station's static pictures(), where it has one; a station added above without it still
// plays, its pictures decoded as it is built.
using PictureList = std::vector<std::string> (*)();
// Indexed by level - 1 like kStations, so both tables must keep the same order: level 3 reads
// index 2, Pasta in each.
constexpr std::array<PictureList, StationRegistry::kLevels> kStationPictures = {
    &BurgerView::pictures,   // 1
    &DonutView::pictures,    // 2
    &PastaView::pictures,    // 3
    &PizzaView::pictures,    // 4
    &PanCakeView::pictures,  // 5
    &IceCreamView::pictures, // 6
    &PopcornView::pictures,  // 7
};

// The decoration scene that follows every dish.
constexpr StationRegistry::Factory kDecoration = &DecorationView::createScene;

}  // namespace

std::array<std::optional<StationRegistry::Factory>, StationRegistry::kLevels>&
StationRegistry::stationOverrides() {
    // Built on the first call, so it is ready even if another file's static set-up asks for it.
    static std::array<std::optional<Factory>, kLevels> overrides;
    return overrides;
}

std::optional<StationRegistry::Factory>& StationRegistry::decorationOverride() {
    static std::optional<Factory> override;
    return override;
}

StationRegistry::Factory StationRegistry::station(int level) {
    if (level < 1 || level > kLevels) return nullptr;
    // This tests whether an override is set, not whether its factory is non-null, so a level
    // overridden with nullptr stays without a station.
    const auto& forced = stationOverrides()[level - 1];
    return forced ? *forced : kStations[level - 1];
}

engine::Scene* StationRegistry::createStation(int level) {
    Factory f = station(level);
    return f ? f() : nullptr;
}

std::vector<std::string> StationRegistry::pictures(int level) {
    // The real station's pictures would be wasted on an overridden level, whichever factory the
    // override holds.
    if (level < 1 || level > kLevels || stationOverrides()[level - 1]) return {};
    const PictureList list = kStationPictures[level - 1];
    return list ? list() : std::vector<std::string>{};
}

StationRegistry::Factory StationRegistry::decoration() {
    const auto& forced = decorationOverride();
    return forced ? *forced : kDecoration;
}

engine::Scene* StationRegistry::createDecoration() {
    Factory f = decoration();
    return f ? f() : nullptr;
}

void StationRegistry::overrideStation(int level, Factory factory) {
    // Storing nullptr still fills the slot; only clearOverrides() empties it again. Levels outside
    // 1-7 are ignored.
    if (level >= 1 && level <= kLevels) stationOverrides()[level - 1] = factory;
}

void StationRegistry::overrideDecoration(Factory factory) {
    decorationOverride() = factory;
}

void StationRegistry::clearOverrides() {
    stationOverrides().fill(std::nullopt);
    decorationOverride().reset();
}
