// The pasta station's objects and set-up; its steps are in PastaViewSteps.cpp.
#include "stations/pasta/PastaView.h"

#include "common/GameState.h"
#include "common/GameUtils.h"
#include "engine/actions/Action.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "stations/frame/StationActions.h"

using namespace engine;
using namespace steps;
using P = PastaView;

namespace {

// Entry i - 1 belongs to pot picture i. The points are relative to PotBack, the parent of those
// pictures, so moving the pot needs no change here.
constexpr Vec2 kPotContents[4] = {{146, 138}, {144, 136}, {146, 144}, {144, 144}};
constexpr Vec2 kPanContents[13] = {{154, 122}, {150, 130}, {148, 132}, {170, 130}, {158, 126},
                                   {158, 132}, {152, 140}, {156, 134}, {152, 136}, {166, 136},
                                   {118, 122}, {138, 138}, {178, 140}};
constexpr Vec2 kRawPasta[10] = {{80, 106}, {116, 96}, {140, 110}, {156, 92}, {186, 106},
                                {88, 78},  {130, 72}, {186, 76},  {100, 54}, {158, 54}};
// Indexed by bowl, not by fry tool: entry 0 goes with bowl 1, which is fry tool 2. Bowls 1 and 4
// share a spot, as do 2, 5 and 6, and 3 and 7, just as their tools share homes in kFryToolHomes.
// Moving one of those homes means moving its stand as well.
constexpr Vec2 kPlates[7] = {{950, 426}, {720, 464}, {478, 412}, {950, 426},
                             {720, 464}, {720, 464}, {478, 412}};
// The number in each name is the bowl number plus one, which stops matching the fry-tool number
// after bowl 5: bowl 6 shows FryToolThumb7_3 but is fry tool 8.
constexpr const char* kBowlContentsPictures[7] = {
    "PastaView_FryToolThumb2_3.png", "PastaView_FryToolThumb3_3.png", "PastaView_FryToolThumb4_3.png",
    "PastaView_FryToolThumb5_3.png", "PastaView_FryToolThumb6_3.png", "PastaView_FryToolThumb7_3.png",
    "PastaView_FryToolThumb8_3.png"};
// The inverse of bowlOf(): entry b - 1 is the fry tool that bowl b is. Fry tool 7 is left out
// because it is the salt, so bowl 6 maps to 8 and bowlOf(8) gives 6 back. The two must be changed
// together.
constexpr int kBowlTools[7] = {2, 3, 4, 5, 6, 8, 9};

// The same seven numbers as kBowlTools. What comes out of a bowl goes through pourIntoPan, which
// fades its target in, so these pictures must start transparent at full size; the other six start
// at scale 0.
constexpr bool pannedFadesIn(int i) {
    return i == 2 || i == 3 || i == 4 || i == 5 || i == 6 || i == 8 || i == 9;
}

// Scale 0 = grows in later; opacity 0 = fades in later; opacity 254 = on screen, not yet usable.
constexpr auto kObjects = [] {
    // The lambda is called on the spot and its result is constexpr, so a bad index into one of the
    // position arrays stops the build. The capacity of 180 must stay at or above kSlotCount, which
    // is 169 now. Each parent's row comes ahead of its children's; keep to that when inserting
    // rows.
    ObjectTable<180> t;
    // The pot on the hob, with what is poured into it.
    t.add({.slot = P::PotBack, .file = "BurgerView_PanBack.png", .position = {782, 260}});
    // Picture 4 starts with both scale 0 and opacity 0, so a step has to restore both before it
    // shows; pictures 1 to 3 need only their scale.
    for (int i = 1; i <= 4; ++i)
        t.add({.slot = P::PotContents1 + i - 1,
               .file = "PastaView_PanItem%d.png",
               .number = i,
               .parent = P::PotBack,
               .position = kPotContents[i - 1],
               .scaleX = 0,
               .scaleY = 0,
               .opacity = uint8_t(i == 4 ? 0 : 255)});
    t.add({.slot = P::Bubbles,
           .file = "PastaView_BowlBubble.png",
           .parent = P::PotBack,
           .position = {160, 166},
           .opacity = 0});
    t.add({.slot = P::BoilingWater,
           .file = "PastaView_JarWater.png",
           .parent = P::PotBack,
           .position = {160, 166},
           .opacity = 0});
    t.add({.slot = P::PotFront,
           .file = "BurgerView_PanFront.png",
           .parent = P::PotBack,
           .position = {232, 132}});

    // The frying pan, below the screen until the pot has gone.
    t.add({.slot = P::PanBack, .file = "BurgerView_PanBack.png", .position = {782, -900}});
    for (int i = 1; i <= 13; ++i) {
        bool fadesIn = pannedFadesIn(i);
        // Exactly one property hides each picture. For i = 2 it is opacity 0 at scale 1; for i = 7
        // it is scale 0 at opacity 255. A step that animates the other property would leave the
        // picture unseen.
        t.add({.slot = P::PanContents1 + i - 1,
               .file = "PastaView_FryPanItem%d.png",
               .number = i,
               .parent = P::PanBack,
               .position = kPanContents[i - 1],
               .scaleX = fadesIn ? 1.f : 0.f,
               .scaleY = fadesIn ? 1.f : 0.f,
               .opacity = uint8_t(fadesIn ? 0 : 255)});
    }
    // Hidden by its visible flag, not by scale or opacity, so it appears at once at full size. Its
    // later frames are swapped in by the steps and are therefore listed in kSwappedIn.
    t.add({.slot = P::StirPicture,
           .file = "PastaView_FryPanMixAnim1.png",
           .parent = P::PanBack,
           .position = {144, 132},
           .visible = false});
    t.add({.slot = P::PastaInPan,
           .file = "PastaView_FryPanItem14.png",
           .parent = P::PanBack,
           .position = {144, 146},
           .opacity = 0});
    t.add({.slot = P::GarnishInPan,
           .file = "PastaView_PanDhanya.png",
           .parent = P::PanBack,
           .position = {144, 132},
           .opacity = 0});
    t.add({.slot = P::PanFront,
           .file = "BurgerView_PanFront.png",
           .parent = P::PanBack,
           .position = {232, 138},
           .z = 1});

    // The boil tools, each a thumb with the tool drawn over it; all wait at scale 0.
    for (int i = 1; i <= 4; ++i) {
        // Thumb and tool share one home and must be scaled up together to look like one object.
        // For the scoop, tool 4, both arrays name the same picture.
        t.add({.slot = P::BoilThumb1 + i - 1,
               .file = P::kBoilThumbPictures[size_t(i - 1)],
               .position = P::kBoilToolHomes[size_t(i - 1)],
               .scaleX = 0,
               .scaleY = 0});
        t.add({.slot = P::BoilTool1 + i - 1,
               .file = P::kBoilToolPictures[size_t(i - 1)],
               .position = P::kBoilToolHomes[size_t(i - 1)],
               .scaleX = 0,
               .scaleY = 0});
    }
    // BoilTool1 + 3 is the scoop, since tool indices start at 1. As its child, the pasta travels
    // with the scoop when that is dragged or parked.
    t.add({.slot = P::PastaInScoop,
           .file = "PastaView_PanItem4_1.png",
           .parent = P::BoilTool1 + 3,
           .position = {124, 150},
           .visible = false});
    // The stream has no parent, so it stays at this fixed point over the pot instead of following
    // the bottle.
    t.add({.slot = P::OilStream,
           .file = "DonutView_UseToo8_2.png",
           .position = {692, 378},
           .z = 30,
           .scaleX = 1,
           .scaleY = 1.5f,
           .visible = false});
    // BoilTool1 + 1 is the slot of boilTool(Salt), tool 2.
    t.add(saltSprayRow(P::SaltParticles1, P::BoilTool1 + 1));
    // The loop names OilAnim2 first because the sprite already starts on OilAnim1.
    t.add({.slot = P::WaterStream,
           .file = "BurgerView_OilAnim1.png",
           .position = {688, 352},
           .z = 20,
           .visible = false,
           .loop = {"BurgerView_OilAnim2.png", "BurgerView_OilAnim1.png"}});
    // Not usable until it has slid in (its arrival offers it).
    t.add({.slot = P::RawPastaPlate,
           .file = "PastaView_PastaPlat.png",
           .position = {1180, -800},
           .opacity = 254});
    // The pieces are children of the plate, so they come in with it as it moves from y = -800 to
    // kPlateAtRest, and their positions are local to it.
    for (int k = 1; k <= 10; ++k)
        t.add({.slot = P::RawPasta1 + k - 1,
               .file = "PastaView_SinglePasta2.png",
               .parent = P::RawPastaPlate,
               .position = kRawPasta[k - 1],
               .scaleX = 0.8f,
               .scaleY = 0.8f});

    // The fry tools, each bowl on its stand; all wait at scale 0 and are offered in turn.
    for (int i = 1; i <= 14; ++i) {
        // The stands only borrow this loop's counter: stand i belongs to bowl i, not to fry tool
        // i. Stand 6, for example, is under fry tool 8.
        if (i <= 7)
            t.add({.slot = P::Plate1 + i - 1,
                   .file = "PastaView_FryToolPlat%d.png",
                   .number = i,
                   .position = kPlates[i - 1],
                   .scaleX = 0,
                   .scaleY = 0});
        t.add({.slot = P::FryTool1 + i - 1,
               .file = P::kFryToolPictures[size_t(i - 1)],
               .position = P::kFryToolHomes[size_t(i - 1)],
               .z = 10,
               .scaleX = 0,
               .scaleY = 0,
               .opacity = 254});
    }
    // Contents and rims set no scale of their own; they stay unseen because the parent bowl is at
    // scale 0, and grow with it. For b = 6 the parent is FryTool1 + 7, which is fryTool(8).
    for (int b = 1; b <= 7; ++b)
        t.add({.slot = P::BowlContents1 + b - 1,
               .file = kBowlContentsPictures[b - 1],
               .parent = P::FryTool1 + kBowlTools[b - 1] - 1,
               .position = {50, 38}});
    for (int b = 1; b <= 7; ++b)
        t.add({.slot = P::BowlRim1 + b - 1,
               .file = "PastaView_FryToolThumb2_1.png",
               .parent = P::FryTool1 + kBowlTools[b - 1] - 1,
               .position = {50, 38}});
    // Spoon s goes with fry tool 9 + s but is not its child, so it needs its own scaling and
    // moving. Its z of 11 puts it just above the tools at 10.
    for (int s = 1; s <= 2; ++s)
        t.add({.slot = P::Spoon1 + s - 1,
               .file = "PastaView_UseTool9_1.png",
               .position = P::kSpoonPlaces[size_t(s - 1)],
               .z = 11,
               .scaleX = 0,
               .scaleY = 0});
    t.add({.slot = P::SpoonLoad1,
           .file = "PastaView_UseTool9_2.png",
           .parent = P::Spoon1,
           .position = {16, 20},
           .z = 11});
    t.add({.slot = P::SpoonLoad2,
           .file = "PastaView_UseTool10_2.png",
           .parent = P::Spoon2,
           .position = {16, 20},
           .z = 11});
    // The slot sum must match drop(kind, k): kind 3, piece 5 is Drop1 + 20. The last one, kind 7,
    // piece 8, is Drop1 + 55, right before SaltParticles2.
    for (int d = 1; d <= 7; ++d)
        for (int k = 1; k <= 8; ++k)
            t.add({.slot = P::Drop1 + (d - 1) * 8 + k - 1,
                   .file = "PastaView_drop%d.png",
                   .number = d,
                   .position = P::kDropPositions[size_t(k - 1)],
                   .z = 25,
                   .scaleX = 0,
                   .scaleY = 0});
    // FryTool1 + 6 is fryTool(FrySalt), tool 7.
    t.add(saltSprayRow(P::SaltParticles2, P::FryTool1 + 6));
    // The 11 in the picture name is not the tool index: from tool 10 to tool 13 the picture
    // numbers run one behind, so Bottle1, fry tool 12, has thumb 11.
    t.add({.slot = P::Stream1,
           .file = "PastaView_FryUseTool11_2.png",
           .position = {694, 318},
           .z = 20,
           .visible = false});
    t.add({.slot = P::Stream2,
           .file = "PastaView_FryUseTool12_2.png",
           .position = {734, 324},
           .z = 20,
           .visible = false});
    // Never meant to be seen: the picture gives the zone its size, so changing the picture or the
    // position changes where stirring counts.
    t.add(
        {.slot = P::StirZone, .file = "Comman_Cap1.png", .position = {696, 280}, .z = 70, .visible = false});
    t.add({.slot = P::TouchProbe, .file = "CloseNormal.png", .position = {0, 0}, .z = 70, .visible = false});

    // The garnish bowl and what falls from it, then the scooped pasta's falling pieces.
    t.add({.slot = P::GarnishBowl,
           .file = "PastaView_FryToolThumb13.png",
           .position = P::kGarnishHome,
           .z = 10,
           .scaleX = 0,
           .scaleY = 0});
    t.add({.slot = P::GarnishContents,
           .file = "PastaView_FryToolThumb13_3.png",
           .parent = P::GarnishBowl,
           .position = {50, 38},
           .z = 10});
    t.add({.slot = P::GarnishRim,
           .file = "PastaView_FryToolThumb13_2.png",
           .parent = P::GarnishBowl,
           .position = {50, 38},
           .z = 10});
    // Both series are added in one loop, yet each fills its own eight consecutive slots, because
    // the slot is given explicitly. pourIntoPan depends on that, as it is told only the first
    // piece.
    for (int k = 1; k <= 8; ++k) {
        t.add({.slot = P::GarnishPiece1 + k - 1,
               .file = "BurgerView_SingleItem5.png",
               .position = P::kDropPositions[size_t(k - 1)],
               .z = 20,
               .scaleX = 0,
               .scaleY = 0});
        // At z 60 these fall in front of the tools, drops and streams, whereas the garnish pieces
        // are at 20.
        t.add({.slot = P::PastaPiece1 + k - 1,
               .file = "PastaView_SinglePasta2.png",
               .position = P::kDropPositions[size_t(k - 1)],
               .z = 60,
               .scaleX = 0,
               .scaleY = 0});
    }
    // Full size and opaque from the start; only its place far to the right keeps it out of view
    // until it slides in.
    t.add({.slot = P::FinishedPasta, .file = "PastaView_DonePasta.png", .position = {1700, 240}, .z = 1});
    return t;
}();
// An enum slot without a row, or an extra row, changes one side of this comparison and stops the
// build.
static_assert(kObjects.count == P::kSlotCount, "every slot is built exactly once");

constexpr KitchenLayout kKitchen{
    .hobCap = "Comman_Cap1.png", .hobCapPosition = {382, 78}, .hobCapOpacity = 254, .fireVisible = false};

// The pictures the steps put on the table's sprites as they go (the test that plays every level
// through checks that none is missing here).
constexpr const char* kSwappedIn[] = {
    "BurgerView_TavithoUse.png",         "BurgerView_UseTool6_1.png",         "DonutView_UseToo7_1.png",
    "DonutView_UseToo8_1.png",           "DonutView_UseToo8_3.png",           "PastaView_FryPanMixAnim2.png",
    "PastaView_FryPanMixAnim3.png",      "PastaView_FryPanPastaMixAnim1.png", "PastaView_FryPanPastaMixAnim2.png",
    "PastaView_FryPanPastaMixAnim3.png", "PastaView_FryUseTool11.png",        "PastaView_FryUseTool11_1.png",
    "PastaView_FryUseTool12.png",        "PastaView_FryUseTool12_1.png",
};

}  // namespace

