#pragma once
// Level 5: an egg, sugar, milk, flour, baking powder, salt and oil into the bowl, stirred into
// batter with a hand mixer; the bowl aside, the hob cap off, the pan on; then four pancakes, each
// ladled in, cooked at a tap and flipped onto the plate, and the plate served.
//
// The station keeps "held" in each node's tag (1 while dragged) and locks its own input: while
// the backdrop runs any action, touches do nothing (the frame's InputGate::WhileBackdropBusy).
// Every drop is tested with the invisible hit proxy that follows the finger, against fixed
// rectangles; for the mixer, ladle and spatula the proxy sits at the tool's working end.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "stations/frame/CountedMotion.h"
#include "stations/frame/Station.h"

namespace engine {
class Action;
}  // namespace engine

class PanCakeView : public Station<PanCakeView> {
  public:
    // Where each object of the station's table is kept; a series takes consecutive slots.
    enum Slot : int {
        EggPlate,
        EggPanel,
        BowlBack,
        BowlEgg,
        BowlSugar,
        BowlMilk,
        BowlFlour,
        BowlOil,
        BowlBatter,
        BowlFront,
        LadleBatter,
        ToolThumb0,
        WorkingTool0 = ToolThumb0 + 10,
        LadleFill = WorkingTool0 + 10,
        SpatulaPancake,
        FlourParticles,
        SpoonFill,
        EggCrack,
        SugarStream,
        MilkStream,
        BakingStream,
        SaltStream,
        OilStream,
        Pan,
        RawPancake,
        CookedPancake,
        PanRim,
        BatterStream,
        Plate,
        StackedPancake1,
        HitProxy = StackedPancake1 + 4,
        FireParticles,
        kSlotCount
    };

    // Tool slots (tool number j + 1 uses thumb and working tool j).
    static constexpr int kEgg = 0, kSugar = 1, kMilk = 2, kFlour = 3, kBaking = 4, kSalt = 5, kOil = 6,
                         kMixer = 7, kLadle = 8, kSpatula = 9, kTools = 10;
    static constexpr std::array<engine::Vec2, kTools> kToolHomes{{{404, 437},
                                                                  {275, 266},
                                                                  {977, 349},
                                                                  {938, 398},
                                                                  {800, 450},
                                                                  {976, 331},
                                                                  {948, 377},
                                                                  {943, 378},
                                                                  {1136, 341},
                                                                  {412, 359}}};
    // Working tools wait far off screen while not in use.
    static constexpr engine::Vec2 kParked{100000, 100000};
    // The flour spoon rests beside its sack instead.
    static constexpr engine::Vec2 kSpoonRest{950, 568};

    // Drop targets, tested against the hit proxy's box (origin, width, height).
    static constexpr engine::Rect kStirArea{587, 262, 200, 82};
    static constexpr engine::Rect kBowlAside{847, 425, 133, 100};
    static constexpr engine::Rect kCapSpot{298, 28, 148, 80};
    static constexpr engine::Rect kPanSpot{608, 190, 161, 110};
    static constexpr engine::Rect kLadleDip{784, 449, 150, 60};
    static constexpr engine::Rect kPancakeInPan{621, 228, 120, 60};
    static constexpr engine::Rect kServingSpot{654, 365, 147, 60};
    // Where the proxy sits from the finger for the tools that test with their working end.
    static constexpr engine::Vec2 kMixerEnd{0, -80}, kLadleEnd{-50, 50}, kSpatulaEnd{80, -50};
    // Where the stirring hint takes the finger: the beaters (the proxy) then stir in the middle
    // of the counting area.
    static constexpr engine::Vec2 kStirSpot{kStirArea.getMidX() - kMixerEnd.x, kStirArea.getMidY() - kMixerEnd.y};

    // Every picture the station shows, for decoding ahead (StationFrame::pictures).
    static std::vector<std::string> pictures();
    void ShowHint(int n) override;

    void ToolOpen();
    void ToolEffect(float);

    // --- the station's objects ---
    engine::Sprite* thumb(int j) const { return sprite(ToolThumb0 + j); }
    engine::Sprite* working(int j) const { return sprite(WorkingTool0 + j); }
    engine::Sprite* stacked(int k) const { return sprite(StackedPancake1 + k - 1); }  // 1..4
    engine::Sprite* proxy() const { return sprite(HitProxy); }
    engine::ParticleSystem* flourParticles() const { return emitter(FlourParticles); }
    engine::ParticleSystem* fireParticles() const { return emitter(FireParticles); }

    // --- state (public so the tests can follow the play) ---
    int toolIndex = 1;
    int toolStage = 1;
    int mixCount = 0;
    int stackCount = 0;
    int logCount = 1;

    PanCakeView();

  private:
    void build() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    // The pictures the steps swap in: the pour table's and the few the steps name themselves.
    static void addStepPictures(std::vector<std::string>& out);
    // The tool panel's pop-in (overshoots at the end) and pop-out (pulls back first).
    static engine::Action* scaleIn();
    static engine::Action* scaleOut();
    engine::Sprite* currentThumb() const { return thumb(toolIndex - 1); }
    bool proxyIn(const engine::Rect& area) const;
    void nextTool();
    void nextStage();

    // Touch-moved, one per held kind.
    void dragTool();
    void dragBowl();
    void dragHobCap();
    void dragPan();
    void dragPlate();

    void crackEgg();
    void spoonFlour();
    void pour(int j);
    void fill(engine::Sprite* item);
    void stir();
    void finishStirring();
    void scoopBatter();
    void pourBatter();
    void flipPancake();
    void flipDone();
    void serve();

    void releaseTool();
    // Every failed drop: the item slides back, then its hint comes again.
    void releaseItem(engine::Node* item, engine::Vec2 home, engine::Vec2 hintTo, const char* picture = nullptr);

    CountedMotion stirring_{mixCount};
};
