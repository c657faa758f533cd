#pragma once
// Level 3, in two stages on one hob. Boil: oil, salt and water into the pot, the raw pasta
// tipped in, the scoop lifts it out and parks it at the right edge; the pot goes and a frying
// pan comes. Fry: a jug, seven bowls, salt, two spoons and two bottles into the pan, a stir, the
// garnish, the parked pasta, a second stir, and the finished plate slides in.
#include <array>
#include <cstdint>
#include <functional>

#include "engine/core/Geometry.h"
#include "stations/frame/CountedMotion.h"
#include "stations/frame/Station.h"

class PastaView : public Station<PastaView> {
  public:
    // Where each object of the station's table is kept; a series takes consecutive slots.
    enum Slot : int {
        PotBack,
        PotContents1,
        Bubbles = PotContents1 + 4,
        BoilingWater,
        PotFront,
        PanBack,
        PanContents1,
        StirPicture = PanContents1 + 13,
        PastaInPan,
        GarnishInPan,
        PanFront,
        BoilThumb1,
        BoilTool1 = BoilThumb1 + 4,
        PastaInScoop = BoilTool1 + 4,
        OilStream,
        SaltParticles1,
        WaterStream,
        RawPastaPlate,
        RawPasta1,
        Plate1 = RawPasta1 + 10,  // the stands under the bowls
        FryTool1 = Plate1 + 7,
        BowlContents1 = FryTool1 + 14,  // bowls 1..7 are fry tools 2..6, 8, 9
        BowlRim1 = BowlContents1 + 7,
        Spoon1 = BowlRim1 + 7,
        Spoon2,
        SpoonLoad1,
        SpoonLoad2,
        Drop1,  // 7 kinds of 8
        SaltParticles2 = Drop1 + 56,
        Stream1,
        Stream2,
        StirZone,    // hidden, its box is where stirring counts
        TouchProbe,  // hidden, put at the finger to test it against the stirring zone
        GarnishBowl,
        GarnishContents,
        GarnishRim,
        GarnishPiece1,
        PastaPiece1 = GarnishPiece1 + 8,
        FinishedPasta = PastaPiece1 + 8,
        kSlotCount
    };

    // The boil-stage tools (boil-tool index) and the fry-stage tools (fry-tool index).
    enum BoilTool : int { Oil = 1, Salt, Water, Scoop };
    enum FryTool : int { Jug = 1, FrySalt = 7, SpoonTool1 = 10, SpoonTool2, Bottle1, Bottle2, Spatula };

    // Hint steps: the boil stage, the fry stage (also the second stir), the garnish, and the
    // parked scoop into the pan.
    enum Hint : int { BoilHint = 1, FryHint = 4, GarnishHint = 5, ScoopToPanHint = 6 };

    // Every picture the station shows, for decoding ahead (StationFrame::pictures).
    static std::vector<std::string> pictures();
    void ShowHint(int step) override;

    // --- the station's objects ---
    engine::Sprite* potContents(int i) const { return sprite(PotContents1 + i - 1); }
    engine::Sprite* panContents(int i) const { return sprite(PanContents1 + i - 1); }
    engine::Sprite* boilThumb(int i) const { return sprite(BoilThumb1 + i - 1); }
    engine::Sprite* boilTool(int i) const { return sprite(BoilTool1 + i - 1); }
    engine::Sprite* rawPasta(int k) const { return sprite(RawPasta1 + k - 1); }
    engine::Sprite* plate(int i) const { return sprite(Plate1 + i - 1); }
    engine::Sprite* fryTool(int i) const { return sprite(FryTool1 + i - 1); }
    engine::Sprite* bowlContents(int bowl) const { return sprite(BowlContents1 + bowl - 1); }
    engine::Sprite* spoon(int s) const { return sprite(Spoon1 + s - 1); }
    engine::Sprite* drop(int kind, int k) const { return sprite(Drop1 + (kind - 1) * 8 + k - 1); }
    engine::ParticleSystem* saltParticles(int n) const;

    // The bowl (1..7) a fry tool is, or 0: fry tools 2..6 are bowls 1..5, 8 and 9 bowls 6 and 7.
    static constexpr int bowlOf(int fryTool) {
        return fryTool >= 2 && fryTool <= 6 ? fryTool - 1 : fryTool == 8 || fryTool == 9 ? fryTool - 2 : 0;
    }

