#pragma once
// The skeleton every cooking station is built on. A station derives from Station<Itself>
// (Station.h), which owns one StationFrame and the station's slots; the station calls the frame
// for everything stations share and is itself its object table and its step handlers.
//
// A station's tables and set-up, in outline (burger/BurgerView is the worked example):
//
//   constexpr auto kObjects = [] { ObjectTable<64> t; t.add({...}); ...; return t; }();
//
//   DonutView::DonutView()
//       : Station(kSlotCount, {.hint = &Donut_Hint, .menu = &DonatSetting, .popup = &DonutEntry},
//                 {.hobCap = "Comman_Cap1.png", .hobCapPosition = {382, 78}, .hobCapOpacity = 254},
//                 {.handRepeat = -2, .arrowAbove = 40, .arrowScale = 0.8f}) {}
//
//   void DonutView::build() {                  // after the overlays, before the input
//       frame_.buildKitchen();                   // or buildBackdrop()/buildHob()/... in its own order
//       buildObjects(kObjects.view());
//       ...enable the first item, first hint...
//   }
//
// Steps are then written with the frame's play helpers (canPick, follow, overlaps, returnHome,
// showHand, pointArrowAt, praise, playThrottled, holdTouch, finishDish) and the action words of
// StationActions.h; counted rubbing or stirring with CountedMotion.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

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

// How a station's hints look: the hand's repeat count (-1 and -2 both mean "until hidden"),
// how far above its target the arrow bounces, at what scale and how often.
struct HintStyle {
    int handRepeat = -1;
    float arrowAbove = 50;
    float arrowScale = 0.7f;
    int arrowRepeat = -1;
};

// Where HoldTouch runs its timer: most stations on the backdrop, one on the station layer.
enum class HoldOn : uint8_t { Backdrop, Layer };

// A station that locks its own input with actions on the backdrop: while the backdrop runs any
// action, no touch handler runs (the touch is still claimed).
enum class InputGate : uint8_t { Open, WhileBackdropBusy };

struct InputStyle {
    HoldOn holdOn = HoldOn::Backdrop;
    InputGate gate = InputGate::Open;
    // The designer's layout aid after every touch-ended handler; a station may write its own
    // line instead (an empty function writes none).
    std::function<void(engine::Vec2)> positionLog = defaultPositionLog;
    static void defaultPositionLog(engine::Vec2 at);
    // A touch the dispatcher cancels (switched off mid-drag, the window lost) ends as a lift,
    // so no drag flag outlives its finger.
    bool cancelIsLift = false;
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
    float rotation = 0;
    // A two-picture loop run forever from set-up ("%d" not expanded), `loopEvery` s a picture.
    std::array<const char*, 2> loop{};
    float loopEvery = 0.2f;
    // Emitters: how long one start emits (0 keeps the file's own).
    float emitDuration = 0;
};

