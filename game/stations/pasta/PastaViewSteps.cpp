// The pasta station's step machine. There is no step variable: which tools have opacity 255,
// which have grown in, and whether the pot or the pan is on the hob decide what comes next.
#include <array>
#include <functional>
#include <utility>

#include "common/GameState.h"
#include "common/GameUtils.h"
#include "common/Hand_Indication.h"
#include "engine/actions/Action.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "stations/frame/StationActions.h"
#include "stations/pasta/PastaView.h"

using namespace engine;
using namespace steps;
using P = PastaView;

namespace {

constexpr float kBoilAbove = 50;  // boil tools ride this far above the finger
constexpr float kFryAbove = 60;   // and fry tools (and the raw-pasta plate) this far
// The box used by probeMeets, 50 by 50, stands for the item, so a tool has to come well over its
// target; a corner of its picture brushing the target is not enough.
constexpr Size kProbe{50, 50};
constexpr Vec2 kPanOnHob{782, 260};
constexpr Vec2 kBowlTipped{734, 414};

// Tools are numbered from 1 and their slots are consecutive, so toolSlot(1) is FryTool1 and
// toolSlot(5) is FryTool1 + 4.
constexpr int toolSlot(int i) {
    return P::FryTool1 + i - 1;
}
constexpr int standSlot(int i) {
    return P::Plate1 + i - 1;
}
// Fills the unused places of the fixed-size arrays in kPages; turnPage skips it, because it is not
// a slot that node() could be asked for.
constexpr int kNone = -1;

// After the last bowl of a page, that page leaves (3 s) and the next grows in (4 s); the tool
// named `offered` pops up last and brings the hint.
struct Page {
    // The fry tool whose use turns this page. turnPage looks it up, and a tool without a row here
    // turns nothing.
    int afterTool;
    std::array<int, 6> leaving;
    std::array<int, 5> coming;
    // It starts growing at the same moment as `coming`, but the pop and the hint hang on its
    // growth. The hint itself looks for the first pickable tool, which may be another one: after
    // tool 9 this is tool 11, while the bowl's return has made tool 10 pickable.
    int offered;
};
constexpr Page kPages[] = {
    {4,
     {toolSlot(2), toolSlot(3), toolSlot(4), standSlot(1), standSlot(2), standSlot(3)},
     {toolSlot(6), standSlot(4), standSlot(5), kNone, kNone},
     toolSlot(5)},
    {6,
     {toolSlot(5), toolSlot(6), standSlot(4), standSlot(5), kNone, kNone},
     {toolSlot(8), toolSlot(9), standSlot(6), standSlot(7), kNone},
     toolSlot(7)},
    {9,
     {toolSlot(8), toolSlot(9), standSlot(6), standSlot(7), kNone, kNone},
     {toolSlot(10), toolSlot(12), toolSlot(13), P::Spoon1, P::Spoon2},
     toolSlot(11)},
    {13,
     {toolSlot(10), toolSlot(11), toolSlot(12), toolSlot(13), P::Spoon1, P::Spoon2},
     {kNone, kNone, kNone, kNone, kNone},
     toolSlot(14)},
};

// What a bowl's return offers: the next tool, with the hint when no page turn brings it.
struct BowlReturn {
    // One less than the tool that is offered, since emptyBowl adds 1: the 2 in the first row puts
    // tool 3 at opacity 255.
    int tool;
    // False in the rows for tools 4, 6 and 9, whose page turn shows the hint once the next page
    // has grown in.
    bool hint;
    bool pop;
};
// Indexed by bowl number less one, not by tool number. Tool 7 has no row because it is the salt,
// and shakeSaltIntoPan offers tool 8 itself.
constexpr BowlReturn kBowlReturns[] = {{2, true, false}, {3, true, false},  {4, false, false},
                                       {5, true, false}, {6, false, false}, {8, true, true},
                                       {9, false, false}};

// Three shakes, each with its rattle at the bottom.
Action* shakes() {
    // Each round goes 50 down and 50 up, so the shaker ends where it began. Three rounds of 0.6 s
    // take 1.8 s, which ends before shakeSalt sends the shaker away at 3 s.
    return Repeat::create(
        seq({MoveBy::create(0.3f, {0, -50}), playing("salt.mp3"), MoveBy::create(0.3f, {0, 50})}), 3);
}

}  // namespace

// Compares a small box at the item's centre, moved by `shift`, with the target's widened box. The
// shift serves tools whose working end is not at their centre, such as the scoop with its 100 to
// the left.
bool PastaView::probeMeets(const Node* item, const Node* target, Vec2 shift) {
    return StationFrame::probeFromCentre(item, kProbe, shift).intersectsRect(StationFrame::generous(target->worldBoundingBox()));
}

