// The pizza station's drags. There is no step variable: which objects have opacity 255, and the
// bake flags, decide what the child can do next.
#include <array>
#include <string>

#include "common/GameState.h"
#include "common/Hand_Indication.h"
#include "engine/actions/Action.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "stations/frame/KitchenTools.h"
#include "stations/frame/StationActions.h"
#include "stations/pizza/PizzaView.h"

using namespace engine;
using namespace steps;

namespace {

// Carries the held object with each touch move and completes the step as soon as it overlaps its
// target, without waiting for the finger to lift. Completion clears the held flag, so the next
// move cannot run the step again, and drops the used object to opacity 254. It then queues delayed
// actions whose last callbacks raise the next object to 255 and show its hint. Those callbacks are
// what lead from one step to the next, so a chain that is cut short leaves the child with nothing
// to pick up. The pizza plate makes three trips through one handler, told apart by isToppingDone
// and isSecondBake.
constexpr float kAbove = 60;  // dough tools ride this far above the finger
constexpr const char* kPop = "pop_up_open 2.mp3";
// Has to be negative: useTool praises for any delay of 0 or more, and 0 is a real value, used by
// the last tool to praise at once.
constexpr float kNoBurst = -1;

// How each dough tool lands in the bowl: its sound, where it works from, and the delay of the
// burst that praises it (none for the salt and the water).
struct ToolUse {
    // Null plays nothing here. That is the case for slots 4, 7 and 8.
    const char* sound;
    Vec2 at;
    float burst;
};
// Indexed by slot, which is toolIndex - 1, so the rows must stay in the order of the cases in
// useTool. The last row's position is a filler that useTool skips.
constexpr ToolUse kToolUses[9] = {
    {"flourPouring.mp3", {804, 522}, 1.0f},
    {"salt.mp3", {720, 488}, kNoBurst},
    {"flour pour.mp3", {732, 446}, 1.0f},
    {"flour pour.mp3", {732, 446}, 1.0f},
    {nullptr, {770, 400}, 1.0f},
    {"oil  pour.mp3", {788, 544}, 1.0f},
    {"add_water.mp3", {774, 486}, kNoBurst},
    {nullptr /* the mixer loops its own */, {694, 468}, 6.0f},
    {nullptr, {}, 0.0f},
};

// The two shakers differ only in these.
struct Shaker {
    // An index for pizzaTool(), counted from 0, while spray below is a Slot value passed straight
    // to sprite().
    int slot;
    int spray;
    // Shown while the shaker is dragged and again when it leaves; the pouring picture replaces it
    // over the pizza.
    const char* held;
    const char* pouring;
    std::array<const char*, 2> sprayFrames;
    // An index for pizzaLayer(), which counts from 1. Layers 1 to 3 belong to the two sauces and
    // the fry tool.
    int layer;
};
constexpr Shaker kShakers[2] = {
    {7,
     PizzaView::ShakerSpray1,
     "PizzaView_PTool8_1.png",
     "PizzaView_PTool8_2.png",
     {"PizzaView_PTool8_3.png", "PizzaView_PTool8_4.png"},
     4},
    {8,
     PizzaView::ShakerSpray2,
     "PizzaView_PTool9_1.png",
     "PizzaView_PTool9_2.png",
     {"PizzaView_PTool9_3.png", "PizzaView_PTool9_4.png"},
     5},
};

// The pictures the station's handlers name themselves, here and in PizzaView.cpp (the test that
// plays every level through checks that none is missing here).
constexpr const char* kSwappedIn[] = {
    "BurgerView_BurgerUseTool1.png", "BurgerView_UseTool1.png",   "BurgerView_UseTool1_1.png",
    "BurgerView_UseTool6.png",       "BurgerView_UseTool6_1.png", "DonutView_UseToo1_1.png",
    "DonutView_UseToo10.png",        "DonutView_UseToo10_1.png",  "DonutView_UseToo10_2.png",
    "DonutView_UseToo13_1.png",      "DonutView_UseToo13_2.png",  "DonutView_UseToo3.png",
    "DonutView_UseToo3_1.png",       "DonutView_UseToo3_2.png",   "DonutView_UseToo3_3.png",
    "DonutView_UseToo4.png",         "DonutView_UseToo4_1.png",   "DonutView_UseToo8.png",
    "DonutView_UseToo8_1.png",       "DonutView_UseToo8_2.png",   "DonutView_UseToo8_3.png",
    "PizzaView_GoynuAnim2.png",      "PizzaView_GoynuAnim3.png",  "PizzaView_GoynuAnim4.png",
    "PizzaView_GoynuAnim5.png",      "PizzaView_PTool1_1.png",    "PizzaView_PTool1_2.png",
    "PizzaView_PlatePizzaFry.png",   "PizzaView_PlatePizzaReady.png",
};

// Builds a new action per call, so that several sprites can grow side by side. In a seq, whatever
// follows it comes 0.2 s later. On a sprite already at scale 1 it changes nothing.
Action* growIn() {
    return ScaleTo::create(0.2f, 1);
}

}  // namespace

