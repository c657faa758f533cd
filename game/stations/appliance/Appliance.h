#pragma once
// The kitchen's box with a door at the left of the hob: the pizza station's oven and the ice
// cream station's freezer are one appliance with other pictures. A station builds it, fills
// it, and passes its door and switch taps to it; what goes in and comes out stays the
// station's.
//
// API
//   Appliance(station layer, frame, kOven or kFreezer)
//   buildBack()                   back picture (z 0); then the station makes what sits inside
//   buildFront()                  heat behind (if any), front, door, heat in front (if any),
//                                 switch, button, clock with hand and dot; all as the layout says
//   offerDoor(delay = 0)          door at opacity 255: the next tap on it opens it
//   loaded(delay = 0)             door at opacity 253: open with something inside; the next tap
//                                 on it closes it
//   tap()                         call from touch-began (after the station's own items): opens
//                                 an offered door, closes a loaded one (the switch is offered)
//                                 or starts an offered switch; returns what it did, the station
//                                 then adds its own hint and items. Each of them hides the hint
//                                 hand first, so a tap pulse never runs twice.
//   onFinished(fn)                runs when a run ends: the button is back, "ovenend.mp3" has
//                                 played and the door is offered again
//   shut(DoorSound)               door back to its closed picture and place, its opacity kept
//                                 (the station takes the dish out through the open door)
//   door(), switchSprite(), button(), clock(), clockHand(), clockDot(), back(), front(),
//   heatBehind(), heatFront()     the built sprites (heat ones are nullptr when not in the
//                                 layout)
//   isOpen(), isRunning()
//   addPictures(out, layout)      every picture it shows with that layout, for the station's list
//
// Door opacity follows the stations' availability rule: 255 can be opened, 253 can be closed,
// 254 does nothing.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {
class Layer;
class Sprite;
}  // namespace engine

class StationFrame;

struct ApplianceLayout {
    const char* back;
    const char* front;
    // The glow that fades in while it runs (an oven); a freezer has none.
    const char* heatBehind = nullptr;
    const char* heatFront = nullptr;

    engine::Vec2 backAt{182, 496};
    engine::Vec2 frontAt{180, 498};
    engine::Vec2 heatBehindAt{258, 504};
    engine::Vec2 heatFrontAt{276, 506};
    engine::Vec2 doorClosedAt{276, 504};
    engine::Vec2 doorOpenAt{536, 538};
    engine::Vec2 switchAt{156, 420};
    engine::Vec2 buttonAt{154, 530};
    engine::Vec2 clockAway{-600, 256};
    engine::Vec2 clockShown{152, 256};
    engine::Vec2 clockHandAt{124, 126};
    engine::Vec2 clockDotAt{124, 164};
    float clockScale = 0.6f;

    // The timed run, in seconds from the switch tap.
    float switchTravel = 40;  // the switch goes up this far and back down when the run ends
    float switchMove = 0.7f;
    float runFor = 5;  // the switch comes back up after this, so a run ends at runFor + switchMove
    float heatFade = 3;
    float clockIn = 1;  // the clock slides in after this
    float clockSlide = 0.5f;
    float clockShownFor = 5;
    float handStart = 1.5f;
    float handTurn = 4;
};

inline constexpr ApplianceLayout kOven{
    .back = "Comman_OvenBack.png",
    .front = "Comman_OvenFront.png",
    .heatBehind = "Comman_OvenHit1.png",
    .heatFront = "Comman_OvenHit2.png",
};

inline constexpr ApplianceLayout kFreezer{
    .back = "FreezerBack.png",
    .front = "FreezerFront.png",
};

class Appliance {
  public:
    enum class Tap : uint8_t { None, Opened, Closed, Started };
    enum class DoorSound : uint8_t { Silent, Played };

    Appliance(engine::Layer* station, const StationFrame& frame, const ApplianceLayout& layout);

    void buildBack();
    void buildFront();

    void offerDoor(float delay = 0);
    void loaded(float delay = 0);
    Tap tap();
    void onFinished(std::function<void()> fn) { finished_ = std::move(fn); }
    void shut(DoorSound sound);

    engine::Sprite* back() const { return back_; }
    engine::Sprite* front() const { return front_; }
    engine::Sprite* door() const { return door_; }
    engine::Sprite* switchSprite() const { return switch_; }
    engine::Sprite* button() const { return button_; }
    engine::Sprite* clock() const { return clock_; }
    engine::Sprite* clockHand() const { return clockHand_; }
    engine::Sprite* clockDot() const { return clockDot_; }
    engine::Sprite* heatBehind() const { return heatBehind_; }
    engine::Sprite* heatFront() const { return heatFront_; }
    bool isOpen() const { return open_; }
    bool isRunning() const { return running_; }
    const ApplianceLayout& layout() const { return layout_; }

    static constexpr const char* kDoorSound = "p10_door_open.mp3";
    static constexpr const char* kDoorClosed = "Comman_OvenDorClose.png";
    static constexpr const char* kDoorOpen = "Comman_OvenDorOpen.png";
    static constexpr const char* kButtonIdle = "Comman_OvenBtn1.png";
    static constexpr const char* kButtonRunning = "Comman_OvenBtn2.png";
    static constexpr const char* kSwitch = "Comman_OvenSwitch.png";
    static constexpr const char* kClock = "NoodlesView_Clock.png";
    static constexpr const char* kClockHand = "NoodlesView_ClockKato.png";
    static constexpr const char* kClockDot = "NoodlesView_ClockDot.png";

    static void addPictures(std::vector<std::string>& out, const ApplianceLayout& layout);

  private:
    void open();
    void close();
    void start();
    void setDoorOpacity(uint8_t opacity, float delay);

    engine::Layer* station_;
    const StationFrame& frame_;
    ApplianceLayout layout_;
    std::function<void()> finished_;
    bool open_ = false;
    bool running_ = false;

    engine::Sprite* back_ = nullptr;
    engine::Sprite* front_ = nullptr;
    engine::Sprite* door_ = nullptr;
    engine::Sprite* switch_ = nullptr;
    engine::Sprite* button_ = nullptr;
    engine::Sprite* clock_ = nullptr;
    engine::Sprite* clockHand_ = nullptr;
    engine::Sprite* clockDot_ = nullptr;
    engine::Sprite* heatBehind_ = nullptr;
    engine::Sprite* heatFront_ = nullptr;
};