// ---------------------------------------------------------------------------------------------
// Touch handlers

bool PastaView::onTouchBegan(Touch*, Event*) {
    // The arrow stands over the pot's left half, wherever the pot is now.
    auto arrowAtPot = [this] {
        frame_.pointArrowAt(StationFrame::worldPosition(node(PotBack)) - Vec2{50, 0});
    };
    // The loop goes on after a match, so where two thumbs overlap the higher number ends up in
    // boilToolIndex. The index counts from 1, hence the "- 1" wherever it reads a table of homes.
    for (int i = 1; i <= 4; ++i) {
        if (frame_.canPick(boilThumb(i), true)) {
            TapSound();
            boilToolDrag = 1;
            boilToolIndex = i;
            frame_.hideHand();
            arrowAtPot();
        }
    }
    if (frame_.canPick(sprite(RawPastaPlate), true)) {
        TapSound();
        plateDrag = 1;
        frame_.hideHand();
        arrowAtPot();
    }
    // This covers the spoon jars too. Picking a jar sets the same index as picking its spoon
    // below, and dragFryTool then moves the spoon and leaves the jar standing.
    for (int i = 1; i <= 14; ++i) {
        if (frame_.canPick(fryTool(i), true)) {
            TapSound();
            fryToolDrag = 1;
            fryToolIndex = i;
            frame_.hideHand();
        }
    }
    // A spoon is taken from its jar or by itself; the jar's opacity says whether it is offered.
    for (int s = 1; s <= 2; ++s) {
        // emptySpoon lowers the jar to 254, so a spoon that has been used can no longer be taken,
        // even though it is back in its place and visible.
        if (frame_.touches(spoon(s)) && fryTool(SpoonTool1 + s - 1)->getOpacity() == 255) {
            TapSound();
            fryToolDrag = 1;
            fryToolIndex = SpoonTool1 + s - 1;
            frame_.hideHand();
        }
    }
    if (frame_.canPick(sprite(GarnishBowl), true)) {
        TapSound();
        garnishDrag = 1;
        frame_.hideHand();
    }
    return true;
}

void PastaView::onTouchMoved(Touch*, Event*) {
    // A step that succeeds clears its own flag. The rest of the same finger stroke then moves
    // nothing, and onTouchEnded does not send home an item that is already pouring.
    if (boilToolDrag)
        dragBoilTool();
    else if (plateDrag)
        dragPlate();
    else if (fryToolDrag)
        dragFryTool();
    else if (garnishDrag)
        dragGarnish();
}

// A drag still on when the finger lifts was dropped outside its target: put the item back and
// show the same step's hint again.
void PastaView::onTouchEnded(Touch*, Event*) {
    if (boilToolDrag) {
        int i = boilToolIndex;
        // After the first stir the scoop waits at kScoopParked with its load for the pan, so that
        // is where a missed drop returns it, not to its home of the boil stage.
        if (i == Scoop && firstStirDone) {
            boilTool(Scoop)->setPosition(kScoopParked);
            boilThumb(Scoop)->setVisible(false);
            frame_.hideArrow();  // it bounced where the pot was, off screen
            ShowHint(ScoopToPanHint);
        } else {
            // The thumb and the hint come back only when the tool is home. The callback keeps its
            // own copy of i, because picking another tool meanwhile overwrites boilToolIndex.
            StationFrame::returnHome(boilTool(i), kBoilToolHomes[size_t(i - 1)], 0, [this, i] {
                boilThumb(i)->setVisible(true);
                ShowHint(BoilHint);
                frame_.hideArrow();
            });
        }
        boilToolDrag = 0;
    } else if (plateDrag) {
        sprite(RawPastaPlate)->setPosition(kPlateAtRest);
        plateDrag = 0;
        frame_.hideArrow();
        frame_.showHand(sprite(RawPastaPlate), node(PotBack));
    }
    if (fryToolDrag) {
        int i = fryToolIndex;
        // The jug, the salt and the bottles take back their resting pictures, which dragFryTool
        // replaces on each move. For the spoon tools it is the spoon that was dragged, so the
        // spoon goes back to its place.
        switch (i) {
            case Jug:
                fryTool(i)->setTexture("BurgerView_ToolThumb6.png");
                break;
            case FrySalt:
                fryTool(i)->setTexture("DonutView_ToolThumb7.png");
                break;
            case Bottle1:
                fryTool(i)->setTexture("PastaView_FryToolThumb11.png");
                break;
            case Bottle2:
                fryTool(i)->setTexture("PastaView_FryToolThumb12.png");
                break;
            case SpoonTool1:
            case SpoonTool2:
                spoon(i - SpoonTool1 + 1)->setPosition(kSpoonPlaces[size_t(i - SpoonTool1)]);
                break;
            default:
                break;
        }
        fryTool(i)->setPosition(kFryToolHomes[size_t(i - 1)]);
        // The tool number doubles as its resting z order, which undoes the raise made while it was
        // in hand; emptyBowl does the same.
        fryTool(i)->setLocalZOrder(i);
        fryToolDrag = 0;
        ShowHint(FryHint);
    } else if (garnishDrag) {
        sprite(GarnishBowl)->setPosition(kGarnishHome);
        garnishDrag = 0;
        ShowHint(GarnishHint);
    }
}

