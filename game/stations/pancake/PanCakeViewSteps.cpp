// The pancake station's step machine. toolIndex says which tool is offered; tags say what is
// held; opacities say what may be picked; the backdrop's actions lock input.
#include <algorithm>

#include "common/GameState.h"
#include "common/GameUtils.h"
#include "common/Hand_Indication.h"
#include "engine/actions/Action.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "stations/frame/KitchenTools.h"
#include "stations/frame/StationActions.h"
#include "stations/pancake/PanCakeView.h"

using namespace engine;
using namespace steps;
using Voice = StationFrame::Voice;

namespace {

constexpr const char* kTap = "tap button.mp3";
constexpr const char* kToolSound = "Tool Entry & Exit 1.mp3";
// Longer than the 0.5 second slide home, so the item has arrived and its hint is back before
// touches count again.
constexpr float kReleaseLock = 0.6f;

// The five pourers: where and at what angle each pours, its stream and sound, what it adds to
// the bowl (none for the powders, which only praise), and whether the panel turns a page after.
struct Pour {
    int tool;  // slot
    // What the tool's thumb is set to as the pour begins; either value used is below 255, so the
    // thumb cannot be picked a second time.
    uint8_t thumbOpacity;
    Vec2 at;
    float angle;
    int stream;
    const char* frames;
    const char* sound;
    int fill;  // -1: nothing fades in
    const char* pouringPicture;
    const char* restPicture;
    bool nextStage;
};
// Rows are found by tool, so their order is free. The last field is true where the tool is the
// last one on its panel page: sugar is followed by milk on the same page, so false; milk closes
// stage 1, so true.
constexpr Pour kPours[] = {
    {PanCakeView::kSugar, 0, {593, 469}, 75, PanCakeView::SugarStream, "PC_SugarAnim_%d.png", "flourPouring.mp3",
     PanCakeView::BowlSugar, nullptr, nullptr, false},
    {PanCakeView::kMilk, 0, {800, 470}, -65, PanCakeView::MilkStream, "PC_MilkAnim_%d.png", "add_water.mp3",
     PanCakeView::BowlMilk, nullptr, nullptr, true},
    {PanCakeView::kBaking, 254, {742, 448}, -95, PanCakeView::BakingStream, "PC_BakingAnim_%d.png",
     "flourPouring.mp3", -1, nullptr, nullptr, false},
    {PanCakeView::kSalt, 254, {709, 497}, -170, PanCakeView::SaltStream, "PC_SaltAnim_%d.png", "flourPouring.mp3",
     -1, nullptr, nullptr, true},
    {PanCakeView::kOil, 0, {754, 505}, -120, PanCakeView::OilStream, "PC_OilAnim_%d.png", "add_water.mp3",
     PanCakeView::BowlOil, "PC_UseTool_OilBottol_2.png", "PC_UseTool_OilBottol_1.png", true},
};

// The pictures the steps below name themselves (the test that plays every level through checks
// that none is missing here).
constexpr const char* kSwappedIn[] = {"Comman_Cap2.png", "PC_UseTool_Mixer_2.png"};

// Returns null for a tool that does not pour. pour() relies on a row being there, and dragTool()
// sends it only sugar, milk, baking powder, salt and oil, all of which have one.
const Pour* pourOf(int tool) {
    for (const Pour& p : kPours)
        if (p.tool == tool) return &p;
    return nullptr;
}

// What stir() fades out as the batter fades in. An ingredient that gains a picture in the bowl
// must be added here, or it would not fade with the rest.
constexpr int kIngredientsInBowl[] = {PanCakeView::BowlEgg, PanCakeView::BowlSugar, PanCakeView::BowlMilk,
                                      PanCakeView::BowlFlour, PanCakeView::BowlOil};

}  // namespace

void PanCakeView::addStepPictures(std::vector<std::string>& out) {
    for (const Pour& p : kPours) {
        StationFrame::addSeries(out, p.frames, 1, 2);  // a stream loops two pictures
        StationFrame::addPictures(out, {p.pouringPicture, p.restPicture});
    }
    for (const char* f : kSwappedIn) out.emplace_back(f);
    StationFrame::addSeries(out, "PC_Pnl_UseEgg_%d.png", 1, 4);
    StationFrame::addSeries(out, "PC_Bowl_Mix_anim_%d.png", 1, 5);
    StationFrame::addSeries(out, "PC_LiqAnim_%d.png", 1, 2);
}

