// The popcorn station's objects and set-up; its steps are in PopcornViewSteps.cpp.
#include "stations/popcorn/PopcornView.h"

#include "common/GameState.h"
#include "common/GameUtils.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"

using namespace engine;
using P = PopcornView;

namespace {

// Describes the station's objects in a table built at compile time and turns it into live nodes
// when the layer starts. The step code then finds each node by its slot. Opacity doubles as the
// play state: a step raises an item from 254 to 255 to offer it and drops it back once it is used.
// The same table feeds the list of pictures to decode ahead.
constexpr Vec2 kPotContents[4] = {{168, 96}, {158, 102}, {176, 102}, {172, 100}};

// Scale 0 = grows in later; opacity 254 = on screen, not yet usable.
constexpr auto kObjects = [] {
    ObjectTable<32> t;
    // Starts below the screen; scoopPopcorn slides it up to {688, 324}, carrying its two children
    // along.
    t.add({.slot = P::BoxBack, .file = "PopcornView_BoxBack.png", .position = {688, -900}, .z = 3});
    t.add({.slot = P::BoxPopcorn,
           .file = "PopcornView_BoxPopcorn.png",
           .parent = P::BoxBack,
           .position = {118, 268},
           .z = 1,
           .visible = false});
    t.add({.slot = P::BoxFront,
           .file = "PopcornView_BoxFront.png",
           .parent = P::BoxBack,
           .position = {116, 148},
           .z = 1});
    t.add({.slot = P::Pot, .file = "PopCornView_CookerBack.png", .position = P::kPotHome, .opacity = 254});
    // For i = 1 this fills slot PotContents1 with PopCornView_Item1.png at {168, 96}. Scale 0
    // keeps each one unseen until its pour runs growIn; the fourth later plays the popping corn.
    for (int i = 1; i <= 4; ++i)
        t.add({.slot = P::PotContents1 + i - 1,
               .file = "PopCornView_Item%d.png",
               .number = i,
               .parent = P::Pot,
               .position = kPotContents[i - 1],
               .scaleX = 0,
               .scaleY = 0});
    t.add({.slot = P::OilStream,
           .file = "BurgerView_OilAnim1.png",
           .parent = P::Pot,
           .position = {168, 206},
           .visible = false,
           .loop = {"BurgerView_OilAnim2.png", "BurgerView_OilAnim1.png"}});
    t.add({.slot = P::PourStream,
           .file = "PopcornView_Tool3_5.png",
           .parent = P::Pot,
           .position = {192, 218},
           .visible = false,
           .loop = {"PopcornView_Tool3_5.png", "PopcornView_Tool3_6.png"}});
    t.add({.slot = P::ShakerInPot,
           .file = "PopcornView_Tool4_2.png",
           .parent = P::Pot,
           .position = {250, 284},
           .visible = false});
    t.add({.slot = P::ScoopInPot,
           .file = "PopcornView_Tool5_1.png",
           .parent = P::Pot,
           .position = {190, 284},
           .visible = false});
    // Drawn over the pot's other children, which set no z, so that what lands in the pot looks as
    // if it were inside.
    t.add({.slot = P::PotFront,
           .file = "PopCornView_CookerFront.png",
           .parent = P::Pot,
           .position = {170, 194},
           .z = 2});
    t.add({.slot = P::Lid, .file = "PopCornView_CookerCap1.png", .position = P::kLidOnPot, .z = 3});
    // An unseen target for dropping the lid and for the hints. setPotAside moves it to {1182,
    // 216}, so this position holds only until then.
    t.add({.slot = P::LidSpot, .file = "CloseNormal.png", .position = {212, 412}, .visible = false});
    // Tools count from 1 but the arrays from 0: tool 4 sits in slot Tool1 + 3 and takes
    // kToolHomes[3], {1176, 236}.
    for (int i = 1; i <= 6; ++i)
        t.add({.slot = P::Tool1 + i - 1,
               .file = P::kThumbPictures[size_t(i - 1)],
               .position = P::kToolHomes[size_t(i - 1)],
               .scaleX = 0,
               .scaleY = 0,
               .opacity = 254});
    // What the finger carries for tool 3. It is not held at 254 itself, so onTouchBegan checks the
    // thumb's opacity before it tries the bag.
    t.add({.slot = P::KernelBag,
           .file = "PopcornView_Tool2_1.png",
           .position = P::kBagHome,
           .scaleX = 0,
           .scaleY = 0});
    t.add({.slot = P::Kernels,
           .file = "PopcornView_Tool2_2.png",
           .parent = P::KernelBag,
           .position = {22, 24}});
    t.add({.slot = P::Tool4Label,
           .file = "PopcornView_Tool3_4.png",
           .parent = P::Tool1 + 3,
           .position = {86, 60}});
    t.add({.slot = P::Tool4Contents,
           .file = "PopcornView_Tool3_2.png",
           .parent = P::Tool1 + 3,
           .position = {86, 60}});
    t.add(saltSprayRow(P::SaltParticles, P::Tool1 + 1));
    t.add({.slot = P::PotSpot, .file = "CloseNormal.png", .position = {344, 240}, .visible = false});
    return t;
}();
static_assert(kObjects.count == P::kSlotCount, "every slot is built exactly once");

constexpr KitchenLayout kKitchen{
    .hobCap = "Comman_Cap2.png", .hobCapPosition = PopcornView::kHobCapHome, .hobCapOpacity = 254, .fireVisible = true};

}  // namespace

PopcornView::PopcornView() : Station(kSlotCount, {&Popcorn_Hint, &PopcornSetting, &PopcornEntry, 50}, kKitchen, {.handRepeat = -1}) {}

// Duplicates are dropped at the end, since CloseNormal.png is in two rows and
// PopCornView_Item4.png is both in the table and among the step pictures.
std::vector<std::string> PopcornView::pictures() {
    std::vector<std::string> files = StationFrame::pictures(kKitchen, {kObjects.view()});
    addStepPictures(files);
    return StationFrame::unique(std::move(files));
}

void PopcornView::build() {
    // Counters and marks start at zero (member initialisers).
    frame_.buildKitchen();
    buildObjects(kObjects.view());

    tool(1)->setOpacity(255);  // offered once it has grown in, after the lid comes off
    ShowHint(1);
}