// ---------------------------------------------------------------------------------------------
// The boil stage: oil, salt, water, the raw pasta, the scoop

void PastaView::dragBoilTool() {
    // Runs on each move. The step fires at the first move that meets the target, without waiting
    // for the finger to lift.
    int i = boilToolIndex;
    boilThumb(i)->setVisible(false);
    Sprite* tool = boilTool(i);
    frame_.follow(tool, {0, kBoilAbove}, 20);
    Node* pot = node(PotBack);
    switch (i) {
        case Oil:
            if (probeMeets(tool, pot)) pourOil();
            break;
        case Salt:
            if (probeMeets(tool, pot)) shakeSaltIntoPot();
            break;
        case Water:
            if (probeMeets(tool, pot)) pourWater();
            break;
        case Scoop:
            // Out of the pot before the first stir (its probe reaches 100 to the left), into the
            // pan after it (by its whole box).
            if (!firstStirDone && probeMeets(tool, pot, {-100, 0}))
                scoopPastaOut();
            else if (firstStirDone && StationFrame::overlaps(tool, node(PanBack)))
                emptyScoopIntoPan();
            break;
        default:
            break;
    }
}

// Thumb and working tool are two nodes and grow together after `delay`. The opacity is raised
// before the hint is asked for, because ShowHint picks the first thumb that is offered; earlier
// thumbs are at 254 by then and are passed over.
void PastaView::offerBoilTool(int i, float delay) {
    boilThumb(i)->runAction(after(delay, seq({then([this, i] {
                                                  StationFrame::playSound("pop_up_open 2.mp3");
                                                  boilThumb(i)->setOpacity(255);
                                                  ShowHint(BoilHint);
                                              }),
                                              ScaleTo::create(0.2f, 1)})));
    boilTool(i)->runAction(after(delay, ScaleTo::create(0.2f, 1)));
}

// Counted from the pour: the stream runs from 0.2 s, the oil in the pot is full size at 2.2 s, the
// bottle rights itself and leaves at 3 s, and the salt is offered at 4 s.
void PastaView::pourOil() {
    Sprite* tool = boilTool(Oil);
    frame_.hideArrow();
    // 254 looks the same as 255 but no longer counts as offered, so the tool cannot be picked
    // twice and the hint moves on to the next one. The same mark is used throughout both stages.
    boilThumb(Oil)->setOpacity(254);
    tool->setTexture("DonutView_UseToo8_1.png");
    tool->setPosition(788, 544);
    Animation pouring;
    pouring.frames = {"DonutView_UseToo8_2.png", "DonutView_UseToo8_3.png"};
    pouring.delayPerFrame = 0.2f;
    // Four loops of two frames at 0.2 s each make 1.6 s, so the stream is hidden again at 1.8 s,
    // before the bottle's upright picture returns at 3 s.
    sprite(OilStream)->runAction(
        after(0.2f, seq({Show::create(), Repeat::create(Animate::create(pouring), 4), Hide::create()})));
    StationFrame::playSound("oil  pour.mp3");
    tool->runAction(after(3, seq({then([tool] { tool->setTexture("DonutView_UseToo8.png"); }),
                                  MoveBy::create(1.5f, {1200, 0})})));
    potContents(1)->runAction(after(0.2f, ScaleTo::create(2, 1)));
    offerBoilTool(Salt, 4);
    // Cleared at once, while the actions above are still running; otherwise the next move would
    // pull the bottle out of its pouring pose and start the pour again.
    boilToolDrag = 0;
    frame_.praise(StationFrame::worldPosition(node(PotBack)), 1.0f);
}