// ---------------------------------------------------------------------------------------------
// Touch handlers (the frame drops every touch while the backdrop is busy)

bool PanCakeView::onTouchBegan(Touch*, Event*) {
    // Raising an item's opacity to 255 is how a step offers it, and the earlier steps leave theirs
    // lower, so these independent checks normally find one thing at a time.
    if (frame_.canPick(currentThumb())) {
        TapSound();
        currentThumb()->setTag(1);
        frame_.hideHand();
        // The flour sack stays; the spoon is what comes to the finger.
        if (toolIndex != kFlour + 1) currentThumb()->setVisible(false);
        frame_.follow(working(toolIndex - 1));
    }
    if (frame_.canPick(node(BowlBack))) {
        StationFrame::playSound(kTap);
        frame_.hideHand();
        node(BowlBack)->setTag(1);
    } else if (frame_.canPick(frame_.hobCap())) {
        StationFrame::playSound(kTap);
        frame_.hideHand();
        frame_.hobCap()->setTag(1);
        frame_.hobCap()->setTexture("Comman_Cap2.png");
    }
    if (frame_.canPick(node(Pan))) {
        StationFrame::playSound(kTap);
        frame_.hideHand();
        node(Pan)->setTag(1);
    }
    // The ladle is tapped, not dragged: scoopBatter() leaves it waiting at 255. Dropping it to 254
    // before pourBatter() keeps a second tap from starting another pour.
    if (frame_.canPick(working(kLadle))) {
        StationFrame::playSound(kTap);
        frame_.hideHand();
        working(kLadle)->setOpacity(254);
        pourBatter();
    }
    if (frame_.canPick(node(Plate))) {
        StationFrame::playSound(kTap);
        frame_.hideHand();
        node(Plate)->setTag(1);
    }
    return true;
}

void PanCakeView::onTouchMoved(Touch*, Event*) {
    // Targets are tested here, during the move, not when the finger lifts. A step that reaches its
    // target clears the tag, so the rest of the same drag has no effect.
    if (currentThumb()->getTag() == 1) dragTool();
    if (node(BowlBack)->getTag() == 1) dragBowl();
    if (frame_.hobCap()->getTag() == 1) dragHobCap();
    if (node(Pan)->getTag() == 1) dragPan();
    if (node(Plate)->getTag() == 1) dragPlate();
}

// Whatever is still held when the finger lifts was dropped away from its target: it goes back,
// its hint comes again, and input rests for a moment.
void PanCakeView::onTouchEnded(Touch*, Event*) {
    if (currentThumb()->getTag() == 1) releaseTool();
    // Each home must match the place where the item was offered, and each hint end lies inside the
    // item's drop area: (907, 460) is within kBowlAside, which runs from 847 to 980 across and 425
    // to 525 up.
    if (node(BowlBack)->getTag() == 1) releaseItem(node(BowlBack), {690, 268}, {907, 460});
    if (frame_.hobCap()->getTag() == 1) releaseItem(frame_.hobCap(), {690, 230}, {382, 64}, "Comman_Cap1.png");
    if (node(Pan)->getTag() == 1) releaseItem(node(Pan), {1271, 262}, {689, 264});
    if (node(Plate)->getTag() == 1) releaseItem(node(Plate), {1194, 223}, {731, 404});
}

void PanCakeView::releaseTool() {
    const int j = toolIndex - 1;
    currentThumb()->setTag(0);
    StationFrame::playSound(kToolSound);
    frame_.lockFor(kReleaseLock);
    // The proxy's tag means the mixer is running, so it is cleared along with the sound and the
    // running picture. mixCount and the batter's opacity are left alone, and stirring resumes from
    // there.
    if (j == kMixer) {
        proxy()->setTag(0);
        StationFrame::stopAllSounds();
        working(kMixer)->setTexture("PC_UseTool_Mixer.png");
    }
    auto back = [this, j] {
        thumb(j)->setVisible(true);
        thumb(j)->setScale(1);
        thumb(j)->setOpacity(255);
        ShowHint(toolIndex);
    };
    if (j == kFlour) {
        StationFrame::returnHome(working(j), kSpoonRest, 0.5f, back);
        return;
    }
    // The tool slides to its thumb's home, the thumb takes over, and only then is the tool parked,
    // so the swap does not show.
    working(j)->runAction(seq({MoveTo::create(0.5f, kToolHomes[size_t(j)]), then(back), Place::create(kParked)}));
}

