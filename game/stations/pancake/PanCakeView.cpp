// The pancake station's objects, set-up, tool panel and hints; its steps are in
// PanCakeViewSteps.cpp.
#include "stations/pancake/PanCakeView.h"

#include "common/GameState.h"
#include "common/GameUtils.h"
#include "engine/actions/Action.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "stations/frame/StationActions.h"

using namespace engine;
using namespace steps;
using P = PanCakeView;

namespace {

struct ToolPictures {
    const char* thumb;
    const char* working;
};
// Indexed by tool slot, so the rows must keep the order kEgg to kSpatula: row 7 gives both the
// panel picture and the dragged picture of kMixer. The egg looks the same in both places.
constexpr ToolPictures kToolPictures[P::kTools] = {
    {"PC_Pnl_Egg.png", "PC_Pnl_Egg.png"},
    {"PC_Pnl_Tool_Sugar.png", "PC_UseTool_Sugar.png"},
    {"PC_Pnl_Tool_Milk.png", "PC_UseTool_Milk.png"},
    {"PC_Pnl_Tool_Flour.png", "PC_UseTool_FlourSpoon.png"},
    {"PC_Pnl_Tool_Baking.png", "PC_UseTool_Banking.png"},
    {"PC_Pnl_Tool_Salt.png", "PC_UseTool_Salt.png"},
    {"PC_Pnl_Tool_Oil.png", "PC_UseTool_OilBottol_1.png"},
    {"PC_Pnl_Tool_Mixer.png", "PC_UseTool_Mixer.png"},
    {"PC_Pnl_Tool_KiqBowl.png", "PC_UseTool_LiqBowl.png"},
    {"PC_Pnl_Tool_Plucker.png", "PC_UseTool_Plucker.png"},
};

// Places in the plate's own space, bottom pancake first; each lies about 20 higher than the one
// before (83, 102, 124, 144).
constexpr Vec2 kStackedAt[4] = {{139, 83}, {137, 102}, {134, 124}, {133, 144}};

// The egg basket and its panel come between the backdrop and the hob.
constexpr auto kBeforeHob = [] {
    ObjectTable<2> t;
    t.add({.slot = P::EggPlate, .file = "PC_EggPlat.png", .position = {430, 402}});
    t.add({.slot = P::EggPanel, .file = "PC_Pnl_Egg.png", .position = {468, 488}, .scaleX = 0, .scaleY = 0});
    return t;
}();

// Scale 0 = grows in later; opacity 0 = fades in later; opacity 254 = on screen, not yet usable.
constexpr auto kObjects = [] {
    ObjectTable<64> t;
    t.add({.slot = P::BowlBack, .file = "BurgerView_BowlBack.png", .position = {690, 268}, .opacity = 254});
    struct InBowl {
        int slot;
        const char* file;
        Vec2 at;
    };
    // Positions are in the bowl's space, and as its children the ingredients travel with it when
    // it is set aside. Baking powder and salt have no picture here, which is why their rows in
    // kPours name no fill.
    constexpr InBowl kInBowl[] = {
        {P::BowlEgg, "PC_Bowl_Egg.png", {127, 121}},          {P::BowlSugar, "PC_Bowl_Sugar.png", {126, 115}},
        {P::BowlMilk, "PC_Bowl_Milk.png", {131, 125}},        {P::BowlFlour, "PC_Bowl_FlourPowder.png", {129, 146}},
        {P::BowlOil, "PC_Bowl_Oil.png", {128, 124}},          {P::BowlBatter, "PC_Bowl_Mix_anim_1.png", {127, 151}},
    };
    for (const InBowl& b : kInBowl)
        t.add({.slot = b.slot, .file = b.file, .parent = P::BowlBack, .position = b.at, .opacity = 0});
    t.add({.slot = P::BowlFront, .file = "BurgerView_BowlFront.png", .parent = P::BowlBack, .position = {126, 118}});
    // Sits about where the bowl ends up once set aside. Its z of 5 matters to scoopBatter(), which
    // drops the ladle to 4 so that this batter covers it, then returns it to 25.
    t.add({.slot = P::LadleBatter,
           .file = "PC_Bowl_Mix_anim_6.png",
           .position = {849, 462},
           .z = 5,
           .scaleX = 0.6f,
           .scaleY = 0.6f,
           .opacity = 100,
           .visible = false});
    for (int j = 0; j < P::kTools; ++j)
        t.add({.slot = P::ToolThumb0 + j,
               .file = kToolPictures[j].thumb,
               .position = P::kToolHomes[size_t(j)],
               .z = 1,
               .scaleX = 0,
               .scaleY = 0,
               .opacity = 254});
    // Built at their homes; set-up parks them off screen.
    for (int j = 0; j < P::kTools; ++j)
        t.add({.slot = P::WorkingTool0 + j,
               .file = kToolPictures[j].working,
               .position = P::kToolHomes[size_t(j)],
               .z = j == P::kSpatula ? 32 : 25,
               .opacity = uint8_t(j == P::kLadle ? 254 : 255),
               .rotation = j == P::kLadle ? 45.0f : 0.0f});
    // The ladle rests at 45 degrees and its filling at -50, which leaves the batter nearly level,
    // at -5. scoopBatter() fades it in and pourBatter() fades it out.
    t.add({.slot = P::LadleFill,
           .file = "PC_Bowl_Mix_anim_6.png",
           .parent = P::WorkingTool0 + P::kLadle,
           .position = {57, 66},
           .z = 30,
           .scaleX = 0.6f,
           .scaleY = 0.6f,
           .opacity = 0,
           .rotation = -50});
    t.add({.slot = P::SpatulaPancake,
           .file = "PC_UsePanCake_2.png",
           .parent = P::WorkingTool0 + P::kSpatula,
           .position = {227, 34},
           .scaleX = 0.8f,
           .scaleY = 0.8f,
           .visible = false});
    t.add({.slot = P::FlourParticles,
           .kind = ObjectKind::Emitter,
           .file = "pourSuger.plist",
           .position = {757, 480},
           .z = 25});
    t.add({.slot = P::SpoonFill,
           .file = "DonutView_UseToo1_3.png",
           .parent = P::WorkingTool0 + P::kFlour,
           .position = {76, 64}});
    t.add({.slot = P::EggCrack, .file = "PC_Pnl_UseEgg_1.png", .position = {684, 384}, .z = 20, .visible = false});
    struct Stream {
        int slot;
        const char* file;
        Vec2 at;
    };
    constexpr Stream kStreams[] = {{P::SugarStream, "PC_SugarAnim_1.png", {683, 354}},
                                   {P::MilkStream, "PC_MilkAnim_1.png", {700, 338}},
                                   {P::BakingStream, "PC_BakingAnim_1.png", {682, 378}},
                                   {P::SaltStream, "PC_SaltAnim_1.png", {683, 373}},
                                   {P::OilStream, "PC_OilAnim_1.png", {691, 338}}};
    for (const Stream& s : kStreams)
        t.add({.slot = s.slot, .file = s.file, .position = s.at, .z = 25, .visible = false});
    t.add({.slot = P::Pan, .file = "PC_Pan_1.png", .position = {2271, 262}, .z = 25, .opacity = 254});
    // Raw and cooked pancake share one spot: the raw one grows from scale 0 while the batter
    // pours, then the cooked one fades in over it. Both are reused for all four pancakes.
    t.add({.slot = P::RawPancake,
           .file = "PC_UsePanCake_1.png",
           .parent = P::Pan,
           .position = {148, 126},
           .z = 20,
           .scaleX = 0,
           .scaleY = 0});
    t.add({.slot = P::CookedPancake,
           .file = "PC_UsePanCake_2.png",
           .parent = P::Pan,
           .position = {148, 126},
           .z = 20,
           .opacity = 0});
    // At the pan's middle; set-up places it once the pan's size is known.
    t.add({.slot = P::PanRim, .file = "PC_Pan_2.png", .parent = P::Pan, .z = 20});
    t.add({.slot = P::BatterStream, .file = "PC_LiqAnim_1.png", .position = {689, 302}, .z = 30, .visible = false});
    t.add({.slot = P::Plate, .file = "PC_UsePlat.png", .position = {2194, 223}, .z = 9, .opacity = 254});
    // Children of the plate, so they move with it when it is served. The loop's k runs 0 to 3,
    // while stacked() takes 1 to 4.
    for (int k = 0; k < 4; ++k)
        t.add({.slot = P::StackedPancake1 + k,
               .file = "PC_UsePanCake_2.png",
               .parent = P::Plate,
               .position = kStackedAt[k],
               .z = 9,
               .visible = false});
    // Invisible: only its box is used, in every drop test.
    t.add({.slot = P::HitProxy, .file = "Dummy.png", .position = {684, 384}, .z = -20});
    t.add({.slot = P::FireParticles,
           .kind = ObjectKind::Emitter,
           .file = "FrieParticle.plist",
           .position = {686, 262},
           .z = 30});
    return t;
}();
// Compares totals, here 2 + 51 against 53 slots, so a slot added to the enum without a table row
// stops the build.
static_assert(kBeforeHob.count + kObjects.count == P::kSlotCount, "every slot is built exactly once");

// The cap too starts at 254; dragBowl() unlocks it once the bowl is out of the way. For the flame
// the station runs its own FireParticles emitter.
constexpr KitchenLayout kKitchen{
    .hobCap = "Comman_Cap1.png", .hobCapPosition = {690, 230}, .hobCapOpacity = 254, .fireVisible = false};

constexpr const char* kToolSound = "Tool Entry & Exit 1.mp3";

}  // namespace