void PastaView::shakeSaltIntoPot() {
    boilThumb(Salt)->setOpacity(254);
    shakeSalt(boilTool(Salt), saltParticles(1));
    offerBoilTool(Water, 4);
    potContents(2)->runAction(after(0.2f, ScaleTo::create(2, 1)));
    boilToolDrag = 0;
    frame_.praise(StationFrame::worldPosition(node(PotBack)), 1.0f);
}

// The shaker shakes three times over the pot or the pan, then leaves for good.
void PastaView::shakeSalt(Sprite* shaker, ParticleSystem* salt, std::function<void()> gone) {
    frame_.hideArrow();
    StationFrame::playSound("salt.mp3");
    shaker->setTexture("DonutView_UseToo7_1.png");
    shaker->setPosition(720, 498);
    // Restarts the emitter from the beginning, so the salt falls with the shakes that start here.
    salt->resetSystem();
    shaker->runAction(shakes());
    // Runs beside the shakes. `gone` is optional: the pot passes none and offers the water by its
    // own delay, while the pan's callback runs when the shaker has left, at 3 + 1.5 = 4.5 s.
    shaker->runAction(
        after(3, seq({then([shaker] { shaker->setTexture("DonutView_UseToo7.png"); }),
                      MoveBy::create(1.5f, {1200, 0}), gone ? then(std::move(gone)) : nullptr})));
}

void PastaView::pourWater() {
    boilThumb(Water)->setOpacity(254);
    pourFromJug(boilTool(Water), {774, 486}, potContents(3));
    boilToolDrag = 0;
    // The raw pasta slides in and is offered once it has arrived.
    Sprite* plate = sprite(RawPastaPlate);
    // The plate gets opacity 255 only after its slide, at 4 s, so it cannot be caught on the way.
    // The jug has finished leaving by then as well.
    plate->runAction(after(3, seq({MoveTo::create(1, kPlateAtRest), then([this, plate] {
                                       StationFrame::playSound("pop_up_open 2.mp3");
                                       plate->setOpacity(255);
                                       frame_.showHand(plate, node(PotBack));
                                   })})));
}

// The water jug pours at `at` for 2 s, filling `fills`, then leaves for good.
void PastaView::pourFromJug(Sprite* jug, Vec2 at, Node* fills) {
    // Shared by the pot and the pan. Only the jug is posed; the stream shows wherever it already
    // stands, so both callers pass nearly the same spot, 486 or 496 high.
    Sprite* stream = sprite(WaterStream);
    frame_.hideArrow();
    StationFrame::playSound("add_water.mp3");
    jug->setTexture("BurgerView_UseTool6_1.png");
    jug->setPosition(at);
    stream->setVisible(true);
    // Full at 0.3 + 1.5 = 1.8 s, just before the stream is hidden at 2 s.
    fills->runAction(after(0.3f, ScaleTo::create(1.5f, 1)));
    jug->runAction(after(2, seq({then([jug, stream] {
                                     jug->setTexture("BurgerView_UseTool6.png");
                                     stream->setVisible(false);
                                 }),
                                 MoveBy::create(2, {1200, 0})})));
}

void PastaView::dragPlate() {
    Sprite* plate = sprite(RawPastaPlate);
    frame_.follow(plate, {0, kFryAbove});
    if (probeMeets(plate, node(PotBack))) tipRawPasta();
}

// Ends the boil stage's pouring: the pasta falls, the water starts to boil, the plate returns, and
// the scoop is offered at 4.5 s, when both the pasta and the bubbles have faded in.
void PastaView::tipRawPasta() {
    Sprite* plate = sprite(RawPastaPlate);
    plate->setOpacity(254);
    plate->setRotation(-50);
    plate->setPosition(806, 460);
    frame_.hideArrow();
    StationFrame::playSound("pour_seeds.mp3");
    // The pieces start 0.2 s apart, so they fall one after another: the first leaves at 0.2 s, the
    // tenth at 2 s and is hidden at 2.7 s.
    for (int k = 1; k <= 10; ++k)
        rawPasta(k)->runAction(
            after(0.2f * float(k), seq({MoveBy::create(0.7f, {-170, -70}), Hide::create()})));
    // The scaling in 0 s sets the full size at once, so the pasta in the water appears by fading,
    // until 3.3 s, and not by growing like the layers before it.
    potContents(4)->runAction(after(0.3f, seq({ScaleTo::create(0, 1), FadeTo::create(3, 255)})));
    plateDrag = 0;
    // The empty plate goes back to its place and stays there, used up.
    plate->runAction(after(4, seq({RotateTo::create(0.2f, 0), MoveTo::create(0.5f, kPlateAtRest)})));
    offerBoilTool(Scoop, 4.5f);
    for (int slot : {Bubbles, BoilingWater}) node(slot)->runAction(after(2, FadeTo::create(2, 255)));
}

