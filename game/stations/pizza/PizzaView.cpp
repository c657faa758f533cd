// The pizza station's objects and set-up, its hints, and what a touch does when it begins and
// when it ends; the drags themselves are in PizzaViewSteps.cpp.
#include "stations/pizza/PizzaView.h"

#include "common/GameState.h"
#include "common/GameUtils.h"
#include "engine/actions/Action.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "stations/frame/StationActions.h"

using namespace engine;
using namespace steps;
using P = PizzaView;

namespace {

// Dough tools, slot 0..8: the thumb marks where a tool waits, the working tool follows the
// finger.
struct DoughTool {
    const char* thumb;
    const char* working;
};
// The position here is the tool's slot, 0 to 8. The touch code keeps toolIndex, which is one
// higher, so toolIndex 5 means row 4.
constexpr DoughTool kDoughTools[9] = {
    {"DonutView_ToolThumb1.png", "DonutView_UseToo1.png"},
    {"BurgerView_ToolThumb1.png", "DonutView_UseToo7.png"},
    {"DonutView_ToolThumb3.png", "DonutView_UseToo3.png"},
    {"DonutView_ToolThumb4.png", "DonutView_UseToo4.png"},
    {"PizzaView_BowlTool1.png", "PizzaView_BowlTool1_1.png"},
    {"DonutView_ToolThumb8.png", "DonutView_UseToo8.png"},
    {"BurgerView_ToolThumb6.png", "BurgerView_UseTool6.png"},
    {"DonutView_ToolThumb10.png", "DonutView_UseToo10.png"},
    // The spoon waits as its thumb picture; the bowl spoon is the one in the bowl.
    {"DonutView_ToolThumb11.png", "DonutView_ToolThumb11.png"},
};

// Slots 1 to 6 share one picture. Slots 0, 1, 7 and 8 are the ones picked up by the touch code
// below.
constexpr const char* kPizzaTools[9] = {
    "PizzaView_PTool1.png", "PizzaView_PTool2.png", "PizzaView_PTool2.png",
    "PizzaView_PTool2.png", "PizzaView_PTool2.png", "PizzaView_PTool2.png",
    "PizzaView_PTool2.png", "PizzaView_PTool3.png", "PizzaView_PTool4.png",
};

// Measured in the plate's own space, since the layers are its children; they move with the plate
// when it is dragged.
constexpr Vec2 kPizzaLayers[5] = {{186, 134}, {188, 132}, {210, 150}, {198, 130}, {188, 140}};

// Inside the oven, made between its back and its front.
constexpr auto kOvenInside = [] {
    ObjectTable<2> t;
    // Hidden and at 254 until the first bake is over; doorOpened then raises it to 255 so that it
    // can be taken out.
    t.add({.slot = P::OvenPlate,
           .file = "PizzaView_Plate.png",
           .position = P::kOvenPlateAt,
           .scaleX = 0.7f,
           .scaleY = 0.7f,
           .opacity = 254,
           .visible = false});
    // As a child it also takes the plate's scale, so it is drawn at 0.7 x 0.7 = 0.49 of its
    // picture's size.
    t.add({.slot = P::OvenPlatePizza,
           .file = "PizzaView_PlatePizza.png",
           .parent = P::OvenPlate,
           .position = {186, 134},
           .scaleX = 0.7f,
           .scaleY = 0.7f});
    return t;
}();

// Scale 0 = grows in later; opacity 0 = fades in later; 254 = on screen, not yet usable.
constexpr auto kObjects = [] {
    // Rows with a parent stand below the row of that parent. Keep this order when adding one, and
    // keep numbered slots in step with the arithmetic used to reach them.
    ObjectTable<P::kSlotCount> t;
    // At 254 the bowl cannot be picked up, although it is in plain view from the start; it must be
    // raised to 255 first.
    t.add({.slot = P::BowlBack, .file = "BurgerView_BowlBack.png", .position = {690, 268}, .opacity = 254});
    for (int i = 1; i <= 4; ++i)
        t.add({.slot = P::BowlItem1 + i - 1,
               .file = "PizzaView_BowlItem%d.png",
               .number = i,
               .parent = P::BowlBack,
               .position = {126, 118},
               .scaleX = 0,
               .scaleY = 0});
    t.add({.slot = P::BowlMix,
           .file = "DonutView_BowlAnim1.png",
           .parent = P::BowlBack,
           .position = {130, 150},
           .visible = false});
    t.add({.slot = P::BowlFront,
           .file = "BurgerView_BowlFront.png",
           .parent = P::BowlBack,
           .position = {126, 118}});
    // The first thumb waits lower than its home and is the one offered.
    for (int i = 0; i < 9; ++i)
        t.add({.slot = P::ToolThumb0 + i,
               .file = kDoughTools[i].thumb,
               .position = i == 0 ? Vec2{940, 442} : P::kToolHomes[size_t(i)],
               .z = 1,
               .scaleX = 0,
               .scaleY = 0,
               .opacity = uint8_t(i == 0 ? 255 : 254)});
    // The mixer only shows once it is in hand; the bowl tool waits beside its thumb.
    for (int i = 0; i < 9; ++i)
        t.add({.slot = P::WorkingTool0 + i,
               .file = kDoughTools[i].working,
               .position = i == 4 ? Vec2{1172, 434} : P::kToolHomes[size_t(i)],
               .z = 1,
               .scaleX = 0,
               .scaleY = 0,
               .visible = i != 7});
    // A child of working tool 4, so the filling travels with the tool while it is dragged and
    // needs no moving of its own. The scoop's filling below works the same way.
    t.add({.slot = P::BowlToolFill,
           .file = "PizzaView_BowlTool1_2.png",
           .parent = P::WorkingTool0 + 4,
           .position = {54, 42}});
    t.add({.slot = P::FlourParticles,
           .kind = ObjectKind::Emitter,
           .file = "pourSuger.plist",
           .position = {756, 472},
           .z = 21,
           .emitDuration = 2.0f});
    t.add({.slot = P::ScoopFill,
           .file = "DonutView_UseToo1_3.png",
           .parent = P::WorkingTool0,
           .position = {76, 64}});
    t.add(saltSprayRow(P::SaltParticles, P::WorkingTool0 + 1));
    t.add({.slot = P::PourStream,
           .file = "DonutView_UseToo3_2.png",
           .position = {674, 346},
           .z = 30,
           .scaleY = 1.5f,
           .visible = false});
    t.add({.slot = P::OilStream,
           .file = "DonutView_UseToo8_2.png",
           .position = {692, 378},
           .z = 30,
           .scaleY = 1.5f,
           .visible = false});
    t.add({.slot = P::WaterStream,
           .file = "BurgerView_OilAnim1.png",
           .position = {688, 352},
           .z = 20,
           .visible = false,
           .loop = {"BurgerView_OilAnim2.png", "BurgerView_OilAnim1.png"}});
    t.add({.slot = P::BowlSpoon,
           .file = "DonutView_UseToo11.png",
           .parent = P::BowlFront,
           .position = {128, 108},
           .visible = false});
    t.add({.slot = P::Board,
           .file = "DonutView_ToolThumb12.png",
           .position = {586, 254},
           .scaleX = 0,
           .scaleY = 0});
    // The dough exists twice, on the board and in the bowl, with the same picture. Both start
    // hidden and at 254, so neither can be picked before its step.
    t.add({.slot = P::BoardDough,
           .file = "Aniamtion_01.png",
           .position = P::kBoardDoughAt,
           .opacity = 254,
           .visible = false});
    t.add({.slot = P::BowlDough,
           .file = "Aniamtion_01.png",
           .position = P::kBowlDoughAt,
           .opacity = 254,
           .visible = false});
    t.add({.slot = P::RollingPin,
           .file = "DonutView_ToolThumb13.png",
           .position = P::kRollingPinAt,
           .scaleX = 0,
           .scaleY = 0,
           .opacity = 254});
    // Starts far to the right of the other objects, and at 254, so it has to slide in and be
    // raised before it can be picked.
    t.add({.slot = P::PizzaPlate,
           .file = "PizzaView_Plate.png",
           .position = {1600, 254},
           .z = 2,
           .opacity = 254});
    t.add({.slot = P::PlatePizza,
           .file = "PizzaView_PlatePizza.png",
           .parent = P::PizzaPlate,
           .position = {186, 134},
           .visible = false});
    // The first layer grows from scale 0, while layers 2 to 5 have their full size from the start
    // and opacity 0, so they appear by fading.
    for (int i = 1; i <= 5; ++i)
        t.add({.slot = P::PizzaLayer1 + i - 1,
               .file = "PizzaView_PizzaItem%d.png",
               .number = i,
               .parent = P::PizzaPlate,
               .position = kPizzaLayers[i - 1],
               .z = 2,
               .scaleX = i == 1 ? 0.f : 1.f,
               .scaleY = i == 1 ? 0.f : 1.f,
               .opacity = uint8_t(i == 1 ? 255 : 0)});
    for (int j = 0; j < 9; ++j)
        t.add({.slot = P::PizzaTool0 + j,
               .file = kPizzaTools[j],
               .position = P::kPizzaToolHomes[size_t(j)],
               .z = 1,
               .scaleX = 0,
               .scaleY = 0,
               .opacity = 254});
    t.add({.slot = P::Tool1Pour,
           .file = "PizzaView_PTool1_3.png",
           .position = {588, 360},
           .z = 12,
           .visible = false});
    t.add({.slot = P::Tool2Fill,
           .file = "PizzaView_PTool2_1.png",
           .parent = P::PizzaTool0 + 1,
           .position = {84, 54}});
    t.add({.slot = P::FryTool,
           .file = "PastaView_FryToolThumb2.png",
           .position = P::kFryToolAt,
           .z = 2,
           .scaleX = 0,
           .scaleY = 0});
    t.add({.slot = P::FryToolFill,
           .file = "PizzaView_PTool7_1.png",
           .parent = P::FryTool,
           .position = {50, 38}});
    // Same place as the filling but with z order 2, so the filling shows between the tool's back
    // and its front, as if lying inside it.
    t.add({.slot = P::FryToolFront,
           .file = "PastaView_FryToolThumb2_1.png",
           .parent = P::FryTool,
           .position = {50, 38},
           .z = 2});
    t.add({.slot = P::ShakerSpray1,
           .file = "PizzaView_PTool8_3.png",
           .parent = P::PizzaTool0 + 7,
           .position = {42, 2},
           .visible = false});
    t.add({.slot = P::ShakerSpray2,
           .file = "PizzaView_PTool9_3.png",
           .parent = P::PizzaTool0 + 8,
           .position = {42, 2},
           .visible = false});
    // Four kinds of four pieces in one run of 16 slots: kind 2, piece 3 is at offset 1 * 4 + 2 =
    // 6. ShowHint steps through the kinds with the same arithmetic.
    for (int k = 1; k <= 4; ++k)
        for (int p = 1; p <= 4; ++p)
            t.add({.slot = P::VegetablePiece1 + (k - 1) * 4 + p - 1,
                   .file = "PizzaView_Vagitable%d.png",
                   .number = k,
                   .position = P::kVegetableHomes[size_t(k - 1)][size_t(p - 1)],
                   .z = 2,
                   .scaleX = 0,
                   .scaleY = 0});
    // The toppings on the pizza mirror the loose pieces, with the same order and the same 16
    // offsets, but they are children of the plate and start at scale 0.
    for (int k = 1; k <= 4; ++k)
        for (int p = 1; p <= 4; ++p)
            t.add({.slot = P::VegetableTopping1 + (k - 1) * 4 + p - 1,
                   .file = "PizzaView_Vagitable%d.png",
                   .number = k,
                   .parent = P::PizzaPlate,
                   .position = P::kToppingPositions[size_t(k - 1)][size_t(p - 1)],
                   .z = 2,
                   .scaleX = 0,
                   .scaleY = 0});
    for (int n = 1; n <= 8; ++n)
        t.add({.slot = P::FryPiece1 + n - 1,
               .file = "PizzaView_PTool7_2.png",
               .position = {622, 454},
               .z = 20,
               .scaleX = 0,
               .scaleY = 0});
    return t;
}();
// Adding a slot to the class without a row in one of the two tables, or a row without a slot,
// stops the build here.
static_assert(kOvenInside.count + kObjects.count == P::kSlotCount, "every slot is built exactly once");

constexpr KitchenLayout kKitchen{.hobCap = "Comman_Cap1.png", .hobCapPosition = {690, 230}, .fireVisible = false};

}  // namespace

