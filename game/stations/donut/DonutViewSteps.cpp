// The donut station's step machine. There is no step variable: which items have opacity 255,
// which are shown and which have grown in decide what the child can do next.
#include <array>
#include <string>

#include "common/GameState.h"
#include "common/GameUtils.h"
#include "common/Hand_Indication.h"
#include "engine/actions/Action.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "stations/donut/DonutView.h"
#include "stations/frame/KitchenTools.h"
#include "stations/frame/StationActions.h"

using namespace engine;
using namespace steps;

namespace {

constexpr float kAbove = 60;  // tools ride this far above the finger
// The size given to pressBox in roll() for the part of the pin that has to touch the dough.
constexpr Size kPinPress{100, 50};

// What a tool does over the bowl.
enum class Pour : uint8_t { Sugar, Stream, Salt, Eggs, Mixer, Spoon };

// How the next tool is offered once this one is in.
enum class Offer : uint8_t {
    // thumb i + 1: after `offerAfter` it pops, is enabled and grows in, then its hint.
    PopThenHint,
    // thumb i + 1: after `offerAfter` it pops, is enabled, its hint shows and it grows in.
    PopAndHint,
    // thumb i + 1 is enabled and its hint shows once this tool has left.
    WhenGone,
    // Used by the spoon, the last tool. Its follow-up is takeSpoonOut, not another thumb.
    None,
};

// One row per tool, in the order the child uses them.
struct ToolUse {
    // Picks the case in useTool's switch; the other fields hold the timings and pictures that the
    // cases share.
    Pour pour;
    Vec2 at;                          // where it is put over the bowl
    const char* pouring = nullptr;    // its picture while it pours (nullptr: keeps its own)
    const char* sound = nullptr;      // played as it lands
    int stream = -1;                  // slot of its pour stream
    Vec2 streamAt{-1, -1};            // where the stream is put first, when it moves
    // The two pictures handed to pourStream; they stay null for tools without a stream.
    std::array<const char*, 2> streamFrames{};
    int contents = 0;                 // bowl contents that grow in (0: none)
    float contentsGrow = 0;           // in this many seconds, after 0.2 s
    float leaveAfter = 0;             // then it goes by `leaveBy` in 1 s
    Vec2 leaveBy{};
    const char* left = nullptr;       // its picture as it goes
    // Seconds passed to praise(). The mixer sets 6 to match its leaveAfter, so the praise comes as
    // the blending ends.
    float praiseDelay = 1.0f;
    Offer offer = Offer::None;
    float offerAfter = 0;
    // Thumbs and tools that grow in (without being offered) `growAfter` s after the landing.
    int growThumbs[2] = {0, -1};
    // Inclusive ranges, first to last. The default {0, -1} is empty, so the loops in offerNextTool
    // do nothing; {6, 6} means just tool 6.
    int growTools[2] = {0, -1};
    float growAfter = 0;
};

// Marks "leave it where it is". It equals the default of streamAt, so a row that names no stream
// position keeps the one the stream already has.
constexpr Vec2 kStay{-1, -1};

// Tool i is row i - 1. Times count from the landing. Tool 2, for example: its contents grow from
// 0.2 s to 1.2 s, it starts to leave at 3 s and is gone at 4 s, and then thumb 3 is enabled. Thumb
// 3 has to be grown by then, which row 1 took care of. When changing a time, check the rows before
// and after it.
constexpr std::array<ToolUse, 11> kToolUses = {{
    {.pour = Pour::Sugar, .at = {804, 522}, .sound = "flourPouring.mp3", .contents = 1, .contentsGrow = 1,
     .leaveAfter = 2, .leaveBy = {1400, 0}, .offer = Offer::PopThenHint, .offerAfter = 3,
     .growThumbs = {3, 4}, .growTools = {2, 4}, .growAfter = 3},
    {.pour = Pour::Stream, .at = {590, 428}, .pouring = "DonutView_UseToo2_1.png", .sound = "flour pour.mp3",
     .stream = DonutView::FlourStream, .streamFrames = {"DonutView_UseToo3_2.png", "DonutView_UseToo3_3.png"},
     .contents = 2, .contentsGrow = 1, .leaveAfter = 3, .leaveBy = {-1200, 0}, .left = "DonutView_UseToo2.png",
     .offer = Offer::WhenGone},
    {.pour = Pour::Stream, .at = {732, 446}, .pouring = "DonutView_UseToo3_1.png", .sound = "flour pour.mp3",
     .stream = DonutView::FlourStream, .streamAt = {690, 356},
     .streamFrames = {"DonutView_UseToo3_2.png", "DonutView_UseToo3_3.png"}, .leaveAfter = 3,
     .leaveBy = {1200, 0}, .left = "DonutView_UseToo3.png", .offer = Offer::WhenGone},
    {.pour = Pour::Stream, .at = {732, 446}, .pouring = "DonutView_UseToo4_1.png", .sound = "flour pour.mp3",
     .stream = DonutView::FlourStream, .streamAt = {712, 350},
     .streamFrames = {"DonutView_UseToo3_2.png", "DonutView_UseToo3_3.png"}, .leaveAfter = 3,
     .leaveBy = {1200, 0}, .left = "DonutView_UseToo4.png", .offer = Offer::WhenGone, .growThumbs = {5, 7},
     .growTools = {5, 7}, .growAfter = 3},
    {.pour = Pour::Stream, .at = {784, 578}, .pouring = "DonutView_UseToo5_1.png", .sound = "oil  pour.mp3",
     .stream = DonutView::OilStream5, .streamFrames = {"DonutView_UseToo5_3.png", "DonutView_UseToo5_2.png"},
     .contents = 3, .contentsGrow = 2, .leaveAfter = 3, .leaveBy = {1200, 0}, .left = "DonutView_UseToo5.png",
     .offer = Offer::PopAndHint, .offerAfter = 4, .growTools = {6, 6}, .growAfter = 4},
    {.pour = Pour::Stream, .at = {796, 502}, .pouring = "DonutView_UseToo6_1.png", .sound = "oil  pour.mp3",
     .stream = DonutView::OilStream6, .streamFrames = {"DonutView_UseToo6_2.png", "DonutView_UseToo6_3.png"},
     .contents = 4, .contentsGrow = 2, .leaveAfter = 3, .leaveBy = {1200, 0}, .left = "DonutView_UseToo6.png",
     .offer = Offer::PopAndHint, .offerAfter = 4, .growTools = {7, 7}, .growAfter = 4},
    {.pour = Pour::Salt, .at = {720, 498}, .pouring = "DonutView_UseToo7_1.png", .sound = "salt.mp3",
     .leaveAfter = 3, .leaveBy = {1200, 0}, .left = "DonutView_UseToo7.png", .offer = Offer::PopAndHint,
     .offerAfter = 4, .growTools = {8, 8}, .growAfter = 4},
    {.pour = Pour::Stream, .at = {788, 544}, .pouring = "DonutView_UseToo8_1.png", .sound = "oil  pour.mp3",
     .stream = DonutView::OilStream8, .streamFrames = {"DonutView_UseToo8_2.png", "DonutView_UseToo8_3.png"},
     .contents = 5, .contentsGrow = 2, .leaveAfter = 3, .leaveBy = {1200, 0}, .left = "DonutView_UseToo8.png",
     .offer = Offer::PopAndHint, .offerAfter = 4, .growTools = {9, 9}, .growAfter = 4},
    {.pour = Pour::Eggs, .at = {752, 404}, .pouring = "DonutView_UseToo9_1.png", .contents = 6,
     .contentsGrow = 2, .leaveAfter = 3, .leaveBy = {1200, 0}, .left = "DonutView_UseToo9.png",
     .offer = Offer::PopAndHint, .offerAfter = 4, .growTools = {10, 10}, .growAfter = 4},
    {.pour = Pour::Mixer, .at = {694, 468}, .leaveAfter = 6, .leaveBy = {1200, 0}, .left = "DonutView_UseToo10.png",
     .praiseDelay = 6.0f, .offer = Offer::PopAndHint, .offerAfter = 5, .growTools = {11, 11}, .growAfter = 5},
    {.pour = Pour::Spoon, .at = kStay, .praiseDelay = 0.0f},
}};

// Start of each drop in seconds after the landing. A drop takes 0.9 s (0.2 s growing, 0.7 s
// falling), so one is gone before the next begins.
constexpr float kEggDropsAt[3] = {0.2f, 1.2f, 2.2f};

// The pictures the steps below name themselves (the station test that plays the level through
// checks that none is missing here).
constexpr const char* kSwappedIn[] = {
    "DonutView_UseToo1_1.png",  "DonutView_UseToo13_1.png", "DonutView_UseToo13_2.png", "DonutView_UseToo10_1.png",
    "DonutView_UseToo10_2.png", "DonutView_UseToo14_2.png", "Aniamtion_02.png",         "Aniamtion_03.png",
    "Aniamtion_04.png",         "Aniamtion_05.png",         "Aniamtion_06.png",
};

// Makes a new action on each call. On an object already at full size, such as thumb 6 when it is
// offered, it changes nothing to see.
Action* growIn() {
    return ScaleTo::create(0.2f, 1);
}

}  // namespace