// The item keeps its opacity of 255, so it can be picked again once the lock ends. A picture may
// be passed only for a Sprite, since the node is then cast to one; the hob cap is the one item
// released with a picture.
void PanCakeView::releaseItem(Node* item, Vec2 home, Vec2 hintTo, const char* picture) {
    item->setTag(0);
    frame_.lockFor(kReleaseLock);
    StationFrame::returnHome(item, home, 0.5f, [this, item, hintTo, picture] {
        if (picture) static_cast<Sprite*>(item)->setTexture(picture);
        frame_.showHand(StationFrame::worldPosition(item), hintTo);
    });
}

// ---------------------------------------------------------------------------------------------
// Shared pieces

bool PanCakeView::proxyIn(const Rect& area) const {
    // Touching is enough: the proxy's box need only intersect the area, not lie inside it.
    return proxy()->worldBoundingBox().intersectsRect(StationFrame::generous(area));
}

// For the next tool on the same panel page: its thumb is already on show, so it goes to 255 at
// once. It also takes the ladle on to the spatula in pourBatter().
void PanCakeView::nextTool() {
    ++toolIndex;
    currentThumb()->setScale(1);
    currentThumb()->setOpacity(255);
    ShowHint(toolIndex);
}

// Both counters must move before ToolOpen(), which picks the page by toolStage and half a second
// later offers the tool at toolIndex. Until then the new thumb cannot be picked.
void PanCakeView::nextStage() {
    ++toolIndex;
    ++toolStage;
    ToolOpen();
}

// The ingredient shows in the bowl; when it is in, the pouring sounds stop and the step is praised.
void PanCakeView::fill(Sprite* item) {
    // The 3 seconds match the pouring time in pour() and spoonFlour(), so the sound ends as the
    // stream does.
    item->runAction(seq({FadeTo::create(3, 255), then([this] {
                             StationFrame::stopAllSounds();
                             frame_.praise(StationFrame::worldPosition(node(BowlBack)), 0.0f);
                         })}));
}

// ---------------------------------------------------------------------------------------------
// Steps 1-8: the current tool follows the finger, and so does the proxy (at the working end
// for the mixer, ladle and spatula)

void PanCakeView::dragTool() {
    const int j = toolIndex - 1;
    frame_.follow(working(j));
    const Vec2 end = j == kMixer ? kMixerEnd : j == kLadle ? kLadleEnd : j == kSpatula ? kSpatulaEnd : Vec2{};
    frame_.follow(proxy(), end);
    switch (j) {
        case kMixer:
            stir();
            return;
        case kLadle:
            if (proxyIn(kLadleDip)) scoopBatter();
            return;
        case kSpatula:
            if (proxyIn(kPancakeInPan)) flipPancake();
            return;
        default:
            break;
    }
    if (!StationFrame::overlaps(proxy(), node(BowlBack))) return;
    // Cleared before the step starts, so neither further moves nor lifting the finger can start it
    // again or send the tool home in the middle of its animation.
    currentThumb()->setTag(0);
    if (j == kEgg) {
        crackEgg();
    } else if (j == kFlour) {
        spoonFlour();
    } else {
        pour(j);
    }
}