// The salt shaker's spray: the same emitter in every station that salts, on the shaker's tip,
// tilted, emitting for 3 s each time it is restarted.
constexpr ObjectRow saltSprayRow(int slot, int shaker) {
    return {.slot = slot,
            .kind = ObjectKind::Emitter,
            .file = "SaltParticle.plist",
            .parent = shaker,
            .position = {40, 12},
            .z = 20,
            .rotation = -30,
            .emitDuration = 3.0f};
}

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
    StationFrame(engine::Layer* station, StationGlobals globals, KitchenLayout kitchen = {},
                 HintStyle hints = {}, InputStyle input = {});

    // createScene() of every station: a scene holding one new station, or none when its set-up
    // fails. A station with a static pictures() gives the scene that list (decoded before it
    // shows, kept while it runs); one without has its pictures decoded as it asks for them.
    template <class Station>
    static engine::Scene* createScene() {
        auto* scene = engine::Scene::create();
        if constexpr (requires { Station::pictures(); }) scene->setPictures(Station::pictures());
        if (auto* station = engine::makeNode<Station>()) scene->addChild(station);
        return scene;
    }

    // --- a station's pictures, for its static pictures() ---
    // What the frame builds from these: the kitchen, every row of the station's tables ("%d"
    // expanded) and its loop, and what the popups the frame opens swap in. The station adds the
    // pictures its steps swap in (addPictures), and ends with unique().
    static std::vector<std::string> pictures(const KitchenLayout& kitchen,
                                             std::initializer_list<std::span<const ObjectRow>> tables);
    static void addPictures(std::vector<std::string>& out, std::initializer_list<const char*> files);
    // "%d" in `format` takes first..last.
    static void addSeries(std::vector<std::string>& out, const char* format, int first, int last);
    static std::vector<std::string> unique(std::vector<std::string> files);

    // --- set-up, in the order every station runs it ---
    // Hint hand, station menu and opening popup (PopupType 1), stored in the station's globals.
    void addOverlays();
    // Backdrop, hob cap, hob fire, dustbin front: the usual kitchen. A station with its own
    // order calls the three parts itself and may leave the dustbin out.
    void buildKitchen();
    void buildBackdrop();
    // Hob cap and hob fire (animating, shown or hidden as the layout says).
    void buildHob();
    void buildDustbin();
    // Walks the table; every node lands in slots[row.slot], which the frame then keeps for
    // node()/sprite()/firstPickable().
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

    // --- the built objects ---
    engine::Node* node(int slot) const { return slots_[size_t(slot)]; }
    engine::Sprite* sprite(int slot) const;
    engine::ParticleSystem* emitter(int slot) const;
    // The first of `count` consecutive slots whose item is at opacity 255, or nullptr.
    engine::Node* firstPickable(int firstSlot, int count) const;
    static engine::Node* firstPickable(std::initializer_list<engine::Node*> series);

    // --- touches ---
    // The current touch in the station's space, rewritten before each handler runs.
    engine::Vec2 location() const { return location_; }
    // Available to pick: the touch lies in the node's box and its opacity is exactly 255
    // (and, where asked, it has grown past scale 0).
    bool canPick(const engine::Node* node, bool needsScale = false) const;
    // The touch lies in the node's box, whatever its opacity.
    bool touches(const engine::Node* node) const;
    // The gate of InputGate::WhileBackdropBusy is closed.
    bool locked() const;

    // --- moving items ---
    // Puts the item at the finger (plus `offset`, in design units) in its own parent's space,
    // raised to `z` when given.
    void follow(engine::Node* item, engine::Vec2 offset = {}, std::optional<int> z = {}) const;
    // A dropped item goes home: at once when `seconds` is 0, else sliding (in half the time with
    // easy touch on, so its hint comes back sooner); then `done` runs. A
    // sprite that changed picture while in use can take `picture` back first.
    static void returnHome(engine::Node* item, engine::Vec2 home, float seconds, std::function<void()> done = {},
                           const char* picture = nullptr);
    // Moves the item under another parent, placed at `at` in that parent's space (and at `z`
    // when given). The item stays alive and its actions keep running, so a step may do this
    // from inside an action that runs on the item itself.
    static void moveToParent(engine::Node* item, engine::Node* parent, engine::Vec2 at, std::optional<int> z = {});
    // The two nodes' boxes meet (in design space, so nodes under different parents compare).
    // With easy touch on, the target `b` counts half as big again about its middle (a release
    // near the bowl is a release in it).
    static bool overlaps(const engine::Node* a, const engine::Node* b);
    // `box` as easy touch takes it: 1.5 times as wide and high about its middle when it is on.
    static engine::Rect generous(const engine::Rect& box);
    static constexpr float kEasyTargetScale = 1.5f;
    // Where a counted motion counts: its own small zone, or with easy touch anywhere over the
    // bowl or pan that holds the zone.
    static const engine::Node* countingOver(const engine::Node* zone, const engine::Node* whole);
    // The box a node will have at scale 1: drop targets that grow in only after the drop.
    static engine::Rect fullSizeBox(const engine::Node* node);
    // A small `size` box whose lower-left corner is the middle of the node's box, moved by
    // `shift`: the probe a station tests a dragged item with when its whole box would meet the
    // target too early.
    static engine::Rect probeFromCentre(const engine::Node* node, engine::Size size, engine::Vec2 shift = {});
    // A node's position in design space (hint and praise points).
    static engine::Vec2 worldPosition(const engine::Node* node);
    // The middle of the design space for the window's shape (the finale's place).
    static engine::Vec2 screenCentre();
    // Frames shown in turn forever.
    static void loopFrames(engine::Sprite* sprite, std::initializer_list<const char*> frames, float perFrame);
    // Pieces poured from a bowl: `count` consecutive slots from `firstSlot`, piece k appearing
    // at once after k * `every` s, falling by `fall` in `seconds` and hiding.
    void letFall(int firstSlot, int count, engine::Vec2 fall, float every = 0.2f, float seconds = 0.2f) const;

    // --- hints and praise, in the station's HintStyle ---
    void showHand(const engine::Node* from, const engine::Node* to) const;
    void showHand(engine::Vec2 from, engine::Vec2 to) const;
    void hideHand() const;
    // The arrow bounces `arrowAbove` over the target.
    void pointArrowAt(const engine::Node* target) const;
    void pointArrowAt(engine::Vec2 at) const;
    void hideArrow() const;
    // The pressing hand for a tap step.
    void showTap(engine::Vec2 at, float delay = 0.0f, float scale = 1.0f, int times = -1, int angle = 0) const;
    enum class Voice : uint8_t { Spoken, Silent };
    // A small burst at `at` after `delay`, with its own praise word; Voice::Spoken also says a
    // second one at once.
    void praise(engine::Vec2 at, float delay, Voice voice = Voice::Spoken) const;

    // --- sound ---
    static void playSound(const std::string& effect);
    static int playLooping(const std::string& effect);
    static void stopSound(int id);
    static void stopAllSounds();
    // Plays `effect` unless `lock` (default: the backdrop) is still busy, then keeps it busy for
    // `seconds`, so a rubbing sound restarts at most that often. Returns whether it played.
    bool playThrottled(const char* effect, float seconds, engine::Node* lock = nullptr) const;

    // --- input holds and the end ---
    // Blocks every touch for `seconds`, timed on the backdrop or the layer (InputStyle).
    void holdTouch(float seconds);
    // The same hold for the station, except that the finger already down keeps its touch: its
    // moves do nothing until the time is up and then carry on, and lifting it meanwhile is an
    // ordinary lift. (The dispatcher's switch would cancel that touch for good.)
    void holdTouchKeepingFinger(float seconds);
    bool fingerHeld() const { return fingerHeld_; }
    // Keeps the gate of InputGate::WhileBackdropBusy closed for `seconds`.
    void lockFor(float seconds) const;
    // The dish is done: PopupType 2 and a new popup over everything (z 101).
    void handOffFinishedDish();
    // The finale burst at `burstAt` after `burstDelay`, then the hand-off `handOffAfter` s
    // from now.
    void finishDish(float handOffAfter, float burstDelay = 1.0f, std::optional<engine::Vec2> burstAt = {});

    Hand_Indication* hint() const { return *globals_.hint; }
    engine::Sprite* backdrop() const { return backdrop_; }
    engine::Sprite* hobCap() const { return hobCap_; }
    engine::Sprite* hobFire() const { return hobFire_; }
    engine::Sprite* dustbinFront() const { return dustbinFront_; }

    // With easy touch on: an item chosen by a tap, waiting for the tap on its target.
    bool hasChosenItem() const { return tapTap_.chosen; }

  private:
    engine::Vec2 toStationSpace(engine::Touch* t) const;
    void onDown(engine::Touch* t, engine::Event* e);
    void onMove(engine::Touch* t, engine::Event* e);
    void onLift(engine::Touch* t, engine::Event* e);

    std::function<bool(engine::Touch*, engine::Event*)> began_;
    std::function<void(engine::Touch*, engine::Event*)> moved_;
    std::function<void(engine::Touch*, engine::Event*)> ended_;
    // Easy touch's tap-tap: the touch under way, an item chosen, a next touch waiting to tell.
    struct TapTap {
        bool touching = false, dragged = false;
        engine::Vec2 downAt;
        double downTime = 0;
        uint64_t followsAtDown = 0;
        bool chosen = false;
        engine::Vec2 chosenFrom;
        double chosenAt = 0;
        bool waiting = false;
        engine::Vec2 waitingFrom;
    };
    TapTap tapTap_;
    mutable uint64_t follows_ = 0;  // follow() calls so far: an item went with the finger

    engine::Layer* station_;
    StationGlobals globals_;
    KitchenLayout kitchen_;
    HintStyle hints_;
    InputStyle input_;
    std::span<engine::Node*> slots_;
    engine::Vec2 location_;
    bool fingerHeld_ = false;
    engine::Sprite* backdrop_ = nullptr;
    engine::Sprite* hobCap_ = nullptr;
    engine::Sprite* hobFire_ = nullptr;
    engine::Sprite* dustbinFront_ = nullptr;
};