// Reads the same tool table the steps use, so a picture changed in a row is listed without further
// work. A picture named directly in a step has to be added to kSwappedIn by hand. Repeats are
// fine, since pictures() removes them.
void DonutView::addStepPictures(std::vector<std::string>& out) {
    for (const ToolUse& use : kToolUses)
        StationFrame::addPictures(out, {use.pouring, use.streamFrames[0], use.streamFrames[1], use.left});
    for (const char* f : kSwappedIn) out.emplace_back(f);
    StationFrame::addSeries(out, "DonutView_BowlAnim%d.png", 1, 8);
    StationFrame::addSeries(out, "DonutView_FryDonutAnim%d.png", 1, 4);
}

// ---------------------------------------------------------------------------------------------
// Touch handlers

bool DonutView::onTouchBegan(Touch*, Event*) {
    // Normally one thumb at most is at 255, because useTool lowers the used one before the next is
    // raised. The loop does not stop at a hit, so with two available the higher number would end
    // up in toolIndex.
    for (int i = 1; i <= 11; ++i) {
        if (frame_.canPick(toolThumb(i))) {
            StationFrame::playSound("tap button.mp3");
            toolDrag = 1;
            toolIndex = i;
            frame_.hideHand();
            frame_.pointArrowAt(node(BowlBack));
            // Tool 1 alone changes its picture on being picked up; onTouchEnded changes it back if
            // it is dropped.
            if (i == 1) toolInUse(1)->setTexture("DonutView_UseToo1_1.png");
        }
    }
    // Then the first of the other items that is available.
    if (frame_.canPick(node(BowlBack))) {
        StationFrame::playSound("tap button.mp3");
        frame_.hideHand();
        // The bowl is what the finger touches, but the spoon is what moves: this flag leads to
        // dragSpoonOut.
        bowlDrag = 1;
    } else if (frame_.canPick(node(DoughBall))) {
        StationFrame::playSound("tap button.mp3");
        frame_.hideHand();
        // The ball is still hidden at this point; the first move shows it and hides the batter in
        // the bowl.
        doughDrag = 1;
    } else if (frame_.canPick(node(RollingPin))) {
        StationFrame::playSound("tap button.mp3");
        frame_.hideHand();
        rollingPinDrag = 1;
        sprite(RollingPin)->setTexture("DonutView_UseToo13_1.png");
    } else if (frame_.canPick(node(Cutter))) {
        StationFrame::playSound("tap button.mp3");
        frame_.hideHand();
        cutterDrag = 1;
    } else if (frame_.canPick(node(Ring))) {
        StationFrame::playSound("tap button.mp3");
        frame_.hideHand();
        ringDrag = 1;
    } else if (frame_.canPick(frame_.hobCap())) {
        StationFrame::playSound("tap button.mp3");
        frame_.hideHand();
        // Can be reached once layRingOnTray has raised the cap to 255.
        knobDrag = 1;
    } else if (frame_.canPick(node(Turner))) {
        TapSound();
        frame_.hideHand();
        // No step raises the turner's opacity to 255. What keeps it out of the way before its turn
        // is its parking place far to the left.
        turnerDrag = 1;
    }
    // Returned even when nothing was picked. All drag flags are then 0, and the moved and ended
    // handlers do nothing.
    return true;
}