// Three knocks on the rim (input rests meanwhile), then the egg cracks into the bowl.
void PanCakeView::crackEgg() {
    currentThumb()->setOpacity(0);
    // Run on the backdrop because its actions are what lock input; three rounds of 0.1 seconds
    // hold touches off for about 0.3. After that the thumb's opacity of 0 keeps the egg from being
    // picked.
    frame_.backdrop()->runAction(Repeat::create(seq({playing(kTap), DelayTime::create(0.1f)}), 3));
    Sprite* crack = sprite(EggCrack);
    Sprite* bowlEgg = sprite(BowlEgg);
    auto cracked = [this, crack, bowlEgg] {
        Animation frames;
        for (int k = 1; k <= 4; ++k) frames.frames.push_back("PC_Pnl_UseEgg_" + std::to_string(k) + ".png");
        frames.delayPerFrame = 0.1f;
        crack->setVisible(true);
        StationFrame::playSound("EggCrackSFX.mp3");
        // After four pictures of 0.1 seconds the egg grows in the bowl while the shell drops away
        // and fades. nextTool() comes last, so the sugar is offered only when the shell has gone.
        crack->runAction(seq({Animate::create(frames), then([this, bowlEgg] {
                                  bowlEgg->setOpacity(255);
                                  bowlEgg->setScale(0);
                                  bowlEgg->runAction(ScaleTo::create(0.5f, 1));
                                  frame_.praise(StationFrame::worldPosition(node(BowlBack)), 0.0f);
                              }),
                              both({MoveTo::create(0.5f, {727, 52}), ScaleTo::create(0.5f, 0.5f),
                                    FadeTo::create(0.5f, 100)}),
                              Hide::create(), then([this] { nextTool(); })}));
    };
    working(kEgg)->runAction(seq({both({MoveTo::create(0.5f, {806, 320}), RotateTo::create(0.5f, -90)}),
                                  hop(3, 20, 0.8f), MoveTo::create(0.5f, {701, 484}), then(cracked),
                                  Place::create(kParked)}));
}

void PanCakeView::pour(int j) {
    // Refers to a row of kPours, which outlives the call, so the callbacks that run seconds later
    // can hold it by reference.
    const Pour& p = *pourOf(j);
    Sprite* tool = working(j);
    Sprite* stream = sprite(p.stream);
    currentThumb()->setOpacity(p.thumbOpacity);
    auto start = [this, &p, tool, stream] {
        if (p.pouringPicture) tool->setTexture(p.pouringPicture);
        kitchen::startStream(stream, p.frames, 0.1f, p.sound);
        if (p.fill >= 0) fill(sprite(p.fill));
    };
    auto end = [this, &p, tool, stream] {
        kitchen::stopStream(stream);
        // With a fill, fill() stops the sound and praises when its fade ends; without one it has
        // to happen here, so each pour is praised once.
        if (p.fill < 0) {
            StationFrame::stopAllSounds();
            frame_.praise(StationFrame::worldPosition(node(BowlBack)), 0.0f);
        }
        if (p.restPicture) tool->setTexture(p.restPicture);
    };
    // After milk, for example, toolIndex goes from 3 to 4 and toolStage from 1 to 2; after sugar
    // only toolIndex moves, from 2 to 3.
    auto done = [this, j, &p] {
        thumb(j)->setVisible(true);
        if (p.nextStage)
            nextStage();
        else
            nextTool();
    };
    // Half a second to get there, 3 of pouring, half to turn upright and half to go home, so done
    // runs about 4.5 seconds after the drop. The tool is parked after the thumb has been shown
    // again.
    tool->runAction(seq({both({MoveTo::create(0.5f, p.at), RotateTo::create(0.5f, p.angle)}), then(start),
                         DelayTime::create(3), then(end), EaseBackIn::create(RotateTo::create(0.5f, 0)),
                         EaseBackIn::create(MoveTo::create(0.5f, kToolHomes[size_t(j)])), then(done),
                         Place::create(kParked)}));
}

// The spoon tips its flour over the bowl and goes back beside the sack (which stayed).
void PanCakeView::spoonFlour() {
    currentThumb()->setOpacity(254);
    // The flour stops falling after 2 seconds, and 1 more makes up the 3 that fill() needs before
    // the spoon leaves.
    working(kFlour)->runAction(seq({MoveTo::create(0.5f, {778, 468}), then([this] {
                                        flourParticles()->resetSystem();
                                        StationFrame::playLooping("flourPouring.mp3");
                                        fill(sprite(BowlFlour));
                                    }),
                                    DelayTime::create(2), then([this] { flourParticles()->stopSystem(); }),
                                    DelayTime::create(1), EaseBackIn::create(MoveTo::create(0.5f, kSpoonRest)),
                                    then([this] { nextStage(); })}));
}

