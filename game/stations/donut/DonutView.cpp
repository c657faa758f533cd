// The donut station's objects and set-up; its steps are in DonutViewSteps.cpp.
#include "stations/donut/DonutView.h"

#include "common/GameState.h"
#include "common/GameUtils.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "stations/frame/StationActions.h"

using namespace engine;
using namespace steps;
using D = DonutView;

namespace {

// Positions are in BowlBack's space, since each item is its child; entry i - 1 belongs to
// BowlContents i. Items 5 and 6 share one spot.
constexpr Vec2 kBowlContents[6] = {{140, 142}, {118, 136}, {132, 142}, {136, 134}, {134, 150}, {134, 150}};

// Scale 0 = grows in later; opacity 254 = on screen, not yet usable.
constexpr auto kObjects = [] {
    // Built at compile time, so the slot check further down can stop the build. The rows fill 60
    // of the 64 places.
    ObjectTable<64> t;
    t.add({.slot = D::BowlBack, .file = "BurgerView_BowlBack.png", .position = {690, 268}, .opacity = 254});
    // All six start at scale 0. useTool grows one in when a tool's row names it, and the mixer
    // later hides the six together in favour of Batter.
    for (int i = 1; i <= 6; ++i)
        t.add({.slot = D::BowlContents1 + i - 1,
               .file = "DonutView_BowlItem%d.png",
               .number = i,
               .parent = D::BowlBack,
               .position = kBowlContents[i - 1],
               .scaleX = 0,
               .scaleY = 0});
    t.add({.slot = D::Batter,
           .file = "DonutView_BowlAnim1.png",
           .parent = D::BowlBack,
           .position = {130, 150},
           .visible = false});
    t.add({.slot = D::BowlFront, .file = "BurgerView_BowlFront.png", .parent = D::BowlBack, .position = {126, 118}});
    // A second picture of tool 11. The steps switch between this one, standing in the bowl, and
    // toolInUse(11), carried by the finger, so the two must not be visible together.
    t.add({.slot = D::SpoonInBowl,
           .file = "DonutView_UseToo11.png",
           .parent = D::BowlFront,
           .position = {128, 108},
           .visible = false});
    // Thumb 1 is then moved and offered (init).
    for (int i = 1; i <= 11; ++i)
        t.add({.slot = D::ToolThumb1 + i - 1,
               .file = "DonutView_ToolThumb%d.png",
               .number = i,
               .position = D::kToolHomes[size_t(i - 1)],
               .scaleX = 0,
               .scaleY = 0,
               .opacity = 254});
    // The mixer (10) shows only while it is carried and used.
    for (int i = 1; i <= 11; ++i)
        t.add({.slot = D::ToolInUse1 + i - 1,
               .file = "DonutView_UseToo%d.png",
               .number = i,
               .position = D::kToolHomes[size_t(i - 1)],
               .scaleX = 0,
               .scaleY = 0,
               .visible = i != 10});
    t.add({.slot = D::Tool1Extra, .file = "DonutView_UseToo1_3.png", .parent = D::ToolInUse1, .position = {76, 64}});
    struct Stream {
        int slot;
        const char* file;
        Vec2 at;
    };
    // FlourStream serves tools 2, 3 and 4: tool 2 uses the position given here, while the rows of
    // tools 3 and 4 move it first. The oil streams belong to tools 5, 6 and 8.
    constexpr Stream kStreams[] = {{D::FlourStream, "DonutView_UseToo3_2.png", {674, 346}},
                                   {D::OilStream5, "DonutView_UseToo5_2.png", {700, 388}},
                                   {D::OilStream6, "DonutView_UseToo6_2.png", {696, 356}},
                                   {D::OilStream8, "DonutView_UseToo8_2.png", {692, 378}}};
    for (const Stream& s : kStreams)
        t.add({.slot = s.slot, .file = s.file, .position = s.at, .z = 30, .scaleY = 1.5f, .visible = false});
    t.add({.slot = D::SugarParticles,
           .kind = ObjectKind::Emitter,
           .file = "pourSuger.plist",
           .position = {756, 472},
           .z = 25});
    // ToolInUse1 + 6 is the slot of toolInUse(7), the tool whose row in kToolUses pours salt.
    t.add(saltSprayRow(D::SaltParticles, D::ToolInUse1 + 6));
    // The three drops lie on the same spot at scale 0; useTool staggers them in time, not in
    // place.
    for (int k = 1; k <= 3; ++k)
        t.add({.slot = D::EggDrop1 + k - 1,
               .file = "DonutView_UseToo9_2.png",
               .position = {696, 354},
               .z = 20,
               .scaleX = 0,
               .scaleY = 0});
    t.add({.slot = D::Board, .file = "DonutView_ToolThumb12.png", .position = {586, 254}, .scaleX = 0, .scaleY = 0});
    // Hidden until the dough is laid, yet dragDough already uses its box as the drop target.
    t.add({.slot = D::DoughOnBoard, .file = "Aniamtion_01.png", .position = {588, 276}, .visible = false});
    t.add({.slot = D::DoughBall,
           .file = "Aniamtion_01.png",
           .position = D::kDoughBallHome,
           .opacity = 254,
           .visible = false});
    t.add({.slot = D::RollingPin,
           .file = "DonutView_ToolThumb13.png",
           .position = D::kRollingPinHome,
           .scaleX = 0,
           .scaleY = 0,
           .opacity = 254});
    t.add({.slot = D::Cutter,
           .file = "DonutView_UseToo14_1.png",
           .position = D::kCutterHome,
           .z = 15,
           .scaleX = 0,
           .scaleY = 0,
           .opacity = 254});
    // Opacity 254 keeps the ring from being picked while the tray is still on its way, although
    // cutRing already shows it.
    t.add({.slot = D::Ring, .file = "Donut_Trim.png", .position = D::kRingHome, .z = 10, .opacity = 254, .visible = false});
    t.add({.slot = D::Tray, .file = "DonutView_ToolThumb15.png", .position = {1176, 220}, .z = 5, .scaleX = 0, .scaleY = 0});
    // Only a drop target: its box is where the knob turns.
    t.add({.slot = D::KnobSpot, .file = "CloseNormal.png", .position = {386, 68}, .z = 5, .visible = false});
    // Parked far below at y = -900 until turnHobOn moves it up to y = 260. dragRing relies on
    // this: the ring cannot reach the pan before the hob is on.
    t.add({.slot = D::PanBack, .file = "BurgerView_PanBack.png", .position = {782, -900}});
    t.add({.slot = D::RingInPan,
           .file = "DonutView_FryDonutAnim1.png",
           .parent = D::PanBack,
           .position = {146, 154},
           .visible = false});
    t.add({.slot = D::OilInPan, .file = "BurgerView_PanOil.png", .parent = D::PanBack, .position = {146, 144}});
    t.add({.slot = D::PanFront, .file = "BurgerView_PanFront.png", .parent = D::PanBack, .position = {232, 132}});
    t.add({.slot = D::FriedRingOnTray,
           .file = "DonutView_FryDonutAnim4.png",
           .position = {1176, 235},
           .z = 20,
           .visible = false});
    // Waits off to the left at x = -900. putRingInPan brings it to x = 258, the place where
    // TurnerInUse also stands, so swapping the two does not jump.
    t.add({.slot = D::Turner, .file = "BurgerView_Plucker.png", .position = {-900, 252}, .z = 20});
    t.add({.slot = D::TurnerInUse,
           .file = "BurgerView_PluckerUse.png",
           .position = {258, 252},
           .z = 20,
           .visible = false});
    // Scaled to 0.8, the same as serveFriedRing gives the ring on the tray, so the size holds when
    // one replaces the other.
    t.add({.slot = D::RingOnTurner,
           .file = "DonutView_FryDonutAnim4.png",
           .parent = D::TurnerInUse,
           .position = {238, 38},
           .scaleX = 0.8f,
           .scaleY = 0.8f,
           .visible = false});
    t.add({.slot = D::FryingParticles,
           .kind = ObjectKind::Emitter,
           .file = "FrieParticle.plist",
           .position = {706, 268},
           .z = 20});
    t.add({.slot = D::PanSmoke,
           .file = "DonutView_FryDonutSmok1.png",
           .parent = D::PanBack,
           .position = {146, 164},
           .visible = false,
           .loop = {"DonutView_FryDonutSmok1.png", "DonutView_FryDonutSmok2.png"},
           .loopEvery = 0.3f});
    return t;
}();
// Compares the number of rows with the enum's 60 slots, so a new slot without a row fails to
// compile.
static_assert(kObjects.count == D::kSlotCount, "every slot is built exactly once");

// The hob cap starts at 254, not yet usable; layRingOnTray raises it to 255.
constexpr KitchenLayout kKitchen{
    .hobCap = "Comman_Cap1.png", .hobCapPosition = DonutView::kHobCapHome, .hobCapOpacity = 254, .fireVisible = false};

}  // namespace