// Runs one handler per move. A handler that reaches its target clears its own flag, so the
// remaining moves of the same touch are ignored and onTouchEnded does not put the item back.
void DonutView::onTouchMoved(Touch*, Event*) {
    if (toolDrag)
        dragTool();
    else if (bowlDrag)
        dragSpoonOut();
    else if (doughDrag)
        dragDough();
    else if (rollingPinDrag)
        roll();
    else if (cutterDrag)
        dragCutter();
    else if (ringDrag)
        dragRing();
    else if (knobDrag)
        dragKnob();
    else if (turnerDrag)
        dragTurner();
}

// A drag still on when the finger lifts was dropped outside its target: put the item back and
// show the same step's hint again.
void DonutView::onTouchEnded(Touch*, Event*) {
    if (toolDrag) {
        int i = toolIndex;
        Sprite* tool = toolInUse(i);
        // The thumb was not used, so it is still at 255 and can be picked again as soon as it is
        // visible. Tool 1 also gets back the picture it lost in onTouchBegan.
        StationFrame::returnHome(tool, kToolHomes[size_t(i - 1)], 0, {},
                                 i == 1 ? "DonutView_UseToo1.png" : nullptr);
        tool->setLocalZOrder(0);
        // The mixer is the one tool whose table row starts hidden; the others stay visible at
        // home.
        if (i == 10) tool->setVisible(false);
        toolThumb(i)->setVisible(true);
        ShowHint(1);
        frame_.hideArrow();
        toolDrag = 0;
    }
    if (bowlDrag) {
        // Undoes dragSpoonOut: the carried spoon goes and the one in the bowl returns. The bowl is
        // still at 255, so the step can be tried again.
        toolInUse(11)->setVisible(false);
        sprite(SpoonInBowl)->setVisible(true);
        ShowHint(3);
        frame_.hideArrow();
        bowlDrag = 0;
    }
    if (doughDrag) {
        // The ball goes back to its hidden place over the bowl and the batter stands in for it
        // again. Its opacity stays 255, so it can be picked once more.
        sprite(DoughBall)->setVisible(false);
        sprite(Batter)->setVisible(true);
        sprite(DoughBall)->setPosition(kDoughBallHome);
        frame_.hideArrow();
        ShowHint(4);
        doughDrag = 0;
    }
    if (rollingPinDrag) {
        // The count is kept for the next drag.
        StationFrame::returnHome(sprite(RollingPin), kRollingPinHome, 0, {}, "DonutView_ToolThumb13.png");
        // By now the eleven thumbs are back at 254, so hint 1 finds nothing to point at and just
        // hides the hand before hint 5 shows it again. The cutter's branch does the same.
        ShowHint(1);
        frame_.hideArrow();
        ShowHint(5);
        rollingPinDrag = 0;
    }
    if (cutterDrag) {
        sprite(Cutter)->setPosition(kCutterHome);
        ShowHint(1);
        frame_.hideArrow();
        ShowHint(6);
        cutterDrag = 0;
    }
    if (ringDrag) {
        // The ring is dragged twice, first from the board and later from the tray; ringOnTray
        // tells which place and which hint to go back to.
        sprite(Ring)->setPosition(ringOnTray ? kRingOnTray : kRingHome);
        ShowHint(ringOnTray ? 9 : 7);
        frame_.hideArrow();
        ringDrag = 0;
    }
    if (knobDrag) {
        frame_.hobCap()->setPosition(kHobCapHome);
        ShowHint(8);
        knobDrag = 0;
    }
    if (turnerDrag) {
        // The arrow toward the tray would otherwise keep bouncing with nothing in hand.
        kitchen::putTurnerBack(frame_, turnerLift(), turnerArrowShown);
        ShowHint(10);
        turnerDrag = 0;
    }
}