// Every move with the beaters over the bowl stirs: the ingredients fade into the batter, then
// moves at full batter count until the batter is smooth. Lifting off pauses, never resets.
void PanCakeView::stir() {
    Sprite* mixer = working(kMixer);
    Sprite* batter = sprite(BowlBatter);
    if (!proxyIn(kStirArea)) {
        if (proxy()->getTag() == 1) {
            proxy()->setTag(0);
            StationFrame::stopAllSounds();
            mixer->setTexture("PC_UseTool_Mixer.png");
        }
        return;
    }
    proxy()->setTag(1);
    if (frame_.playThrottled("mix.mp3", 0.8f, proxy())) {
        Animation turn;
        for (int k = 1; k <= 5; ++k) turn.frames.push_back("PC_Bowl_Mix_anim_" + std::to_string(k) + ".png");
        turn.delayPerFrame = 0.1f;
        batter->runAction(Animate::create(turn));
    }
    mixer->setTexture("PC_UseTool_Mixer_2.png");
    if (batter->getOpacity() != 255) {
        // Worked out as int and clamped before narrowing, since 0 - 3 in 8 bits would wrap to 253.
        for (int s : kIngredientsInBowl) node(s)->setOpacity(uint8_t(std::max(0, node(s)->getOpacity() - 3)));
        batter->setOpacity(uint8_t(std::min(255, batter->getOpacity() + 3)));
    }
    // With 3 added per move, the 83rd move reaches 249 and the 84th 252, which is rounded up to
    // 255 and counts at once. From then on each move in the area counts towards the 150.
    if (batter->getOpacity() >= 250) {
        batter->setOpacity(255);
        stirring_.count();
    }
}

// Called from stir() through stirring_, with the finger still down; clearing the thumb's tag ends
// the drag, so onTouchEnded() will not send the mixer back. No tool follows yet: the bowl goes to
// 255 and toolIndex stays at 8 until the pan is on the hob.
void PanCakeView::finishStirring() {
    stirring_.reset();
    Sprite* mixerThumb = thumb(kMixer);
    mixerThumb->setTag(0);
    mixerThumb->setOpacity(254);
    StationFrame::stopAllSounds();
    Sprite* batter = sprite(BowlBatter);
    // A turn still running would replace the smooth picture set next with one of its own.
    batter->stopAllActions();
    batter->setTexture("PC_Bowl_Mix_anim_6.png");
    frame_.praise(StationFrame::worldPosition(node(BowlBack)), 0.0f);
    working(kMixer)->runAction(seq({EaseBackIn::create(MoveTo::create(0.5f, kToolHomes[kMixer])), then([this] {
                                        thumb(kMixer)->setVisible(true);
                                        thumb(kMixer)->runAction(scaleOut());
                                        node(BowlBack)->setOpacity(255);
                                        frame_.showHand(StationFrame::worldPosition(node(BowlBack)), {907, 460});
                                    }),
                                    Place::create(kParked)}));
}

// ---------------------------------------------------------------------------------------------
// Steps 9-11: the bowl aside, the hob cap off the hob, the pan on

void PanCakeView::dragBowl() {
    Node* bowl = node(BowlBack);
    frame_.follow(bowl);
    frame_.follow(proxy());
    if (!proxyIn(kBowlAside)) return;
    // Snaps into place and drops to 254 so it cannot be picked again, and then the cap is unlocked
    // by going to 255. The cap step hands over to the pan in the same way.
    bowl->setTag(0);
    bowl->setOpacity(254);
    bowl->setPosition(871, 431);
    frame_.praise(StationFrame::worldPosition(bowl), 0.0f, Voice::Silent);
    frame_.hobCap()->setOpacity(255);
    frame_.showHand(StationFrame::worldPosition(frame_.hobCap()), {382, 64});
}

void PanCakeView::dragHobCap() {
    Sprite* cap = frame_.hobCap();
    frame_.follow(cap);
    frame_.follow(proxy());
    if (!proxyIn(kCapSpot)) return;
    cap->setTag(0);
    cap->setOpacity(254);
    cap->setPosition(385, 78);  // keeps "Comman_Cap2.png"
    frame_.praise(StationFrame::worldPosition(cap), 0.0f, Voice::Silent);
    Node* pan = node(Pan);
    // The pan becomes pickable in the last part of the sequence, once it has arrived and the hand
    // is shown.
    pan->runAction(seq({EaseBackOut::create(MoveTo::create(0.5f, {1271, 262})),
                        then([this, pan] { frame_.showHand(StationFrame::worldPosition(pan), {689, 264}); }),
                        FadeTo::create(0, 255)}));
}

