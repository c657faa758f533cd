/*
 * Walks the child through a cooking sequence, one drag at a time. A touch that lands on an
 * available item sets its drag flag, touch-moved passes control to the handler for that flag, and
 * the handler calls a finishing method once the item overlaps its target. That method clears the
 * flag, schedules the animations and makes the next item available, mostly by raising its opacity
 * to 255. A flag still set when the finger lifts means a miss, so the item goes back and ShowHint
 * points the way again. Sprites live in numbered slots, and the accessors count from 1.
 */
#pragma once
// Level 1: empty five small bowls into the big bowl, season it with six tools, knead it into a
// patty, lay it on the plate, fry it, lift it out with the turner and build the burger.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "stations/frame/CountedMotion.h"
#include "stations/frame/Station.h"

class BurgerView : public Station<BurgerView> {
  public:
    // Where each object of the station's table is kept; a series takes consecutive slots.
    enum Slot : int {
        BigBowlBack,
        BowlContents1,
        // Contents 1 to 5 come from the small bowls and 6 to 11 from the tools, which makes the
        // eleven slots skipped here.
        Mixture = BowlContents1 + 11,
        BigBowlFront,
        Dish1,
        SmallBowl1 = Dish1 + 5,
        SmallBowlContents1 = SmallBowl1 + 5,
        SmallBowlFront1 = SmallBowlContents1 + 5,
        ToolThumb1 = SmallBowlFront1 + 5,
        ToolInUse1 = ToolThumb1 + 6,
        ToolContents2 = ToolInUse1 + 6,  // 2, 3, 4
        ToolContents5a = ToolContents2 + 3,
        ToolContents5b,
        Piece1,  // 5 groups of 8
        OilStream = Piece1 + 40,
        Spatula,
        SpatulaInUse,
        SaltParticles,
        Plate,
        Patty,
        PanBack,
        RawPattyInPan,
        FriedPattyInPan,
        OilInPan,
        PanFront,
        Turner,
        TurnerInUse,
        PattyOnTurner,
        FryingParticles,
        Tray,
        BurgerPlate,
        BottomBun,
        TopBun,
        BurgerLayer1,
        ToppingThumb1 = BurgerLayer1 + 9,
        ToppingTool1 = ToppingThumb1 + 8,
        SauceLine1 = ToppingTool1 + 8,
        SauceLine8,
        // Must stay last: its value is the number of slots above it.
        kSlotCount
    };

    // Every picture the station shows, for decoding ahead (StationFrame::pictures).
    static std::vector<std::string> pictures();
    void ShowHint(int step) override;

    // --- the station's objects ---
    engine::Sprite* bowlContents(int i) const { return sprite(BowlContents1 + i - 1); }
    engine::Sprite* dish(int i) const { return sprite(Dish1 + i - 1); }
    engine::Sprite* smallBowl(int i) const { return sprite(SmallBowl1 + i - 1); }
    engine::Sprite* smallBowlContents(int i) const { return sprite(SmallBowlContents1 + i - 1); }
    engine::Sprite* toolThumb(int i) const { return sprite(ToolThumb1 + i - 1); }
    engine::Sprite* toolInUse(int i) const { return sprite(ToolInUse1 + i - 1); }
    engine::Sprite* toolContents(int i) const { return sprite(ToolContents2 + i - 2); }  // 2..4
    // Both numbers start at 1 and are not range-checked: piece(5, 8) is Piece1 + 32 + 7, the last
    // slot before OilStream.
    engine::Sprite* piece(int group, int k) const { return sprite(Piece1 + (group - 1) * 8 + k - 1); }
    engine::Sprite* burgerLayer(int i) const { return sprite(BurgerLayer1 + i - 1); }
    engine::Sprite* toppingThumb(int i) const { return sprite(ToppingThumb1 + i - 1); }
    engine::Sprite* toppingTool(int i) const { return sprite(ToppingTool1 + i - 1); }
    engine::ParticleSystem* saltParticles() const { return emitter(SaltParticles); }
    engine::ParticleSystem* fryingParticles() const { return emitter(FryingParticles); }

    static constexpr std::array<engine::Vec2, 5> kSmallBowlHomes{
        {{1070, 334}, {876, 414}, {652, 454}, {416, 386}, {302, 246}}};
    static constexpr std::array<engine::Vec2, 6> kToolHomes{
        {{1098, 374}, {956, 490}, {766, 502}, {542, 466}, {404, 312}, {296, 244}}};
    static constexpr std::array<engine::Vec2, 8> kPiecePositions{
        {{714, 430}, {734, 430}, {718, 408}, {732, 418}, {714, 430}, {734, 430}, {718, 408}, {732, 418}}};
    // Entries 1 and 8 may share a spot because their toppings belong to different pages and are
    // not on offer together.
    static constexpr std::array<engine::Vec2, 8> kToppingToolHomes{{{1076, 446},
                                                                    {838, 432},
                                                                    {1154, 220},
                                                                    {1150, 236},
                                                                    {934, 402},
                                                                    {1152, 230},
                                                                    {936, 390},
                                                                    {1076, 446}}};

    // --- state (public so the tests can follow the play) ---
    uint8_t smallBowlDrag = 0;
    // Counts from 1 and means something only while smallBowlDrag is set; toolIndex and
    // toppingIndex work the same way.
    int smallBowlIndex = 0;
    uint8_t toolDrag = 0;
    int toolIndex = 0;
    uint8_t spatulaDrag = 0;
    uint8_t pattyDrag = 0;
    uint8_t turnerDrag = 0;
    uint8_t toppingDrag = 0;
    int toppingIndex = 0;
    uint8_t topBunDrag = 0;
    int mixCount = 0;
    // After a topping lands this equals its number, provided toppings are taken in order; it picks
    // the next thumb and the page turn.
    int layersPlaced = 0;
    // Set once the pan has arrived; tells onTouchEnded whether a dropped patty returns to the
    // plate or to the bowl.
    uint8_t pattyOnPlate = 0;
    // Limits the arrow to one per turner drag, since dragTurner runs again on each finger move.
    uint8_t turnerArrowShown = 0;

    BurgerView();

  private:
    void build() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    // One handler per step; the touch-moved switch picks the one whose drag is on.
    void dragSmallBowl();
    void dragTool();
    void knead();
    void dragPatty();
    void dragTurner();
    void dragTopping();
    void dragTopBun();

    void emptySmallBowl(int i);
    void useTool(int i);
    void finishKneading();
    void layPattyOnPlate();
    void putPattyInPan();
    void layFriedPattyOnPlate();
    void placeTopping(int i);
    void turnToppingPage();
    void placeTopBun();

    // Registers what happens at each kneading count; knead() relies on it when it calls count().
    void setUpKneading();

    // Must stay below mixCount: members are initialised in declaration order, so mixCount is
    // already 0 when this is built from it.
    CountedMotion kneading_{mixCount};
};
