// The ice cream station's step machine. There is no step variable: which items have opacity
// 255, where the moving items are and the two flags hob used and frozen decide what comes next.
#include <string>

#include "common/GameState.h"
#include "common/Hand_Indication.h"
#include "engine/actions/Action.h"
#include "engine/scene/Sprite.h"
#include "stations/frame/StationActions.h"
#include "stations/icecream/IceCreamView.h"

using namespace engine;
using namespace steps;

namespace {

// A distance, not a place: it is handed to MoveBy and added to where the tool stands, so tool 1,
// tipped at x 764, ends at x 2264.
constexpr float kAway = 1500;  // used tools leave to the right (tool 5 to the left)
constexpr int kScoopSlide = 1;  // tag of the full scoop's settling slide

// Two pictures in turn, `times` times: a stream that pours for a while, a mixer that whirs.
Action* pouring(const char* first, const char* second, int times, float perFrame = 0.2f) {
    // One round is two pictures, so the action lasts 2 * perFrame * times: four rounds at 0.2 s
    // take 1.6 s. Callers fit their later steps to that length, so a new count or pace means
    // checking their delays too.
    Animation anim;
    anim.frames = {first, second};
    anim.delayPerFrame = perFrame;
    return Repeat::create(Animate::create(anim), times);
}

// The touch probe stands this far under the finger.
Vec2 belowFinger(Vec2 finger) {
    return finger - Vec2{0, IceCreamView::kProbeBelow};
}

// The pictures the steps below name themselves (the test that plays every level through checks
// that none is missing here).
constexpr const char* kSwappedIn[] = {
    "Comman_Cap2.png",                "DonutView_UseToo10.png",         "DonutView_UseToo10_1.png",
    "DonutView_UseToo10_2.png",       "DonutView_UseToo2.png",          "DonutView_UseToo2_1.png",
    "DonutView_UseToo3_2.png",        "DonutView_UseToo3_3.png",        "DonutView_UseToo5.png",
    "DonutView_UseToo5_1.png",        "DonutView_UseToo5_2.png",        "DonutView_UseToo5_3.png",
    "IceCreamView_BigBowlCream1.png", "IceCreamView_SmallBowlBack1.png", "IceCreamView_ToolThumb1_2.png",
    "IceCreamView_ToolThumb2_1.png",  "IceCreamView_ToolThumb2_2.png",  "IceCreamView_ToolThumb3_2.png",
    "IceCreamView_ToolThumb4_2.png",  "IceCreamView_ToolThumb5_1.png",
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Touch handlers

bool IceCreamView::onTouchBegan(Touch*, Event*) {
    // Whatever is picked up starts its drag here. The flag stays 1 until the item reaches its
    // target or the finger lifts, and it is what the move and end handlers go by.
    auto take = [this](uint8_t& flag) {
        StationFrame::playSound("tap button.mp3");
        flag = 1;
        frame_.hideHand();
    };
    // The loop runs on after a hit, so if two tools could be picked at one point, the higher
    // number is left in toolIndex.
    for (int i = 1; i <= 9; ++i) {
        if (frame_.canPick(tool(i))) {
            take(toolDrag);
            toolIndex = i;
        }
    }
    if (frame_.canPick(frame_.hobCap())) {
        take(capDrag);
        return true;
    }
    // The flag is held by reference, so take() on a row sets the station's own drag member and not
    // a copy.
    struct Item {
        int slot;
        uint8_t& flag;
    };
    for (const Item& item : {Item{SmallBowl, smallBowlDrag}, Item{PanBack, panDrag}, Item{BigBowl, bigBowlDrag}}) {
        if (frame_.canPick(node(item.slot))) {
            take(item.flag);
            return true;
        }
    }
    // The freezer is asked after the big bowl and before the frozen bowl. A tap it answers returns
    // here, so the same tap cannot also start dragging the frozen bowl.
    if (Appliance::Tap tap = freezer_.tap(); tap != Appliance::Tap::None) {
        onFreezerTap(tap);
        return true;
    }
    if (frame_.canPick(node(FrozenBowl))) {
        take(frozenBowlDrag);
        return true;
    }
    // The scoop's opacity says empty or full, not whether it may be taken: it may once it has
    // come in, and until the third ball is served.
    if (frame_.touches(sprite(Scoop)) && scoopIn && ballCount <= 3) take(scoopDrag);
    return true;
}

// Collects what the steps swap in while playing. A picture set by name in a step has to be added
// to kSwappedIn or to a series here. The names from kSwappedIn are appended without a check for
// repeats.
void IceCreamView::addStepPictures(std::vector<std::string>& out) {
    for (const Tool& t : kTools) StationFrame::addPictures(out, {t.picture, t.held});
    for (const char* f : kSwappedIn) out.emplace_back(f);
    // Starts at 2 because the whisking swaps in pictures 2, 3 and 4 and finishes on 5; no step
    // sets picture 1.
    StationFrame::addSeries(out, "IceCreamView_SmallBowAnim%d.png", 2, 5);  // whisked in the small bowl
    StationFrame::addSeries(out, "IceCreamView_PanItemAnim%d.png", 1, 4);   // cooked in the pan
    StationFrame::addSeries(out, "IceCreamView_BigBowlAnim%d.png", 1, 5);   // mixed in the big bowl
}

// Turns the appliance's answer to a tap into the station's next step. Opening the door is what
// offers a bowl: the big bowl on its way in while frozen is 0, the frozen bowl on its way out once
// it is set.
void IceCreamView::onFreezerTap(Appliance::Tap tap) {
    switch (tap) {
        case Appliance::Tap::Opened:
            if (frozen) {
                node(FrozenBowl)->setOpacity(255);
                ShowHint(9);
            } else {
                node(BigBowl)->setOpacity(255);
                ShowHint(7);
            }
            break;
        // With the door closed the next thing to tap is the switch, so the tap sign moves there.
        case Appliance::Tap::Closed:
            frame_.showTap(at(freezer_.switchSprite()));
            break;
        case Appliance::Tap::Started:
            // The custard sets into cream while the clock turns.
            sprite(FrozenBowlMixture)->runAction(FadeTo::create(2, 0));
            sprite(FrozenBowlCream)->runAction(FadeTo::create(2, 255));
            break;
        case Appliance::Tap::None:
            break;
    }
}

void IceCreamView::onTouchMoved(Touch*, Event*) {
    // One branch runs for each move, with tools first. A handler that reaches its target clears
    // its flag, so further moves of the same finger fall through. The exception is filling the
    // scoop, which stays in the hand.
    if (toolDrag)
        dragTool();
    else if (capDrag)
        dragCap();
    else if (smallBowlDrag)
        dragSmallBowl();
    else if (panDrag)
        dragPan();
    else if (bigBowlDrag)
        dragBigBowl();
    else if (frozenBowlDrag)
        dragFrozenBowl();
    else if (scoopDrag)
        dragScoop();
}

// A drag still on when the finger lifts was dropped outside its target: the item goes back to
// where it waited and the step's hint shows again.
void IceCreamView::onTouchEnded(Touch*, Event*) {
    if (toolDrag) {
        int i = toolIndex;
        const Tool& t = kTools[size_t(i - 1)];
        StationFrame::returnHome(tool(i), t.home, 0, {}, t.picture);
        tool(i)->setLocalZOrder(i);
        // Tools come in threes by target: 1 to 3 for the small bowl, 4 to 6 for the pan, 7 to 9
        // for the big bowl. Dropping tool 5 therefore shows hint 4 again.
        ShowHint(i <= 3 ? 1 : i <= 6 ? 4 : 12);
        toolDrag = 0;
    } else if (capDrag) {
        Sprite* cap = frame_.hobCap();
        // The cap's home changes during play. Until the pan is whisked it belongs on the hob;
        // afterwards it waits at its rest, and a missed drop has to send it back there.
        StationFrame::returnHome(cap, hobUsed ? node(CapRest)->getPosition() : kHobCapAt, 0, {}, "Comman_Cap1.png");
        capDrag = 0;
        ShowHint(2);
    } else if (smallBowlDrag) {
        StationFrame::returnHome(node(SmallBowl), kSmallBowlWaits, 0, {}, "IceCreamView_SmallBowlBack.png");
        ShowHint(3);
        smallBowlDrag = 0;
    } else if (panDrag) {
        node(PanBack)->setPosition(kPanWaits);
        panDrag = 0;
        ShowHint(5);
    } else if (bigBowlDrag) {
        node(BigBowl)->setPosition(kBigBowlWaits);
        ShowHint(7);
        bigBowlDrag = 0;
    } else if (frozenBowlDrag) {
        node(FrozenBowl)->setPosition(kFrozenBowlAt);
        node(FrozenBowl)->setLocalZOrder(0);
        ShowHint(9);
        frozenBowlDrag = 0;
    } else if (scoopDrag) {
        Sprite* scoop = sprite(Scoop);
        // Opacity tells the two drops apart: 255 is an empty scoop, which goes back to wait for
        // another fill, and 254 is a full one, which stays near the bowl until it is carried to
        // the plate.
        if (scoop->getOpacity() == 255) {
            scoop->setPosition(kScoopWaits);
            ShowHint(10);
        } else {
            // Let go while it was still settling: it rests where a full scoop rests.
            scoop->stopAllActionsByTag(kScoopSlide);
            // Set after the slide has been stopped, or the rest of the slide would push the scoop
            // off this place. Only the tagged slide is stopped, because the scoop may still have
            // its change to the full picture pending.
            scoop->setPosition(kFullScoopRests);
            frame_.pointArrowAt(sprite(Plate));
        }
        scoopDrag = 0;
    }
}

// ---------------------------------------------------------------------------------------------
// Tools: two pours and a whisk into the small bowl, two pours and a whisk into the pan, two
// sauces and the hand mixer into the big bowl

void IceCreamView::dragTool() {
    // Pours act at the first touch with the target, while the two whisks stay in the hand and
    // count moves. Play goes tools 1, 2, 3, the cap off, tool 4, the small bowl, tools 5, 6, the
    // cap back, the pan, then tools 7, 8, 9.
    const int i = toolIndex;
    const Tool& t = kTools[size_t(i - 1)];
    Sprite* held = tool(i);
    frame_.follow(held, {}, 10);
    // Set again on every move, so a whisk that has left its target goes back to the held picture
    // before whisk() decides whether to show the working one. Tool 5 has no held picture and keeps
    // its own.
    if (t.held) held->setTexture(t.held);
    // The whisks return before the overlap test below, which would end the drag at the first
    // touch. Their drag ends in the finish methods, when the count is full.
    if (i == 3) {
        whisk(smallBowlWhisk_, node(SmallBowl));
        return;
    }
    if (i == 6) {
        whisk(panWhisk_, StationFrame::countingOver(node(StirringZone), node(PanBack)));
        return;
    }
    if (!StationFrame::overlaps(held, targetOf(t.target))) return;
    // Cleared before the pour starts. Otherwise the next move would start the pour again, and
    // lifting the finger would send the tool home in the middle of it.
    toolDrag = 0;
    switch (i) {
        case 1:
            pourTool1();
            break;
        case 2:
            pourCream(2, node(SmallBowl), sprite(SmallBowlContents2), [this] {
                tool(3)->setOpacity(255);
                ShowHint(1);
            });
            break;
        case 4:
            pourCream(4, node(PanBack), panContents(1), [this] {
                node(SmallBowl)->setOpacity(255);
                ShowHint(3);
            });
            break;
        case 5:
            pourTool5();
            break;
        case 7:
        case 8:
            pourIntoBigBowl(i);
            break;
        case 9:
            runMixer();
            break;
        default:
            break;
    }
}

// The first link of the chain. The contents grow from 0.2 to 1.2 s, the stream stops at 2 s, the
// tool slides out for a second, and at 3 s tool 2 is offered.
void IceCreamView::pourTool1() {
    Sprite* t = tool(1);
    // 254 looks like 255 to the eye but no longer counts as offered, so the tool cannot be picked
    // up again while it pours and leaves. The other steps mark used items the same way.
    t->setOpacity(254);
    t->setTexture("IceCreamView_ToolThumb1_2.png");
    t->setPosition(764, 388);
    sprite(Stream1)->setVisible(true);
    StationFrame::playSound("flour pour.mp3");
    sprite(SmallBowlContents1)->runAction(after(0.2f, ScaleTo::create(1, 1)));
    frame_.praise(at(node(SmallBowl)), 1.0f, StationFrame::Voice::Silent);
    t->runAction(after(2, seq({then([this, t] {
                                   sprite(Stream1)->setVisible(false);
                                   t->setTexture(kTools[0].held);
                               }),
                               MoveBy::create(1, {kAway, 0}), then([this] {
                                   // The opacity has to be set before the hint: hint 1 looks for
                                   // the first tool that can be picked and would find none.
                                   tool(2)->setOpacity(255);
                                   ShowHint(1);
                               })})));
}

// The cream carton (tools 2 and 4): tipped over its target, a stream, then away; `next`
// offers what follows.
void IceCreamView::pourCream(int i, const Node* into, Sprite* grows, std::function<void()> next) {
    // The carton's place and Stream2 are the same for both pours, so the bowl or the pan has to
    // stand there already. `into` only places the praise, and `grows` is the content that swells.
    Sprite* t = tool(i);
    frame_.hideArrow();
    t->setOpacity(254);
    t->setTexture("DonutView_UseToo5_1.png");
    t->setPosition(778, 568);
    frame_.praise(at(into), 1.0f, StationFrame::Voice::Silent);
    grows->runAction(after(0.2f, ScaleTo::create(1, 1)));
    // The stream starts at 0.2 s and runs 4 * 2 * 0.2 = 1.6 s, so it is hidden at 1.8 s, well
    // before the carton is set upright at 3 s.
    sprite(Stream2)->runAction(after(
        0.2f, seq({Show::create(), pouring("DonutView_UseToo5_3.png", "DonutView_UseToo5_2.png", 4), Hide::create()})));
    StationFrame::playSound("oil  pour.mp3");
    t->runAction(after(3, seq({then([t] { t->setTexture("DonutView_UseToo5.png"); }), MoveBy::create(1, {kAway, 0}),
                               then(std::move(next))})));
}

// Pours into the pan as its third content. The stream is over at 1.8 s, the tool leaves to the
// left from 2 s, and the whisk, tool 6, starts to pop up at 2.5 s.
void IceCreamView::pourTool5() {
    Sprite* t = tool(5);
    frame_.hideHand();
    t->setOpacity(254);
    t->setPosition(590, 428);
    t->setTexture("DonutView_UseToo2_1.png");
    sprite(Stream4)->runAction(after(
        0.2f, seq({Show::create(), pouring("DonutView_UseToo3_2.png", "DonutView_UseToo3_3.png", 4), Hide::create()})));
    StationFrame::playSound("flour pour.mp3");
    t->runAction(after(2, seq({then([t] { t->setTexture("DonutView_UseToo2.png"); }), MoveBy::create(1, {-kAway, 0})})));
    panContents(3)->runAction(after(0.2f, ScaleTo::create(1, 1)));
    frame_.praise(at(node(PanBack)), 1.0f, StationFrame::Voice::Silent);
    // The whisk is given 255 only when it has reached full size, at 2.7 s, so it cannot be taken
    // while it is still growing.
    tool(6)->runAction(after(2.5f, seq({ScaleTo::create(0.2f, 1), playing("pop_up_close.mp3"), then([this] {
                                            tool(6)->setOpacity(255);
                                            ShowHint(4);
                                        })})));
}

// The two sauces: tool 7 (then tool 8 is offered) and tool 8 (then the mixer).
void IceCreamView::pourIntoBigBowl(int i) {
    // Holds for tools 7 and 8 only. Tool 7 fills content 2 and tool 8 content 3, as content 1 is
    // the custard from the pan.
    const bool first = i == 7;
    Sprite* t = tool(i);
    Sprite* stream = sprite(first ? Stream6 : Stream7);
    frame_.hideHand();
    t->setOpacity(254);
    t->setPosition(first ? Vec2{790, 490} : Vec2{730, 410});
    t->setTexture(first ? "IceCreamView_ToolThumb3_2.png" : "IceCreamView_ToolThumb4_2.png");
    stream->setVisible(true);
    StationFrame::playSound("flour pour.mp3");
    // The table's names are string literals, so this pointer is still good when the delayed step
    // uses it two seconds later.
    const char* held = kTools[size_t(i - 1)].held;
    t->runAction(after(2, seq({then([t, stream, held] {
                                   stream->setVisible(false);
                                   t->setTexture(held);
                               }),
                               MoveBy::create(1, {kAway, 0})})));
    bigBowlContents(first ? 2 : 3)->runAction(after(0.2f, ScaleTo::create(1, 1)));
    frame_.praise(at(node(BigBowl)), 1.0f, StationFrame::Voice::Silent);
    // Tool 9 is the last that may be offered this way; tool(10) would be the slot of Stream1. Tool
    // 8 has already been scaled up by panIntoBigBowl, so for it this step brings the delay, the
    // sound and the offer.
    const int next = i + 1;
    tool(next)->runAction(after(2.5f, seq({ScaleTo::create(0.2f, 1), playing("pop_up_close.mp3"), then([this, next] {
                                               tool(next)->setOpacity(255);
                                               ShowHint(12);
                                           })})));
}

// Runs by itself once the mixer has touched the bowl: 6 s of whirring, one second to slide away,
// and at 7 s the freezer door is offered.
void IceCreamView::runMixer() {
    Sprite* mixer = tool(9);
    frame_.hideArrow();
    mixer->setOpacity(254);
    mixer->setPosition(694, 468);
    // Twenty pictures of 0.3 s from 0.2 s on, so the last one comes up at 5.9 s, just before the
    // rest picture is set at 6 s.
    mixer->runAction(after(0.2f, pouring("DonutView_UseToo10_1.png", "DonutView_UseToo10_2.png", 10, 0.3f)));
    // Each bob of 0.6 s ends where it began, so the mixer does not drift however long this goes
    // on.
    mixer->runAction(RepeatForever::create(seq({MoveBy::create(0.3f, {0, -20}), MoveBy::create(0.3f, {0, 20})})));
    // The sauces are sprites of their own. They are hidden because the blend is played on content
    // 1 alone and they would stay unmixed beside it.
    bigBowlContents(2)->setVisible(false);
    bigBowlContents(3)->setVisible(false);
    Animation blend;
    for (int k = 1; k <= 5; ++k) blend.frames.push_back("IceCreamView_BigBowlAnim" + std::to_string(k) + ".png");
    // Five pictures at 0.6 s take 3 s, so the mixture has reached its last picture halfway through
    // the whirring.
    blend.delayPerFrame = 0.6f;
    bigBowlContents(1)->runAction(Animate::create(blend));
    // Loops until the step at 6 s stops all sounds, so that step must not be dropped.
    StationFrame::playLooping("blender.mp3");
    mixer->runAction(after(6, seq({then([mixer] {
                                       mixer->setTexture("DonutView_UseToo10.png");
                                       StationFrame::stopAllSounds();
                                   }),
                                   MoveBy::create(1, {kAway, 0}), then([this] {
                                       freezer_.offerDoor();
                                       frame_.showTap(at(freezer_.door()));
                                   })})));
    frame_.praise(at(node(BigBowl)), 6.0f, StationFrame::Voice::Silent);
}

// ---------------------------------------------------------------------------------------------
// Whisking: every move with the wires (the probe under the finger) on the target counts

void IceCreamView::whisk(CountedMotion& motion, const Node* target) {
    // Progress is the number of move events on the target, not the distance stirred. Moves off the
    // target add nothing but lose nothing either, and dropping the whisk leaves the count as it
    // is, so stirring can be resumed.
    Sprite* probe = sprite(TouchProbe);
    probe->setPosition(belowFinger(frame_.location()));
    if (!StationFrame::overlaps(probe, target)) return;
    frame_.playThrottled("pour.mp3", 1.0f);
    tool(toolIndex)->setTexture("IceCreamView_ToolThumb2_2.png");
    motion.count();
}

// Sets which picture shows at which count, for both whiskings. The sprites are looked up here and
// kept by the steps, so they must exist before this runs.
void IceCreamView::setUpWhisking() {
    Sprite* mixture = sprite(SmallBowlMixture);
    smallBowlWhisk_
        .at(50,
            [this, mixture] {
                // The small bowl has a separate mixture sprite that takes over from the two
                // ingredients at count 50.
                mixture->setVisible(true);
                sprite(SmallBowlContents1)->setVisible(false);
                sprite(SmallBowlContents2)->setVisible(false);
            })
        .at(100, mixture, "IceCreamView_SmallBowAnim2.png")
        .at(200, mixture, "IceCreamView_SmallBowAnim3.png")
        .at(300, mixture, "IceCreamView_SmallBowAnim4.png")
        .last(400, [this] { finishSmallBowlWhisking(); });
    // The pan has no separate mixture: its first content takes on the mixed pictures itself, and
    // the other two are hidden.
    Sprite* pan = panContents(1);
    panWhisk_
        .at(50,
            [this, pan] {
                pan->setTexture("IceCreamView_PanItemAnim1.png");
                panContents(2)->setVisible(false);
                panContents(3)->setVisible(false);
            })
        .at(100, pan, "IceCreamView_PanItemAnim2.png")
        .at(200, pan, "IceCreamView_PanItemAnim3.png")
        .at(300, pan, "IceCreamView_PanItemAnim4.png")
        .last(400, [this] { finishPanWhisking(); });
}

void IceCreamView::finishSmallBowlWhisking() {
    // The pan's whisking counts again from nothing.
    smallBowlWhisk_.reset();
    frame_.praise(at(node(SmallBowl)), 1.0f, StationFrame::Voice::Silent);
    sprite(SmallBowlMixture)->setTexture("IceCreamView_SmallBowAnim5.png");
    Sprite* whisk = tool(3);
    whisk->setOpacity(254);
    whisk->setTexture("IceCreamView_ToolThumb2_1.png");
    whisk->runAction(after(0.2f, MoveBy::create(1, {kAway, 0})));
    // The finger is usually still down here. Ending the drag keeps further moves from counting and
    // keeps the lift from bringing the whisk home.
    toolDrag = 0;
    // The bowl moves aside from 1 to 2 s, then the cap is offered. The bowl itself is not offered
    // yet; that happens when tool 4 has poured.
    node(SmallBowl)->runAction(after(1, seq({MoveTo::create(1, kSmallBowlWaits), then([this] {
                                                 frame_.hobCap()->setOpacity(255);
                                                 ShowHint(2);
                                             })})));
}

// Ends the cooking and offers the cap a second time, now for the way back. The pan moves to its
// waiting place but is offered only when the cap is on the hob again.
void IceCreamView::finishPanWhisking() {
    frame_.praise(at(node(PanBack)), 1.0f, StationFrame::Voice::Silent);
    // There is no fifth picture: the last one stays.
    panContents(1)->setTexture("IceCreamView_PanItemAnim4.png");
    Sprite* whisk = tool(6);
    whisk->setOpacity(254);
    whisk->setTexture("IceCreamView_ToolThumb2_1.png");
    whisk->runAction(after(0.2f, MoveBy::create(1, {kAway, 0})));
    toolDrag = 0;
    frame_.hobFire()->setVisible(false);
    sprite(PanBubbles)->setVisible(true);
    sprite(PanSteam)->setVisible(true);
    // From here the cap works the other way round: dragCap looks for the hob, a missed drop
    // returns it to its rest, and hint 2 points backwards. So this has to be set before the cap is
    // offered.
    hobUsed = 1;
    node(PanBack)->runAction(after(1, seq({MoveTo::create(1, kPanWaits), then([this] {
                                               frame_.hobCap()->setOpacity(255);
                                               ShowHint(2);
                                           })})));
}

// ---------------------------------------------------------------------------------------------
// The hob cap: off to its rest (the fire comes on), later back onto the hob

void IceCreamView::dragCap() {
    Sprite* cap = frame_.hobCap();
    frame_.follow(cap, {}, 10);
    cap->setTexture("Comman_Cap2.png");
    // hobUsed picks the one place that counts, so a cap passing over the other does nothing. On
    // the way back the fire is already hidden and merely marks where the hob is.
    if (!hobUsed && StationFrame::overlaps(cap, node(CapRest)))
        capToRest();
    else if (hobUsed && StationFrame::overlaps(cap, frame_.hobFire()))
        capBackOnHob();
}

void IceCreamView::capToRest() {
    Sprite* cap = frame_.hobCap();
    cap->setLocalZOrder(0);
    cap->setOpacity(254);
    cap->setPosition(node(CapRest)->getPosition());
    frame_.praise(at(cap), 1.0f, StationFrame::Voice::Silent);
    frame_.hobFire()->setVisible(true);
    capDrag = 0;
    // The pan arrives at 1.5 s, before tool 4 starts to appear at 1.7 s. Its x of 774 puts it
    // under the carton, which pourCream tips at x 778.
    node(PanBack)->runAction(after(0.5f, MoveTo::create(1, {774, 248})));
    tool(4)->runAction(after(1.7f, seq({ScaleTo::create(0.2f, 1), playing("pop_up_close.mp3"), then([this] {
                                            tool(4)->setOpacity(255);
                                            ShowHint(4);
                                        })})));
    // Tool 5 appears together with tool 4 but is not offered until smallBowlIntoPan has emptied
    // the bowl.
    tool(5)->runAction(after(1.7f, ScaleTo::create(0.2f, 1)));
}

void IceCreamView::capBackOnHob() {
    Sprite* cap = frame_.hobCap();
    cap->setLocalZOrder(0);
    cap->setOpacity(254);
    cap->setPosition(frame_.hobFire()->getPosition());
    cap->setTexture("Comman_Cap1.png");
    frame_.praise(at(frame_.hobFire()), 1.0f, StationFrame::Voice::Silent);
    capDrag = 0;
    // The big bowl arrives at 1.2 s and only then is the pan offered, so the pan cannot be dragged
    // before its target is in place.
    node(BigBowl)->runAction(after(0.5f, seq({MoveTo::create(0.7f, kBigBowlWaits), then([this] {
                                                  // Here the hint may come before the opacity, since
                                                  // hint 5 names its two nodes and does not search for
                                                  // something that can be picked.
                                                  ShowHint(5);
                                                  node(PanBack)->setOpacity(255);
                                              })})));
}

// ---------------------------------------------------------------------------------------------
// The small bowl into the pan, the pan into the big bowl

void IceCreamView::dragSmallBowl() {
    Sprite* bowl = sprite(SmallBowl);
    frame_.follow(bowl);
    bowl->setTexture("IceCreamView_SmallBowlBack1.png");
    if (StationFrame::overlaps(bowl, node(PanBack))) smallBowlIntoPan();
}

// The mixture shrinks to nothing in the bowl while content 2 grows in the pan, both from 0.2 to
// 1.2 s, and the stream is hidden at the end of that second.
void IceCreamView::smallBowlIntoPan() {
    Sprite* bowl = sprite(SmallBowl);
    bowl->setOpacity(254);
    bowl->setRotation(-80);
    bowl->setPosition(732, 448);
    sprite(Stream3)->setVisible(true);
    panContents(2)->runAction(after(0.2f, ScaleTo::create(1, 1)));
    sprite(SmallBowlMixture)->runAction(after(0.2f, seq({ScaleTo::create(1, 0), then([this] {
                                                             sprite(Stream3)->setVisible(false);
                                                         })})));
    smallBowlDrag = 0;
    StationFrame::playSound("oil  pour.mp3");
    // The zero-length turn sets the bowl upright at once at 2 s. It has left by 3 s, and then tool
    // 5 is offered.
    bowl->runAction(after(2, seq({RotateTo::create(0, 0), MoveBy::create(1, {kAway, 0}), then([this] {
                                      tool(5)->setOpacity(255);
                                      ShowHint(4);
                                  })})));
}

void IceCreamView::dragPan() {
    Node* pan = node(PanBack);
    frame_.follow(pan, {}, 10);
    Sprite* probe = sprite(TouchProbe);
    probe->setPosition(belowFinger(frame_.location()));
    // The pan's lip, not its whole box, has to reach the bowl.
    if (StationFrame::overlaps(node(BigBowl), probe)) panIntoBigBowl();
}

// Works like smallBowlIntoPan: content 1 moves from pan to bowl between 0.2 and 1.2 s. The bubbles
// and steam are hidden first, as they would otherwise show on the tilted pan.
void IceCreamView::panIntoBigBowl() {
    Node* pan = node(PanBack);
    pan->setOpacity(254);
    pan->setRotation(-50);
    pan->setPosition(822, 566);
    panDrag = 0;
    sprite(PanBubbles)->setVisible(false);
    sprite(PanSteam)->setVisible(false);
    sprite(Stream5)->setVisible(true);
    bigBowlContents(1)->runAction(after(0.2f, ScaleTo::create(1, 1)));
    panContents(1)->runAction(after(0.2f, seq({ScaleTo::create(1, 0), then([this] {
                                                   sprite(Stream5)->setVisible(false);
                                               })})));
    StationFrame::playSound("oil  pour.mp3");
    pan->runAction(after(2, seq({RotateTo::create(0, 0), MoveBy::create(1, {kAway, 0})})));
    tool(7)->runAction(after(1.7f, seq({ScaleTo::create(0.2f, 1), playing("pop_up_close.mp3"), then([this] {
                                            tool(7)->setOpacity(255);
                                            ShowHint(12);
                                        })})));
    // Tool 8 appears with tool 7 but is offered later, by pourIntoBigBowl.
    tool(8)->runAction(after(1.7f, ScaleTo::create(0.2f, 1)));
}

// ---------------------------------------------------------------------------------------------
// The freezer: the big bowl goes in, the frozen bowl comes out

void IceCreamView::dragBigBowl() {
    frame_.follow(node(BigBowl));
    if (StationFrame::overlaps(node(BigBowl), freezer_.door())) bigBowlIntoFreezer();
}

// Swaps the big bowl for the frozen one that stands in the freezer. The frozen bowl is made
// visible here but offered only when the door is opened with frozen set.
void IceCreamView::bigBowlIntoFreezer() {
    Node* bowl = node(BigBowl);
    bowl->setOpacity(254);
    bowl->setVisible(false);
    node(FrozenBowl)->setVisible(true);
    bigBowlContents(1)->setTexture("IceCreamView_BigBowlCream1.png");
    // Moved and given its cream picture while hidden, so it is ready at its new place when
    // frozenBowlOut shows it.
    bowl->setPosition(kBigBowlAfterFreezer);
    frame_.praise(at(freezer_.door()), 0.0f, StationFrame::Voice::Silent);
    freezer_.loaded();
    frame_.showTap(at(freezer_.door()));
    bigBowlDrag = 0;
}

void IceCreamView::dragFrozenBowl() {
    frame_.follow(node(FrozenBowl), {}, 10);
    // The big bowl is still invisible at this point; its node marks the place where the frozen
    // bowl has to be brought.
    if (StationFrame::overlaps(node(BigBowl), node(FrozenBowl))) frozenBowlOut();
}

// The swap the other way: the frozen bowl goes and the big bowl shows. The plate arrives at 1.7 s
// and the scoop at 2 s, and scoopIn keeps the scoop from being taken before that.
void IceCreamView::frozenBowlOut() {
    Node* frozenBowl = node(FrozenBowl);
    frozenBowl->setOpacity(254);
    frozenBowl->setVisible(false);
    node(BigBowl)->setVisible(true);
    frame_.praise(at(node(BigBowl)), 0.0f, StationFrame::Voice::Silent);
    freezer_.shut(Appliance::DoorSound::Silent);
    frozenBowlDrag = 0;
    sprite(Plate)->runAction(after(0.7f, MoveTo::create(1, {608, 232})));
    sprite(Scoop)->runAction(after(1, seq({MoveTo::create(1, kScoopWaits), then([this] {
                                               scoopIn = 1;
                                               ShowHint(10);
                                           })})));
}

// ---------------------------------------------------------------------------------------------
// Three scoops: fill over the big bowl, serve over the next ball's place on the plate

void IceCreamView::dragScoop() {
    Sprite* scoop = sprite(Scoop);
    frame_.follow(scoop, {}, 10);
    // Opacity holds the scoop's state: 255 is empty and can only be filled, 254 is full and can
    // only be served. The ball it is carried to is still hidden and serves as the target.
    if (StationFrame::overlaps(scoop, node(BigBowl)) && scoop->getOpacity() == 255)
        fillScoop();
    else if (StationFrame::overlaps(scoop, ball(ballCount)) && scoop->getOpacity() == 254)
        serveBall();
}

void IceCreamView::fillScoop() {
    // Copied because the delayed step below needs the number of this scoop. For the first one the
    // scoop starts at x 1020 and slides 70 to the left, to x 950.
    const int n = ballCount;
    Sprite* scoop = sprite(Scoop);
    frame_.hideHand();
    frame_.pointArrowAt(sprite(Plate));
    scoop->setPosition(kScoopPositions[size_t(n - 1)]);
    // Marks the scoop as full, which keeps the next move over the bowl from filling it again.
    // scoopDrag is left at 1 on purpose, as the drag goes on to the plate.
    scoop->setOpacity(254);
    Action* slide = MoveBy::create(0.3f, {-70, 0});
    slide->setTag(kScoopSlide);
    scoop->runAction(slide);
    scoop->runAction(after(0.2f, then([this, scoop, n] {
                               scoop->setTexture("IceCreamView_ToolThumb5_1.png");
                               scoopMark(n)->setVisible(true);
                           })));
    // The same finger carries the full scoop on once the scoop has settled; lifting it in
    // between lets go of the scoop as any lift does.
    frame_.holdTouchKeepingFinger(0.7f);
    // Only the opacity is set here; the ball stays invisible until serveBall shows it.
    ball(n)->setOpacity(255);
    StationFrame::playSound("tach.mp3");
}

void IceCreamView::serveBall() {
    Sprite* scoop = sprite(Scoop);
    ball(ballCount)->setVisible(true);
    scoop->setTexture("IceCreamView_ToolThumb5.png");
    frame_.praise(at(ball(ballCount)), 0.0f, StationFrame::Voice::Silent);
    // Empty again, so that the next drag can fill it.
    scoop->setOpacity(255);
    frame_.hideArrow();
    // Runs from 1 to 4, where 4 means all three are served. ball(4) would be the slot of the scoop
    // itself, so no drag may go on with that count; onTouchBegan refuses one and scoopDrag is
    // cleared below.
    if (ballCount <= 3) ++ballCount;
    if (ballCount == 4) {
        scoop->runAction(after(0.4f, MoveTo::create(0.2f, kScoopAway)));
        frame_.finishDish(2, 1.0f);
    } else {
        // The way back ends at 0.6 s, within the one second of HoldTouch below.
        scoop->runAction(after(0.4f, seq({MoveTo::create(0.2f, kScoopWaits), then([this] { ShowHint(10); })})));
    }
    HoldTouch(1.0f);
    StationFrame::playSound("Puzzle Put.mp3");
    scoopDrag = 0;
}

// ---------------------------------------------------------------------------------------------
// Hints

void IceCreamView::ShowHint(int step) {
    // Searches three slots from tool `from` on: firstOffered(4) looks at tools 4, 5 and 6. It may
    // come back null while the next tool is still on its way, and then no hand is shown.
    auto firstOffered = [this](int from) { return frame_.firstPickable(Tool1 + from - 1, 3); };
    switch (step) {
        case 1:
            frame_.hideHand();
            if (Node* t = firstOffered(1)) frame_.showHand(t, node(SmallBowl));
            break;
        case 2:
            if (hobUsed)
                frame_.showHand(node(CapRest), frame_.hobFire());
            else
                frame_.showHand(frame_.hobCap(), node(CapRest));
            break;
        case 3:
            frame_.showHand(node(SmallBowl), node(PanBack));
            break;
        case 4:
            // Hidden first, so that no old hand is left pointing when none of the three tools can
            // be picked.
            frame_.hideHand();
            if (Node* t = firstOffered(4)) {
                // The whisk counts only where its wires meet the stirring zone, under the finger.
                if (t == tool(6))
                    frame_.showHand(at(t), at(node(StirringZone)) + Vec2{0, kProbeBelow});
                else
                    frame_.showHand(t, node(PanBack));
            }
            break;
        case 5:
            frame_.showHand(node(PanBack), node(BigBowl));
            break;
        case 7:
            frame_.showHand(node(BigBowl), freezer_.door());
            break;
        case 9:
            frame_.showHand(node(FrozenBowl), node(BigBowl));
            break;
        case 10:
            frame_.showHand(sprite(Scoop), node(BigBowl));
            break;
        case 12:
            frame_.hideHand();
            if (Node* t = firstOffered(7)) frame_.showHand(t, node(BigBowl));
            break;
        // Other numbers, such as 6, 8 and 11, leave the hand as it is.
        default:
            break;
    }
}