// ---------------------------------------------------------------------------------------------
// Step 1: the eleven tools into the bowl

void DonutView::dragTool() {
    // The carried tool and its thumb are two sprites, swapped on each move. The tool is used as
    // soon as it overlaps the bowl, without waiting for the finger to lift.
    int i = toolIndex;
    Sprite* tool = toolInUse(i);
    frame_.follow(tool, {0, kAbove}, 10);
    tool->setVisible(true);
    toolThumb(i)->setVisible(false);
    if (StationFrame::overlaps(tool, node(BowlBack))) useTool(i);
}

// Applies the tool's row: position, picture, sound and contents at once, the pouring by kind, then
// the delayed exit and the next offer. Nothing here waits; the rest runs as actions whose times
// all start at this call.
void DonutView::useTool(int i) {
    const ToolUse& use = kToolUses[size_t(i - 1)];
    Sprite* tool = toolInUse(i);
    frame_.hideArrow();
    // Withdraws the thumb, so this tool can be neither picked nor hinted at again.
    toolThumb(i)->setOpacity(254);
    // Ends the drag while the finger is still down. Otherwise the next move would pull the tool
    // off its pouring place and use it a second time.
    toolDrag = 0;
    frame_.praise(StationFrame::worldPosition(node(BowlBack)), use.praiseDelay);

    if (use.at != kStay) tool->setPosition(use.at);
    if (use.pouring) tool->setTexture(use.pouring);
    if (use.sound) StationFrame::playSound(use.sound);
    // The item was built at scale 0, so growing it to 1 is what makes it appear.
    if (use.contents) bowlContents(use.contents)->runAction(after(0.2f, ScaleTo::create(use.contentsGrow, 1)));

    switch (use.pour) {
        case Pour::Sugar:
            sugarParticles()->resetSystem();
            // The scoop has no `left` picture, so its exit is set up here and not in the shared
            // block below. The sugar stops at 2 s and the scoop is gone at 3 s, which is when
            // thumb 2 is offered.
            tool->runAction(after(use.leaveAfter, seq({then([this] { sugarParticles()->stopSystem(); }),
                                                       MoveBy::create(1, use.leaveBy)})));
            break;
        case Pour::Stream: {
            Sprite* stream = sprite(use.stream);
            // Set before the stream runs. Tool 4, for instance, moves the flour from tool 3's
            // {690, 356} to {712, 350}.
            if (use.streamAt != kStay) stream->setPosition(use.streamAt);
            stream->runAction(kitchen::pourStream(use.streamFrames));
            break;
        }
        case Pour::Salt:
            saltParticles()->resetSystem();
            // Three shakes of 0.6 s end at 1.8 s, well before the exit at 3 s. Down and up cancel
            // out, so the shaker leaves from where it was put.
            tool->runAction(Repeat::create(
                seq({MoveBy::create(0.3f, {0, -50}), playing("salt.mp3"), MoveBy::create(0.3f, {0, 50})}), 3));
            break;
        case Pour::Eggs:
            for (int k = 1; k <= 3; ++k)
                eggDrop(k)->runAction(after(kEggDropsAt[k - 1], seq({growIn(), playing("drop.mp3"),
                                                                     MoveBy::create(0.7f, {0, -50}),
                                                                     Hide::create()})));
            break;
        case Pour::Mixer:
            // The batter takes the place of the six separate items, which are hidden in the same
            // step so they do not show through the animation.
            sprite(Batter)->setVisible(true);
            for (int c = 1; c <= 6; ++c) bowlContents(c)->setVisible(false);
            // Kept in a member because the exit action stops this sound 6 s later.
            blenderSound = kitchen::startMixer(
                tool, {.frames = {"DonutView_UseToo10_1.png", "DonutView_UseToo10_2.png"}});
            {
                // Seven pictures at 0.6 s take 4.2 s. That is over before the spoon is offered at
                // 5 s, so the animation cannot overwrite the eighth picture that takeSpoonOut
                // sets.
                Animation blend;
                for (int f = 1; f <= 7; ++f) blend.frames.push_back("DonutView_BowlAnim" + std::to_string(f) + ".png");
                blend.delayPerFrame = 0.6f;
                sprite(Batter)->runAction(Animate::create(blend));
            }
            break;
        case Pour::Spoon:
            takeSpoonOut();
            break;
    }

    // Everything but the sugar scoop and the spoon leaves the same way.
    if (use.left) {
        // Copied into locals and captured by value, because the action runs seconds after useTool
        // has returned.
        const char* left = use.left;
        bool mixer = use.pour == Pour::Mixer;
        tool->runAction(after(use.leaveAfter, seq({then([this, tool, left, mixer] {
                                                        tool->setTexture(left);
                                                        // Only the mixer's own loop: the praise
                                                        // that starts in this instant is heard.
                                                        if (mixer) StationFrame::stopSound(blenderSound);
                                                    }),
                                                    MoveBy::create(1, use.leaveBy),
                                                    use.offer == Offer::WhenGone ? then([this, i] {
                                                        // Used by tools 2, 3 and 4, which share the flour
                                                        // stream: the next one becomes available when the
                                                        // last has gone, 4 s after landing.
                                                        toolThumb(i + 1)->setOpacity(255);
                                                        ShowHint(1);
                                                    })
                                                                                 : nullptr})));
    }
    offerNextTool(i);
}