// Returns a fresh action on each call, so the loops in ToolOpen() can give every thumb its own.
Action* PanCakeView::scaleIn() {
    return EaseBackOut::create(ScaleTo::create(0.5f, 1));
}
Action* PanCakeView::scaleOut() {
    return EaseBackIn::create(ScaleTo::create(0.5f, 0));
}

// The base class is constructed before logCount gets its value, so the log callback relies on
// being called only after construction.
PanCakeView::PanCakeView()
    : Station(kSlotCount, {&PanCakeView_Hint, &PanCakeSetting, &PanCakeEntry, 100}, kKitchen, {.handRepeat = -2},
               {.gate = InputGate::WhileBackdropBusy, .positionLog = [this](Vec2 at) {
                    // Layout aid: tap a spot and paste the line into the plate's set-up.
                    engine::log("PlatPanCake[%d]->setPosition(Vec2(%2.0f, %2.0f));", logCount, at.x, at.y);
                    ++logCount;
                }}) {}

// Reads the same tables that build() uses, so a new table row is listed without further work, then
// adds the pictures the steps swap in. Repeats are merged because one file can serve many slots:
// PC_UsePanCake_2.png appears six times in kObjects.
std::vector<std::string> PanCakeView::pictures() {
    std::vector<std::string> files = StationFrame::pictures(kKitchen, {kBeforeHob.view(), kObjects.view()});
    addStepPictures(files);
    return StationFrame::unique(std::move(files));
}

