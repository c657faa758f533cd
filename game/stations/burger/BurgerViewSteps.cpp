// The burger station's step machine. There is no step variable: which items have opacity 255
// and where the off-screen items are decide what the child can do next.
#include <vector>

#include "common/GameState.h"
#include "common/GameUtils.h"
#include "common/Hand_Indication.h"
#include "engine/actions/Action.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "stations/burger/BurgerView.h"
#include "stations/frame/StationActions.h"

using namespace engine;
using namespace steps;

namespace {

constexpr float kAbove = 50;  // most tools ride this far above the finger

// How each seasoning tool is applied: where it pours from and which bowl contents it adds.
struct ToolUse {
    // Where the tool jumps as soon as it touches the bowl, whatever the finger's position.
    Vec2 at;
    const char* effect;
    // Tool i adds contents i + 5, because 1 to 5 belong to the small bowls: tool 3 adds contents
    // 8.
    int bowlContents;
};
constexpr ToolUse kToolUses[6] = {
    {{720, 488}, "salt.mp3", 6},       {{720, 388}, "pour_seeds.mp3", 7},  {{740, 388}, "pour_seeds.mp3", 8},
    {{760, 388}, "pour_seeds.mp3", 9}, {{736, 408}, "pour_seeds.mp3", 10}, {{774, 486}, "add_water.mp3", 11},
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Touch handlers

bool BurgerView::onTouchBegan(Touch*, Event*) {
    // Picking a bowl only records which one is held; nothing moves until the first touch-moved
    // event. The index is stored along with the flag because the later handlers read both.
    for (int i = 1; i <= 5; ++i) {
        if (frame_.canPick(smallBowl(i), true)) {
            TapSound();
            smallBowlDrag = 1;
            smallBowlIndex = i;
            frame_.hideHand();
            frame_.pointArrowAt(node(BigBowlBack));
        }
    }
    for (int i = 1; i <= 6; ++i) {
        Sprite* thumb = toolThumb(i);
        // A tool is drawn as two sprites, a thumb and the tool in use, and a touch on either box
        // counts. Availability is read from the thumb alone.
        bool onTool = thumb->worldBoundingBox().containsPoint(frame_.location()) ||
                      toolInUse(i)->worldBoundingBox().containsPoint(frame_.location());
        // Opacity alone is not enough here: a thumb can be at 255 while still scaled to 0, before
        // the tools have opened.
        if (onTool && thumb->getOpacity() == 255 && thumb->getScaleX() > 0) {
            TapSound();
            toolDrag = 1;
            toolIndex = i;
            frame_.hideHand();
            frame_.pointArrowAt(node(BigBowlBack));
        }
    }
    // These three exclude one another, so one touch starts at most one of the spatula, patty and
    // turner drags even where their boxes overlap.
    if (frame_.canPick(sprite(Spatula))) {
        frame_.hideHand();
        TapSound();
        spatulaDrag = 1;
    } else if (frame_.canPick(sprite(Patty))) {
        frame_.hideHand();
        TapSound();
        pattyDrag = 1;
    } else if (frame_.canPick(sprite(Turner))) {
        frame_.hideHand();
        TapSound();
        turnerDrag = 1;
    }
    for (int i = 1; i <= 8; ++i) {
        if (frame_.canPick(toppingThumb(i), true)) {
            frame_.hideHand();
            TapSound();
            toppingDrag = 1;
            toppingIndex = i;
        }
    }
    if (frame_.canPick(sprite(TopBun))) {
        frame_.hideHand();
        TapSound();
        topBunDrag = 1;
    }
    // The touch is accepted even if nothing was picked. With no flag set, touch-moved and
    // touch-ended then do nothing.
    return true;
}

void BurgerView::onTouchMoved(Touch*, Event*) {
    // One handler runs per move, and the first flag found set wins. A handler may reach its target
    // on any move, so the finishing method has to clear its flag at once, or the next move would
    // finish the step a second time.
    if (smallBowlDrag)
        dragSmallBowl();
    else if (toolDrag)
        dragTool();
    else if (spatulaDrag)
        knead();
    else if (pattyDrag)
        dragPatty();
    else if (turnerDrag)
        dragTurner();
    else if (toppingDrag)
        dragTopping();
    else if (topBunDrag)
        dragTopBun();
}

// A drag still on when the finger lifts was dropped outside its target: put the item back and
// show the same step's hint again.
void BurgerView::onTouchEnded(Touch*, Event*) {
    if (smallBowlDrag) {
        int i = smallBowlIndex;
        frame_.hideArrow();
        // The hint waits for the 0.2 s trip home, so the hand starts from the bowl's resting
        // place. Homes are stored from 0 and bowls numbered from 1, hence i - 1.
        StationFrame::returnHome(smallBowl(i), kSmallBowlHomes[size_t(i - 1)], 0.2f, [this] { ShowHint(1); });
        smallBowl(i)->setLocalZOrder(i);
        smallBowlDrag = 0;
    }
    if (toolDrag) {
        int i = toolIndex;
        frame_.hideArrow();
        // The index is copied into i and captured by value, because toolIndex may already name
        // another tool when this runs 0.2 s later. Showing the thumb matters for tools 1, 5 and 6,
        // which dragTool hides.
        StationFrame::returnHome(toolInUse(i), kToolHomes[size_t(i - 1)], 0.2f, [this, i] {
            toolThumb(i)->setVisible(true);
            toolInUse(i)->setLocalZOrder(i);
            ShowHint(3);
        });
        toolDrag = 0;
    }
    if (spatulaDrag) {
        sprite(Spatula)->setVisible(true);
        sprite(SpatulaInUse)->setVisible(false);
        spatulaDrag = 0;
        ShowHint(4);  // the count is kept for the next drag
    }
    if (pattyDrag) {
        sprite(Mixture)->setVisible(true);
        // The same sprite is dragged twice, so a miss has two possible homes. Before the pan
        // arrives the patty is hidden again in the bowl and the mixture takes its place;
        // afterwards it goes back to the plate.
        if (pattyOnPlate) {
            sprite(Patty)->setPosition(sprite(Plate)->getPosition());
            ShowHint(6);
        } else {
            sprite(Patty)->setVisible(false);
            sprite(Patty)->setPosition(sprite(BigBowlBack)->getPosition());
            ShowHint(5);
        }
        pattyDrag = 0;
    }
    if (turnerDrag) {
        // Clearing this lets the next turner drag show its arrow again.
        turnerArrowShown = 0;
        // The arrow toward the plate would otherwise keep bouncing with nothing in hand.
        frame_.hideArrow();
        sprite(Turner)->setVisible(true);
        sprite(TurnerInUse)->setVisible(false);
        sprite(PattyOnTurner)->setVisible(false);
        // Undoes the pick-up in dragTurner: a patty lost on the way to the plate is back in the
        // pan and has to be lifted again.
        sprite(FriedPattyInPan)->setVisible(true);
        turnerDrag = 0;
        ShowHint(7);
    }
    if (toppingDrag) {
        int i = toppingIndex;
        toppingThumb(i)->setVisible(true);
        toppingTool(i)->setPosition(kToppingToolHomes[size_t(i - 1)]);
        toppingTool(i)->setLocalZOrder(i);
        toppingDrag = 0;
        ShowHint(9);
    }
    if (topBunDrag) {
        // The same resting place to which placeTopping brings the bun in; the two must be changed
        // together.
        sprite(TopBun)->setPosition(306, 226);
        topBunDrag = 0;
        ShowHint(10);
    }
}

// ---------------------------------------------------------------------------------------------
// Step 1: empty the five small bowls into the big bowl

void BurgerView::dragSmallBowl() {
    Sprite* bowl = smallBowl(smallBowlIndex);
    frame_.follow(bowl, {0, kAbove}, 10);
    // The bowl tips at the first overlap, with the finger still down. There is no need to let go
    // over the target.
    if (StationFrame::overlaps(bowl, node(BigBowlBack))) emptySmallBowl(smallBowlIndex);
}

void BurgerView::emptySmallBowl(int i) {
    Sprite* bowl = smallBowl(i);
    // 254 looks the same as 255 to the eye but marks the bowl as used, so it can't be picked
    // again.
    bowl->setOpacity(254);
    bowl->runAction(RotateTo::create(0.2f, -80));
    bowl->setPosition(736, 408);
    smallBowlDrag = 0;
    frame_.hideArrow();

    // Bowl 1 holds one solid lump that slides out whole, and its contents grow in the big bowl.
    // The others pour as loose pieces while their contents fade from one bowl to the other.
    if (i == 1) {
        smallBowlContents(1)->setLocalZOrder(2);
        smallBowlContents(1)->runAction(after(0.2f, seq({MoveTo::create(0.3f, {-60, 50}), Hide::create()})));
        bowlContents(1)->runAction(after(0.4f, ScaleTo::create(0.2f, 1)));
    } else {
        StationFrame::playSound("pour_seeds.mp3");
        smallBowlContents(i)->runAction(after(0.2f, FadeTo::create(2, 0)));
        // Groups 1 to 4 belong to bowls 2 to 5, hence i - 1; group 5 is kept for tool 5. Piece k
        // starts at 0.2 * k seconds, so the eighth falls from 1.6 s to 1.8 s, before the bowl
        // turns upright at 2 s.
        for (int k = 1; k <= 8; ++k)
            piece(i - 1, k)->runAction(after(
                0.2f * k, seq({ScaleTo::create(0, 1), MoveBy::create(0.2f, {0, -80}), Hide::create()})));
        bowlContents(i)->runAction(after(0.2f, FadeTo::create(2, 255)));
    }

    // After the last bowl the table is cleared for seasoning. The bowls vanish at 2.4 s, just as
    // bowl 5 gets home, and the tools open at 3.5 s. Each of the six thumbs ends its own chain
    // with ShowHint(3).
    if (i == 5) {
        // The bowls and their dishes go; each dish closes with a pop.
        for (int d = 1; d <= 5; ++d) {
            dish(d)->runAction(after(2.4f, seq({ScaleTo::create(0, 0), playing("pop_up_close.mp3")})));
            smallBowl(d)->runAction(after(2.4f, ScaleTo::create(0, 0)));
        }
        for (int t = 1; t <= 6; ++t) {
            toolThumb(t)->runAction(after(3.5f, seq({ScaleTo::create(0.2f, 1), playing("pop_up_open 2.mp3"),
                                                     then([this] { ShowHint(3); })})));
            toolInUse(t)->runAction(after(3.5f, ScaleTo::create(0.2f, 1)));
        }
    }

    frame_.praise(StationFrame::worldPosition(node(BigBowlBack)), 2.0f);
    // Matches the bowl's timeline below: a 2 s wait, 0.2 s to turn upright and 0.2 s to move home.
    // Change the two together.
    HoldTouch(2.4f);
    bowl->runAction(after(2, seq({RotateTo::create(0.2f, 0),
                                  MoveTo::create(0.2f, kSmallBowlHomes[size_t(i - 1)]), then([this, i] {
                                      // The next bowl becomes available only once this one is
                                      // home, which keeps the order 1 to 5. Bowl 5 has no
                                      // successor; the tools follow it instead.
                                      if (i <= 4) smallBowl(i + 1)->setOpacity(255);
                                      ShowHint(1);
                                  })})));
}

// ---------------------------------------------------------------------------------------------
// Step 2: season with the six tools

void BurgerView::dragTool() {
    int i = toolIndex;
    // These three leave an empty place while in hand; the thumbs of tools 2, 3 and 4 stay in view.
    // backHome and onTouchEnded show the thumb again.
    if (i == 1 || i == 5 || i == 6) toolThumb(i)->setVisible(false);
    Sprite* tool = toolInUse(i);
    frame_.follow(tool, {0, kAbove}, 15);
    if (StationFrame::overlaps(tool, node(BigBowlBack))) useTool(i);
}

void BurgerView::useTool(int i) {
    frame_.hideArrow();
    // Marks the tool as used. The thumb carries this mark, as onTouchBegan reads the thumb's
    // opacity and not that of the tool in use.
    toolThumb(i)->setOpacity(254);
    toolDrag = 0;

    const ToolUse& use = kToolUses[i - 1];
    Sprite* tool = toolInUse(i);
    Vec2 home = kToolHomes[size_t(i - 1)];
    tool->setPosition(use.at);
    StationFrame::playSound(use.effect);
    // Back home, the thumb shows again and the next tool is offered.
    auto backHome = [this, i] {
        toolThumb(i)->setVisible(true);
        toolInUse(i)->setLocalZOrder(i);
        // Tool 6 is the last. Without this test toolThumb(7) would land in the next series and
        // return toolInUse(1). The spatula's entry in case 6 gives the next hint instead.
        if (i < 6) {
            toolThumb(i + 1)->setOpacity(255);
            ShowHint(3);
        }
    };

    switch (i) {
        case 1:
            tool->setTexture("BurgerView_UseTool1_1.png");
            saltParticles()->resetSystem();
            // Three shakes of 0.6 s take 1.8 s, and each ends where it began, so the tool is still
            // at its pouring spot when it leaves at 3 s.
            tool->runAction(Repeat::create(
                seq({MoveBy::create(0.3f, {0, -50}), playing("salt.mp3"), MoveBy::create(0.3f, {0, 50})}),
                3));
            bowlContents(use.bowlContents)->runAction(after(0.3f, ScaleTo::create(0.2f, 1)));
            tool->runAction(after(3, seq({then([tool] { tool->setTexture("BurgerView_UseTool1.png"); }),
                                          MoveTo::create(0.2f, home), then(backHome)})));
            break;
        case 2:
        case 3:
        case 4:
            // Tools 2 to 4 have a contents sprite of their own, which is gone by 0.9 s, well
            // before the tool starts home at 1.5 s.
            toolContents(i)->setLocalZOrder(2);
            toolContents(i)->runAction(after(0.2f, seq({MoveTo::create(0.7f, {0, -30}), Hide::create()})));
            bowlContents(use.bowlContents)->runAction(after(0.3f, ScaleTo::create(0.5f, 1)));
            tool->runAction(after(1.5f, seq({MoveTo::create(0.2f, home), then(backHome)})));
            break;
        case 5:
            // Pours like small bowls 2 to 5, with the fifth group of pieces. The last piece is
            // hidden at 1.8 s, and the tool is set upright at 2 s, in one jump, before it moves
            // home.
            tool->runAction(RotateTo::create(0.2f, -80));
            for (int k = 1; k <= 8; ++k)
                piece(5, k)->runAction(after(
                    0.2f * k, seq({ScaleTo::create(0, 1), MoveBy::create(0.2f, {0, -80}), Hide::create()})));
            bowlContents(use.bowlContents)->runAction(after(0.2f, FadeTo::create(2, 255)));
            tool->runAction(
                after(2, seq({RotateTo::create(0, 0), MoveTo::create(0.2f, home), then(backHome)})));
            break;
        case 6: {
            Sprite* oil = sprite(OilStream);
            tool->setTexture("BurgerView_UseTool6_1.png");
            oil->setVisible(true);
            bowlContents(use.bowlContents)->runAction(after(0.3f, ScaleTo::create(0.5f, 1)));
            // The bottle picture and the oil stream change back together before the move, so no
            // oil hangs in the air. The tool is home at 2.2 s, ahead of the 3 s mark at which the
            // tools shrink away.
            tool->runAction(after(2, seq({then([tool, oil] {
                                              tool->setTexture("BurgerView_UseTool6.png");
                                              oil->setVisible(false);
                                          }),
                                          MoveTo::create(0.2f, home), then(backHome)})));
            // Seasoning done: the tools leave and the spatula comes in.
            for (int t = 1; t <= 6; ++t) {
                toolThumb(t)->runAction(after(3, ScaleTo::create(0.2f, 0)));
                toolInUse(t)->runAction(after(3, ScaleTo::create(0.2f, 0)));
            }
            // The spatula arrives at 3.5 s and the hint follows, so the hand points at where it
            // has come to rest.
            sprite(Spatula)->runAction(
                after(3, seq({playing("Tool Entry & Exit 1.mp3"), MoveTo::create(0.5f, {1140, 338}),
                              then([this] { ShowHint(4); })})));
            break;
        }
        default:
            break;
    }
}

// ---------------------------------------------------------------------------------------------
// Step 3: knead the mixture with the spatula

void BurgerView::knead() {
    Sprite* spatula = sprite(SpatulaInUse);
    sprite(Spatula)->setVisible(false);
    spatula->setVisible(true);
    frame_.follow(spatula, {0, kAbove});
    // Moves outside the bowl still drag the spatula but add nothing to the count, and the plain
    // picture comes back.
    if (!StationFrame::overlaps(spatula, node(BigBowlBack))) {
        spatula->setTexture("BurgerView_TavithoUse.png");
        return;
    }
    frame_.hideHand();
    frame_.playThrottled("pour.mp3", 0.7f);
    spatula->setTexture("BurgerView_TavithoUse1.png");
    // Adds one per touch-moved event over the bowl, so progress follows movement and not time: a
    // finger held still does not knead.
    kneading_.count();
}

// The mixture takes shape as the kneading goes on; the count is kept across drags.
void BurgerView::setUpKneading() {
    kneading_.each([](int n) { engine::log("MixCount%d", n); })
        .at(20,
            [this] {
                // By now the five bowls and six tools have added contents 1 to 11; from count 20
                // one mixture sprite replaces them.
                for (int c = 1; c <= 11; ++c) bowlContents(c)->setVisible(false);
                sprite(Mixture)->setVisible(true);
            })
        .at(100, sprite(Mixture), "BurgerView_TikiAnim2.png")
        .at(200, sprite(Mixture), "BurgerView_TikiAnim3.png")
        .at(300, sprite(Mixture), "BurgerView_TikiAnim4.png")
        .last(400, [this] { finishKneading(); });
}

// Reached at count 400. The resting spatula takes over from the one in use and slides away, then
// the patty becomes available at 0.8 s. The plate arrives at 1.6 s, and the hint waits for it.
void BurgerView::finishKneading() {
    Sprite* spatula = sprite(Spatula);
    // Stops the spatula from being picked again while it leaves. Clearing spatulaDrag below also
    // keeps onTouchEnded from showing the kneading hint once more.
    spatula->setOpacity(254);
    sprite(Mixture)->setTexture("BurgerView_TikiAnim5.png");
    spatula->setVisible(true);
    sprite(SpatulaInUse)->setVisible(false);
    spatulaDrag = 0;
    spatula->runAction(after(
        0.2f, seq({MoveBy::create(0.6f, {1200, 0}), then([this] { sprite(Patty)->setOpacity(255); })})));
    sprite(Plate)->runAction(
        after(1, seq({playing("Tool Entry & Exit 1.mp3"), MoveTo::create(0.6f, {1178, 214}),
                      then([this] { ShowHint(5); })})));
}

// ---------------------------------------------------------------------------------------------
// Step 4: the patty to the plate, then into the pan

void BurgerView::dragPatty() {
    // Serves both patty drags. In the first, the patty appears in place of the mixture it was
    // shaped from.
    Sprite* patty = sprite(Patty);
    Sprite* plate = sprite(Plate);
    patty->setVisible(true);
    sprite(Mixture)->setVisible(false);
    frame_.follow(patty);
    // The plate's opacity tells the two drags apart: 255 means the plate still waits for the
    // patty, 254 means it has had it and the pan is next. So the patty can't go straight from the
    // bowl to the pan.
    if (StationFrame::overlaps(patty, plate) && plate->getOpacity() == 255)
        layPattyOnPlate();
    else if (StationFrame::overlaps(patty, frame_.hobCap()) && plate->getOpacity() == 254)
        putPattyInPan();
}

void BurgerView::layPattyOnPlate() {
    Sprite* patty = sprite(Patty);
    Sprite* plate = sprite(Plate);
    frame_.hideHand();
    plate->setOpacity(254);
    // Locks the patty while the bowl leaves and the pan comes in. It is released at 2.1 s, after a
    // 1.5 s wait and a 0.6 s move.
    patty->setOpacity(254);
    patty->setPosition(plate->getPosition());
    pattyDrag = 0;
    frame_.praise(StationFrame::worldPosition(plate), 0.2f);
    node(BigBowlBack)->runAction(after(1, seq({MoveBy::create(0.6f, {0, -900}), then([this] {
                                                   // The cap gives way to the fire once the bowl has
                                                   // gone at 1.6 s, before the pan arrives.
                                                   frame_.hobCap()->setVisible(false);
                                                   frame_.hobFire()->setVisible(true);
                                               })})));
    node(PanBack)->runAction(
        after(1.5f, seq({MoveTo::create(0.6f, {782, 260}), playing("Tool Entry & Exit 1.mp3"), then([this] {
                             // These two belong together: as soon as the patty can be dragged
                             // again, a miss must send it back to the plate, not to the bowl.
                             sprite(Patty)->setOpacity(255);
                             pattyOnPlate = 1;
                             ShowHint(6);
                         })})));
}

void BurgerView::putPattyInPan() {
    Sprite* patty = sprite(Patty);
    fryingParticles()->resetSystem();
    frame_.hideHand();
    patty->setOpacity(254);
    // The patty is parked out of sight on the plate, because layFriedPattyOnPlate shows this same
    // sprite again, with a new picture, without moving it there.
    patty->setPosition(sprite(Plate)->getPosition());
    patty->setVisible(false);
    sprite(RawPattyInPan)->setVisible(true);
    pattyDrag = 0;
    frame_.praise({686, 298}, 0.2f);
    // Raw and fried patties cross-fade over the same two seconds, from 2 s to 4 s, which makes one
    // seem to turn into the other.
    sprite(RawPattyInPan)->runAction(after(2, FadeTo::create(2, 0)));
    sprite(FriedPattyInPan)->runAction(after(2, FadeTo::create(2, 255)));
    sprite(Turner)->runAction(
        after(3, seq({playing("Tool Entry & Exit 1.mp3"), MoveTo::create(0.6f, {258, 252}),
                      then([this] { ShowHint(7); })})));
}

// ---------------------------------------------------------------------------------------------
// Step 5: lift the fried patty out with the turner

void BurgerView::dragTurner() {
    Sprite* turner = sprite(TurnerInUse);
    sprite(Turner)->setVisible(false);
    turner->setVisible(true);
    frame_.follow(turner);
    // Touching the pan moves the patty onto the turner by swapping which sprite is visible; no
    // separate flag records it.
    if (StationFrame::overlaps(turner, node(PanBack))) {
        frame_.hideHand();
        sprite(FriedPattyInPan)->setVisible(false);
        sprite(PattyOnTurner)->setVisible(true);
        if (!turnerArrowShown) {
            turnerArrowShown = 1;
            frame_.pointArrowAt(sprite(Plate));
        }
    }
    // The plate counts only while the turner carries the patty, so going to the plate first does
    // nothing.
    if (StationFrame::overlaps(turner, sprite(Plate)) && sprite(PattyOnTurner)->isVisible())
        layFriedPattyOnPlate();
}

void BurgerView::layFriedPattyOnPlate() {
    Sprite* patty = sprite(Patty);
    Sprite* plate = sprite(Plate);
    frame_.hideArrow();
    sprite(Turner)->setOpacity(254);
    patty->setTexture("BurgerView_PanTiki2.png");
    // The parked patty sprite becomes the fried one. It was left at the plate's position by
    // putPattyInPan, so it needs no move here.
    patty->setScale(0.8f);
    patty->setVisible(true);
    sprite(PattyOnTurner)->setVisible(false);
    turnerDrag = 0;
    frame_.praise(StationFrame::worldPosition(plate), 0.2f);

    sprite(TurnerInUse)->runAction(after(0.7f, MoveBy::create(0.7f, {1200, 0})));
    // Plate and patty are separate sprites; the same delay and the same relative move keep them
    // together on the way out.
    for (Sprite* s : {plate, patty}) s->runAction(after(1, MoveBy::create(0.7f, {1200, 0})));
    node(PanBack)->runAction(
        after(1, seq({MoveTo::create(0.6f, {782, -900}), playing("Tool Entry & Exit 1.mp3"), then([this] {
                          // Particles, fire and cap change after the pan has left at 1.6 s, so the
                          // hob does not go out under a pan still in view.
                          fryingParticles()->stopSystem();
                          frame_.hobFire()->setVisible(false);
                          frame_.hobCap()->setVisible(true);
                      })})));
    node(Tray)->runAction(after(2, MoveTo::create(0.7f, {0, 0})));
    for (int i = 1; i <= 3; ++i) {
        // The first page of toppings opens at 2.5 s while the tray is still sliding in. Only thumb
        // 1 carries the hint, so it is given once.
        toppingThumb(i)->runAction(
            after(2.5f, seq({ScaleTo::create(0.2f, 1), i == 1 ? then([this] { ShowHint(9); }) : nullptr})));
        toppingTool(i)->runAction(after(2.5f, ScaleTo::create(0.2f, 1)));
    }
}

// ---------------------------------------------------------------------------------------------
// Step 6: build the burger from eight toppings, offered in pages of two or three

void BurgerView::dragTopping() {
    int i = toppingIndex;
    // The two sauces, 1 and 8, are lifted out of their place; for the other toppings the thumb
    // stays in view during the drag.
    if (i == 1 || i == 8) toppingThumb(i)->setVisible(false);
    Sprite* tool = toppingTool(i);
    frame_.follow(tool, {}, 20);
    if (StationFrame::overlaps(tool, sprite(BottomBun))) placeTopping(i);
}

void BurgerView::placeTopping(int i) {
    Sprite* tool = toppingTool(i);
    Sprite* layer = burgerLayer(i);
    toppingThumb(i)->setOpacity(254);
    Vec2 layerAt = StationFrame::worldPosition(layer);

    if (i == 1 || i == 8) {
        // The two sauces: the bottle squeezes a line that grows down onto the burger.
        bool ketchup = i == 1;
        StationFrame::playSound("CakeDrop.mp3");
        tool->setTexture(ketchup ? "BurgerView_BurgerUseTool1_1.png" : "BurgerView_BurgerUseTool8_1.png");
        tool->setPosition(ketchup ? Vec2{800, 438} : Vec2{816, 558});
        layer->runAction(after(0.6f, ScaleTo::create(0.3f, 1)));
        // The line is drawn from 0.1 s to 0.4 s and held until 1.4 s, while the layer grows in
        // beneath it. The bottle changes back at 1.7 s and slides away.
        sprite(ketchup ? SauceLine1 : SauceLine8)
            ->runAction(seq({DelayTime::create(0.1f), ScaleTo::create(0.3f, 1, 1), DelayTime::create(1),
                             Hide::create()}));
        const char* thumbPicture =
            ketchup ? "BurgerView_BurgerUseTool1.png" : "BurgerView_BurgerUseTool8.png";
        tool->runAction(after(1.7f, seq({then([this, tool, thumbPicture, ketchup] {
                                             tool->setTexture(thumbPicture);
                                             // After the first sauce, topping 2 is released here
                                             // and not by the count below, so it waits until the
                                             // squeezing is over.
                                             if (ketchup) {
                                                 toppingThumb(2)->setOpacity(255);
                                                 ShowHint(9);
                                             }
                                         }),
                                         MoveBy::create(1, {1500, 0})})));
        // Sauce 8 is the last topping, so the top bun comes in. The hint at 3 s follows its
        // arrival.
        if (!ketchup) {
            sprite(TopBun)->runAction(
                after(2, seq({playing("pop_up_open 2.mp3"), MoveTo::create(1, {306, 226}),
                              then([this] { ShowHint(10); })})));
        }
        frame_.praise(layerAt, 2.0f);
    } else {
        tool->setVisible(false);
        layer->runAction(seq({ScaleTo::create(0.2f, 1), hop()}));
        frame_.praise(layerAt, 0.2f);
    }

    ++layersPlaced;
    StationFrame::playSound("Puzzle Put.mp3");
    frame_.hideHand();
    // From the second layer on, the next thumb is released at once: with 4 layers placed, thumb 5
    // goes to 255. One layer is left to the sauce callback above, and at eight there is no thumb
    // 9; that slot would be toppingTool(1).
    if (layersPlaced >= 2 && layersPlaced <= 7) {
        toppingThumb(layersPlaced + 1)->setOpacity(255);
        ShowHint(9);
    }
    // Has to come after the count goes up, since the pages are chosen by the new value.
    turnToppingPage();
    toppingDrag = 0;
}

// Thumbs share places, so after layers 3, 5 and 7 the used page goes and the next comes in.
void BurgerView::turnToppingPage() {
    struct Page {
        int at, goFirst, goLast, comeFirst, comeLast;
    };
    // The first row reads: at 3 layers, toppings 1 to 3 go and 4 to 5 come. No row matches other
    // counts, so the page then stays as it is.
    static constexpr Page kPages[] = {{3, 1, 3, 4, 5}, {5, 4, 5, 6, 7}, {7, 6, 7, 8, 8}};
    for (const Page& p : kPages) {
        if (layersPlaced != p.at) continue;
        for (int k = p.goFirst; k <= p.goLast; ++k) {
            // The old page vanishes at once and the new one waits 0.2 s, so the two are not seen
            // on top of each other in the shared places.
            toppingThumb(k)->setScale(0);
            toppingTool(k)->setScale(0);
        }
        for (int k = p.comeFirst; k <= p.comeLast; ++k) {
            toppingThumb(k)->runAction(after(0.2f, ScaleTo::create(0.2f, 1)));
            // One sound for the whole page, played by its first topping.
            bool first = k == p.comeFirst;
            toppingTool(k)->runAction(
                after(0.2f, seq({first ? playing("pop_up_open 2.mp3") : nullptr, ScaleTo::create(0.2f, 1)})));
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Step 7: the top bun, then the finished dish

void BurgerView::dragTopBun() {
    Sprite* bun = sprite(TopBun);
    frame_.follow(bun);
    // The last layer is still at scale 0 (it grows in when the bun lands), so the drop target is
    // the box it will have.
    if (bun->worldBoundingBox().intersectsRect(StationFrame::generous(StationFrame::fullSizeBox(burgerLayer(9))))) placeTopBun();
}

void BurgerView::placeTopBun() {
    Sprite* bun = sprite(TopBun);
    frame_.hideHand();
    bun->setOpacity(254);
    // The dragged bun disappears and layer 9 grows in its stead, already in its exact place on the
    // burger.
    bun->setVisible(false);
    burgerLayer(9)->runAction(seq({ScaleTo::create(0.2f, 1), hop()}));
    // With the flag cleared, lifting the finger no longer sends the bun back to its resting place.
    topBunDrag = 0;
    frame_.praise(StationFrame::worldPosition(burgerLayer(9)), 0.2f);
    frame_.finishDish(2, 1.0f, Vec2{700, 384});
}

// ---------------------------------------------------------------------------------------------
// Hints

void BurgerView::ShowHint(int step) {
    // These numbers are the hints' own and do not match the step headings above: 5 and 6 are the
    // two patty drags, 9 is the toppings. 2 and 8 have no case and fall through to the default,
    // which does nothing.
    switch (step) {
        case 1:
            // Hidden first, because when no bowl is left to pick no new hand is shown and the old
            // one would stay.
            frame_.hideHand();
            if (auto* bowl = frame_.firstPickable(SmallBowl1, 5)) frame_.showHand(bowl, node(BigBowlBack));
            break;
        case 3:
            frame_.hideHand();
            if (auto* thumb = frame_.firstPickable(ToolThumb1, 6)) frame_.showHand(thumb, node(BigBowlBack));
            break;
        case 4:
            frame_.showHand(sprite(Spatula), node(BigBowlBack));
            break;
        case 5:
            frame_.showHand(sprite(Patty), sprite(Plate));
            break;
        case 6:
            frame_.showHand(sprite(Patty), node(PanBack));
            break;
        case 7:
            frame_.showHand(sprite(Turner), node(PanBack));
            break;
        case 9:
            frame_.hideHand();
            // The hand goes from the offered thumb to the layer of the same number.
            for (int i = 1; i <= 8; ++i) {
                // Used thumbs are at 254, so the first one at 255 is the next topping to place.
                // With none left the hand stays hidden.
                if (toppingThumb(i)->getOpacity() == 255) {
                    frame_.showHand(toppingThumb(i), burgerLayer(i));
                    break;
                }
            }
            break;
        case 10:
            frame_.showHand(sprite(TopBun), burgerLayer(9));
            break;
        default:
            break;
    }
}