DonutView::DonutView()
    : Station(kSlotCount, {&Donut_Hint, &DonatSetting, &DonutEntry, 100}, kKitchen,
               {.handRepeat = -2, .arrowAbove = 40, .arrowScale = 0.8f, .arrowRepeat = -2}) {}

// Static and fed from constant tables, so it needs no DonutView object. Duplicates are removed
// last because the step pictures repeat some of the table's, such as DonutView_BowlAnim1.png.
std::vector<std::string> DonutView::pictures() {
    std::vector<std::string> files = StationFrame::pictures(kKitchen, {kObjects.view()});
    addStepPictures(files);
    return StationFrame::unique(std::move(files));
}

void DonutView::build() {
    // Counters start at zero (member initialisers).
    frame_.buildKitchen();
    buildObjects(kObjects.view());

    // Thumb 1 leaves its table position, which stays the home of toolInUse(1). At 255 it is the
    // first tool on offer, though it is still at scale 0 until opening() grows it.
    toolThumb(1)->setPosition(kThumb1At);
    toolThumb(1)->setOpacity(255);
    // The carried spoon takes the thumb's picture, so it matches the thumb it replaces; the
    // table's picture for this slot is the one SpoonInBowl shows.
    toolInUse(11)->setTexture("DonutView_ToolThumb11.png");
    // Must follow buildObjects, because it takes the DoughOnBoard sprite.
    setUpRolling();

    opening();
}

// The first tool pops in; its hint starts once it is there.
void DonutView::opening() {
    // After 0.6 s the sound plays and the thumb grows for 0.2 s, so the hand appears about 0.8 s
    // in.
    toolThumb(1)->runAction(after(0.6f, seq({playing("pop_up_open 2.mp3"), ScaleTo::create(0.2f, 1),
                                             then([this] { ShowHint(1); })})));
    // Grown together with its thumb: dragTool makes the carried tool visible but never scales it,
    // so at scale 0 it would not be seen.
    toolInUse(1)->runAction(after(0.6f, ScaleTo::create(0.2f, 1)));
}