void PanCakeView::build() {
    // Counters start at their member initialisers (tool 1, stage 1, log line 1).
    frame_.buildBackdrop();
    buildObjects(kBeforeHob.view());
    frame_.buildHob();
    buildObjects(kObjects.view());

    Size pan = node(Pan)->getContentSize();
    node(PanRim)->setPosition(pan.width / 2, pan.height / 2);
    // Parks all ten, and the next line then brings the flour spoon back to its resting place, so
    // the order matters.
    for (int j = 0; j < kTools; ++j) working(j)->setPosition(kParked);
    working(kFlour)->setPosition(kSpoonRest);
    working(kFlour)->setScale(0);
    // Links the limit of 150 counted stirring moves to finishStirring(); stir() does the counting,
    // and mixCount holds the number.
    stirring_.last(150, [this] { finishStirring(); });

    ToolOpen();
}

// ---------------------------------------------------------------------------------------------
// The tool panel: each stage swaps the tools on show, and half a second later the current one
// is offered.

void PanCakeView::ToolOpen() {
    StationFrame::playSound(kToolSound);
    // Stage 1 is opened by build(); for the others nextStage() has already advanced toolStage and
    // toolIndex. They follow the milk (2), the flour (3), the salt (4), the oil (5) and the pan
    // landing on the hob (6); the mixer's end brings no new stage.
    switch (toolStage) {
        case 1:
            node(EggPanel)->runAction(scaleIn());
            for (int j : {kEgg, kSugar, kMilk}) thumb(j)->runAction(scaleIn());
            break;
        case 2:
            for (int s : {EggPlate, EggPanel}) node(s)->runAction(FadeTo::create(0.5f, 0));
            for (int j : {kEgg, kSugar, kMilk}) thumb(j)->runAction(scaleOut());
            // The half second lets the old thumbs shrink away before the sack pops in; the spoon
            // follows 0.3 seconds later.
            thumb(kFlour)->runAction(after(0.5f, seq({playing(kToolSound), then([this] {
                                                          working(kFlour)->runAction(
                                                              after(0.3f, ScaleTo::create(0.5f, 1)));
                                                      }),
                                                      scaleIn()})));
            break;
        case 3:
            for (int s : {WorkingTool0 + kFlour, int(SpoonFill)}) node(s)->runAction(FadeTo::create(0.3f, 0));
            thumb(kFlour)->runAction(seq({EaseBackOut::create(ScaleTo::create(0.5f, 0)), playing(kToolSound),
                                          then([this] {
                                              for (int j : {kBaking, kSalt}) thumb(j)->runAction(scaleIn());
                                          })}));
            break;
        case 4:
            for (int j : {kBaking, kSalt}) thumb(j)->runAction(scaleOut());
            thumb(kOil)->runAction(after(0.5f, seq({playing(kToolSound), scaleIn()})));
            break;
        case 5:
            thumb(kOil)->runAction(scaleOut());
            thumb(kMixer)->runAction(after(0.5f, seq({playing(kToolSound), scaleIn()})));
            break;
        case 6:
            // Both come at once because they take turns four times without a further stage.
            for (int j : {kLadle, kSpatula}) thumb(j)->runAction(scaleIn());
            break;
        default:
            break;
    }
    // The wait equals the length of the pop-in actions. The current thumb stays at 254, and so
    // unusable, until ToolEffect() runs.
    scheduleOnce([this](float dt) { ToolEffect(dt); }, 0.5f, "ToolEffect");
}

void PanCakeView::ToolEffect(float) {
    // toolIndex is read when the timer fires. Only the offered tool goes to 255, so the others on
    // the page can be seen but not picked.
    currentThumb()->setScale(1);
    currentThumb()->setOpacity(255);
    ShowHint(toolIndex);
}

// ---------------------------------------------------------------------------------------------
// Hints: the hand slides from the current tool's thumb (toolIndex decides, not n).

void PanCakeView::ShowHint(int n) {
    // Values outside 1 to 10 show nothing. The spatula (10) has its own branch because it aims at
    // the pan, not the bowl. For the mixer, kStirSpot works out at (687, 383): the middle of
    // kStirArea, (687, 303), less the beaters' offset of -80.
    if (n >= 1 && n <= 9) {
        frame_.hideHand();
        // The mixer stirs only while its beaters (the proxy, below the finger) are over the
        // counting area, so its hand ends where the finger must be for that.
        if (toolIndex == kMixer + 1)
            frame_.showHand(StationFrame::worldPosition(currentThumb()), kStirSpot);
        else
            frame_.showHand(currentThumb(), node(BowlBack));
    } else if (n == 10) {
        frame_.showHand(StationFrame::worldPosition(currentThumb()), {684, 260});
    }
}
