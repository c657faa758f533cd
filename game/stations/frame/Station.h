#pragma once
// What every cooking station is besides its own table and steps: the layer it lives on, its
// frame, the slots its tables fill, its scene, the set-up order and the few members all of them
// share. A station derives from Station<Itself> and writes only its slots, its state and its
// steps:
//
//   class DonutView : public Station<DonutView> {
//     public:
//       enum Slot : int { BowlBack, BowlItem1, ..., kSlotCount };   // one slot per table row
//       static std::vector<std::string> pictures();                 // optional, decoded ahead
//       void ShowHint(int step) override;
//       DonutView();   // : Station(kSlotCount, {&Donut_Hint, &DonatSetting, &DonutEntry}, ...)
//       ...its state...
//     private:
//       void build() override;   // buildKitchen(), buildObjects(kObjects.view()), first hint
//       bool onTouchBegan(engine::Touch*, engine::Event*) override;  // + Moved, Ended
//       ...the steps...
//   };
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "stations/frame/StationFrame.h"

template <class Self>
class Station : public engine::Layer {
  public:
    // A scene holding one new station, with the station's picture list when it has one.
    static engine::Scene* createScene() { return StationFrame::createScene<Self>(); }

    // The same order for every station: the layer, the frame's overlays (hint hand, menu,
    // opening popup), the station's own build(), and last its input.
    bool init() final {
        if (!Layer::init()) return false;
        frame_.addOverlays();
        build();
        frame_.wireInput([this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); },
                         [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); },
                         [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); },
                         [this](engine::KeyCode k, engine::Event* e) { onKeyReleased(k, e); });
        return true;
    }

    // The hint of step `step`, in the station's own numbering.
    virtual void ShowHint(int step) = 0;
    void Tap_Sound() { StationFrame::playSound("tap button.mp3"); }
    // No touch at all for `seconds` (the frame's hold).
    void HoldTouch(float seconds) { frame_.holdTouch(seconds); }
    // The screens' scheduled hand-overs; a station hands over through its popups instead.
    void HomeRedirect(float) {}
    void Redirect(float) {}
    void onKeyReleased(engine::KeyCode, engine::Event*) {}  // no back key while cooking

    // --- the station's objects, by the slots of its tables ---
    engine::Node* node(int slot) const { return objects_[size_t(slot)]; }
    engine::Sprite* sprite(int slot) const { return frame_.sprite(slot); }
    engine::ParticleSystem* emitter(int slot) const { return frame_.emitter(slot); }
    const StationFrame& frame() const { return frame_; }

  protected:
    Station(int slotCount, StationGlobals globals, KitchenLayout kitchen = {}, HintStyle hints = {},
            InputStyle input = {})
        : frame_(this, globals, kitchen, hints, std::move(input)), objects_(size_t(slotCount)) {}

    // What each station writes besides its hints: its set-up between the overlays and its input
    // (kitchen, tables, first hint), and its three touch handlers, where the touch is
    // frame_.location().
    virtual void build() = 0;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event) = 0;
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event) = 0;
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event) = 0;
    // Builds a table into the station's slots.
    void buildObjects(std::span<const ObjectRow> rows) { frame_.buildObjects(rows, objects_); }

    StationFrame frame_;
    std::vector<engine::Node*> objects_;
};