void PanCakeView::dragPan() {
    Node* pan = node(Pan);
    frame_.follow(pan);
    frame_.follow(proxy());
    if (!proxyIn(kPanSpot)) return;
    pan->setTag(0);
    pan->setOpacity(254);
    pan->setPosition(773, 260);
    frame_.praise(StationFrame::worldPosition(pan), 0.0f, Voice::Silent);
    node(Plate)->runAction(EaseBackOut::create(MoveTo::create(0.5f, {1194, 223})));
    nextStage();
}

// ---------------------------------------------------------------------------------------------
// Steps 12-14, four times: ladle batter from the bowl, tap to pour and cook, flip onto the plate

void PanCakeView::scoopBatter() {
    currentThumb()->setTag(0);
    currentThumb()->setOpacity(254);
    sprite(LadleBatter)->setVisible(true);
    Sprite* ladle = working(kLadle);
    // The turns of -35 and 35 and the moves of -50 and 50 cancel out, so the ladle leaves the bowl
    // at its usual 45 degrees.
    ladle->runAction(seq({MoveTo::create(0.5f, {950, 528}), EaseBackOut::create(RotateBy::create(0.5f, -35)),
                          MoveBy::create(0.5f, {0, -50}), then([this, ladle] {
                              StationFrame::playSound("pipette_drop.mp3");
                              ladle->setLocalZOrder(4);  // dips under the batter's surface
                              sprite(LadleFill)->runAction(FadeTo::create(0.2f, 255));
                          }),
                          RotateBy::create(0.5f, 35), then([ladle] { ladle->setLocalZOrder(25); }),
                          MoveBy::create(0.5f, {0, 50}), MoveTo::create(0.5f, {785, 362}), then([this, ladle] {
                              sprite(LadleBatter)->setVisible(false);
                              ladle->setOpacity(255);
                              frame_.showTap({821, 355}, 0.5f, 1.0f, -1, 0);
                          })}));
}

void PanCakeView::pourBatter() {
    Sprite* ladle = working(kLadle);
    auto pouring = [this] {
        StationFrame::playLooping("add_water.mp3");
        kitchen::startStream(sprite(BatterStream), "PC_LiqAnim_%d.png", 0.1f);
        Sprite* raw = sprite(RawPancake);
        raw->setScale(0);
        raw->setOpacity(255);
        raw->runAction(ScaleTo::create(4, 1));
        sprite(LadleFill)->runAction(FadeTo::create(4, 0));
    };
    auto poured = [this] {
        StationFrame::stopAllSounds();
        kitchen::stopStream(sprite(BatterStream));
        frame_.praise({684, 256}, 0.0f, Voice::Silent);
    };
    // Back at its thumb, the ladle leaves the pancake cooking.
    auto cook = [this] {
        // 150 shows the ladle dimmed and, being below 255, not pickable while the spatula has its
        // turn.
        currentThumb()->setVisible(true);
        currentThumb()->setOpacity(150);
        fireParticles()->resetSystem();
        StationFrame::playLooping("fire_on.mp3");
        // The cooked pancake fades in over the raw one, which is hidden only when fully covered;
        // then toolIndex goes from 9 to 10.
        sprite(CookedPancake)->runAction(seq({FadeTo::create(4, 255), then([this] {
                                                  StationFrame::stopAllSounds();
                                                  sprite(RawPancake)->setOpacity(0);
                                                  frame_.praise({688, 253}, 0.0f, Voice::Silent);
                                                  nextTool();
                                              })}));
    };
    // The closing turn to 45 restores the tilt once the ladle is out of sight; scoopBatter() turns
    // by relative amounts and needs it to start from there.
    ladle->runAction(seq({both({MoveTo::create(0.5f, {789, 394}), RotateBy::create(0.5f, -35)}), then(pouring),
                          DelayTime::create(4), then(poured), EaseBackIn::create(RotateTo::create(0.5f, 0)),
                          MoveTo::create(0.5f, StationFrame::worldPosition(currentThumb())), then(cook),
                          Place::create(kParked), RotateTo::create(0, 45)}));
}