// Hands over from the pot to the pan. The scoop shakes for 1.8 s and parks from 2 s to 3 s, the
// pot sinks until 4 s, and the pan slides in until 5 s, when the jug is offered.
void PastaView::scoopPastaOut() {
    Sprite* scoop = boilTool(Scoop);
    potContents(4)->setVisible(false);
    frame_.hideArrow();
    StationFrame::playSound("Puzzle Put.mp3");
    // Only for now: tipGarnish raises this thumb to 255 again when the scoop is needed a second
    // time.
    boilThumb(Scoop)->setOpacity(254);
    // The pick and the hint both go by the thumb, so it has to move to the parking place together
    // with the scoop.
    boilThumb(Scoop)->setPosition(kScoopParked);
    scoop->setPosition(792, 258);
    scoop->runAction(Repeat::create(
        seq({MoveBy::create(0.3f, {0, 50}), playing("salt.mp3"), MoveBy::create(0.3f, {0, -50})}), 3));
    // Parked at the right edge until the pan is ready for the pasta.
    scoop->runAction(after(2, MoveTo::create(1, kScoopParked)));
    sprite(PastaInScoop)->setVisible(true);
    node(PotBack)->runAction(after(3, MoveBy::create(1, {0, -800})));
    node(PanBack)->runAction(after(4, seq({MoveTo::create(1, kPanOnHob), then([this] {
                                               // The jug has already grown in at 4.6 s, but it
                                               // becomes pickable only when the pan is on the hob,
                                               // so nothing can be poured before there is something
                                               // to pour into.
                                               fryTool(Jug)->setOpacity(255);
                                               ShowHint(FryHint);
                                           })})));
    fryTool(Jug)->runAction(after(4, seq({playing("pop_up_open 2.mp3"), ScaleTo::create(0.6f, 1)})));
    boilToolDrag = 0;
}

// The scoop's second use, reached only after the first stir. Its pasta fades out of the scoop and
// into the pan, then the scoop leaves and the second stir can begin at 2.7 s.
void PastaView::emptyScoopIntoPan() {
    Sprite* scoop = boilTool(Scoop);
    // The pick pointed the arrow where the pot was; it would bounce off screen for good.
    frame_.hideArrow();
    boilThumb(Scoop)->setOpacity(254);
    scoop->setRotation(-40);
    scoop->setPosition(848, 540);
    StationFrame::playSound("pour_seeds.mp3");
    pourIntoPan(PastaInPan, PastaPiece1, PastaInScoop);
    // The spatula is offered again for the second stir, with its hint.
    scoop->runAction(after(2, seq({RotateTo::create(0, 0), MoveBy::create(0.7f, {1500, 0}), then([this] {
                                       // finishFirstStir left the spatula at 254. The other fry
                                       // tools are used up, so the hint finds the spatula.
                                       fryTool(Spatula)->setOpacity(255);
                                       ShowHint(FryHint);
                                   })})));
    boilToolDrag = 0;
}

// ---------------------------------------------------------------------------------------------
// The fry stage: fourteen tools into the pan, two stirs, the garnish

void PastaView::dragFryTool() {
    int i = fryToolIndex;
    Sprite* tool = fryTool(i);
    bool isSpoon = i == SpoonTool1 || i == SpoonTool2;
    // A spoon tool is split in two: the jar, which is the fry tool, holds the opacity that says
    // whether it is offered, and the spoon is what moves.
    Sprite* moved = isSpoon ? spoon(i - SpoonTool1 + 1) : tool;
    frame_.follow(moved, isSpoon ? Vec2{} : Vec2{0, kFryAbove}, 15);
    Node* pan = node(PanBack);
    // The picture in hand is set before the test, because a pour that fires in this same move puts
    // its own pouring picture over it.
    switch (i) {
        case Jug:
            tool->setTexture("BurgerView_UseTool6.png");
            if (probeMeets(tool, pan)) pourJug();
            break;
        case FrySalt:
            tool->setTexture("DonutView_UseToo7.png");
            if (probeMeets(tool, pan)) shakeSaltIntoPan();
            break;
        case SpoonTool1:
        case SpoonTool2:
            if (StationFrame::overlaps(moved, pan)) emptySpoon(i);
            break;
        case Bottle1:
        case Bottle2:
            tool->setTexture(i == Bottle1 ? "PastaView_FryUseTool11.png" : "PastaView_FryUseTool12.png");
            if (probeMeets(tool, pan)) pourBottle(i);
            break;
        case Spatula:
            tool->setTexture("BurgerView_TavithoUse.png");
            // Called on each move without a test against the pan; stir() decides for itself
            // whether the move counts.
            stir();
            break;
        default:  // the seven bowls
            if (probeMeets(tool, pan)) emptyBowl(i);
            break;
    }
}