// At most one handler runs per move, and the order decides which if two flags were ever on
// together. A handler that finishes its step clears its own flag, so later moves of the same touch
// fall through to nothing.
void PizzaView::onTouchMoved(Touch*, Event*) {
    if (isToolHeld)
        dragTool();
    else if (isBowlHeld)
        dragBowl();
    else if (isBowlDoughHeld)
        dragBowlDough();
    else if (isRollingPinHeld)
        roll();
    else if (isBoardDoughHeld)
        dragBoardDough();
    else if (isPizzaPlateHeld)
        dragPizzaPlate();
    else if (isOvenPlateHeld)
        dragOvenPlate();
    else if (isPTool1Held)
        dragSauce();
    else if (isPTool2Held)
        dragSpreader();
    else if (isVegHeld)
        dragVegetable();
    else if (isFryToolHeld)
        dragFryTool();
    else if (isPTool3Held)
        dragShaker(0);
    else if (isPTool4Held)
        dragShaker(1);
}

// ---------------------------------------------------------------------------------------------
// Steps 1-9: the nine dough tools into the bowl

void PizzaView::dragTool() {
    // toolIndex counts from 1 and the slots from 0: toolIndex 5 works with thumb 4, working tool 4
    // and row 4 of kToolUses.
    int slot = toolIndex - 1;
    Sprite* tool = workingTool(slot);
    frame_.follow(tool, {0, kAbove}, 10);
    tool->setVisible(true);
    // The flour and the bowl tool leave their thumbs in place until they have gone.
    if (toolIndex != 1 && toolIndex != 5) toolThumb(slot)->setVisible(false);
    // The drop happens in mid-drag. useTool clears isToolHeld, so it runs once per pick-up even
    // though the finger is still moving over the bowl.
    if (StationFrame::overlaps(tool, node(BowlBack))) useTool(slot);
}