PizzaView::PizzaView()
    : Station(kSlotCount, {.hint = &PizzaView_Hint, .menu = &PizzaSetting, .popup = &PizzaEntry},
               kKitchen,
               {.handRepeat = -2, .arrowAbove = 40, .arrowScale = 0.8f, .arrowRepeat = -2}),
      oven_(this, frame_, kOven) {}

// Collects the file names of the kitchen, both tables, the oven and the later steps. Names repeat,
// such as the one tool picture used six times in kPizzaTools, so duplicates are removed at the
// end.
std::vector<std::string> PizzaView::pictures() {
    std::vector<std::string> files = StationFrame::pictures(kKitchen, {kOvenInside.view(), kObjects.view()});
    Appliance::addPictures(files, kOven);
    addStepPictures(files);
    return StationFrame::unique(std::move(files));
}

void PizzaView::build() {
    frame_.buildKitchen();
    oven_.buildBack();
    buildObjects(kOvenInside.view());
    oven_.buildFront();
    buildObjects(kObjects.view());
    // The same callback serves both bakes; the flags, not the callback, tell them apart when the
    // door is opened.
    oven_.onFinished([this] { bakeFinished(); });
    setUpRolling();

    // The first tool grows in and its hint follows once it can be touched.
    toolThumb(0)->runAction(after(
        0.6f, seq({playing("pop_up_open 2.mp3"), ScaleTo::create(0.2f, 1), then([this] { ShowHint(1); })})));
    workingTool(0)->runAction(after(0.6f, ScaleTo::create(0.2f, 1)));
}