void PastaView::pourJug() {
    Sprite* jug = fryTool(Jug);
    jug->setOpacity(254);
    pourFromJug(jug, {774, 496}, panContents(1));
    fryToolDrag = 0;
    // The first page of bowls: bowl 1 brings the hint, bowls 2 and 3 come with it.
    fryTool(2)->runAction(after(3, seq({ScaleTo::create(0.3f, 1), then([this] {
                                            StationFrame::playSound("pop_up_open 2.mp3");
                                            fryTool(2)->setOpacity(255);
                                            ShowHint(FryHint);
                                        })})));
    // These grow in without being raised to 255. They are on show, but each waits for the return
    // of the bowl before it to be offered.
    for (int slot : {toolSlot(3), toolSlot(4), standSlot(1), standSlot(2), standSlot(3)})
        node(slot)->runAction(after(3, ScaleTo::create(0.3f, 1)));
}

// Used by the bowls, the scoop and the garnish. `firstPiece` is the first of eight consecutive
// slots that fall, while the contents fade out of the container and into the pan over the same 2
// s.
void PastaView::pourIntoPan(int intoPan, int firstPiece, int emptied) {
    node(intoPan)->runAction(after(0.2f, FadeTo::create(2, 255)));
    frame_.letFall(firstPiece, 8, {0, -100});
    node(emptied)->runAction(after(0.2f, FadeTo::create(2, 0)));
    frame_.praise(StationFrame::worldPosition(node(PanBack)), 2.0f);
    // Slightly longer than the fades, which end at 2.2 s, and equal to the time a bowl needs to
    // get home.
    HoldTouch(2.4f);
}

void PastaView::emptyBowl(int i) {
    Sprite* bowl = fryTool(i);
    // i counts fry tools and b only the bowls. Tool 8 is bowl 6, so its pan contents are at
    // PanContents1 + 7, its drops start at Drop1 + 40 and its row is kBowlReturns[5].
    const int b = bowlOf(i);
    bowl->setOpacity(254);
    bowl->runAction(RotateTo::create(0.2f, -80));
    bowl->setPosition(kBowlTipped);
    StationFrame::playSound("pour_seeds.mp3");
    pourIntoPan(PanContents1 + i - 1, Drop1 + (b - 1) * 8, BowlContents1 + b - 1);

    const BowlReturn& back = kBowlReturns[b - 1];
    // Home at 2 + 0.2 + 0.2 = 2.4 s, and only then is the next tool offered. A page that leaves
    // does so at 3 s, so the bowl is back in its row before it shrinks.
    bowl->runAction(after(2, seq({RotateTo::create(0.2f, 0),
                                  MoveTo::create(0.2f, kFryToolHomes[size_t(i - 1)]), then([this, back] {
                                      fryTool(back.tool + 1)->setOpacity(255);
                                      if (back.pop) StationFrame::playSound("pop_up_open 2.mp3");
                                      if (back.hint) ShowHint(FryHint);
                                  })})));
    bowl->setLocalZOrder(i);
    fryToolDrag = 0;
    // The delays in turnPage count from the tipping, not from the bowl's return. For a bowl that
    // does not end a page the call does nothing.
    turnPage(i);
}

// Tools share places, so after some steps the used page goes and the next comes in.
void PastaView::turnPage(int afterTool) {
    for (const Page& p : kPages) {
        if (p.afterTool != afterTool) continue;
        for (int slot : p.leaving)
            if (slot != kNone) node(slot)->runAction(after(3, ScaleTo::create(0.3f, 0)));
        for (int slot : p.coming)
            if (slot != kNone) node(slot)->runAction(after(4, ScaleTo::create(0.3f, 1)));
        // The hint comes at 4.3 s, when the tool has its full size. Its opacity is not set here:
        // the bowl's or bottle's own return has done that already.
        node(p.offered)->runAction(after(4, seq({ScaleTo::create(0.3f, 1), then([this] {
                                                     StationFrame::playSound("pop_up_open 2.mp3");
                                                     ShowHint(FryHint);
                                                 })})));
    }
}