// Retires the tool, puts it at its working place and starts timed actions that play on after this
// returns. Each case must end by raising the next object to 255: slots 0 to 7 offer the next
// thumb, slot 8 offers the bowl. All delays count from the drop, and actions on one sprite run
// side by side, so their times have to be matched by hand.
void PizzaView::useTool(int slot) {
    const ToolUse& use = kToolUses[slot];
    Sprite* tool = workingTool(slot);
    Vec2 bowl = StationFrame::worldPosition(node(BowlBack));
    frame_.hideArrow();
    // One below full: it looks the same to the eye but no longer counts as offered.
    toolThumb(slot)->setOpacity(254);
    isToolHeld = false;
    // Slot 8 has no working place in the table; without this test it would jump to {0, 0}.
    if (slot != 8) tool->setPosition(use.at);
    if (use.sound) StationFrame::playSound(use.sound);
    if (use.burst >= 0) frame_.praise(bowl, use.burst);

    auto away = [] { return MoveBy::create(1, {1200, 0}); };
    // A tool that comes in as the next one: it grows in with a pop, is offered and hinted.
    auto offer = [this](int next, float delay) {
        // Thumb and working tool wait the same delay and grow together, so the working copy is at
        // full size when the thumb is picked. next is captured by value because the callback runs
        // long after this call has ended.
        toolThumb(next)->runAction(after(delay, seq({playing(kPop), then([this, next] {
                                                         toolThumb(next)->setOpacity(255);
                                                         ShowHint(1);
                                                     }),
                                                     growIn()})));
        workingTool(next)->runAction(after(delay, growIn()));
    };

    switch (slot) {
        case 0:
            // The flour falls for 2 s, the tool slides off until 3 s, and only then does the next
            // thumb pop in.
            flourParticles()->resetSystem();
            bowlItem(1)->runAction(after(0.2f, ScaleTo::create(1, 1)));
            tool->runAction(after(
                2, seq({then([this] { flourParticles()->stopSystem(); }), MoveBy::create(1, {1400, 0})})));
            toolThumb(1)->runAction(after(
                3,
                seq({playing(kPop), then([this] { toolThumb(1)->setOpacity(255); }), growIn(), then([this] {
                         toolThumb(toolIndex - 1)->setVisible(false);
                         ShowHint(1);
                     })})));
            // Slots 1 to 3 appear together, but only thumb 1 is raised to 255 here. Thumbs 2 and 3
            // are offered one by one as the tool before them finishes.
            for (int t : {1, 2, 3}) workingTool(t)->runAction(after(3, growIn()));
            for (int t : {2, 3}) toolThumb(t)->runAction(after(3, growIn()));
            break;
        case 1:
            tool->setTexture("BurgerView_UseTool1_1.png");
            saltParticles()->resetSystem();
            // Three shakes of 0.6 s take 1.8 s, and each ends where it began, so the exit queued
            // below for 3 s starts from the working place with no overlap. The next thumb is
            // offered at 4 s.
            tool->runAction(Repeat::create(
                seq({MoveBy::create(0.3f, {0, -50}), playing("salt.mp3"), MoveBy::create(0.3f, {0, 50})}),
                3));
            tool->runAction(after(3, seq({then([tool] { tool->setTexture("BurgerView_UseTool1.png"); }),
                                          MoveBy::create(1, {-900, 9}), then([this] {
                                              toolThumb(2)->setOpacity(255);
                                              ShowHint(1);
                                          })})));
            break;
        case 2:
        // Slots 2 and 3 share one stream sprite, which is why its position is set on each use. The
        // next tool is offered at 4 s, after 3 s of pouring and 1 s of leaving.
        case 3: {
            bool first = slot == 2;
            Sprite* stream = sprite(PourStream);
            tool->setTexture(first ? "DonutView_UseToo3_1.png" : "DonutView_UseToo4_1.png");
            stream->setPosition(first ? Vec2{690, 356} : Vec2{712, 350});
            stream->runAction(kitchen::pourStream({"DonutView_UseToo3_2.png", "DonutView_UseToo3_3.png"}));
            const char* resting = first ? "DonutView_UseToo3.png" : "DonutView_UseToo4.png";
            int next = slot + 1;
            tool->runAction(after(
                3, seq({then([tool, resting] { tool->setTexture(resting); }), away(), then([this, next] {
                            toolThumb(next)->setOpacity(255);
                            ShowHint(1);
                        })})));
            // The next group, slots 4 to 6, grows in while this tool slides away. The callback
            // above then raises thumb 4 to 255 a second later.
            if (!first)
                for (int t : {4, 5, 6}) {
                    toolThumb(t)->runAction(after(3, growIn()));
                    workingTool(t)->runAction(after(3, growIn()));
                }
            break;
        }
        case 4:
            // The fill slides out of the tool between 0.3 and 0.8 s and is hidden, while the heap
            // in the bowl grows from 0.2 to 1.2 s, so the two seem to change places.
            sprite(BowlToolFill)
                ->runAction(after(0.3f, seq({MoveBy::create(0.5f, {-60, -70}), Hide::create()})));
            bowlItem(2)->runAction(after(0.2f, ScaleTo::create(1, 1)));
            tool->runAction(after(3, seq({away(), then([this] {
                                              // toolIndex is read when this runs, 4 s after the
                                              // drop, not when it is queued. The thumb is
                                              // therefore hidden before the next one is offered,
                                              // while toolIndex still names this tool.
                                              toolThumb(toolIndex - 1)->setVisible(false);
                                              toolThumb(5)->setOpacity(255);
                                              ShowHint(1);
                                          })})));
            break;
        case 5:
            tool->setTexture("DonutView_UseToo8_1.png");
            sprite(OilStream)->runAction(
                kitchen::pourStream({"DonutView_UseToo8_2.png", "DonutView_UseToo8_3.png"}));
            bowlItem(3)->runAction(after(0.2f, ScaleTo::create(2, 1)));
            tool->runAction(
                after(3, seq({then([tool] { tool->setTexture("DonutView_UseToo8.png"); }), away()})));
            // Thumb 6 and its working tool already grew in with slots 4 and 5, so here the offer
            // adds the pop, the opacity and the hint. It comes at 4 s, just as the oil has left.
            offer(6, 4);
            break;
        case 6: {
            Sprite* water = sprite(WaterStream);
            tool->setTexture("BurgerView_UseTool6_1.png");
            water->setVisible(true);
            bowlItem(4)->runAction(after(0.3f, ScaleTo::create(0.5f, 1)));
            tool->runAction(
                after(2, seq({then([tool, water] {
                                  tool->setTexture("BurgerView_UseTool6.png");
                                  water->setVisible(false);
                              }),
                              away(), then([this] { toolThumb(toolIndex - 1)->setVisible(false); })})));
            offer(7, 4);
            break;
        }
        case 7:
            // From here one picture stands for the whole contents of the bowl, so the four
            // separate ingredients must be hidden with it.
            sprite(BowlMix)->setVisible(true);
            for (int i = 1; i <= 4; ++i) bowlItem(i)->setVisible(false);
            mixerSound_ = kitchen::startMixer(
                tool, {.frames = {"DonutView_UseToo10_1.png", "DonutView_UseToo10_2.png"}});
            {
                Animation mixing;
                for (int f = 1; f <= 7; ++f)
                    mixing.frames.push_back("DonutView_BowlAnim" + std::to_string(f) + ".png");
                // Seven frames of 0.6 s end at 4.2 s. The spoon is offered at 5 s and its case
                // sets picture 8 on the same sprite, so the animation must be over by then or it
                // would overwrite that picture.
                mixing.delayPerFrame = 0.6f;
                sprite(BowlMix)->runAction(Animate::create(mixing));
            }
            // Only the mixer's own whir stops: the praise that comes with it is left to finish.
            tool->runAction(after(6, seq({then([this, tool] {
                                              tool->setTexture("DonutView_UseToo10.png");
                                              // The sound is stopped by its own id, and the id
                                              // goes back to 0 because mixerSound() reports 0 when
                                              // nothing runs.
                                              StationFrame::stopSound(mixerSound_);
                                              mixerSound_ = 0;
                                          }),
                                          away()})));
            offer(8, 5);
            break;
        case 8:
            // The spoon now stands in the bowl as BowlSpoon, and the working tool stays hidden
            // until dragBowl takes it out again.
            tool->setVisible(false);
            sprite(BowlSpoon)->setVisible(true);
            sprite(BowlMix)->setTexture("DonutView_BowlAnim8.png");
            // The bowl slides to its new place from 0.5 to 1.5 s and is offered only on arrival,
            // so it cannot be picked while moving.
            node(BowlBack)->runAction(after(0.5f, seq({MoveTo::create(1, {904, 452}), then([this] {
                                                           node(BowlBack)->setOpacity(255);
                                                           ShowHint(3);
                                                       })})));
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------------------------------------
// Steps 10-11: the spoon back to its place, the dough onto the board

void PizzaView::dragBowl() {
    Sprite* spoon = workingTool(8);
    spoon->setVisible(true);
    sprite(BowlSpoon)->setVisible(false);
    frame_.follow(spoon, {0, kAbove});
    // The target is the spoon's own thumb, hidden since the spoon was picked but still holding its
    // place.
    if (!StationFrame::overlaps(spoon, toolThumb(8))) return;
    node(BowlBack)->setOpacity(254);
    spoon->setVisible(false);
    toolThumb(8)->setVisible(true);
    isBowlHeld = false;
    frame_.praise(StationFrame::worldPosition(toolThumb(8)), 0);
    // The board pops in at 0.2 s and is full size at 0.4 s; only then is the dough in the bowl
    // offered.
    node(Board)->runAction(after(0.2f, seq({playing(kPop), growIn(), then([this] {
                                                node(BowlDough)->setOpacity(255);
                                                ShowHint(4);
                                            })})));
}

// BoardDough is both the target and the picture that replaces the dragged dough. The mixed
// contents vanish with the first move, as though lifted out, and the bowl and the spoon's thumb
// are cleared away once the dough lands.
void PizzaView::dragBowlDough() {
    Node* dough = node(BowlDough);
    dough->setVisible(true);
    node(BowlMix)->setVisible(false);
    frame_.follow(dough, {0, kAbove});
    if (!StationFrame::overlaps(dough, node(BoardDough))) return;
    dough->setOpacity(254);
    dough->setVisible(false);
    node(BoardDough)->setVisible(true);
    isBowlDoughHeld = false;
    node(BowlBack)->setVisible(false);
    toolThumb(8)->setVisible(false);
    frame_.praise(StationFrame::worldPosition(node(BoardDough)), 0);
    node(RollingPin)->runAction(after(0.2f, seq({playing(kPop), growIn(), then([this] {
                                                     node(RollingPin)->setOpacity(255);
                                                     ShowHint(5);
                                                 })})));
}

// ---------------------------------------------------------------------------------------------
// Step 12: roll the dough flat; every move that presses on it counts

void PizzaView::addStepPictures(std::vector<std::string>& out) {
    for (const Shaker& s : kShakers)
        StationFrame::addPictures(out, {s.held, s.pouring, s.sprayFrames[0], s.sprayFrames[1]});
    for (const char* f : kSwappedIn) out.emplace_back(f);
    // Pictures 1 to 7 are the mixing frames and 8 is the still set when the spoon goes in.
    StationFrame::addSeries(out, "DonutView_BowlAnim%d.png", 1, 8);  // the mixer's turns
}

void PizzaView::roll() {
    Sprite* pin = sprite(RollingPin);
    frame_.follow(pin);
    // Tests a small box on the pin instead of its whole picture, so brushing the dough with a
    // handle is not enough.
    if (!kitchen::pressBox(pin, {100, 50}).intersectsRect(StationFrame::generous(node(BoardDough)->worldBoundingBox()))) return;
    // The two frames last 0.6 s, less than the 0.7 passed to the throttle, so one turn of the pin
    // ends before the next begins. The count below is outside this test: a pressing move counts
    // even when the sound is held back.
    if (frame_.playThrottled("reset_sfx.mp3", 0.7f)) {
        Animation rolling;
        rolling.frames = {"DonutView_UseToo13_1.png", "DonutView_UseToo13_2.png"};
        rolling.delayPerFrame = 0.3f;
        pin->runAction(Animate::create(rolling));
    }
    rolling_.count();
}

// Takes the BoardDough sprite's pointer, so the station's objects must exist before this is
// called.
void PizzaView::setUpRolling() {
    Sprite* dough = sprite(BoardDough);
    // The dough changes picture every 50 counted moves. 200 appears twice because the flattest
    // picture and the end of the step fall on the same count.
    rolling_.at(50, dough, "PizzaView_GoynuAnim2.png")
        .at(100, dough, "PizzaView_GoynuAnim3.png")
        .at(150, dough, "PizzaView_GoynuAnim4.png")
        .at(200, dough, "PizzaView_GoynuAnim5.png")
        .last(200, [this] { finishRolling(); });
}

// Clearing the flag stops further counting at once. The pin leaves from 0.5 to 1.5 s, and the
// plate slides in from 1 to 2 s.
void PizzaView::finishRolling() {
    Node* pin = node(RollingPin);
    pin->setOpacity(254);
    isRollingPinHeld = false;
    pin->runAction(after(0.5f, MoveBy::create(1, {1200, 0})));
    frame_.praise(StationFrame::worldPosition(node(BoardDough)), 1.0f);
    node(PizzaPlate)->runAction(after(1, seq({MoveTo::create(1, kPlateWaitsAt), playing(kPop), then([this] {
                                                  ShowHint(6);
                                                  // The dough is offered only now because its target,
                                                  // the plate, has just reached its place.
                                                  node(BoardDough)->setOpacity(255);
                                              })})));
}

// ---------------------------------------------------------------------------------------------
// Step 13: the rolled dough onto the plate

void PizzaView::dragBoardDough() {
    Node* dough = node(BoardDough);
    frame_.follow(dough, {}, 10);
    // A 50 by 50 box on the plate, so the dough has to come over the middle and not just touch the
    // rim.
    engine::Rect plateMiddle = kitchen::pressBox(node(PizzaPlate), {50, 50});
    if (!plateMiddle.intersectsRect(StationFrame::generous(dough->worldBoundingBox()))) return;
    dough->setOpacity(254);
    dough->setVisible(false);
    node(PlatePizza)->setVisible(true);
    frame_.praise(StationFrame::worldPosition(node(PizzaPlate)), 0);
    isBoardDoughHeld = false;
    ShowHint(7);
    oven_.offerDoor(0.5f);
}

// ---------------------------------------------------------------------------------------------
// Steps 15, 27 and 31: the pizza plate into the oven twice, then onto the hob

void PizzaView::dragPizzaPlate() {
    Node* plate = node(PizzaPlate);
    frame_.follow(plate, {}, 10);
    bool atOven = StationFrame::overlaps(plate, oven_.door());
    if (atOven && !isToppingDone && !isSecondBake)
        putInOvenFirst();
    else if (atOven && isToppingDone)
        putInOvenSecond();
    else if (StationFrame::overlaps(plate, frame_.hobCap()) && isSecondBake)
        serve();
}

void PizzaView::putInOvenFirst() {
    Node* plate = node(PizzaPlate);
    // For this bake the plate is swapped for OvenPlate, which stands in the oven in its stead.
    plate->setOpacity(254);
    plate->setVisible(false);
    node(OvenPlate)->setVisible(true);
    frame_.praise(StationFrame::worldPosition(oven_.door()), 1.0f);
    isPizzaPlateHeld = false;
    oven_.loaded(0.5f);
    // It waits hidden on the board for the baked base.
    plate->setPosition(node(Board)->getPosition() + Vec2{0, 30});
    // Changed while the plate is out of sight, so the baked base is ready when dragOvenPlate shows
    // the plate again.
    sprite(PlatePizza)->setTexture("PizzaView_PlatePizzaFry.png");
    ShowHint(7);
}

void PizzaView::putInOvenSecond() {
    Node* plate = node(PizzaPlate);
    plate->setOpacity(254);
    plate->setScale(0.8f);
    plate->setLocalZOrder(0);
    plate->setPosition(kOvenPlateAt);
    frame_.praise(StationFrame::worldPosition(oven_.door()), 1.0f);
    isPizzaPlateHeld = false;
    oven_.loaded(0.5f);
    ShowHint(7);
    // The two flags change together: the first blocks the first-bake branch and allows serving,
    // the second closes the branch that led here.
    isSecondBake = true;
    isToppingDone = false;
}

void PizzaView::serve() {
    Node* plate = node(PizzaPlate);
    // Both plates drop below 255, so neither is on offer while the dish is being finished.
    plate->setOpacity(254);
    node(OvenPlate)->setOpacity(254);
    plate->setPosition(node(Board)->getPosition() + Vec2{0, 30});
    frame_.praise(StationFrame::worldPosition(plate), 0);
    oven_.shut(Appliance::DoorSound::Silent);
    isPizzaPlateHeld = false;
    frame_.finishDish(2, 1.0f, StationFrame::screenCentre());
}

// ---------------------------------------------------------------------------------------------
// Step 19: the baked base out of the oven onto the plate on the board

void PizzaView::dragOvenPlate() {
    Node* ovenPlate = node(OvenPlate);
    Node* plate = node(PizzaPlate);
    frame_.follow(ovenPlate, {}, 10);
    if (!StationFrame::overlaps(plate, ovenPlate)) return;
    isBaseMoved = true;
    ovenPlate->setLocalZOrder(0);
    // The plate is on show but not on offer: it must stay put under the sauces and toppings.
    plate->setOpacity(254);
    ovenPlate->setOpacity(254);
    ovenPlate->setPosition(kOvenPlateAt);
    ovenPlate->setVisible(false);
    plate->setVisible(true);
    frame_.praise(StationFrame::worldPosition(plate), 1.0f);
    isOvenPlateHeld = false;
    oven_.shut(Appliance::DoorSound::Played);
    pizzaTool(0)->runAction(after(0.6f, seq({playing(kPop), growIn(), then([this] {
                                                 pizzaTool(0)->setOpacity(255);
                                                 ShowHint(11);
                                             })})));
    // The second sauce tool grows in alongside the first but is not offered until the first has
    // left, in dragSauce.
    pizzaTool(1)->runAction(after(0.6f, growIn()));
}

// ---------------------------------------------------------------------------------------------
// Steps 20-21: the two sauces

void PizzaView::dragSauce() {
    Sprite* tool = pizzaTool(0);
    Node* plate = node(PizzaPlate);
    frame_.follow(tool, {}, 10);
    if (!StationFrame::overlaps(tool, plate)) return;
    tool->setOpacity(254);
    StationFrame::playSound("pour_seeds.mp3");
    sprite(Tool1Pour)->setVisible(true);
    tool->setTexture("PizzaView_PTool1_2.png");
    tool->setPosition(694, 458);
    // The sauce spreads from 0.2 to 1.2 s, inside the 2 s of pouring. The tool is gone at 3 s, and
    // the second one is offered then.
    pizzaLayer(1)->runAction(after(0.2f, ScaleTo::create(1, 1)));
    tool->runAction(after(2, seq({then([this, tool] {
                                      sprite(Tool1Pour)->setVisible(false);
                                      tool->setTexture("BurgerView_BurgerUseTool1.png");
                                  }),
                                  MoveBy::create(1, {1500, 0}), then([this] {
                                      ShowHint(12);
                                      pizzaTool(1)->setOpacity(255);
                                  })})));
    frame_.praise(StationFrame::worldPosition(plate), 1.0f);
    isPTool1Held = false;
}

void PizzaView::dragSpreader() {
    Sprite* tool = pizzaTool(1);
    Node* plate = node(PizzaPlate);
    frame_.follow(tool, {}, 10);
    if (!StationFrame::overlaps(tool, plate)) return;
    StationFrame::playSound("pour_seeds.mp3");
    tool->setOpacity(254);
    tool->setRotation(-60);
    tool->setPosition(648, 478);
    // The fill slides off the tilted tool and has faded by 1.5 s, while the layer on the pizza
    // fades in from 1 to 2 s, so one passes into the other.
    sprite(Tool2Fill)->runAction(seq({MoveBy::create(0.5f, {-100, 0}), FadeTo::create(1, 0)}));
    pizzaLayer(2)->runAction(after(1, FadeTo::create(1, 255)));
    // A turn of zero length sets the tool upright just before it leaves.
    tool->runAction(after(2, seq({RotateTo::create(0, 0), MoveBy::create(1, {1500, 0}), then([this] {
                                      vegetablePiece(1, 1)->setOpacity(255);
                                      ShowHint(13);
                                  })})));
    frame_.praise(StationFrame::worldPosition(plate), 1.0f);
    // The pieces hold 16 consecutive slots, so a plain loop reaches them. They grow at 2 s with
    // pizza tools 2 to 5, which go away again after the last piece.
    for (int s = VegetablePiece1; s < VegetablePiece1 + 16; ++s) node(s)->runAction(after(2, growIn()));
    for (int t = 2; t <= 5; ++t) pizzaTool(t)->runAction(after(2, growIn()));
    isPTool2Held = false;
}

// ---------------------------------------------------------------------------------------------
// Step 22: the sixteen vegetable pieces, in any order

void PizzaView::dragVegetable() {
    Sprite* piece = vegetablePiece(heldVegKind, heldVegPiece);
    Node* plate = node(PizzaPlate);
    frame_.follow(piece, {}, 10);
    if (!StationFrame::overlaps(piece, plate)) return;
    // Used up where it lies; its copy on the pizza shows instead.
    piece->setOpacity(0);
    // Kind and piece pick the copy: kind 2, piece 3 shows slot VegetableTopping1 + 4 + 2, at a
    // fixed place whatever the drop point.
    vegetableTopping(heldVegKind, heldVegPiece)->setScale(1);
    frame_.praise(StationFrame::worldPosition(plate), 0);
    ShowHint(13);
    isVegHeld = false;
    // Counts drops, one per held piece, since isVegHeld was just cleared. The sixteenth has also
    // asked for hint 13 above, so the hand is hidden first, before the next tools come in.
    if (++vegPlacedCount != 16) return;
    frame_.hideHand();
    for (int t = 2; t <= 5; ++t) pizzaTool(t)->runAction(after(0, ScaleTo::create(0.2f, 0)));
    for (int t = 6; t <= 8; ++t) pizzaTool(t)->runAction(after(0.5f, growIn()));
    node(FryTool)->runAction(after(0.5f, seq({growIn(), then([this] { ShowHint(14); })})));
}

// ---------------------------------------------------------------------------------------------
// Step 23: the fry tool drops its eight bits

void PizzaView::dragFryTool() {
    Node* tool = node(FryTool);
    frame_.follow(tool, {}, 10);
    if (!StationFrame::overlaps(tool, node(PizzaPlate))) return;
    tool->setOpacity(254);
    tool->setRotation(-60);
    tool->setPosition(648, 478);
    StationFrame::playSound("pour_seeds.mp3");
    pizzaLayer(3)->runAction(after(0.2f, FadeTo::create(2, 255)));
    // The bits fall one after another: bit 1 starts at 0.2 s and bit 8 at 1.6 s. Each drops for
    // 0.2 s and hides, so the last is gone at 1.8 s, before the tool straightens at 2 s.
    for (int n = 1; n <= 8; ++n)
        fryPiece(n)->runAction(after(
            0.2f * float(n), seq({ScaleTo::create(0, 1), MoveBy::create(0.2f, {0, -100}), Hide::create()})));
    sprite(FryToolFill)->runAction(after(0.2f, FadeTo::create(2, 0)));
    tool->runAction(after(2, seq({RotateTo::create(0, 0), MoveBy::create(1, {1500, 0}), then([this] {
                                      pizzaTool(7)->setOpacity(255);
                                      ShowHint(15);
                                  })})));
    isFryToolHeld = false;
}

// ---------------------------------------------------------------------------------------------
// Steps 24-25: the two shakers

void PizzaView::dragShaker(int which) {
    const Shaker& s = kShakers[which];
    Sprite* tool = pizzaTool(s.slot);
    frame_.follow(tool, {}, 10);
    tool->setTexture(s.held);
    if (StationFrame::overlaps(tool, node(PizzaPlate))) shake(which);
}

void PizzaView::shake(int which) {
    const Shaker& s = kShakers[which];
    Sprite* tool = pizzaTool(s.slot);
    Sprite* spray = sprite(s.spray);
    bool last = which == 1;
    StationFrame::playSound("salt.mp3");
    tool->setOpacity(254);
    tool->setTexture(s.pouring);
    spray->setVisible(true);
    StationFrame::loopFrames(spray, {s.sprayFrames[0], s.sprayFrames[1]}, 0.2f);
    tool->setPosition(620, 498);
    pizzaLayer(s.layer)->runAction(after(0.2f, FadeTo::create(2, 255)));
    // The shakes last 1.8 s and return to their starting point, and the layer is full at 2.2 s,
    // both before the exit at 3 s.
    tool->runAction(Repeat::create(
        seq({MoveBy::create(0.3f, {0, -50}), playing("salt.mp3"), MoveBy::create(0.3f, {0, 50})}), 3));
    const char* held = s.held;
    tool->runAction(after(3, seq({then([tool, spray, held] {
                                      tool->setTexture(held);
                                      // The spray's frames loop without end, so they have to be
                                      // stopped as well as hidden.
                                      spray->stopAllActions();
                                      spray->setVisible(false);
                                  }),
                                  MoveBy::create(1.5f, {1500, 0}), then([this, last] {
                                      // Runs at 4.5 s, once the shaker is off. The first shaker
                                      // offers the second; the second offers the oven door for the
                                      // second bake.
                                      if (last) {
                                          oven_.offerDoor();
                                          ShowHint(7);
                                      } else {
                                          pizzaTool(8)->setOpacity(255);
                                          ShowHint(16);
                                      }
                                  })})));
    // Set at the drop, well before the door is offered, so dragPizzaPlate takes the next trip to
    // the oven as the second bake.
    if (last) isToppingDone = true;
    isPTool3Held = isPTool4Held = false;
}