// ---------------------------------------------------------------------------------------------
// Hints: each reads where its objects are when it is called.

void PizzaView::ShowHint(int n) {
    // Only hints 1 and 13 search for something that can be picked. The others point at fixed
    // objects without checking that they are offered, so the caller must choose the right moment.
    Node* plate = node(PizzaPlate);
    switch (n) {
        case 1:
            if (Node* thumb = frame_.firstPickable(ToolThumb0, 9)) {
                frame_.hideHand();
                frame_.showHand(thumb, node(BowlBack));
            }
            break;
        case 2:
            // An arrow without a hand: this one is shown while a tool is already held and only the
            // target matters.
            frame_.pointArrowAt(node(BowlBack));
            break;
        case 3:
            frame_.showHand(node(BowlBack), toolThumb(8));
            break;
        case 4:
            frame_.showHand(node(BowlDough), node(BoardDough));
            break;
        case 5:
            frame_.showHand(node(RollingPin), node(BoardDough));
            break;
        case 6:
            frame_.showHand(node(BoardDough), plate);
            break;
        case 7:
            frame_.showTap(StationFrame::worldPosition(oven_.door()), 0.0f, 1.0f, -2, 0);
            break;
        case 8:
            // On the way in, the oven plate may still be hidden; its node is used only to mark the
            // place where the pizza goes.
            frame_.showHand(plate, node(OvenPlate));
            break;
        case 9:
            frame_.showTap(StationFrame::worldPosition(oven_.switchSprite()), 0.0f, 1.0f, -2, 0);
            break;
        case 10:
            frame_.showHand(node(OvenPlate), plate);
            break;
        case 11:
            frame_.showHand(pizzaTool(0), plate);
            break;
        case 12:
            frame_.showHand(pizzaTool(1), plate);
            break;
        case 13:
            // Every kind in turn: the hand left running is that of the last kind still waiting.
            for (int k = 1; k <= 4; ++k) {
                Node* piece = frame_.firstPickable(VegetablePiece1 + (k - 1) * 4, 4);
                if (!piece) continue;
                frame_.hideHand();
                frame_.showHand(piece, plate);
            }
            break;
        case 14:
            frame_.showHand(node(FryTool), plate);
            break;
        case 15:
            frame_.showHand(pizzaTool(7), plate);
            break;
        case 16:
            frame_.showHand(pizzaTool(8), plate);
            break;
        case 17:
            frame_.showHand(node(OvenPlate), frame_.hobCap());
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------------------------------------
// Touch began: the tool thumbs, then one chain where the first match wins, then the toppings.

bool PizzaView::onTouchBegan(Touch*, Event*) {
    pickToolThumb();
    pickFromChain();
    pickToppings();
    return true;
}

// There is no stop at the first match: if thumbs overlap, the last one under the finger sets
// toolIndex, and with it the tool that is dragged and sent home.
void PizzaView::pickToolThumb() {
    for (int i = 0; i < 9; ++i) {
        if (!frame_.canPick(toolThumb(i))) continue;
        Tap_Sound();
        isToolHeld = true;
        toolIndex = i + 1;
        frame_.hideHand();
        ShowHint(2);
        // The first tool has a picture of its own in hand, put on at the touch and not at the
        // first move; returnTool takes it off again.
        if (toolIndex == 1) workingTool(0)->setTexture("DonutView_UseToo1_1.png");
    }
}

// Movable items are asked before the oven, so a plate standing in front of the door is picked up
// and the door stays as it is. The oven plate and the first two pizza tools come last.
void PizzaView::pickFromChain() {
    if (frame_.canPick(node(BowlBack))) {
        Tap_Sound();
        isBowlHeld = true;
        frame_.hideHand();
    } else if (frame_.canPick(node(BowlDough))) {
        Tap_Sound();
        frame_.hideHand();
        isBowlDoughHeld = true;
    } else if (frame_.canPick(node(RollingPin))) {
        Tap_Sound();
        isRollingPinHeld = true;
        sprite(RollingPin)->setTexture("DonutView_UseToo13_1.png");
        frame_.hideHand();
    } else if (frame_.canPick(node(BoardDough))) {
        Tap_Sound();
        isBoardDoughHeld = true;
        frame_.hideHand();
    } else if (frame_.canPick(node(PizzaPlate))) {
        Tap_Sound();
        isPizzaPlateHeld = true;
        frame_.hideHand();
    } else {
        // The oven hides the hand before each door or switch tap.
        switch (oven_.tap()) {
            case Appliance::Tap::Opened:
                // Each oven result but None returns here, so one touch cannot work the door and
                // also lift the plate behind it.
                doorOpened();
                return;
            case Appliance::Tap::Closed:
                // With the door shut, the switch is the next thing to tap.
                ShowHint(9);
                return;
            case Appliance::Tap::Started:
                bakeStarted();
                return;
            case Appliance::Tap::None:
                break;
        }
        // Once isBaseMoved is set the oven plate is not taken any more, whatever its opacity.
        if (frame_.canPick(node(OvenPlate)) && !isBaseMoved) {
            Tap_Sound();
            isOvenPlateHeld = true;
            frame_.hideHand();
        } else if (frame_.canPick(pizzaTool(0))) {
            Tap_Sound();
            isPTool1Held = true;
            frame_.hideHand();
            pizzaTool(0)->setTexture("PizzaView_PTool1_1.png");
        } else if (frame_.canPick(pizzaTool(1))) {
            Tap_Sound();
            isPTool2Held = true;
            frame_.hideHand();
        }
    }
}

void PizzaView::pickToppings() {
    // Pieces may overlap: the last one under the finger is taken. The hint keeps running.
    for (int k = 1; k <= 4; ++k)
        for (int p = 1; p <= 4; ++p) {
            if (!frame_.canPick(vegetablePiece(k, p))) continue;
            Tap_Sound();
            isVegHeld = true;
            // Kind and piece both count from 1. They are kept apart because the home of a dropped
            // piece is looked up by both in onTouchEnded.
            heldVegKind = k;
            heldVegPiece = p;
        }
    // A second chain of its own: the fry tool, then pizza tools 7 and 8, and only the first one
    // under the finger is held.
    if (frame_.canPick(node(FryTool))) {
        Tap_Sound();
        isFryToolHeld = true;
        frame_.hideHand();
    } else if (frame_.canPick(pizzaTool(7))) {
        Tap_Sound();
        isPTool3Held = true;
        frame_.hideHand();
    } else if (frame_.canPick(pizzaTool(8))) {
        Tap_Sound();
        isPTool4Held = true;
        frame_.hideHand();
    }
}

// The door opens onto whatever the oven holds: the baked pizza to serve, the baked base to take
// out, or nothing yet (the plate goes in). The second bake is asked first: its bake has set
// isBaked too, and the base's branch would send the hand from the oven to where the pizza
// already is. Only the plate that is on show is offered: after the first bake it lies hidden
// on the board.
void PizzaView::doorOpened() {
    if (isSecondBake) {
        // If this stayed set, a plate dropped on the way out would take the first branch in
        // onTouchEnded and show hint 10 instead of 17.
        isBaked = false;
        node(PizzaPlate)->setOpacity(255);
        ShowHint(17);
    } else if (isBaked) {
        // Cleared so that the next opening, with the base already out and no second bake begun,
        // falls to the last branch and asks for the plate to go in.
        isBaked = false;
        node(OvenPlate)->setOpacity(255);
        ShowHint(10);
    } else {
        node(PizzaPlate)->setOpacity(255);
        ShowHint(8);
    }
}

// The oven runs (switch, glow, clock); the topped pizza shows baked from the start.
void PizzaView::bakeStarted() {
    // The first bake changes its picture at the end, in bakeFinished. Only the second one changes
    // here, at the start.
    if (!isSecondBake) return;
    isBaked = false;
    // One baked picture now stands for the whole pizza, so the 4 x 4 toppings and the five layers
    // that lay on it are hidden; otherwise they would still show unbaked on top.
    sprite(PlatePizza)->setTexture("PizzaView_PlatePizzaReady.png");
    for (int s = VegetableTopping1; s < VegetableTopping1 + 16; ++s) node(s)->setVisible(false);
    for (int i = 1; i <= 5; ++i) pizzaLayer(i)->setVisible(false);
}

// Sends the player to the door and sets isBaked, which doorOpened reads to tell a bake that is
// done from an oven still to be filled.
void PizzaView::bakeFinished() {
    sprite(OvenPlatePizza)->setTexture("PizzaView_PlatePizzaFry.png");
    ShowHint(7);
    isBaked = true;
}

// ---------------------------------------------------------------------------------------------
// Touch ended: a drag still on was dropped outside its target; its item goes back and the
// step's hint shows again.

void PizzaView::onTouchEnded(Touch*, Event*) {
    if (isToolHeld) {
        // The tool flies home first, and only then does returnTool show its thumb and the hint.
        // The flag is dropped at once, so the next touch starts without it.
        StationFrame::returnHome(workingTool(toolIndex - 1), kToolHomes[size_t(toolIndex - 1)], 0,
                                 [this] { returnTool(); });
        isToolHeld = false;
    } else if (isBowlHeld) {
        // Swaps the spoon in hand for the one standing in the bowl, which is how the bowl looked
        // before it was picked up.
        workingTool(8)->setVisible(false);
        sprite(BowlSpoon)->setVisible(true);
        ShowHint(3);
        frame_.hideArrow();
        isBowlHeld = false;
    } else if (isBowlDoughHeld) {
        node(BowlDough)->setVisible(false);
        node(BowlMix)->setVisible(true);
        // Moved back before ShowHint(4) is called, because that hint starts its hand from wherever
        // the dough is at that moment. The board dough below follows the same order.
        node(BowlDough)->setPosition(kBowlDoughAt);
        frame_.hideArrow();
        isBowlDoughHeld = false;
        ShowHint(4);
    } else if (isRollingPinHeld) {
        StationFrame::returnHome(node(RollingPin), kRollingPinAt, 0, {}, "DonutView_ToolThumb13.png");
        isRollingPinHeld = false;
        frame_.hideArrow();
        ShowHint(5);
    } else if (isBoardDoughHeld) {
        node(BoardDough)->setPosition(kBoardDoughAt);
        isBoardDoughHeld = false;
        ShowHint(6);
    } else if (isPizzaPlateHeld) {
        Node* plate = node(PizzaPlate);
        // The order of these tests matters, since more than one flag can be set. They find where
        // the plate came from: the oven after a bake, the board once topped, the oven again in the
        // second bake, or its first waiting place.
        if (isBaked) {
            ShowHint(10);
            plate->setPosition(kOvenPlateAt);
        } else if (isToppingDone) {
            // Taken from the board's present position, 30 above it, so the plate lands on the
            // board wherever that stands.
            plate->setPosition(node(Board)->getPosition() + Vec2{0, 30});
            ShowHint(8);
        } else if (isSecondBake) {
            plate->setPosition(kOvenPlateAt);
            // Lower than the 2 the plate was built with, so it goes back behind the things drawn
            // at 1 and above.
            plate->setLocalZOrder(0);
            ShowHint(17);
        } else {
            plate->setPosition(kPlateWaitsAt);
            ShowHint(8);
        }
        isPizzaPlateHeld = false;
    } else if (isOvenPlateHeld) {
        node(OvenPlate)->setPosition(kOvenPlateAt);
        node(OvenPlate)->setLocalZOrder(0);
        ShowHint(10);
        isOvenPlateHeld = false;
    } else if (isPTool1Held) {
        // pickFromChain gave this tool another picture in hand, so the resting one is passed
        // along. The tool in the next branch was picked up without a change and only needs its
        // position.
        StationFrame::returnHome(pizzaTool(0), kPizzaToolHomes[0], 0, {}, "PizzaView_PTool1.png");
        ShowHint(11);
        isPTool1Held = false;
    } else if (isPTool2Held) {
        pizzaTool(1)->setPosition(kPizzaToolHomes[1]);
        ShowHint(12);
        isPTool2Held = false;
    } else if (isVegHeld) {
        Sprite* piece = vegetablePiece(heldVegKind, heldVegPiece);
        // Both indexes are one lower than the numbers kept at the pick: kind 2, piece 3 goes back
        // to kVegetableHomes[1][2].
        piece->setPosition(kVegetableHomes[size_t(heldVegKind - 1)][size_t(heldVegPiece - 1)]);
        // Pieces of one kind stack in piece order.
        piece->setLocalZOrder(heldVegPiece);
        isVegHeld = false;
        ShowHint(13);
    } else if (isFryToolHeld) {
        node(FryTool)->setPosition(kFryToolAt);
        node(FryTool)->setLocalZOrder(2);
        isFryToolHeld = false;
        ShowHint(14);
    } else if (isPTool3Held || isPTool4Held) {
        // The flags for tools 3 and 4 stand for slots 7 and 8. One branch serves both; the slot
        // chooses the home, the picture and the hint, 15 or 16.
        int slot = isPTool3Held ? 7 : 8;
        StationFrame::returnHome(pizzaTool(slot), kPizzaToolHomes[size_t(slot)], 0, {},
                                 slot == 7 ? "PizzaView_PTool3.png" : "PizzaView_PTool4.png");
        pizzaTool(slot)->setLocalZOrder(10);
        isPTool3Held = isPTool4Held = false;
        ShowHint(slot == 7 ? 15 : 16);
    }
}

// The tool is home again: its thumb shows, and the tools with a look of their own in hand take
// their resting look back.
void PizzaView::returnTool() {
    // The thumb has to be visible again before hint 1 is asked for, because that hint searches the
    // thumbs for one that can be picked.
    toolThumb(toolIndex - 1)->setVisible(true);
    ShowHint(1);
    frame_.hideArrow();
    // These numbers are slots plus one. 8 is slot 7, the mixer, which shows only in hand. 5 is
    // slot 4, the bowl tool, which rests beside its thumb at 1172, 434 and not at the kToolHomes
    // place it has just flown to. 1 is slot 0, which gets its resting picture back.
    if (toolIndex == 8) workingTool(7)->setVisible(false);
    if (toolIndex == 5) workingTool(4)->setPosition(1172, 434);
    if (toolIndex == 1) workingTool(0)->setTexture("DonutView_UseToo1.png");
}