void PastaView::shakeSaltIntoPan() {
    fryTool(FrySalt)->setOpacity(254);
    // Tool 8 came in with its page but waits for this callback, so it is offered only when the
    // shaker is out of the way.
    shakeSalt(fryTool(FrySalt), saltParticles(2), [this] {
        fryTool(8)->setOpacity(255);
        StationFrame::playSound("pop_up_open 2.mp3");
        ShowHint(FryHint);
    });
    panContents(FrySalt)->runAction(after(0.2f, ScaleTo::create(1, 1)));
    HoldTouch(2.4f);
    fryToolDrag = 0;
    frame_.praise(StationFrame::worldPosition(node(PanBack)), 1.0f);
}

void PastaView::emptySpoon(int i) {
    const int s = i - SpoonTool1 + 1;
    Sprite* sp = spoon(s);
    StationFrame::playSound("pour_seeds.mp3");
    sp->setPosition(756, 380);
    // The jar is marked as used, not the spoon, since the jar's opacity is what onTouchBegan and
    // the hint look at.
    fryTool(i)->setOpacity(254);
    panContents(i)->runAction(after(0.2f, ScaleTo::create(1, 1)));
    node(SpoonLoad1 + s - 1)->runAction(after(0.3f, seq({MoveBy::create(0.6f, {-50, -70}), Hide::create()})));
    // At 2.2 s the spoon is back in its place and the next tool number is offered. The z order 11
    // is a fixed resting value for both spoons.
    sp->runAction(after(2, seq({MoveTo::create(0.2f, kSpoonPlaces[size_t(s - 1)]), then([this, i, sp] {
                                    fryTool(i + 1)->setOpacity(255);
                                    sp->setLocalZOrder(11);
                                    ShowHint(FryHint);
                                })})));
    fryToolDrag = 0;
}

void PastaView::pourBottle(int i) {
    const bool first = i == Bottle1;
    Sprite* bottle = fryTool(i);
    Sprite* stream = sprite(first ? Stream1 : Stream2);
    stream->setVisible(true);
    StationFrame::playSound("pour_seeds.mp3");
    bottle->setOpacity(254);
    bottle->setTexture(first ? "PastaView_FryUseTool11_1.png" : "PastaView_FryUseTool12_1.png");
    bottle->setPosition(first ? Vec2{798, 412} : Vec2{846, 416});
    panContents(i)->runAction(after(0.2f, ScaleTo::create(1, 1)));
    const char* upright = first ? "PastaView_FryUseTool11.png" : "PastaView_FryUseTool12.png";
    bottle->runAction(after(
        2, seq({then([stream] { stream->setVisible(false); }),
                MoveTo::create(0.2f, kFryToolHomes[size_t(i - 1)]), then([this, i, bottle, first, upright] {
                    fryTool(i + 1)->setOpacity(255);
                    bottle->setTexture(upright);
                    // The second bottle's page turn brings the spatula's hint.
                    if (first) ShowHint(FryHint);
                })})));
    fryToolDrag = 0;
    // The second bottle ends its page, so the bottles, jars and spoons leave at 3 s and the
    // spatula grows in at 4 s. It was raised to 255 at 2.2 s, in time for the hint.
    if (!first) turnPage(i);
}

// Each move with the finger's probe on the stirring zone counts; the first stir turns the
// vegetables into sauce, the second stirs the pasta in.
void PastaView::stir() {
    // The probe sits at the finger itself, while the spatula rides 60 above it, so stirring is
    // judged by where the finger is.
    Sprite* probe = sprite(TouchProbe);
    frame_.follow(probe);
    if (!StationFrame::overlaps(probe, StationFrame::countingOver(node(StirZone), node(PanBack)))) return;
    (firstStirDone ? secondStir_ : firstStir_).count();
}

// Progress is measured in counted moves, not in time: the picture changes at 150 and 200, and the
// stir ends at 300. A finger held still gets no further.
void PastaView::setUpStirring() {
    auto logCount = [](int n) { engine::log("Mix%d", n); };
    firstStir_.each(logCount)
        .at(150,
            [this] {
                // Each tool before the spatula added one layer, 1 to 13. They are hidden together
                // and one picture of the mix takes their place.
                for (int c = 1; c <= 13; ++c) panContents(c)->setVisible(false);
                sprite(StirPicture)->setVisible(true);
            })
        .at(200, sprite(StirPicture), "PastaView_FryPanMixAnim2.png")
        .last(300, [this] { finishFirstStir(); });
    secondStir_.each(logCount)
        .at(150,
            [this] {
                sprite(StirPicture)->setVisible(false);
                sprite(PastaInPan)->setTexture("PastaView_FryPanPastaMixAnim1.png");
                sprite(PastaInPan)->setVisible(true);
            })
        .at(200, sprite(PastaInPan), "PastaView_FryPanPastaMixAnim2.png")
        .last(300, [this] { serveDish(); });
}

