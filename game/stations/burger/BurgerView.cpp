// The burger station's objects and set-up; its steps are in BurgerViewSteps.cpp.
#include "stations/burger/BurgerView.h"

#include "common/GameState.h"
#include "common/GameUtils.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"

using namespace engine;
using B = BurgerView;

namespace {

// Measured inside the big bowl's picture, since these rows have the bowl as parent; the tables for
// dishes and tool thumbs below are in the station's own space.
constexpr Vec2 kBowlContents[11] = {{130, 150}, {126, 148}, {132, 152}, {128, 152}, {120, 140}, {120, 146},
                                    {102, 152}, {126, 138}, {156, 154}, {132, 158}, {128, 156}};
constexpr Vec2 kDishes[5] = {{1102, 346}, {908, 410}, {692, 484}, {460, 416}, {344, 278}};
constexpr Vec2 kToolThumbs[6] = {{1098, 374}, {914, 440}, {728, 452}, {502, 414}, {404, 312}, {294, 246}};
// The heights rise from 290 to 442, so each layer sits a little above the one before it.
constexpr Vec2 kBurgerLayers[9] = {{696, 290}, {700, 314}, {702, 324}, {694, 340}, {698, 360},
                                   {706, 370}, {700, 374}, {706, 396}, {704, 442}};
// Several entries share a place: 1 and 8, 4 and 6, 5 and 7. Their rows start at scale 0, so they
// do not cover each other at the start.
constexpr Vec2 kToppingThumbs[8] = {{1074, 442}, {836, 430},  {1154, 226}, {1150, 228},
                                    {936, 394},  {1150, 228}, {936, 394},  {1074, 442}};

// Scale 0 = grows in later; opacity 0 = fades in later; opacity 254 = on screen, not yet usable.
constexpr auto kObjects = [] {
    // The lambda runs at compile time, so a row beyond the capacity stops the build. The rows
    // below come to 137. Order matters: a parent's row must come before those of its children, and
    // among siblings of equal z the later row is drawn on top.
    ObjectTable<160> t;
    t.add({.slot = B::BigBowlBack, .file = "BurgerView_BowlBack.png", .position = {690, 268}});
    for (int i = 1; i <= 11; ++i) {
        // These five wait at full scale with opacity 0, the others at scale 0 with opacity 255, so
        // a step has to animate the property that fits the item. Item 2 needs its opacity raised,
        // item 1 its scale.
        bool fadesIn = i == 2 || i == 3 || i == 4 || i == 5 || i == 10;
        t.add({.slot = B::BowlContents1 + i - 1,
               .file = "BurgerView_BowlItem%d.png",
               .number = i,
               .parent = B::BigBowlBack,
               .position = kBowlContents[i - 1],
               .scaleX = fadesIn ? 1.f : 0.f,
               .scaleY = fadesIn ? 1.f : 0.f,
               .opacity = uint8_t(fadesIn ? 0 : 255)});
    }
    t.add({.slot = B::Mixture,
           .file = "BurgerView_TikiAnim1.png",
           .parent = B::BigBowlBack,
           .position = {124, 142},
           .visible = false});
    // Follows the contents and the mixture at the same z, so the front of the bowl covers their
    // lower part.
    t.add({.slot = B::BigBowlFront,
           .file = "BurgerView_BowlFront.png",
           .parent = B::BigBowlBack,
           .position = {126, 118}});
    for (int i = 1; i <= 5; ++i)
        t.add({.slot = B::Dish1 + i - 1,
               .file = "BurgerView_ItemDish%d.png",
               .number = i,
               .position = kDishes[i - 1]});
    // Opacity 254 fails StationFrame::canPick(), which wants exactly 255, so a bowl can be seen
    // before its turn but not picked.
    for (int i = 1; i <= 5; ++i)
        t.add({.slot = B::SmallBowl1 + i - 1,
               .file = "BurgerView_DishBowlBack.png",
               .position = B::kSmallBowlHomes[size_t(i - 1)],
               .opacity = 254});
    for (int i = 1; i <= 5; ++i)
        t.add({.slot = B::SmallBowlContents1 + i - 1,
               .file = "BurgerView_SmallBowlItem%d.png",
               .number = i,
               .parent = B::SmallBowl1 + i - 1,
               .position = {52, 35}});
    // Contents and front are both children of their bowl and move with it; the front comes later
    // so that it is drawn over the contents.
    for (int i = 1; i <= 5; ++i)
        t.add({.slot = B::SmallBowlFront1 + i - 1,
               .file = "BurgerView_DishBowlFront.png",
               .parent = B::SmallBowl1 + i - 1,
               .position = {52, 38}});
    // The first thumb already has opacity 255 and only needs to grow in. The others need both
    // their scale and their opacity raised.
    for (int i = 1; i <= 6; ++i)
        t.add({.slot = B::ToolThumb1 + i - 1,
               .file = "BurgerView_ToolThumb%d.png",
               .number = i,
               .position = kToolThumbs[i - 1],
               .scaleX = 0,
               .scaleY = 0,
               .opacity = uint8_t(i == 1 ? 255 : 254)});
    for (int i = 1; i <= 6; ++i)
        t.add({.slot = B::ToolInUse1 + i - 1,
               .file = "BurgerView_UseTool%d.png",
               .number = i,
               .position = B::kToolHomes[size_t(i - 1)],
               .scaleX = 0,
               .scaleY = 0});
    // The slot counts from tool 2 but the parent from tool 1: i = 2 fills ToolContents2 + 0 and
    // hangs on ToolInUse1 + 1, the second tool.
    for (int i = 2; i <= 4; ++i)
        t.add({.slot = B::ToolContents2 + i - 2,
               .file = "BurgerView_UseTool%d_1.png",
               .number = i,
               .parent = B::ToolInUse1 + i - 1,
               .position = {18, 20}});
    t.add({.slot = B::ToolContents5a,
           .file = "BurgerView_UseTool5_1.png",
           .parent = B::ToolInUse1 + 4,
           .position = {50, 40}});
    t.add({.slot = B::ToolContents5b,
           .file = "BurgerView_UseTool5_2.png",
           .parent = B::ToolInUse1 + 4,
           .position = {52, 38}});
    // Five groups of eight take 40 consecutive slots. Group 2, piece 3 lands at Piece1 + 8 + 2 =
    // Piece1 + 10, and the last piece at Piece1 + 39. The groups reuse the same eight positions,
    // and group 5 is drawn above the rest.
    for (int g = 1; g <= 5; ++g)
        for (int k = 1; k <= 8; ++k)
            t.add({.slot = B::Piece1 + (g - 1) * 8 + k - 1,
                   .file = "BurgerView_SingleItem%d.png",
                   .number = g,
                   .position = B::kPiecePositions[size_t(k - 1)],
                   .z = g == 5 ? 20 : 15,
                   .scaleX = 0,
                   .scaleY = 0});
    // The loop begins with picture 2 because picture 1 is already showing as the row's own file.
    t.add({.slot = B::OilStream,
           .file = "BurgerView_OilAnim1.png",
           .position = {688, 352},
           .z = 20,
           .visible = false,
           .loop = {"BurgerView_OilAnim2.png", "BurgerView_OilAnim1.png"}});
    t.add({.slot = B::Spatula, .file = "BurgerView_Tavitho.png", .position = {1600, 338}, .z = 20});
    t.add({.slot = B::SpatulaInUse,
           .file = "BurgerView_TavithoUse.png",
           .position = {1140, 338},
           .z = 20,
           .visible = false});
    t.add(saltSprayRow(B::SaltParticles, B::ToolInUse1));
    t.add({.slot = B::Plate, .file = "BurgerView_PlatTiki.png", .position = {1178, -900}});
    // Stands exactly where the big bowl does. It is hidden and also at opacity 254, so making it
    // visible is not enough to make it pickable.
    t.add({.slot = B::Patty,
           .file = "BurgerView_TikiAnim5.png",
           .position = {690, 268},
           .opacity = 254,
           .visible = false});
    // Parked far below the screen; patties, oil and front are its children, so moving this one
    // node brings the whole pan.
    t.add({.slot = B::PanBack, .file = "BurgerView_PanBack.png", .position = {782, -900}});
    t.add({.slot = B::RawPattyInPan,
           .file = "BurgerView_PanTiki1.png",
           .parent = B::PanBack,
           .position = {146, 144},
           .visible = false});
    // Lies exactly over the raw patty and is hidden by opacity instead of visibility, so it can
    // fade in on top of it.
    t.add({.slot = B::FriedPattyInPan,
           .file = "BurgerView_PanTiki2.png",
           .parent = B::PanBack,
           .position = {146, 144},
           .opacity = 0});
    t.add(
        {.slot = B::OilInPan, .file = "BurgerView_PanOil.png", .parent = B::PanBack, .position = {146, 144}});
    t.add({.slot = B::PanFront,
           .file = "BurgerView_PanFront.png",
           .parent = B::PanBack,
           .position = {232, 132}});
    t.add({.slot = B::Turner, .file = "BurgerView_Plucker.png", .position = {-900, 252}});
    t.add({.slot = B::TurnerInUse,
           .file = "BurgerView_PluckerUse.png",
           .position = {258, 252},
           .visible = false});
    t.add({.slot = B::PattyOnTurner,
           .file = "BurgerView_PanTiki2.png",
           .parent = B::TurnerInUse,
           .position = {238, 38},
           .scaleX = 0.8f,
           .scaleY = 0.8f,
           .visible = false});
    // Placed on the layer and not under the pan, so it stays at this spot when the pan moves.
    t.add({.slot = B::FryingParticles,
           .kind = ObjectKind::Emitter,
           .file = "FrieParticle.plist",
           .position = {706, 268},
           .z = 20});
    // A container without a picture, parked 1000 below its place. Its children use the coordinates
    // they have once it is at y = 0: the burger plate at (696, 248) is really at y = -752 until
    // then.
    t.add({.slot = B::Tray, .kind = ObjectKind::Container, .position = {0, -1000}, .z = 50});
    t.add({.slot = B::BurgerPlate,
           .file = "BurgerView_BurgerPlat.png",
           .parent = B::Tray,
           .position = {696, 248}});
    t.add({.slot = B::BottomBun,
           .file = "BurgerView_BurgerDown.png",
           .parent = B::Tray,
           .position = {696, 278}});
    // Its own y of -900 keeps it out of sight even after the tray has come up, so it needs a move
    // of its own. At z 70 it is drawn over the burger layers at z 50.
    t.add({.slot = B::TopBun,
           .file = "BurgerView_BurgerItem9.png",
           .parent = B::Tray,
           .position = {306, -900},
           .z = 70});
    for (int i = 1; i <= 9; ++i)
        t.add({.slot = B::BurgerLayer1 + i - 1,
               .file = "BurgerView_BurgerItem%d.png",
               .number = i,
               .parent = B::Tray,
               .position = kBurgerLayers[i - 1],
               .z = 50,
               .scaleX = 0,
               .scaleY = 0});
    for (int i = 1; i <= 8; ++i)
        t.add({.slot = B::ToppingThumb1 + i - 1,
               .file = "BurgerView_BurgerToolThumb%d.png",
               .number = i,
               .parent = B::Tray,
               .position = kToppingThumbs[i - 1],
               .scaleX = 0,
               .scaleY = 0,
               .opacity = uint8_t(i == 1 ? 255 : 254)});
    for (int i = 1; i <= 8; ++i)
        t.add({.slot = B::ToppingTool1 + i - 1,
               .file = "BurgerView_BurgerUseTool%d.png",
               .number = i,
               .parent = B::Tray,
               .position = B::kToppingToolHomes[size_t(i - 1)],
               .scaleX = 0,
               .scaleY = 0});
    // The anchor at the top middle holds the upper end in place, so raising scaleY from 0 makes
    // the line run downwards from (694, 396).
    t.add({.slot = B::SauceLine1,
           .file = "BurgerView_BurgerUseTool1_2.png",
           .parent = B::Tray,
           .position = {694, 396},
           .scaleX = 1,
           .scaleY = 0,
           .anchor = {0.5f, 1}});
    t.add({.slot = B::SauceLine8,
           .file = "BurgerView_BurgerUseTool8_2.png",
           .parent = B::Tray,
           .position = {710, 516},
           .z = 70,
           .scaleX = 1,
           .scaleY = 0,
           .anchor = {0.5f, 1}});
    return t;
}();
// A new slot without a row, or a row without a slot, stops the build here. Only the totals are
// compared, so slot numbers must be kept distinct when a row is added.
static_assert(kObjects.count == B::kSlotCount, "every slot is built exactly once");

// Used by both the constructor and pictures(), so the kitchen that is built and the pictures
// decoded ahead agree.
constexpr KitchenLayout kKitchen{.hobCap = "Comman_Cap1.png", .hobCapPosition = {690, 230}, .fireVisible = false};

// The pictures the steps put on the table's sprites as they go (the station test that plays the
// level through checks that none is missing here).
constexpr const char* kSwappedIn[] = {
    "BurgerView_UseTool1_1.png",       "BurgerView_UseTool6_1.png",       "BurgerView_TavithoUse.png",
    "BurgerView_TavithoUse1.png",      "BurgerView_TikiAnim2.png",        "BurgerView_TikiAnim3.png",
    "BurgerView_TikiAnim4.png",        "BurgerView_TikiAnim5.png",        "BurgerView_PanTiki2.png",
    "BurgerView_BurgerUseTool1_1.png", "BurgerView_BurgerUseTool8_1.png",
};

}  // namespace

// Passes the addresses of the global overlay pointers, not their values, so the frame can fill
// them in when it creates the overlays.
BurgerView::BurgerView()
    : Station(kSlotCount, {&Burger_Hint, &SettingBurger, &EntryBurger, 100}, kKitchen,
               {.handRepeat = -1, .arrowAbove = 50, .arrowScale = 0.7f}) {}

// A picture named in the table is listed automatically, but one that a step swaps in has to be
// added to kSwappedIn. Some are in both, such as "BurgerView_TikiAnim5.png", and many rows share a
// file, hence unique().
std::vector<std::string> BurgerView::pictures() {
    std::vector<std::string> files = StationFrame::pictures(kKitchen, {kObjects.view()});
    for (const char* f : kSwappedIn) files.emplace_back(f);
    return StationFrame::unique(std::move(files));
}

void BurgerView::build() {
    // Counters start at zero (member initialisers).
    frame_.buildKitchen();
    buildObjects(kObjects.view());

    setUpKneading();

    // Has to follow buildObjects(), which creates the bowls. Going from 254 to 255 makes the first
    // bowl the one item of its row that can be picked, and the hint then starts the play.
    smallBowl(1)->setOpacity(255);
    ShowHint(1);
}