// Grows in the thumbs and tools listed in row i, then offers thumb i + 1 if the row asks for it
// here. The carried sprite of the next tool has to be grown no later than its thumb is enabled, or
// the child would drag something of scale 0.
void DonutView::offerNextTool(int i) {
    const ToolUse& use = kToolUses[size_t(i - 1)];
    for (int k = use.growThumbs[0]; k <= use.growThumbs[1]; ++k)
        toolThumb(k)->runAction(after(use.growAfter, growIn()));
    for (int k = use.growTools[0]; k <= use.growTools[1]; ++k)
        toolInUse(k)->runAction(after(use.growAfter, growIn()));
    // WhenGone is handled by the exit action in useTool, and None has no next tool. The return
    // also keeps i = 11 from asking for thumb 12, whose slot is really ToolInUse1.
    if (use.offer != Offer::PopThenHint && use.offer != Offer::PopAndHint) return;
    Sprite* next = toolThumb(i + 1);
    auto enable = then([next] { next->setOpacity(255); });
    auto hint = then([this] { ShowHint(1); });
    // Thumb 2 is hinted at after it has grown. In the other order, thumbs 6 and 7 are already full
    // size from row 4, while 8 to 11 grow in just after the hand appears.
    next->runAction(after(use.offerAfter, use.offer == Offer::PopThenHint
                                              ? seq({playing("pop_up_open 2.mp3"), enable, growIn(), hint})
                                              : seq({playing("pop_up_open 2.mp3"), enable, hint, growIn()})));
}

// The spoon stays in the bowl and the bowl comes forward, so the child can lift the spoon out.
void DonutView::takeSpoonOut() {
    toolInUse(11)->setVisible(false);
    sprite(SpoonInBowl)->setVisible(true);
    sprite(Batter)->setTexture("DonutView_BowlAnim8.png");
    // The bowl turns pickable at the end of the move, 1.5 s after the spoon lands, so it cannot be
    // grabbed on the way. Its contents and front are its children and travel with it.
    node(BowlBack)->runAction(after(0.5f, seq({MoveTo::create(1, {904, 452}), then([this] {
                                                   node(BowlBack)->setOpacity(255);
                                                   ShowHint(3);
                                               })})));
}

