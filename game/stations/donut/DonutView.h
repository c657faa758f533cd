#pragma once
// Level 2: eleven ingredients and tools into the bowl (the tenth a mixer that blends the
// batter), the spoon out again, the dough onto the board, rolled flat, a ring cut out and laid
// on the tray, the hob on, the ring fried in the pan and lifted back onto the tray.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "stations/frame/CountedMotion.h"
#include "stations/frame/KitchenTools.h"
#include "stations/frame/Station.h"

class DonutView : public Station<DonutView> {
  public:
    // Where each object of the station's table is kept; a series takes consecutive slots.
    enum Slot : int {
        BowlBack,
        BowlContents1,
        Batter = BowlContents1 + 6,
        BowlFront,
        SpoonInBowl,
        ToolThumb1,
        ToolInUse1 = ToolThumb1 + 11,
        Tool1Extra = ToolInUse1 + 11,
        FlourStream,
        OilStream5,
        OilStream6,
        OilStream8,
        SugarParticles,
        SaltParticles,
        EggDrop1,
        Board = EggDrop1 + 3,
        DoughOnBoard,
        DoughBall,
        RollingPin,
        Cutter,
        Ring,
        Tray,
        KnobSpot,
        PanBack,
        RingInPan,
        OilInPan,
        PanFront,
        FriedRingOnTray,
        Turner,
        TurnerInUse,
        RingOnTurner,
        FryingParticles,
        PanSmoke,
        kSlotCount
    };

    // Every picture the station shows, for decoding ahead (StationFrame::pictures).
    static std::vector<std::string> pictures();
    void ShowHint(int step) override;

    // --- the station's objects ---
    engine::Sprite* bowlContents(int i) const { return sprite(BowlContents1 + i - 1); }
    engine::Sprite* toolThumb(int i) const { return sprite(ToolThumb1 + i - 1); }
    engine::Sprite* toolInUse(int i) const { return sprite(ToolInUse1 + i - 1); }
    engine::Sprite* eggDrop(int k) const { return sprite(EggDrop1 + k - 1); }
    engine::ParticleSystem* sugarParticles() const { return emitter(SugarParticles); }
    engine::ParticleSystem* saltParticles() const { return emitter(SaltParticles); }
    engine::ParticleSystem* fryingParticles() const { return emitter(FryingParticles); }

    static constexpr std::array<engine::Vec2, 11> kToolHomes{{{956, 606},
                                                              {290, 288},
                                                              {1046, 342},
                                                              {906, 412},
                                                              {1132, 366},
                                                              {930, 466},
                                                              {724, 480},
                                                              {1068, 368},
                                                              {936, 384},
                                                              {986, 368},
                                                              {1184, 228}}};
    static constexpr engine::Vec2 kThumb1At{940, 442};
    static constexpr engine::Vec2 kDoughBallHome{918, 488};
    static constexpr engine::Vec2 kRollingPinHome{666, 434};
    static constexpr engine::Vec2 kCutterHome{1062, 402};
    static constexpr engine::Vec2 kRingHome{594, 284};
    static constexpr engine::Vec2 kRingOnTray{1164, 230};
    static constexpr engine::Vec2 kHobCapHome{382, 78};

    // --- state (public so the tests can follow the play) ---
    uint8_t toolDrag = 0;
    int toolIndex = 0;
    uint8_t bowlDrag = 0;
    uint8_t doughDrag = 0;
    uint8_t rollingPinDrag = 0;
    uint8_t cutterDrag = 0;
    uint8_t ringDrag = 0;
    uint8_t knobDrag = 0;
    uint8_t turnerDrag = 0;
    int rollCount = 0;
    uint8_t ringOnTray = 0;
    uint8_t turnerArrowShown = 0;
    // The mixer's looping sound, stopped on its own when the mixer leaves.
    int blenderSound = 0;

    DonutView();

  private:
    void build() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    // The pictures the steps swap in: the tool table's and the few the steps name themselves.
    static void addStepPictures(std::vector<std::string>& out);
    // One handler per step; the touch-moved switch picks the one whose drag is on.
    void dragTool();
    void dragSpoonOut();
    void dragDough();
    void roll();
    void dragCutter();
    void dragRing();
    void dragKnob();
    void dragTurner();

    void useTool(int i);
    void offerNextTool(int i);
    void takeSpoonOut();
    void layDoughOnBoard();
    void finishRolling();
    void cutRing();
    void layRingOnTray();
    void putRingInPan();
    void turnHobOn();
    void serveFriedRing();

    kitchen::TurnerLift turnerLift() const;
    void setUpRolling();
    void opening();

    CountedMotion rolling_{rollCount};
};
