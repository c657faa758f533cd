// The ice cream station's objects and set-up; its steps are in IceCreamViewSteps.cpp.
#include "stations/icecream/IceCreamView.h"

#include "common/GameState.h"
#include "common/GameUtils.h"
#include "engine/scene/Sprite.h"
#include "stations/frame/StationActions.h"

using namespace engine;
using namespace steps;
using I = IceCreamView;

namespace {

// Used as scaleY by streams 2 to 6 while their scaleX stays 1, so those pictures get longer but
// not wider. Streams 1 and 7 keep their natural height.
constexpr float kStream = 1.5f;  // pour streams are stretched this much downwards

// What the freezer holds from the start: the bowl that comes out frozen, hidden until the big
// bowl goes in.
constexpr auto kInFreezer = [] {
    // Kept apart from kObjects because build() has to place these rows between the freezer's back
    // and its front. Within the table a parent row comes before its children, as FrozenBowl does
    // here.
    ObjectTable<4> t;
    // The same back and front pictures as BigBowl, at 0.6 of the size. Children are placed in the
    // bowl's own unscaled space, so the front can use {126, 114} in both tables; here that offset
    // shows as about {76, 68}.
    t.add({.slot = I::FrozenBowl,
           .file = "IceCreamView_BigBowlBack.png",
           .position = I::kFrozenBowlAt,
           .scaleX = 0.6f,
           .scaleY = 0.6f,
           .opacity = 254,
           .visible = false});
    // Visible but fully transparent, so raising the opacity is enough to bring the cream in.
    t.add({.slot = I::FrozenBowlCream,
           .file = "IceCreamView_BigBowlCream1.png",
           .parent = I::FrozenBowl,
           .position = {128, 140},
           .opacity = 0});
    t.add({.slot = I::FrozenBowlMixture,
           .file = "IceCreamView_BigBowlAnim5.png",
           .parent = I::FrozenBowl,
           .position = {128, 140}});
    t.add({.slot = I::FrozenBowlFront,
           .file = "IceCreamView_BigBowlFront.png",
           .parent = I::FrozenBowl,
           .position = {126, 114}});
    return t;
}();

// Offsets inside PanBack, in the order of PanContents1 to 3, so the contents travel with the pan.
// kBigBowlContents does the same for BigBowl.
constexpr Vec2 kPanContents[3] = {{146, 142}, {146, 146}, {150, 146}};
constexpr Vec2 kBigBowlContents[3] = {{130, 140}, {128, 150}, {126, 172}};
// Unlike the contents above, balls and marks have no parent row, so these are positions on the
// station layer.
constexpr Vec2 kBalls[3] = {{572, 274}, {674, 270}, {604, 232}};
constexpr Vec2 kMarks[3] = {{900, 516}, {900, 476}, {900, 544}};

// Scale 0 = grows in later; opacity 254 = on screen, not yet usable; off screen = moves in later.
constexpr auto kObjects = [] {
    // 44 of the 48 rows are filled. view() spans only the filled ones, so spare capacity builds
    // nothing, while an add beyond the capacity cannot be evaluated as a constant and stops the
    // build.
    ObjectTable<48> t;
    t.add({.slot = I::SmallBowl,
           .file = "IceCreamView_SmallBowlBack.png",
           .position = {690, 244},
           .z = 1,
           .opacity = 254});
    t.add({.slot = I::SmallBowlContents1,
           .file = "IceCreamView_SmallBowlItem1.png",
           .parent = I::SmallBowl,
           .position = {96, 106},
           .z = 1,
           .scaleX = 0,
           .scaleY = 0});
    t.add({.slot = I::SmallBowlContents2,
           .file = "IceCreamView_SmallBowlItem2.png",
           .parent = I::SmallBowl,
           .position = {100, 112},
           .z = 1,
           .scaleX = 0,
           .scaleY = 0});
    t.add({.slot = I::SmallBowlMixture,
           .file = "IceCreamView_SmallBowAnim1.png",
           .parent = I::SmallBowl,
           .position = {98, 116},
           .z = 1,
           .visible = false});
    t.add({.slot = I::SmallBowlFront,
           .file = "IceCreamView_SmallBowlFront.png",
           .parent = I::SmallBowl,
           .position = {94, 96},
           .z = 1});
    // Tool i takes slot Tool1 + i - 1 and entry i - 1 of kTools, so tool 9 reads kTools[8]; the
    // slots must stay consecutive and in the order of that array. Scale 0 hides a tool, and
    // opacity 254 makes canPick() refuse it even after it has grown.
    for (int i = 1; i <= 9; ++i)
        t.add({.slot = I::Tool1 + i - 1,
               .file = I::kTools[size_t(i - 1)].picture,
               .position = I::kTools[size_t(i - 1)].home,
               .z = 1,
               .scaleX = 0,
               .scaleY = 0,
               .opacity = 254});
    t.add({.slot = I::Stream1,
           .file = "IceCreamView_ToolThumb1_3.png",
           .position = {684, 308},
           .z = 20,
           .visible = false,
           .loop = {"IceCreamView_ToolThumb1_3.png", "IceCreamView_ToolThumb1_4.png"}});
    t.add({.slot = I::Stream2,
           .file = "DonutView_UseToo5_2.png",
           .position = {700, 388},
           .z = 30,
           .scaleY = kStream,
           .visible = false});
    // This row and the next two are never drawn; they only provide a position and a box. The
    // picture's size therefore matters, not its look.
    t.add({.slot = I::TouchProbe, .file = "CloseNormal.png", .position = {0, 0}, .z = 10, .visible = false});
    t.add({.slot = I::CapRest, .file = "CloseNormal.png", .position = {408, 84}, .z = 10, .visible = false});
    // Scale 2 doubles the width and height of the zone's box.
    t.add({.slot = I::StirringZone,
           .file = "CloseNormal.png",
           .position = {694, 272},
           .z = 10,
           .scaleX = 2,
           .scaleY = 2,
           .visible = false});
    // Waits far below the screen. The contents, bubbles, steam and front are its children, so
    // moving this one node brings the whole pan in.
    t.add({.slot = I::PanBack, .file = "IceCreamView_PanBack.png", .position = {774, -900}, .opacity = 254});
    // The number replaces "%d": i = 2 gives IceCreamView_PanItem2.png at {146, 146} in slot
    // PanContents1 + 1.
    for (int i = 1; i <= 3; ++i)
        t.add({.slot = I::PanContents1 + i - 1,
               .file = "IceCreamView_PanItem%d.png",
               .number = i,
               .parent = I::PanBack,
               .position = kPanContents[i - 1],
               .scaleX = 0,
               .scaleY = 0});
    t.add({.slot = I::PanBubbles,
           .file = "IceCreamView_PanBubble.png",
           .parent = I::PanBack,
           .position = {146, 142},
           .z = 1,
           .visible = false});
    t.add({.slot = I::PanSteam,
           .file = "IceCreamView_PanSmok.png",
           .parent = I::PanBack,
           .position = {146, 142},
           .z = 1,
           .visible = false});
    t.add({.slot = I::PanFront,
           .file = "IceCreamView_PanFront.png",
           .parent = I::PanBack,
           .position = {232, 120},
           .z = 1});
    t.add({.slot = I::Stream3,
           .file = "IceCreamView_SmallBowDrop1.png",
           .position = {694, 330},
           .z = 30,
           .scaleY = kStream,
           .visible = false});
    t.add({.slot = I::Stream4,
           .file = "DonutView_UseToo3_2.png",
           .position = {674, 346},
           .z = 30,
           .scaleY = kStream,
           .visible = false});
    t.add({.slot = I::BigBowl,
           .file = "IceCreamView_BigBowlBack.png",
           .position = {690, -900},
           .z = 1,
           .opacity = 254});
    for (int i = 1; i <= 3; ++i)
        t.add({.slot = I::BigBowlContents1 + i - 1,
               .file = "IceCreamView_BigBowlItem%d.png",
               .number = i,
               .parent = I::BigBowl,
               .position = kBigBowlContents[i - 1],
               .scaleX = 0,
               .scaleY = 0});
    t.add({.slot = I::BigBowlFront,
           .file = "IceCreamView_BigBowlFront.png",
           .parent = I::BigBowl,
           .position = {126, 114}});
    t.add({.slot = I::Stream5,
           .file = "IceCreamView_PanDropAnim1.png",
           .position = {694, 336},
           .z = 30,
           .scaleY = kStream,
           .visible = false,
           .loop = {"IceCreamView_SmallBowDrop1.png", "IceCreamView_SmallBowDrop2.png"}});
    t.add({.slot = I::Stream6,
           .file = "IceCreamView_ToolThumb3_3.png",
           .position = {698, 348},
           .z = 30,
           .scaleY = kStream,
           .visible = false});
    t.add({.slot = I::Stream7,
           .file = "IceCreamView_ToolThumb4_3.png",
           .position = {698, 350},
           .z = 30,
           .visible = false,
           .loop = {"IceCreamView_ToolThumb4_3.png", "IceCreamView_ToolThumb4_4.png"}});
    t.add({.slot = I::Plate, .file = "IceCreamView_Plate.png", .position = {608, -900}, .z = 2});
    // Balls and marks alternate in the slots: i = 2 puts its ball at Ball1 + 2 and its mark at
    // Ball1 + 3. Walking consecutive slots from Ball1 therefore meets both kinds; the balls alone
    // are two slots apart.
    for (int i = 1; i <= 3; ++i) {
        t.add({.slot = I::Ball1 + 2 * (i - 1),
               .file = "IceCreamView_IceCreamBall%d.png",
               .number = i,
               .position = kBalls[i - 1],
               .z = 2,
               .visible = false});
        t.add({.slot = I::Ball1 + 2 * (i - 1) + 1,
               .file = "IceCreamView_BigBowlCreamHall%d.png",
               .number = i,
               .position = kMarks[i - 1],
               .z = 2,
               .visible = false});
    }
    t.add({.slot = I::Scoop, .file = "IceCreamView_ToolThumb5.png", .position = I::kScoopAway, .z = 2});
    return t;
}();
// Four freezer rows and 44 others make 48. The comparison is of totals, so a new row needs a new
// slot and a removed row takes its slot with it.
static_assert(kInFreezer.count + kObjects.count == I::kSlotCount, "every slot is built exactly once");

// Shared by the constructor and pictures(), so the kitchen that is built and the pictures listed
// for it agree. At opacity 254 the hob cap is shown but canPick() refuses it.
constexpr KitchenLayout kKitchen{
    .hobCap = "Comman_Cap1.png", .hobCapPosition = I::kHobCapAt, .hobCapOpacity = 254, .fireVisible = false};

constexpr std::array<const char*, 2> kCustardDrops = {"IceCreamView_SmallBowDrop1.png",
                                                      "IceCreamView_SmallBowDrop2.png"};

}  // namespace