// ---------------------------------------------------------------------------------------------
// Step 2: the spoon out of the bowl, back to its place

void DonutView::dragSpoonOut() {
    // The target is thumb 11, hidden since the spoon was first picked up. Its box still marks the
    // place, and it is shown again once the carried spoon gets there.
    Sprite* spoon = toolInUse(11);
    spoon->setVisible(true);
    frame_.follow(spoon, {0, kAbove});
    sprite(SpoonInBowl)->setVisible(false);
    if (StationFrame::overlaps(spoon, toolThumb(11))) {
        // Needed for the next step: onTouchBegan tests the bowl before the dough ball, and the
        // ball lies over the bowl, so a bowl left at 255 would keep taking the touch.
        node(BowlBack)->setOpacity(254);
        spoon->setVisible(false);
        toolThumb(11)->setVisible(true);
        bowlDrag = 0;
        frame_.praise(StationFrame::worldPosition(toolThumb(11)), 0.0f);
        node(Board)->runAction(after(0.2f, seq({playing("pop_up_open 2.mp3"), growIn(), then([this] {
                                                     // The ball is enabled after the board has grown in,
                                                     // so there is a board to see when the hint points at
                                                     // it.
                                                     node(DoughBall)->setOpacity(255);
                                                     ShowHint(4);
                                                 })})));
    }
}

// ---------------------------------------------------------------------------------------------
// Step 3: the dough ball onto the board

void DonutView::dragDough() {
    // Ball and batter are swapped on each move, so the dough seems to come out of the bowl. The
    // drop target is the DoughOnBoard sprite, still hidden but already in place on the board.
    Sprite* dough = sprite(DoughBall);
    dough->setVisible(true);
    frame_.follow(dough, {0, kAbove});
    sprite(Batter)->setVisible(false);
    if (StationFrame::overlaps(dough, sprite(DoughOnBoard))) layDoughOnBoard();
}

void DonutView::layDoughOnBoard() {
    Sprite* dough = sprite(DoughBall);
    // Lowered so that later touches pass on to the rolling pin, which onTouchBegan tests after the
    // ball.
    dough->setOpacity(254);
    dough->setVisible(false);
    sprite(DoughOnBoard)->setVisible(true);
    doughDrag = 0;
    // The bowl and the spoon's thumb are done with; the batter and bowl front are children of
    // BowlBack and go with it.
    node(BowlBack)->setVisible(false);
    toolThumb(11)->setVisible(false);
    frame_.praise(StationFrame::worldPosition(sprite(DoughOnBoard)), 0.0f);
    sprite(RollingPin)->runAction(after(0.2f, seq({playing("pop_up_open 2.mp3"), growIn(), then([this] {
                                                       sprite(RollingPin)->setOpacity(255);
                                                       ShowHint(5);
                                                   })})));
}

// ---------------------------------------------------------------------------------------------
// Step 4: roll the dough flat

void DonutView::roll() {
    // Counts touch moves, not distance: each move with the pin's press box on the dough adds one,
    // and moves beside the dough add nothing.
    Sprite* pin = sprite(RollingPin);
    frame_.follow(pin);
    if (!kitchen::pressBox(pin, kPinPress).intersectsRect(StationFrame::generous(sprite(DoughOnBoard)->worldBoundingBox()))) return;
    // The throttle paces the pin's animation as well as the sound. Two pictures of 0.3 s take 0.6
    // s, less than the 0.7 s gap, so one turn ends before the next starts.
    if (frame_.playThrottled("reset_sfx.mp3", 0.7f)) {
        Animation anim;
        anim.frames = {"DonutView_UseToo13_1.png", "DonutView_UseToo13_2.png"};
        anim.delayPerFrame = 0.3f;
        pin->runAction(Animate::create(anim));
    }
    rolling_.count();
}

// The dough flattens as the pin goes on; the count is kept across drags.
void DonutView::setUpRolling() {
    // Four stages, 50 counted moves apart. After 120 moves the dough shows Aniamtion_03.png; at
    // 200 finishRolling sets the fifth picture and ends the step.
    Sprite* dough = sprite(DoughOnBoard);
    rolling_.at(50, dough, "Aniamtion_02.png")
        .at(100, dough, "Aniamtion_03.png")
        .at(150, dough, "Aniamtion_04.png")
        .last(200, [this] { finishRolling(); });
}