void PanCakeView::flipPancake() {
    currentThumb()->setTag(0);
    currentThumb()->setOpacity(254);
    Sprite* spatula = working(kSpatula);
    auto lift = [this] {
        StationFrame::playSound("blusher_pick.mp3");
        fireParticles()->stopSystem();
        sprite(CookedPancake)->setOpacity(0);
        sprite(SpatulaPancake)->setVisible(true);
        sprite(SpatulaPancake)->runAction(hop(1, 50, 0.5f));
    };
    auto drop = [this] {
        StationFrame::playSound("blusher_pick.mp3");
        sprite(SpatulaPancake)->setVisible(false);
        // Counted first because stacked() numbers from 1: the first pancake is stacked(1) and the
        // fourth stacked(4).
        ++stackCount;
        Sprite* landed = stacked(stackCount);
        landed->setVisible(true);
        // A little squash as it lands.
        landed->runAction(seq({ScaleTo::create(0.15f, 0.98f, 1.05f), ScaleTo::create(0.15f, 1.05f, 0.98f),
                               ScaleTo::create(0.15f, 1, 1)}));
    };
    spatula->runAction(seq({MoveTo::create(0.5f, {552, 311}), RotateBy::create(0.3f, 25),
                            EaseBackOut::create(RotateTo::create(0.5f, 0)), then(lift),
                            MoveTo::create(0.5f, {1024, 400}), DelayTime::create(0.5f), RotateBy::create(0.5f, 30),
                            then(drop), EaseBackOut::create(RotateTo::create(0.5f, 0)),
                            MoveTo::create(0.5f, kToolHomes[kSpatula]), then([this] { flipDone(); }),
                            Place::create(kParked), RotateTo::create(0, 0)}));
}

void PanCakeView::flipDone() {
    currentThumb()->setVisible(true);
    frame_.praise(StationFrame::worldPosition(node(Plate)), 0.0f, Voice::Silent);
    // Jumps back to the ladle without a new stage, as both thumbs are still on show. This happens
    // after pancakes 1, 2 and 3; the fourth falls through to the clearing up.
    if (stackCount < 4) {
        toolIndex = kLadle + 1;
        currentThumb()->setScale(1);
        currentThumb()->setOpacity(255);
        ShowHint(toolIndex);
        return;
    }
    // Four on the plate: the pan and the bowl leave and only the plate is left to move.
    StationFrame::playSound(kToolSound);
    Node* pan = node(Pan);
    pan->runAction(
        seq({EaseBackIn::create(MoveTo::create(0.5f, {1800, pan->getPositionY()})), FadeTo::create(0, 0), Hide::create()}));
    Node* bowl = node(BowlBack);
    bowl->runAction(seq({EaseBackIn::create(MoveTo::create(0.5f, {-1500, bowl->getPositionY()})), FadeTo::create(0, 0)}));
    for (int j : {kLadle, kSpatula}) thumb(j)->runAction(scaleOut());
    // Run on the backdrop, so input is locked until the plate is at 255 and can be picked.
    frame_.backdrop()->runAction(after(0.5f, then([this] {
                                           node(Plate)->setOpacity(255);
                                           frame_.showHand(StationFrame::worldPosition(node(Plate)), {731, 404});
                                       })));
}

// ---------------------------------------------------------------------------------------------
// Step 15: serve the plate, then the finished dish

void PanCakeView::dragPlate() {
    Node* plate = node(Plate);
    frame_.follow(plate);
    frame_.follow(proxy());
    if (!proxyIn(kServingSpot)) return;
    serve();
}

void PanCakeView::serve() {
    Node* plate = node(Plate);
    // Ends the drag while the finger is still down, so the lift does not send the plate back.
    plate->setTag(0);
    plate->setOpacity(254);
    plate->setPosition(698, 394);
    frame_.praise(StationFrame::worldPosition(plate), 0.0f, Voice::Silent);
    frame_.lockFor(1.0f);
    frame_.finishDish(2.0f, 1.0f, StationFrame::screenCentre());
}