void PastaView::finishFirstStir() {
    Sprite* spatula = fryTool(Spatula);
    mixCount = 0;
    // From here stir() feeds the second counter, the scoop aims at the pan instead of the pot, a
    // dropped scoop returns to its parking place, and its hint is allowed.
    firstStirDone = 1;
    spatula->setOpacity(254);
    sprite(StirPicture)->setTexture("PastaView_FryPanMixAnim3.png");
    spatula->setPosition(kFryToolHomes[size_t(Spatula - 1)]);
    sprite(GarnishBowl)->runAction(after(0.2f, seq({ScaleTo::create(0.2f, 1), then([this] {
                                                        ShowHint(GarnishHint);
                                                    })})));
    // The finger is usually still down at this point; clearing the flag keeps the spatula at home
    // instead of letting it jump back to the finger.
    fryToolDrag = 0;
}

// The spatula leaves first, the pan slides out from 2 s to 4 s, and the finished dish comes in
// from 3 s to 5 s, so the two cross on the way.
void PastaView::serveDish() {
    Sprite* spatula = fryTool(Spatula);
    spatula->setOpacity(254);
    sprite(PastaInPan)->setTexture("PastaView_FryPanPastaMixAnim3.png");
    fryToolDrag = 0;
    spatula->runAction(after(0.3f, MoveBy::create(0.7f, {1500, 0})));
    // The cap is placed when the pan has gone, at 4 s; earlier it would show on a hob still in
    // use.
    node(PanBack)->runAction(after(
        2, seq({MoveBy::create(2, {1700, 0}), then([this] { frame_.hobCap()->setPosition(690, 230); })})));
    sprite(FinishedPasta)
        ->runAction(after(3, seq({MoveTo::create(2, {694, 240}), playing("pop_up_open 2.mp3")})));
    frame_.finishDish(4.5f, 3.0f);
}

void PastaView::dragGarnish() {
    Sprite* bowl = sprite(GarnishBowl);
    frame_.follow(bowl);
    if (probeMeets(bowl, node(PanBack))) tipGarnish();
}

// Tips like a bowl and shares its pose and pour, but does not go home: it leaves to the right and
// at 2.7 s offers the scoop.
void PastaView::tipGarnish() {
    Sprite* bowl = sprite(GarnishBowl);
    bowl->setOpacity(254);
    bowl->runAction(RotateTo::create(0.2f, -80));
    bowl->setPosition(kBowlTipped);
    StationFrame::playSound("pour_seeds.mp3");
    pourIntoPan(GarnishInPan, GarnishPiece1, GarnishContents);
    // Gone, it offers the parked scoop of pasta.
    bowl->runAction(after(2, seq({RotateTo::create(0, 0), MoveBy::create(0.7f, {1500, 0}), then([this] {
                                      boilThumb(Scoop)->setOpacity(255);
                                      ShowHint(ScoopToPanHint);
                                  })})));
    garnishDrag = 0;
}

// ---------------------------------------------------------------------------------------------
// Hints

void PastaView::ShowHint(int step) {
    Node* to = nullptr;
    Node* from = nullptr;
    switch (step) {
        case BoilHint:
            // Used thumbs are at 254 and later ones not yet at 255, so the first pickable one is
            // the current step; no step number has to be kept.
            from = frame_.firstPickable(BoilThumb1, 4);
            to = node(PotBack);
            break;
        case FryHint:
            // Spoon tools hint from their jars, where the fry tool itself stands.
            from = frame_.firstPickable(FryTool1, 14);
            to = node(PanBack);
            break;
        case GarnishHint:
            // The bowl is at 255 from the start; it is offered once it has grown in.
            if (sprite(GarnishBowl)->getScaleX() > 0) from = frame_.firstPickable({sprite(GarnishBowl)});
            to = node(PanBack);
            break;
        case ScoopToPanHint:
            if (firstStirDone) from = frame_.firstPickable({boilThumb(Scoop)});
            to = node(PanBack);
            break;
        default:
            return;
    }
    // With nothing on offer it returns before hideHand, so a hand that is already showing is left
    // alone.
    if (!from) return;
    frame_.hideHand();
    frame_.showHand(from, to);
}