// Reached from within roll() through the counter. Clearing the drag stops the counting and keeps
// onTouchEnded from sending the pin home while it slides away.
void DonutView::finishRolling() {
    Sprite* pin = sprite(RollingPin);
    Sprite* dough = sprite(DoughOnBoard);
    dough->setTexture("Aniamtion_05.png");
    pin->setOpacity(254);
    rollingPinDrag = 0;
    pin->runAction(after(0.5f, MoveBy::create(1, {1200, 0})));
    frame_.praise(StationFrame::worldPosition(dough), 1.0f);
    // The cutter pops in at 1 s and can be picked at 1.2 s, while the pin is still on its way out
    // until 1.5 s.
    sprite(Cutter)->runAction(after(1, seq({playing("pop_up_open 2.mp3"), growIn(), then([this] {
                                                sprite(Cutter)->setOpacity(255);
                                                ShowHint(6);
                                            })})));
}

// ---------------------------------------------------------------------------------------------
// Step 5: cut the ring

void DonutView::dragCutter() {
    frame_.follow(sprite(Cutter));
    // Any overlap with the dough is enough; cutRing then snaps the cutter to its exact place.
    if (StationFrame::overlaps(sprite(DoughOnBoard), sprite(Cutter))) cutRing();
}

void DonutView::cutRing() {
    Sprite* cutter = sprite(Cutter);
    Sprite* dough = sprite(DoughOnBoard);
    // A fixed spot over the dough, so the cut looks the same wherever the cutter first touched it.
    cutter->setPosition(590, 324);
    cutter->setOpacity(254);
    cutter->setTexture("DonutView_UseToo14_2.png");
    StationFrame::playSound("Puzzle Put.mp3");
    // Delayed by 0.2 s, so the cutter is seen pressing before the dough shows the cut.
    dough->runAction(after(0.2f, then([dough] { dough->setTexture("Aniamtion_06.png"); })));
    // Shown at once but still at 254. It becomes draggable at 1.6 s, when the tray has come in
    // (1.4 s) and grown (0.2 s), so it always has somewhere to go.
    sprite(Ring)->setVisible(true);
    cutterDrag = 0;
    cutter->runAction(after(1, MoveBy::create(1, {1300, 0})));
    frame_.praise(StationFrame::worldPosition(dough), 1.0f);
    node(Tray)->runAction(after(1.4f, seq({playing("pop_up_open 2.mp3"), growIn(), then([this] {
                                               sprite(Ring)->setOpacity(255);
                                               ShowHint(7);
                                           })})));
}

// ---------------------------------------------------------------------------------------------
// Step 6: the ring to the tray, and later into the pan

void DonutView::dragRing() {
    Sprite* ring = sprite(Ring);
    frame_.follow(ring);
    // Serves both trips. Without the ringOnTray test the second drag would end at once, since it
    // starts on the tray. The pan needs no such test, because it is parked far below during the
    // first trip.
    if (StationFrame::overlaps(ring, node(Tray)) && !ringOnTray)
        layRingOnTray();
    else if (StationFrame::overlaps(ring, node(PanBack)))
        putRingInPan();
}

void DonutView::layRingOnTray() {
    Sprite* ring = sprite(Ring);
    // Set once and never cleared: from here on, a dropped ring goes back to the tray and gets hint
    // 9.
    ringOnTray = 1;
    ring->setPosition(kRingOnTray);
    // Out of reach until turnHobOn raises it again, so the hob has to come first.
    ring->setOpacity(254);
    ringDrag = 0;
    node(Board)->runAction(after(1, ScaleTo::create(0.2f, 0)));
    // Board and dough shrink away together. The hob cap is enabled after that, 1.2 s after the
    // ring is laid down.
    sprite(DoughOnBoard)->runAction(after(1, seq({ScaleTo::create(0.2f, 0), then([this] {
                                                      frame_.hobCap()->setOpacity(255);
                                                      ShowHint(8);
                                                  })})));
    frame_.praise(StationFrame::worldPosition(node(Tray)), 1.0f);
}

// The dragged ring is swapped for RingInPan, a child of the pan. Its four pictures last 1 s each;
// the smoke starts at 3 s and the turner arrives at 3.6 s, as the fourth picture shows. That
// picture is also the one used for the ring on the turner and on the tray.
void DonutView::putRingInPan() {
    Sprite* ring = sprite(Ring);
    ring->setVisible(false);
    ring->setOpacity(254);
    Sprite* frying = sprite(RingInPan);
    frying->setVisible(true);
    Animation fry;
    for (int f = 1; f <= 4; ++f) fry.frames.push_back("DonutView_FryDonutAnim" + std::to_string(f) + ".png");
    fry.delayPerFrame = 1.0f;
    frying->runAction(Animate::create(fry));
    ringDrag = 0;
    sprite(Turner)->runAction(after(3, seq({playing("Tool Entry & Exit 1.mp3"),
                                            then([this] { sprite(PanSmoke)->setVisible(true); }),
                                            MoveTo::create(0.6f, {258, 252}), then([this] { ShowHint(10); })})));
    frame_.praise(StationFrame::worldPosition(node(PanBack)), 4.0f);
}

