#pragma once
// Level 7: take the lid off the pot on the hob, add oil, salt, kernels, butter and sprinkles, put
// the lid back so the corn pops, move the pot aside, cover the flame, take the lid off again,
// scoop the popcorn into its box and close the pot.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "stations/frame/Station.h"

class PopcornView : public Station<PopcornView> {
  public:
    // Where each object of the station's table is kept; a series takes consecutive slots.
    enum Slot : int {
        BoxBack,
        BoxPopcorn,
        BoxFront,
        Pot,
        PotContents1,
        OilStream = PotContents1 + 4,
        PourStream,
        ShakerInPot,
        ScoopInPot,
        PotFront,
        Lid,
        LidSpot,
        Tool1,
        KernelBag = Tool1 + 6,
        Kernels,
        Tool4Label,
        Tool4Contents,
        SaltParticles,
        PotSpot,
        kSlotCount
    };

    // Every picture the station shows, for decoding ahead (StationFrame::pictures).
    static std::vector<std::string> pictures();
    void ShowHint(int step) override;

    // --- the station's objects ---
    engine::Sprite* tool(int i) const { return sprite(Tool1 + i - 1); }
    engine::Sprite* potContents(int i) const { return sprite(PotContents1 + i - 1); }
    engine::ParticleSystem* saltParticles() const { return emitter(SaltParticles); }

    static constexpr std::array<const char*, 6> kThumbPictures{
        {"BurgerView_ToolThumb6.png", "BurgerView_ToolThumb1.png", "PopcornView_Tool2.png",
         "PopcornView_Tool3.png", "PopcornView_Tool4.png", "PopcornView_Tool5.png"}};
    static constexpr std::array<engine::Vec2, 6> kToolHomes{
        {{970, 470}, {1136, 374}, {964, 274}, {1176, 236}, {1084, 370}, {1072, 504}}};
    static constexpr engine::Vec2 kLidOnPot{694, 506};
    static constexpr engine::Vec2 kLidOnPotAside{392, 516};
    static constexpr engine::Vec2 kPotHome{694, 360};
    static constexpr engine::Vec2 kPotAside{392, 370};
    static constexpr engine::Vec2 kBagHome{1010, 314};
    static constexpr engine::Vec2 kHobCapHome{394, 82};

    // --- state (public so the tests can follow the play) ---
    uint8_t lidDrag = 0;
    uint8_t toolDrag = 0;
    int toolIndex = 0;
    uint8_t potDrag = 0;
    uint8_t hobCapDrag = 0;
    uint8_t lidReturned = 0;
    uint8_t flameCovered = 0;
    uint8_t boxFilled = 0;

    PopcornView();

  private:
    void build() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    // The pictures the steps swap in: the tool table's and the few the steps name themselves.
    static void addStepPictures(std::vector<std::string>& out);
    // One handler per kind of drag; the touch-moved handler picks the ones that are on.
    void dragLid();
    void dragTool();
    void dragPot();
    void dragHobCap();

    void takeLidOff();
    void useTool(int i);
    void pourOil();
    void shakeSalt();
    void pourKernels();
    void pourButter();
    void shakeSprinkles();
    void scoopPopcorn();
    void putLidOn();
    void closeFilledPot();
    void setPotAside();
    void coverFlame();
    void takeLidOffAgain();
    // A tool's job is done: the next one is offered.
    void offerTool(int i);

};
