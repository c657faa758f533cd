#pragma once
// Level 6: two ingredients and a whisk in the small bowl, a custard cooked and whisked in the
// pan on the hob, poured into the big bowl with two sauces and mixed, frozen in the freezer,
// and served as three scoops on a plate.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "stations/appliance/Appliance.h"
#include "stations/frame/CountedMotion.h"
#include "stations/frame/Station.h"

class IceCreamView : public Station<IceCreamView> {
  public:
    // Where each object of the station's table is kept; a series takes consecutive slots. The
    // freezer's own pictures belong to the appliance.
    enum Slot : int {
        FrozenBowl,
        FrozenBowlCream,
        FrozenBowlMixture,
        FrozenBowlFront,
        SmallBowl,
        SmallBowlContents1,
        SmallBowlContents2,
        SmallBowlMixture,
        SmallBowlFront,
        Tool1,
        Stream1 = Tool1 + 9,
        Stream2,
        TouchProbe,
        CapRest,
        StirringZone,
        PanBack,
        PanContents1,
        PanBubbles = PanContents1 + 3,
        PanSteam,
        PanFront,
        Stream3,
        Stream4,
        BigBowl,
        BigBowlContents1,
        BigBowlFront = BigBowlContents1 + 3,
        Stream5,
        Stream6,
        Stream7,
        Plate,
        Ball1,  // ball i and scoop mark i in pairs
        Scoop = Ball1 + 6,
        kSlotCount
    };

    // Every picture the station shows, for decoding ahead (StationFrame::pictures).
    static std::vector<std::string> pictures();
    void ShowHint(int step) override;

    // --- the station's objects ---
    engine::Sprite* tool(int i) const { return sprite(Tool1 + i - 1); }
    engine::Sprite* panContents(int i) const { return sprite(PanContents1 + i - 1); }
    engine::Sprite* bigBowlContents(int i) const { return sprite(BigBowlContents1 + i - 1); }
    engine::Sprite* ball(int i) const { return sprite(Ball1 + 2 * (i - 1)); }
    engine::Sprite* scoopMark(int i) const { return sprite(Ball1 + 2 * (i - 1) + 1); }
    const Appliance& freezer() const { return freezer_; }

    // Each tool: where it waits, what it shows at rest and in the hand, and where it goes.
    enum class Target : uint8_t { SmallBowl, Pan, BigBowl };
    struct Tool {
        engine::Vec2 home;
        const char* picture;
        const char* held;  // nullptr: no change
        Target target;
    };
    static constexpr std::array<Tool, 9> kTools{{
        {{1090, 400}, "IceCreamView_ToolThumb1.png", "IceCreamView_ToolThumb1_1.png", Target::SmallBowl},
        {{898, 464}, "DonutView_ToolThumb5.png", "DonutView_UseToo5.png", Target::SmallBowl},
        {{608, 440}, "IceCreamView_ToolThumb2.png", "IceCreamView_ToolThumb2_1.png", Target::SmallBowl},
        {{960, 468}, "DonutView_ToolThumb5.png", "DonutView_UseToo5.png", Target::Pan},
        {{336, 260}, "DonutView_ToolThumb2.png", nullptr, Target::Pan},
        {{868, 416}, "IceCreamView_ToolThumb2.png", "IceCreamView_ToolThumb2_1.png", Target::Pan},
        {{1076, 408}, "IceCreamView_ToolThumb3.png", "IceCreamView_ToolThumb3_1.png", Target::BigBowl},
        {{576, 448}, "IceCreamView_ToolThumb4.png", "IceCreamView_ToolThumb4_1.png", Target::BigBowl},
        {{1040, 358}, "DonutView_ToolThumb10.png", "DonutView_UseToo10.png", Target::BigBowl},
    }};
    static constexpr std::array<engine::Vec2, 3> kScoopPositions{{{1020, 632}, {1018, 606}, {1008, 570}}};
    static constexpr engine::Vec2 kHobCapAt{690, 230};
    static constexpr engine::Vec2 kSmallBowlWaits{510, 456};
    static constexpr engine::Vec2 kPanWaits{966, 400};
    static constexpr engine::Vec2 kBigBowlWaits{690, 256};
    static constexpr engine::Vec2 kBigBowlAfterFreezer{892, 466};
    static constexpr engine::Vec2 kFrozenBowlAt{242, 470};
    static constexpr engine::Vec2 kScoopWaits{1196, 306};
    static constexpr engine::Vec2 kScoopAway{1500, 306};
    static constexpr engine::Vec2 kFullScoopRests{956, 610};
    static constexpr float kProbeBelow = 90;  // the whisk's wires and the pan's lip, under the finger

    // --- state (public so the tests can follow the play) ---
    uint8_t toolDrag = 0;
    int toolIndex = 0;
    uint8_t capDrag = 0;
    uint8_t smallBowlDrag = 0;
    uint8_t panDrag = 0;
    uint8_t bigBowlDrag = 0;
    uint8_t frozenBowlDrag = 0;
    uint8_t scoopDrag = 0;
    uint8_t hobUsed = 0;
    uint8_t frozen = 0;
    int stirCount = 0;
    int ballCount = 1;
    // The scoop has come in beside the frozen bowl; before that it cannot be taken.
    uint8_t scoopIn = 0;

    IceCreamView();

  private:
    void build() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    // The pictures the steps swap in: the tool table's and the few the steps name themselves.
    static void addStepPictures(std::vector<std::string>& out);
    void dragTool();
    void dragCap();
    void dragSmallBowl();
    void dragPan();
    void dragBigBowl();
    void dragFrozenBowl();
    void dragScoop();

    void pourTool1();
    void pourCream(int i, const engine::Node* into, engine::Sprite* grows, std::function<void()> next);
    void pourTool5();
    void pourIntoBigBowl(int i);
    void runMixer();
    void whisk(CountedMotion& motion, const engine::Node* target);
    void finishSmallBowlWhisking();
    void finishPanWhisking();
    void capToRest();
    void capBackOnHob();
    void smallBowlIntoPan();
    void panIntoBigBowl();
    void bigBowlIntoFreezer();
    void frozenBowlOut();
    void fillScoop();
    void serveBall();
    void onFreezerTap(Appliance::Tap tap);

    void setUpWhisking();
    engine::Node* targetOf(Target t) const;
    engine::Vec2 at(const engine::Node* n) const { return StationFrame::worldPosition(n); }

    Appliance freezer_;
    CountedMotion smallBowlWhisk_{stirCount};
    CountedMotion panWhisk_{stirCount};
};
