#pragma once
// The skeleton every cooking station is built on. A station is a plain engine::Layer that owns
// one StationFrame and calls it for everything stations share: its three overlays, the kitchen
// backdrop, building its objects from a table, the input wiring (touch location, position log),
// picking, the animated return of a dropped tool, input holds and the finished-dish hand-off.
// The station itself keeps only its own objects and its steps.
//
// A new station, in outline (BurgerView is the worked example):
//   class DonutView : public engine::Layer {
//       enum Slot : int { BowlBack, ..., kSlotCount };          // one slot per table row
//       StationFrame frame_{this, {&Donut_Hint, &DonatSetting, &DonutEntry, 100}, {...hob...}};
//       std::array<engine::Node*, kSlotCount> objects_{};
//   };
//   bool DonutView::init() {
//       if (!Layer::init()) return false;
//       frame_.addOverlays();                         // hint hand, menu, opening popup
//       frame_.buildKitchen();                        // backdrop, hob cap and fire, dustbin
//       frame_.buildObjects(kObjects.view(), objects_);
//       ...enable the first item, first hint...
//       frame_.wireInput(this);                       // onTouchBegan/Moved/Ended, onKeyReleased
//       return true;
//   }
// and createScene() { return StationFrame::createScene<DonutView>(); }.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace engine {
class Node;
class Sprite;
class ParticleSystem;
}  // namespace engine

class Hand_Indication;
class SettingPanel;
class PopupEntry;

// The process-wide pointers a station keeps its overlays in, and the hint hand's z-order.
struct StationGlobals {
    Hand_Indication** hint;
    SettingPanel** menu;
    PopupEntry** popup;
    int hintZ = 100;
};

// The shared kitchen: which hob cap, where, and whether the hob burns from the start.
struct KitchenLayout {
    const char* hobCap = "Comman_Cap1.png";
    engine::Vec2 hobCapPosition{690, 230};
    uint8_t hobCapOpacity = 255;
    bool fireVisible = false;
};

enum class ObjectKind : uint8_t { Sprite, Container, Emitter };

inline constexpr int kOnLayer = -1;
inline constexpr engine::Vec2 kKeepAnchor{-1, -1};

// One object of a station's table. `slot` is where the built node is stored; `parent` is the
// slot of an earlier row or kOnLayer. A "%d" in the file name takes `number`.
struct ObjectRow {
    int slot = 0;
    ObjectKind kind = ObjectKind::Sprite;
    const char* file = nullptr;
    int number = 0;
    int parent = kOnLayer;
    engine::Vec2 position{};
    int z = 0;
    float scaleX = 1, scaleY = 1;
    uint8_t opacity = 255;
    bool visible = true;
    engine::Vec2 anchor = kKeepAnchor;
};

// A fixed-capacity table filled by a constexpr builder, so a series ("%d" 1..n) is one loop.
template <size_t Capacity>
struct ObjectTable {
    std::array<ObjectRow, Capacity> rows{};
    size_t count = 0;
    constexpr void add(const ObjectRow& r) { rows[count++] = r; }
    constexpr std::span<const ObjectRow> view() const { return {rows.data(), count}; }
};

class StationFrame {
  public:
    StationFrame(engine::Layer* station, StationGlobals globals, KitchenLayout kitchen = {});

    // createScene() of every station: a scene holding one new station, or none when its set-up
    // fails.
    template <class Station>
    static engine::Scene* createScene() {
        auto* scene = engine::Scene::create();
        if (auto* station = engine::makeNode<Station>()) scene->addChild(station);
        return scene;
    }

    // --- set-up, in the order every station runs it ---
    // Hint hand, station menu and opening popup (PopupType 1), stored in the station's globals.
    void addOverlays();
    // Backdrop, hob cap, hob fire (animating, shown or hidden), dustbin front.
    void buildKitchen();
    // Walks the table; every node lands in slots[row.slot].
    void buildObjects(std::span<const ObjectRow> rows, std::span<engine::Node*> slots);
    // Touch listener bound to the station's handlers and the dispatcher switched on; key
    // listener bound to its key handler.
    template <class Station>
    void wireInput(Station* s) {
        wireInput([s](engine::Touch* t, engine::Event* e) { return s->onTouchBegan(t, e); },
                  [s](engine::Touch* t, engine::Event* e) { s->onTouchMoved(t, e); },
                  [s](engine::Touch* t, engine::Event* e) { s->onTouchEnded(t, e); },
                  [s](engine::KeyCode k, engine::Event* e) { s->onKeyReleased(k, e); });
    }
    void wireInput(std::function<bool(engine::Touch*, engine::Event*)> began,
                   std::function<void(engine::Touch*, engine::Event*)> moved,
                   std::function<void(engine::Touch*, engine::Event*)> ended,
                   std::function<void(engine::KeyCode, engine::Event*)> keyReleased);

    // --- play helpers ---
    // The current touch in the station's space, rewritten before each handler runs.
    engine::Vec2 location() const { return location_; }
    // Available to pick: the touch lies in the node's box and its opacity is exactly 255
    // (and, where asked, it has grown past scale 0).
    bool canPick(const engine::Node* node, bool needsScale = false) const;
    // The two nodes' boxes meet (in design space, so nodes under different parents compare).
    static bool overlaps(const engine::Node* a, const engine::Node* b);
    // The box a node will have at scale 1: drop targets that grow in only after the drop.
    static engine::Rect fullSizeBox(const engine::Node* node);
    // A node's position in design space (hint and praise points).
    static engine::Vec2 worldPosition(const engine::Node* node);
    // A dropped item slides home in 0.2 s, then `done` runs.
    static void returnHome(engine::Node* item, engine::Vec2 home, std::function<void()> done);
    // Frames shown in turn forever.
    static void loopFrames(engine::Sprite* sprite, std::initializer_list<const char*> frames, float perFrame);
    static void playSound(const std::string& effect);

    // Blocks every touch for `seconds`; the timer runs on the backdrop.
    void holdTouch(float seconds);
    // The dish is done: PopupType 2 and a new popup over everything (z 101).
    void handOffFinishedDish();

    Hand_Indication* hint() const { return *globals_.hint; }
    engine::Sprite* backdrop() const { return backdrop_; }
    engine::Sprite* hobCap() const { return hobCap_; }
    engine::Sprite* hobFire() const { return hobFire_; }
    engine::Sprite* dustbinFront() const { return dustbinFront_; }

  private:
    engine::Vec2 toStationSpace(engine::Touch* t) const;

    engine::Layer* station_;
    StationGlobals globals_;
    KitchenLayout kitchen_;
    engine::Vec2 location_;
    engine::Sprite* backdrop_ = nullptr;
    engine::Sprite* hobCap_ = nullptr;
    engine::Sprite* hobFire_ = nullptr;
    engine::Sprite* dustbinFront_ = nullptr;
};