// Only settings are passed on here. The sprites are made in build(), so accessors such as
// boilTool() are of use only after that has run.
PastaView::PastaView()
    : Station(kSlotCount, {&Pasta_Hint, &PastaSetting, &PastaEntry, 100}, kKitchen,
               {.handRepeat = -2, .arrowAbove = 40, .arrowScale = 0.8f, .arrowRepeat = -2}) {}

// Static, so the list can be had before any station exists. It takes the same kitchen layout and
// table that the station is built from, so a new row in kObjects is picked up without a change
// here.
std::vector<std::string> PastaView::pictures() {
    std::vector<std::string> files = StationFrame::pictures(kKitchen, {kObjects.view()});
    for (const char* f : kSwappedIn) files.emplace_back(f);
    // Many rows share a picture, for example PastaView_SinglePasta2.png on the raw pasta and on
    // the falling pieces, so repeats are dropped.
    return StationFrame::unique(std::move(files));
}

void PastaView::build() {
    // Counters start at zero (member initialisers).
    frame_.buildKitchen();
    // Has to come before the actions below, which fetch their sprites from the table's slots.
    buildObjects(kObjects.view());
    setUpStirring();

    // The oil bottle pops up under the opening card; its hint starts from there.
    boilThumb(Oil)->runAction(after(0.6f, seq({playing("pop_up_open 2.mp3"), ScaleTo::create(0.2f, 1),
                                               then([this] { ShowHint(BoilHint); })})));
    // Same 0.6 s wait and 0.2 s growth as the thumb, so the two pop up as one. The hint hangs on
    // the thumb's sequence alone and comes about 0.8 s in; change the timings as a pair.
    boilTool(Oil)->runAction(after(0.6f, ScaleTo::create(0.2f, 1)));
}

// 1 gives the salt over the pot; any other number gives the one over the pan, with no range check.
ParticleSystem* PastaView::saltParticles(int n) const {
    return emitter(n == 1 ? SaltParticles1 : SaltParticles2);
}