// The 50 replaces the hint hand's default z-order of 100. The freezer can take frame_ here because
// the Station base, which owns the frame, is constructed before this class's members.
IceCreamView::IceCreamView()
    : Station(kSlotCount, {&IceCreamView_Hint, &IceCreamSetting, &IceCreamEntry, 50},
               kKitchen,
               {.handRepeat = -1, .arrowAbove = 0, .arrowScale = 1.0f, .arrowRepeat = -1},
               {.holdOn = HoldOn::Layer, .cancelIsLift = true}),
      freezer_(this, frame_, kFreezer) {}

// createScene() calls this before a station exists, so it can draw only on constants and static
// functions. A picture that code swaps in, rather than a table row, has to be added here by hand;
// duplicates may be added freely, since unique() runs last.
std::vector<std::string> IceCreamView::pictures() {
    std::vector<std::string> files = StationFrame::pictures(kKitchen, {kInFreezer.view(), kObjects.view()});
    Appliance::addPictures(files, kFreezer);
    StationFrame::addPictures(files, {kCustardDrops[0], kCustardDrops[1]});
    addStepPictures(files);
    return StationFrame::unique(std::move(files));
}

void IceCreamView::build() {
    // The ball count starts at 1 (member initialiser); the other counters at zero.
    frame_.buildKitchen();
    // Back, bowl, front: the frozen bowl is built between the two halves of the freezer so that it
    // sits inside it.
    freezer_.buildBack();
    buildObjects(kInFreezer.view());
    freezer_.buildFront();
    // Has to come before everything below, which looks up nodes by slot: Stream1 for its second
    // loop and the tools for their entrance.
    buildObjects(kObjects.view());
    // Stream 1 also runs the custard drops, later in the set-up, so it shows the pictures of both.
    StationFrame::loopFrames(sprite(Stream1), {kCustardDrops[0], kCustardDrops[1]}, 0.2f);
    // Runs when the freezer reports that it has finished, not during set-up, so the door's
    // position is read at that moment. The tapping hand then repeats until it is hidden.
    freezer_.onFinished([this] {
        frozen = 1;
        frame_.showTap(at(freezer_.door()));
    });
    setUpWhisking();

    // The first three tools grow in; only the first is offered.
    tool(1)->runAction(after(0.7f, seq({ScaleTo::create(0.2f, 1), playing("pop_up_close.mp3"), then([this] {
                                           // Going from 254 to 255 is what lets canPick() accept
                                           // the tool. It happens after the 0.7 s wait and the 0.2
                                           // s growth, so nothing can be picked up before about
                                           // 0.9 s.
                                           tool(1)->setOpacity(255);
                                           ShowHint(1);
                                       })})));
    // Tools 2 and 3 appear together with tool 1 but keep opacity 254, so they can be seen and not
    // picked. Tools 4 to 9 stay at scale 0.
    for (int i : {2, 3}) tool(i)->runAction(after(0.7f, ScaleTo::create(0.2f, 1)));
}

// Turns the Target value into the node built for it. For the pan and the bowls this is the back
// picture, the parent of all the other parts, so its position is that of the whole vessel.
Node* IceCreamView::targetOf(Target t) const {
    switch (t) {
        case Target::SmallBowl:
            return node(SmallBowl);
        case Target::Pan:
            return node(PanBack);
        case Target::BigBowl:
            return node(BigBowl);
    }
    // Reached only by a value outside the three cases. With no default label, a compiler that
    // checks enum switches can point out a newly added Target.
    return nullptr;
}
