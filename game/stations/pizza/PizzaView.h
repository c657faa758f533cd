#pragma once
// Level 4: nine ingredients and tools into the bowl, the dough tipped onto the board and rolled
// flat, a first bake of the base in the oven, two sauces, sixteen vegetable pieces, the fried
// bits and two shakers on top, a second bake, and the pizza served onto the hob.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "stations/appliance/Appliance.h"
#include "stations/frame/CountedMotion.h"
#include "stations/frame/Station.h"

class PizzaView : public Station<PizzaView> {
  public:
    // Where each object of the station's table is kept; a series takes consecutive slots. The
    // oven's own pictures are the appliance's.
    enum Slot : int {
        OvenPlate,
        OvenPlatePizza,
        BowlBack,
        BowlItem1,
        BowlMix = BowlItem1 + 4,
        BowlFront,
        ToolThumb0,
        WorkingTool0 = ToolThumb0 + 9,
        BowlToolFill = WorkingTool0 + 9,
        FlourParticles,
        ScoopFill,
        SaltParticles,
        PourStream,
        OilStream,
        WaterStream,
        BowlSpoon,
        Board,
        BoardDough,
        BowlDough,
        RollingPin,
        PizzaPlate,
        PlatePizza,
        PizzaLayer1,
        PizzaTool0 = PizzaLayer1 + 5,
        Tool1Pour = PizzaTool0 + 9,
        Tool2Fill,
        FryTool,
        FryToolFill,
        FryToolFront,
        ShakerSpray1,
        ShakerSpray2,
        VegetablePiece1,  // kind 1..4, four pieces each
        VegetableTopping1 = VegetablePiece1 + 16,
        FryPiece1 = VegetableTopping1 + 16,
        kSlotCount = FryPiece1 + 8
    };

    // Every picture the station shows, for decoding ahead (StationFrame::pictures).
    static std::vector<std::string> pictures();
    void ShowHint(int n) override;

    // --- the station's objects ---
    engine::Sprite* toolThumb(int slot) const { return sprite(ToolThumb0 + slot); }      // 0..8
    engine::Sprite* workingTool(int slot) const { return sprite(WorkingTool0 + slot); }  // 0..8
    engine::Sprite* bowlItem(int i) const { return sprite(BowlItem1 + i - 1); }          // 1..4
    engine::Sprite* pizzaLayer(int i) const { return sprite(PizzaLayer1 + i - 1); }      // 1..5
    engine::Sprite* pizzaTool(int slot) const { return sprite(PizzaTool0 + slot); }      // 0..8
    engine::Sprite* vegetablePiece(int kind, int piece) const {
        return sprite(VegetablePiece1 + (kind - 1) * 4 + piece - 1);
    }
    engine::Sprite* vegetableTopping(int kind, int piece) const {
        return sprite(VegetableTopping1 + (kind - 1) * 4 + piece - 1);
    }
    engine::Sprite* fryPiece(int n) const { return sprite(FryPiece1 + n - 1); }  // 1..8
    engine::ParticleSystem* flourParticles() const { return emitter(FlourParticles); }
    engine::ParticleSystem* saltParticles() const { return emitter(SaltParticles); }
    const Appliance& oven() const { return oven_; }
    // The mixer's looping whir while it runs (0 otherwise).
    int mixerSound() const { return mixerSound_; }

    static constexpr std::array<engine::Vec2, 9> kToolHomes{{{956, 606},
                                                             {290, 288},
                                                             {1046, 342},
                                                             {906, 412},
                                                             {1132, 366},
                                                             {930, 466},
                                                             {724, 480},
                                                             {1068, 368},
                                                             {1184, 228}}};
    static constexpr std::array<engine::Vec2, 9> kPizzaToolHomes{{{986, 422},
                                                                  {798, 426},
                                                                  {1078, 360},
                                                                  {890, 416},
                                                                  {680, 444},
                                                                  {488, 438},
                                                                  {926, 420},
                                                                  {718, 484},
                                                                  {566, 488}}};
    // Per kind, pieces 1..4.
    static constexpr std::array<std::array<engine::Vec2, 4>, 4> kVegetableHomes{{
        {{{1082, 386}, {1118, 360}, {1040, 362}, {1078, 338}}},
        {{{874, 442}, {926, 430}, {852, 408}, {902, 398}}},
        {{{670, 470}, {720, 454}, {642, 440}, {692, 426}}},
        {{{466, 460}, {516, 460}, {468, 424}, {518, 426}}},
    }};
    static constexpr std::array<std::array<engine::Vec2, 4>, 4> kToppingPositions{{
        {{{184, 224}, {302, 134}, {64, 156}, {148, 94}}},
        {{{256, 108}, {236, 202}, {198, 154}, {104, 128}}},
        {{{120, 208}, {130, 160}, {196, 110}, {292, 176}}},
        {{{244, 128}, {166, 136}, {164, 192}, {244, 174}}},
    }};
    static constexpr engine::Vec2 kOvenPlateAt{162, 464};
    static constexpr engine::Vec2 kPlateWaitsAt{1120, 254};
    static constexpr engine::Vec2 kBoardDoughAt{588, 276};
    static constexpr engine::Vec2 kBowlDoughAt{918, 488};
    static constexpr engine::Vec2 kRollingPinAt{666, 434};
    static constexpr engine::Vec2 kFryToolAt{926, 432};

    // --- state (public so the tests can follow the play) ---
    int toolIndex = 0;
    bool isToolHeld = false;
    bool isBowlHeld = false;
    bool isBowlDoughHeld = false;
    bool isRollingPinHeld = false;
    bool isBoardDoughHeld = false;
    bool isPizzaPlateHeld = false;
    bool isOvenPlateHeld = false;
    bool isPTool1Held = false;
    bool isPTool2Held = false;
    bool isVegHeld = false;
    int heldVegKind = 0;
    int heldVegPiece = 0;
    bool isFryToolHeld = false;
    bool isPTool3Held = false;
    bool isPTool4Held = false;
    bool isBaked = false;
    bool isBaseMoved = false;
    bool isSecondBake = false;
    bool isToppingDone = false;
    int vegPlacedCount = 0;
    int rollCount = 0;

    PizzaView();

  private:
    void build() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    // Touch began, in its three stages.
    void pickToolThumb();
    void pickFromChain();
    void pickToppings();
    void doorOpened();
    void bakeStarted();
    void bakeFinished();
    void returnTool();

    // One handler per drag; touch moved picks the one whose flag is on.
    void dragTool();
    void dragBowl();
    void dragBowlDough();
    void roll();
    void dragBoardDough();
    void dragPizzaPlate();
    void dragOvenPlate();
    void dragSauce();
    void dragSpreader();
    void dragVegetable();
    void dragFryTool();
    void dragShaker(int which);

    void useTool(int slot);
    void finishRolling();
    void putInOvenFirst();
    void putInOvenSecond();
    void serve();
    void shake(int which);

    void setUpRolling();
    // The pictures the steps swap in: the shakers' table and the few the steps name themselves.
    static void addStepPictures(std::vector<std::string>& out);

    Appliance oven_;
    CountedMotion rolling_{rollCount};
    int mixerSound_ = 0;
};