    static constexpr std::array<engine::Vec2, 4> kBoilToolHomes{
        {{1052, 374}, {880, 416}, {942, 424}, {412, 198}}};
    static constexpr std::array<const char*, 4> kBoilThumbPictures{
        {"DonutView_ToolThumb8.png", "DonutView_ToolThumb7.png", "BurgerView_ToolThumb6.png",
         "PastaView_BoilTool1.png"}};
    static constexpr std::array<const char*, 4> kBoilToolPictures{
        {"DonutView_UseToo8.png", "DonutView_UseToo7.png", "BurgerView_UseTool6.png",
         "PastaView_BoilTool1.png"}};
    static constexpr std::array<engine::Vec2, 14> kFryToolHomes{{{934, 426},
                                                                 {914, 398},
                                                                 {672, 446},
                                                                 {448, 382},
                                                                 {914, 398},
                                                                 {672, 446},
                                                                 {934, 426},
                                                                 {672, 446},
                                                                 {448, 382},
                                                                 {1048, 364},
                                                                 {890, 442},
                                                                 {686, 518},
                                                                 {450, 388},
                                                                 {448, 436}}};
    static constexpr std::array<const char*, 14> kFryToolPictures{
        {"BurgerView_ToolThumb6.png", "PastaView_FryToolThumb2.png", "PastaView_FryToolThumb2.png",
         "PastaView_FryToolThumb2.png", "PastaView_FryToolThumb2.png", "PastaView_FryToolThumb2.png",
         "DonutView_ToolThumb7.png", "PastaView_FryToolThumb2.png", "PastaView_FryToolThumb2.png",
         "PastaView_FryToolThumb9.png", "PastaView_FryToolThumb10.png", "PastaView_FryToolThumb11.png",
         "PastaView_FryToolThumb12.png", "BurgerView_Tavitho.png"}};
    static constexpr std::array<engine::Vec2, 8> kDropPositions{
        {{714, 430}, {734, 430}, {718, 408}, {732, 418}, {714, 430}, {734, 430}, {718, 408}, {732, 418}}};
    static constexpr std::array<engine::Vec2, 2> kSpoonPlaces{{{1090, 416}, {926, 490}}};
    static constexpr engine::Vec2 kPlateAtRest{1180, 220};
    static constexpr engine::Vec2 kScoopParked{1258, 224};
    static constexpr engine::Vec2 kGarnishHome{818, 438};

    // --- state (public so the tests can follow the play) ---
    uint8_t boilToolDrag = 0;
    int boilToolIndex = 0;
    uint8_t plateDrag = 0;
    uint8_t fryToolDrag = 0;
    int fryToolIndex = 0;
    uint8_t garnishDrag = 0;
    int mixCount = 0;
    uint8_t firstStirDone = 0;

    PastaView();

  private:
    void build() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    // One handler per drag; the touch-moved dispatch picks the first whose flag is on.
    void dragBoilTool();
    void dragPlate();
    void dragFryTool();
    void dragGarnish();
    void stir();

    void pourOil();
    void shakeSaltIntoPot();
    void pourWater();
    void tipRawPasta();
    void scoopPastaOut();
    void emptyScoopIntoPan();
    void pourJug();
    void emptyBowl(int i);
    void shakeSaltIntoPan();
    void emptySpoon(int i);
    void pourBottle(int i);
    void finishFirstStir();
    void serveDish();
    void tipGarnish();
    // What every bowl, the garnish and the scoop do as they empty into the pan: `intoPan` fades
    // in, eight pieces fall, `emptied` fades out, praise, and touches wait for it.
    void pourIntoPan(int intoPan, int firstPiece, int emptied);
    void pourFromJug(engine::Sprite* jug, engine::Vec2 at, engine::Node* fills);
    void shakeSalt(engine::Sprite* shaker, engine::ParticleSystem* salt, std::function<void()> gone = {});
    void turnPage(int afterTool);

    // The dragged item's probe meets the target (the small box from its middle).
    static bool probeMeets(const engine::Node* item, const engine::Node* target, engine::Vec2 shift = {});
    // Offers a boil tool `delay` s from now: it pops up and the hint points from it.
    void offerBoilTool(int i, float delay);
    void setUpStirring();

    CountedMotion firstStir_{mixCount};
    CountedMotion secondStir_{mixCount};
};