// ---------------------------------------------------------------------------------------------
// Step 7: turn the hob on

void DonutView::dragKnob() {
    Sprite* cap = frame_.hobCap();
    frame_.follow(cap);
    if (StationFrame::overlaps(cap, node(KnobSpot))) turnHobOn();
}

void DonutView::turnHobOn() {
    Sprite* cap = frame_.hobCap();
    // Snaps the cap to the invisible KnobSpot. As knobDrag is cleared below, lifting the finger
    // leaves it there.
    cap->setPosition(node(KnobSpot)->getPosition());
    cap->setOpacity(254);
    frame_.hobFire()->setVisible(true);
    // The pan waits 0.5 s, moves for 1 s and heats for 2 s, so the ring can be picked 3.5 s after
    // the hob goes on. Until then it stays at 254 and cannot be dropped into a moving pan.
    node(PanBack)->runAction(after(0.5f, seq({MoveTo::create(1, {782, 260}), DelayTime::create(2), then([this] {
                                                  fryingParticles()->resetSystem();
                                                  sprite(Ring)->setOpacity(255);
                                                  ShowHint(9);
                                              })})));
    knobDrag = 0;
    frame_.praise(StationFrame::worldPosition(node(KnobSpot)), 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Step 8: lift the fried ring out onto the tray

kitchen::TurnerLift DonutView::turnerLift() const {
    // Names the sprites for the shared turner helpers. Lifting and putting back both take this
    // same set, so what one shows or hides the other can restore.
    return {.resting = node(Turner),
            .inUse = node(TurnerInUse),
            .pan = node(PanBack),
            .inPan = node(RingInPan),
            .onTurner = node(RingOnTurner),
            .target = node(FriedRingOnTray),
            .arrowTo = node(Tray)};
}

void DonutView::dragTurner() {
    // turnerArrowShown is handed to both helpers and so carries over from one move to the next. A
    // true result ends the lift and serves the ring.
    if (kitchen::liftWithTurner(frame_, turnerLift(), turnerArrowShown)) serveFriedRing();
}

void DonutView::serveFriedRing() {
    Sprite* served = sprite(FriedRingOnTray);
    frame_.hideArrow();
    // Lowered so the turner cannot be picked again once the dish is done.
    sprite(Turner)->setOpacity(254);
    // Matches the 0.8 of RingOnTurner, which is hidden two lines on, so the ring does not change
    // size as it changes sprites.
    served->setScale(0.8f);
    served->setVisible(true);
    sprite(RingOnTurner)->setVisible(false);
    turnerDrag = 0;
    frame_.praise(StationFrame::worldPosition(node(Tray)), 0.2f);
    // The turner rests for 0.7 s and then slides out to the right; its ring is already hidden, so
    // it leaves empty.
    sprite(TurnerInUse)->runAction(after(0.7f, MoveBy::create(0.7f, {1200, 0})));
    frame_.praise(StationFrame::worldPosition(served), 0.0f);
    frame_.finishDish(2, 1.0f, Vec2{700, 384});
}

// ---------------------------------------------------------------------------------------------
// Hints

void DonutView::ShowHint(int step) {
    // The numbers are hint numbers, not the step numbers in the headings above: the ring has two
    // (7 for the tray, 9 for the pan), and 2 is not used and falls to the default.
    switch (step) {
        case 1:
            // Hidden first because there may be no thumb to point at, for example while the next
            // tool has yet to be offered. An old hand would otherwise stay on screen.
            frame_.hideHand();
            // One hint covers all eleven tools: it searches the thumb slots for the one that can
            // be picked now, so callers need not say which tool is next.
            if (auto* thumb = frame_.firstPickable(ToolThumb1, 11)) frame_.showHand(thumb, node(BowlBack));
            break;
        case 3:
            // From the bowl to the spoon's place, because the bowl is what has to be touched to
            // lift the spoon.
            frame_.showHand(node(BowlBack), toolThumb(11));
            break;
        case 4:
            frame_.showHand(node(DoughBall), node(DoughOnBoard));
            break;
        case 5:
            frame_.showHand(node(RollingPin), node(DoughOnBoard));
            break;
        case 6:
            frame_.showHand(node(Cutter), node(DoughOnBoard));
            break;
        case 7:
            frame_.showHand(node(Ring), node(Tray));
            break;
        case 8:
            frame_.showHand(frame_.hobCap(), node(KnobSpot));
            break;
        case 9:
            frame_.showHand(node(Ring), node(PanBack));
            break;
        case 10:
            frame_.showHand(node(Turner), node(PanBack));
            break;
        default:
            break;
    }
}
