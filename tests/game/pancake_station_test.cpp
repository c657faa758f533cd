// The pancake station played by touch alone, from the opening card to the finished-dish popup.
#include <algorithm>
#include <functional>

#include "engine/input/EventDispatcher.h"
#include "engine/particles/ParticleSystem.h"
#include "pancake_play.h"
#include "screens/PopupEntry.h"

using engine::Director;
using engine::Vec2;
using Set = std::set<std::string>;
using Tools = std::set<int>;

// The shared kitchen in this station's own order, with no dustbin, and the set-up the object
// table cannot say.
TEST_F(PancakePlay, ItsOwnKitchenWithAnInertHobCapAHiddenFireAndNoDustbin) {
    const StationFrame& f = view->frame();
    EXPECT_EQ(f.dustbinFront(), nullptr);
    EXPECT_TRUE(h->findByPicture("Comman_DustbinFront.png").empty());
    EXPECT_EQ(f.backdrop()->getPosition(), Vec2(700, 384));
    EXPECT_EQ(f.hobCap()->getPosition(), Vec2(690, 230));
    EXPECT_EQ(f.hobCap()->getOpacity(), 254);
    EXPECT_FALSE(f.hobFire()->isVisible());
    EXPECT_EQ(f.hobFire()->getNumberOfRunningActions(), 1u) << "the fire flickers even while hidden";

    // Backdrop, egg plate, egg panel, hob cap, hob fire, bowl: drawn in that order.
    const auto& children = view->getChildren();
    // Gives a node's index among the view's children; the loop below compares each neighbouring
    // pair, five comparisons for the six nodes.
    auto place = [&](const engine::Node* n) { return std::find(children.begin(), children.end(), n) - children.begin(); };
    const engine::Node* order[] = {f.backdrop(), view->node(P::EggPlate), view->node(P::EggPanel), f.hobCap(),
                                   f.hobFire(), view->node(P::BowlBack)};
    for (size_t k = 1; k < std::size(order); ++k) EXPECT_LT(place(order[k - 1]), place(order[k])) << k;

    for (int j = 0; j < P::kTools; ++j) {
        Vec2 expected = j == P::kFlour ? P::kSpoonRest : P::kParked;
        EXPECT_EQ(view->working(j)->getPosition(), expected) << "working tool " << j;
        EXPECT_EQ(view->thumb(j)->getPosition(), P::kToolHomes[size_t(j)]);
        EXPECT_EQ(view->thumb(j)->getLocalZOrder(), 1);
    }
    EXPECT_EQ(view->working(P::kFlour)->getScaleX(), 0) << "the spoon grows in with the flour";
    EXPECT_EQ(view->working(P::kLadle)->getRotation(), 45);
    EXPECT_EQ(view->working(P::kLadle)->getOpacity(), 254);
    EXPECT_EQ(view->working(P::kSpatula)->getLocalZOrder(), 32);
    EXPECT_EQ(view->proxy()->getFileName(), "Dummy.png");
    EXPECT_EQ(view->proxy()->getLocalZOrder(), -20);
    engine::Size pan = view->node(P::Pan)->getContentSize();
    // The rim is positioned in the pan's own coordinates, so half the pan's content size puts it
    // at the middle.
    EXPECT_EQ(view->node(P::PanRim)->getPosition(), Vec2(pan.width / 2, pan.height / 2));
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(view->stacked(k)->getParent(), view->node(P::Plate));
    EXPECT_FALSE(view->flourParticles()->isActive());
    EXPECT_FALSE(view->fireParticles()->isActive());
    EXPECT_EQ(PanCakeView_Hint->getLocalZOrder(), 100);
    EXPECT_EQ(PanCakeEntry->getLocalZOrder(), 101);
    EXPECT_EQ(timesPlayed("Tool Entry & Exit 1.mp3"), 1) << "the panel opens with its sound";
}

// The whole level, checking after every step which item the next touch can pick and which
// tools the panel shows.
TEST_F(PancakePlay, EachStepOffersExactlyTheNextItemUpToTheFinishedDish) {
    // One row of the playthrough: `done` labels failures, `play` performs the step, and the
    // remaining fields are what must hold once it has settled.
    struct Stage {
        const char* done;
        std::function<void()> play;
        Set next;
        Tools shown;
        int toolIndex, toolStage;
    };
    // Tool numbers start at 1, slots at 0. The index moves on with each ingredient, but stays at 8
    // while the bowl, cap and pan are handled, since those are not tools. The stage changes only
    // when the panel changes its group: tools 1 to 3 are stage 1, tool 4 is stage 2, tools 5 and 6
    // are stage 3. Tool 5 is still shown after the baking powder, though only tool 6 can be
    // picked.
    const std::vector<Stage> stages = {
        {"opening card", [&] { closeOpeningPopup(); }, {"tool1"}, {1, 2, 3}, 1, 1},
        {"egg", [&] { addIngredient(P::kEgg); }, {"tool2"}, {2, 3}, 2, 1},
        {"sugar", [&] { addIngredient(P::kSugar); }, {"tool3"}, {3}, 3, 1},
        {"milk", [&] { addIngredient(P::kMilk); }, {"tool4"}, {4}, 4, 2},
        {"flour", [&] { addIngredient(P::kFlour); }, {"tool5"}, {5, 6}, 5, 3},
        {"baking powder", [&] { addIngredient(P::kBaking); }, {"tool6"}, {5, 6}, 6, 3},
        {"salt", [&] { addIngredient(P::kSalt); }, {"tool7"}, {7}, 7, 4},
        {"oil", [&] { addIngredient(P::kOil); }, {"tool8"}, {8}, 8, 5},
        {"stirring", [&] { stirToTheEnd(); }, {"bowl"}, {}, 8, 5},
        {"bowl aside", [&] { moveBowlAside(); }, {"cap"}, {}, 8, 5},
        {"hob cap", [&] { moveHobCap(); }, {"pan"}, {}, 8, 5},
        {"pan", [&] { bringPan(); }, {"tool9"}, {9, 10}, 9, 6},
        {"first pancake", [&] { makePancake(); }, {"tool9"}, {9, 10}, 9, 6},
        {"second pancake", [&] { makePancake(); }, {"tool9"}, {9, 10}, 9, 6},
        {"third pancake", [&] { makePancake(); }, {"tool9"}, {9, 10}, 9, 6},
        {"fourth pancake", [&] { makePancake(); }, {"plate"}, {}, 10, 6},
    };
    for (const Stage& s : stages) {
        SCOPED_TRACE(s.done);
        s.play();
        // An ASSERT inside a helper returns from that helper only, so the loop has to ask whether
        // one failed before it goes on.
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(advanceUntil([&] { return !locked(); }));
        h->advance(0.6);  // the panel's pops settle
        EXPECT_EQ(panel(), s.shown);
        EXPECT_EQ(view->toolIndex, s.toolIndex);
        EXPECT_EQ(view->toolStage, s.toolStage);
        // This check comes last because probing really touches the items and lets time pass. It is
        // an ASSERT since the later rows would otherwise play on from a wrong state.
        ASSERT_EQ(pickable(), s.next);
    }
    EXPECT_EQ(view->stackCount, 4);
    for (int k = 1; k <= 4; ++k) EXPECT_TRUE(view->stacked(k)->isVisible()) << k;
    EXPECT_FALSE(view->node(P::Pan)->isVisible());
    EXPECT_EQ(view->node(P::BowlBack)->getPositionX(), -1500);
    EXPECT_EQ(view->node(P::BowlBack)->getOpacity(), 0);
    EXPECT_EQ(view->proxy()->getTag(), 1) << "left held after stirring, as it always was";
    EXPECT_FALSE(view->frame().hobFire()->isVisible()) << "cooking shows only the fire particles";

    // The plate to the serving spot: input rests 1 s, the finale bursts, the popup follows.
    PopupEntry* opening = PanCakeEntry;
    // The finger stays down so that the placing can be seen before any release. The returned value
    // serves as the time of the drop, and the waits below are measured from it.
    const double served = dragFromTo(centre(view->node(P::Plate)), {731, 404}, 12, false);
    ASSERT_GT(served, 0);
    EXPECT_EQ(view->node(P::Plate)->getPosition(), Vec2(698, 394)) << "placed at once";
    EXPECT_EQ(view->node(P::Plate)->getOpacity(), 254);
    EXPECT_TRUE(locked());
    h->touchUp({731, 404});
    // Subtracting the current time makes this an advance to an absolute moment, so frames spent on
    // the touch do not add up. The checks stand two frames before and two frames after the 1 s
    // mark, which pins the change to a window of about 0.07 s.
    h->advance(served + 1.0 - 2.0 / 60 - h->time());
    EXPECT_TRUE(locked());
    EXPECT_EQ(timesPlayed("ending particle.mp3"), 0);
    h->advance(served + 1.0 + 2.0 / 60 - h->time());
    EXPECT_FALSE(locked());
    EXPECT_EQ(timesPlayed("ending particle.mp3"), 1);
    h->advance(served + 2.0 - 2.0 / 60 - h->time());
    EXPECT_EQ(PanCakeEntry, opening) << "the popup waits 2 s after the plate is served";
    h->advance(served + 2.0 + 2.0 / 60 - h->time());
    // The global now points to another popup than the opening one, which is how the test knows
    // that a new one was made.
    ASSERT_NE(PanCakeEntry, opening);
    EXPECT_EQ(PopupType, 2);
    EXPECT_EQ(PanCakeEntry->getParent(), view);
    EXPECT_EQ(PanCakeEntry->getLocalZOrder(), 101);
}

// Every position line is numbered from 1, one per touch end while input is open; a touch end
// during a lock writes none and does not count.
TEST_F(PancakePlay, ThePositionLineIsNumberedAndWrittenOnlyWhileUnlocked) {
    // Closing the card may already have written lines, so everything is counted from here.
    // logCount holds the number of the next line: had one line been written before, the two taps
    // would write 2 and 3 and leave it at 4.
    closeOpeningPopup();
    const int before = positionLines("PlatPanCake[");
    h->tap({600, 700});
    EXPECT_EQ(positionLines("PlatPanCake["), before + 1);
    EXPECT_TRUE(h->logContains("PlatPanCake[" + std::to_string(before + 1) + "]->setPosition(Vec2(600, 700));"));
    h->tap({610, 700});
    EXPECT_TRUE(h->logContains("PlatPanCake[" + std::to_string(before + 2) + "]->setPosition(Vec2(610, 700));"));
    EXPECT_EQ(view->logCount, before + 3);

    // The lock outlasts the tap, so the touch end falls inside it. Both the number of lines and
    // the counter must stay where they were.
    view->frame().lockFor(0.5f);
    h->tap({620, 700});
    EXPECT_EQ(positionLines("PlatPanCake["), before + 2);
    EXPECT_EQ(view->logCount, before + 3);
    EXPECT_EQ(positionLines("Vec2(POSX*"), 0) << "the station writes its own line, no other";
}

// A touch during the release lock is ignored, even on the offered tool; after it the tool is
// back on offer with its hint.
TEST_F(PancakePlay, AToolDroppedAwayComesBackAndInputRestsMeanwhile) {
    closeOpeningPopup();
    addIngredient(P::kEgg);
    Vec2 sugar = centre(view->thumb(P::kSugar));
    dragFromTo(sugar, {200, 700});  // away from the bowl all the way
    // The drag has run one more frame since the finger lifted, so the release lies one frame back.
    // The times below count from it: the tool is home after 0.5 s and the lock is over by 0.6 s.
    const double released = h->time() - 1.0 / 60;
    EXPECT_EQ(view->thumb(P::kSugar)->getTag(), 0);
    // The start time leaves out earlier plays of the same sound, such as the one from the opening
    // of the panel.
    EXPECT_EQ(timesPlayed("Tool Entry & Exit 1.mp3", released - 0.02), 1);
    EXPECT_TRUE(locked());

    // Halfway through the 0.6 s lock. Both the touch and its release fall inside it, so no finger
    // is left down when input opens again.
    h->advance(0.3);
    h->touchDown(sugar);
    h->step();
    EXPECT_TRUE(held().empty()) << "ignored during the lock";
    h->touchUp(sugar);
    h->step();

    h->advance(released + 0.5 + 2.0 / 60 - h->time());
    EXPECT_TRUE(view->thumb(P::kSugar)->isVisible());
    EXPECT_EQ(view->thumb(P::kSugar)->getOpacity(), 255);
    EXPECT_EQ(view->working(P::kSugar)->getPosition(), P::kParked);
    // The hand has already begun its slide by now, so it is near the tool's home and not exactly
    // on it; hence the tolerance of 20.
    EXPECT_LT(handStart().distance(P::kToolHomes[P::kSugar]), 20) << "the same hint again";
    h->advance(released + 0.6 + 2.0 / 60 - h->time());
    EXPECT_FALSE(locked());
    EXPECT_EQ(pickable(), Set{"tool2"});
}

// Flour is the only tool whose thumb stays while its (spoon) tool is dragged; the spoon goes back
// to rest beside the sack.
TEST_F(PancakePlay, TheFlourSackStaysWhileItsSpoonIsDraggedAndTheSpoonGoesBackToRest) {
    closeOpeningPopup();
    addIngredients(P::kMilk);
    ASSERT_TRUE(advanceUntil([&] { return toolOffered(); }));
    Vec2 sack = centre(view->thumb(P::kFlour));
    // Without the lift the drag stops halfway, the only time when the sack and the moving spoon
    // can be seen together. The end point is well beside the bowl, so the release counts as a
    // failed drop.
    dragFromTo(sack, {1250, 650}, 12, false);
    EXPECT_TRUE(view->thumb(P::kFlour)->isVisible());
    EXPECT_EQ(view->working(P::kFlour)->getPosition(), Vec2(1250, 650));
    h->touchUp({1250, 650});
    h->advance(0.5 + 2.0 / 60);
    EXPECT_EQ(view->working(P::kFlour)->getPosition(), P::kSpoonRest);
    // The spoon is home at 0.5 s but the lock lasts a little longer, and probing during it would
    // find nothing to pick.
    h->advance(0.2);
    EXPECT_EQ(pickable(), Set{"tool4"});
}

// The failed drops of the four items that are not tools: each goes back in 0.5 s and its own
// hint comes again; a placed item is put at its spot at once.
TEST_F(PancakePlay, BowlCapPanAndPlateGoBackWhenDroppedAwayAndArePlacedAtOnce) {
    closeOpeningPopup();
    addIngredients();
    stirToTheEnd();
    // `home` is where a failed drop returns the item, `hintTo` is where the hand's slide ends, and
    // `placedAt` is where the item itself comes to lie. The last two differ: the bowl is dropped
    // at (907, 460) but put at (871, 431).
    struct Item {
        const char* name;
        std::function<engine::Node*()> node;
        Vec2 home, hintTo, placedAt;
        std::function<void()> place;
    };
    // The rows follow the station's own order, because placing one item is what brings the next on
    // offer. They cannot be swapped or run alone.
    const Item items[] = {
        {"bowl", [&] { return view->node(P::BowlBack); }, {690, 268}, {907, 460}, {871, 431}, [&] { moveBowlAside(); }},
        {"cap", [&] { return view->frame().hobCap(); }, {690, 230}, {382, 64}, {385, 78}, [&] { moveHobCap(); }},
        {"pan", [&] { return view->node(P::Pan); }, {1271, 262}, {689, 264}, {773, 260}, [&] { bringPan(); }},
    };
    for (const Item& item : items) {
        SCOPED_TRACE(item.name);
        engine::Node* n = item.node();
        // Opacity doubles as a state here: 255 means on offer and 254 means placed, a difference
        // the eye cannot see. Waiting for 255 therefore waits for the item's turn, not merely for
        // it to appear.
        ASSERT_TRUE(advanceUntil([&] { return !locked() && n->getOpacity() == 255; }));
        dragFromTo(at(n), {300, 700});  // a path that crosses no target
        EXPECT_EQ(n->getTag(), 0);
        EXPECT_TRUE(locked());
        h->advance(0.5 + 2.0 / 60);
        EXPECT_EQ(n->getPosition(), item.home);
        // Only the cap changes its picture: Cap1 at home, Cap2 once placed. A failed drop must
        // therefore bring back the picture as well as the position.
        if (n == view->frame().hobCap()) {
            EXPECT_EQ(view->frame().hobCap()->getFileName(), "Comman_Cap1.png") << "restored after a failed drop";
        }
        // Reading the target lets 1.2 s pass, which falls in the half second when the hand rests
        // at the end of its 1 s slide.
        EXPECT_LT(handTarget().distance(item.hintTo), 2);
        h->advance(0.2);
        item.place();
        EXPECT_EQ(n->getPosition(), item.placedAt);
        EXPECT_EQ(n->getOpacity(), 254);
    }
    EXPECT_EQ(view->frame().hobCap()->getFileName(), "Comman_Cap2.png") << "the placed cap keeps its picture";
    EXPECT_FALSE(view->frame().hobFire()->isVisible());
}

// Three knocks (input rests 0.3 s), then the egg cracks into the bowl.
TEST_F(PancakePlay, TheEggKnocksThreeTimesThenCracksIntoTheBowl) {
    closeOpeningPopup();
    ASSERT_TRUE(advanceUntil([&] { return toolOffered(); }));
    // Taken before the drag so that the knocks can be told from earlier plays of the same button
    // sound.
    const double before = h->time();
    dragFromTo(centre(view->thumb(P::kEgg)), bowl(), 12, false);
    EXPECT_TRUE(locked());
    EXPECT_EQ(view->thumb(P::kEgg)->getOpacity(), 0);
    // The finger is still down here, so the lock must end by its own timer and not by the release.
    h->advance(0.3 + 2.0 / 60);
    EXPECT_FALSE(locked());
    EXPECT_EQ(timesPlayed("tap button.mp3", before + 0.05), 3) << "three knocks";
    h->touchUp(bowl());
    ASSERT_TRUE(advanceUntil([&] { return view->sprite(P::EggCrack)->isVisible(); }));
    EXPECT_EQ(timesPlayed("EggCrackSFX.mp3"), 1);
    std::set<std::string> frames;
    // Samples 27 frames, about 0.45 s. A set keeps each picture name once, so this proves that the
    // four pictures, and no others, were shown, but not their order or timing.
    for (int k = 0; k < 27; ++k) {
        frames.insert(view->sprite(P::EggCrack)->getFileName());
        h->step();
    }
    EXPECT_EQ(frames, (std::set<std::string>{"PC_Pnl_UseEgg_1.png", "PC_Pnl_UseEgg_2.png", "PC_Pnl_UseEgg_3.png",
                                             "PC_Pnl_UseEgg_4.png"}));
    ASSERT_TRUE(advanceUntil([&] { return view->toolIndex == 2; }));
    EXPECT_FALSE(view->sprite(P::EggCrack)->isVisible());
    EXPECT_EQ(view->sprite(P::BowlEgg)->getOpacity(), 255);
    EXPECT_EQ(view->sprite(P::BowlEgg)->getScaleX(), 1);
    EXPECT_EQ(view->working(P::kEgg)->getPosition(), P::kParked);
}

// Each pourer tips at its own place and angle, shows its stream while its sound loops, stops the
// sounds when the bowl has it, and leaves its thumb at its own opacity.
TEST_F(PancakePlay, EachPourerPoursFromItsPlaceWithItsStreamAndLoopingSound) {
    closeOpeningPopup();
    addIngredient(P::kEgg);
    // What one pour must look like. A `stream` of -1 means that there is no stream picture and the
    // flour particles run instead. A `thumbOpacity` of 0 takes the thumb away, while 254 leaves it
    // in view but no longer on offer.
    struct Pour {
        int tool;
        Vec2 at;
        float angle;
        int stream;
        const char* sound;
        int fill;  // -1: none
        uint8_t thumbOpacity;
        const char* pouringPicture;
    };
    // The order is that of the tool numbers, since each pour unlocks the next. Sugar is slot 1 and
    // so tool 2; when its pour is done the index stands at 3, which is the slot plus 2 awaited at
    // the end of the loop.
    const Pour pours[] = {
        {P::kSugar, {593, 469}, 75, P::SugarStream, "flourPouring.mp3", P::BowlSugar, 0, "PC_UseTool_Sugar.png"},
        {P::kMilk, {800, 470}, -65, P::MilkStream, "add_water.mp3", P::BowlMilk, 0, "PC_UseTool_Milk.png"},
        {P::kFlour, {778, 468}, 0, -1, "flourPouring.mp3", P::BowlFlour, 254, "PC_UseTool_FlourSpoon.png"},
        {P::kBaking, {742, 448}, -95, P::BakingStream, "flourPouring.mp3", -1, 254, "PC_UseTool_Banking.png"},
        {P::kSalt, {709, 497}, -170, P::SaltStream, "flourPouring.mp3", -1, 254, "PC_UseTool_Salt.png"},
        {P::kOil, {754, 505}, -120, P::OilStream, "add_water.mp3", P::BowlOil, 0, "PC_UseTool_OilBottol_2.png"},
    };
    for (const Pour& p : pours) {
        SCOPED_TRACE(p.tool + 1);
        ASSERT_TRUE(advanceUntil([&] { return toolOffered(); }));
        engine::Sprite* tool = view->working(p.tool);
        const double dropped = dragFromTo(centre(view->thumb(p.tool)), bowl(), 12, false);
        ASSERT_GT(dropped, 0);
        h->touchUp(bowl());
        EXPECT_EQ(view->thumb(p.tool)->getOpacity(), p.thumbOpacity);
        // Half a second brings the tool to its pouring place and angle, and the two extra frames
        // allow for rounding to whole frames.
        h->advance(dropped + 0.5 + 2.0 / 60 - h->time());
        EXPECT_EQ(tool->getPosition(), p.at);
        EXPECT_EQ(tool->getRotation(), p.angle);
        EXPECT_EQ(tool->getFileName(), p.pouringPicture);
        // Several pourers share one sound file, so only a looping play from this drop onwards
        // counts; without the time check an earlier pour's sound would satisfy it.
        auto looped = [&] {
            for (const Effect& e : effects())
                if (e.action == "play" && e.t >= dropped && e.file == p.sound && e.loop) return true;
            return false;
        };
        EXPECT_TRUE(looped());
        if (p.stream >= 0) {
            EXPECT_TRUE(view->sprite(p.stream)->isVisible());
            std::set<std::string> frames;
            // 18 frames are 0.3 s, long enough for both pictures of the stream to turn up in the
            // set.
            for (int k = 0; k < 18; ++k) {
                frames.insert(view->sprite(p.stream)->getFileName());
                h->step();
            }
            EXPECT_EQ(frames.size(), 2u) << "the stream flips between its two pictures";
        } else {
            EXPECT_TRUE(view->flourParticles()->isActive());
        }
        ASSERT_TRUE(advanceUntil([&] { return view->toolIndex == p.tool + 2; }));
        // The pour ends 3.5 s after the drop. The stop is looked up in the sound log, so its time
        // can be checked even though the wait above may end some frames later.
        EXPECT_NEAR(lastStopAll(), dropped + 3.5, 2.0 / 60) << "the sounds stop when the pour ends";
        if (p.stream >= 0) {
            EXPECT_FALSE(view->sprite(p.stream)->isVisible());
        }
        if (p.fill >= 0) {
            EXPECT_EQ(view->sprite(p.fill)->getOpacity(), 255);
        }
        EXPECT_EQ(tool->getRotation(), 0);
        EXPECT_FALSE(view->flourParticles()->isActive());
    }
    // The bottle poured with picture 2, so it must have gone back to picture 1 on its way home.
    EXPECT_EQ(view->working(P::kOil)->getFileName(), "PC_UseTool_OilBottol_1.png");
}

// Stirring is counted in move events with the beaters over the counting area: the batter is at
// 250 at the 84th and stirring ends at the 233rd, pausing (never resetting) when lifted away.
TEST_F(PancakePlay, StirringEndsAtThe233rdMoveOverTheBowlAndPausesWhenLiftedAway) {
    closeOpeningPopup();
    addIngredients();
    ASSERT_TRUE(advanceUntil([&] { return toolOffered(); }));
    engine::Sprite* batter = view->sprite(P::BowlBatter);
    stir(30, false);
    EXPECT_EQ(batter->getOpacity(), 0) << "moves beside the bowl do not stir";
    // Gives the mixer time to come home and the release lock time to end; a touch made sooner
    // would be ignored.
    h->advance(1.2);

    // Each counted move adds 3 to the batter's opacity and takes 3 from the egg's: 83 moves give
    // 249 and leave the egg at 6. The next one would make 252, which passes 250, so the batter
    // goes to 255 and mixCount starts at 1 with that same move.
    stir(83);
    EXPECT_EQ(batter->getOpacity(), 249);
    EXPECT_EQ(view->mixCount, 0);
    EXPECT_EQ(view->sprite(P::BowlEgg)->getOpacity(), 255 - 83 * 3);
    h->advance(1.2);
    stir(1);
    EXPECT_EQ(batter->getOpacity(), 255);
    EXPECT_EQ(view->mixCount, 1);
    h->advance(1.2);

    // Off the bowl and back, in one drag: the count pauses and the mixer stops spinning.
    h->touchDown(centre(view->thumb(P::kMixer)));
    h->step();
    // Swings 20 to either side of the stirring spot, staying inside the counting area. These ten
    // moves take mixCount from 1 to 11.
    for (int k = 0; k < 10; ++k) {
        h->touchMove(P::kStirSpot + Vec2{float(k % 2 ? 20 : -20), 0});
        h->step();
    }
    EXPECT_EQ(view->mixCount, 11);
    EXPECT_EQ(view->working(P::kMixer)->getFileName(), "PC_UseTool_Mixer_2.png");
    // One move off the bowl while the finger stays down. It clears the proxy's tag and changes the
    // mixer's picture, but leaves the count at 11.
    h->touchMove({1250, 650});
    h->step();
    EXPECT_EQ(view->proxy()->getTag(), 0);
    EXPECT_EQ(view->working(P::kMixer)->getFileName(), "PC_UseTool_Mixer.png");
    EXPECT_EQ(view->mixCount, 11);
    // 11 and 138 make 149, one short of the end. In all, 84 + 10 + 138 moves have counted, which
    // is 232, so the single move that follows is the 233rd.
    for (int k = 0; k < 138; ++k) {
        h->touchMove(P::kStirSpot + Vec2{float(k % 2 ? 20 : -20), 0});
        h->step();
    }
    EXPECT_EQ(view->mixCount, 149);
    EXPECT_EQ(view->thumb(P::kMixer)->getTag(), 1);
    h->touchMove(P::kStirSpot);
    h->step();
    // Tag 1 marks an item as held. The station lets go of the mixer itself, and mixCount returns
    // to 0 instead of showing 150.
    EXPECT_EQ(view->thumb(P::kMixer)->getTag(), 0) << "ends with the finger still down";
    EXPECT_EQ(view->mixCount, 0);
    EXPECT_EQ(view->thumb(P::kMixer)->getOpacity(), 254);
    EXPECT_EQ(batter->getFileName(), "PC_Bowl_Mix_anim_6.png");
    EXPECT_EQ(view->proxy()->getTag(), 1);
    h->touchUp(P::kStirSpot);
    ASSERT_TRUE(advanceUntil([&] { return view->node(P::BowlBack)->getOpacity() == 255; }, 1.0));
    EXPECT_LT(handTarget().distance({907, 460}), 2);

    // However fast the mixer went, its sound never restarted within 0.8 s.
    expectPlayedApart("mix.mp3", 2, 0.8);
}

// The stirring hint ends where the finger must be for the beaters to count: a child who moves
// on the spot the hand shows stirs. (Had it ended at the bowl's centre, the beaters 80 below
// would miss the counting area.)
TEST_F(PancakePlay, TheStirringHintEndsWhereMovesCount) {
    closeOpeningPopup();
    addIngredients();
    ASSERT_TRUE(advanceUntil([&] { return toolOffered(); }));
    // Starts the hint for tool 8, the mixer, afresh, so that the hand can be read at the very
    // start of its slide.
    view->ShowHint(8);
    EXPECT_LT(handStart().distance(P::kToolHomes[P::kMixer]), 1);
    const Vec2 spot = handTarget();
    EXPECT_LT(spot.distance(P::kStirSpot), 1);

    h->touchDown(centre(view->thumb(P::kMixer)));
    h->step();
    // A small wobble, 8 to either side and at most 8 up, stands for a finger moving on the spot.
    // Each of the 100 moves must count: the first 83 only fade the batter in, and the other 17 are
    // what mixCount shows.
    for (int k = 0; k < 100; ++k) {
        h->touchMove(spot + Vec2{float(k % 2 ? 8 : -8), float(k % 3) * 4});
        h->step();
    }
    EXPECT_EQ(view->sprite(P::BowlBatter)->getOpacity(), 255);
    EXPECT_EQ(view->mixCount, 100 - 83);
}

// Four rounds of ladle, tap and flip; after the fourth the pan and bowl leave and input rests.
TEST_F(PancakePlay, TheLadleIsTappedToPourAndCookAndTheFourthFlipClearsTheStove) {
    playUpToThePancakes();
    ASSERT_FALSE(HasFatalFailure());
    scoop();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(view->working(P::kLadle)->getPosition(), Vec2(785, 362));
    EXPECT_EQ(view->working(P::kLadle)->getRotation(), 45);
    EXPECT_EQ(view->sprite(P::LadleFill)->getOpacity(), 255);
    EXPECT_FALSE(view->sprite(P::LadleBatter)->isVisible());
    h->advance(0.6);
    EXPECT_EQ(PanCakeView_Hint->hand->getPosition(), Vec2(821, 355)) << "the hand presses on the ladle";
    EXPECT_EQ(PanCakeView_Hint->hand->getOpacity(), 255);

    // The times below run from this tap: the stream is flowing after about 0.5 s, has ended with
    // the pancake at full size by about 4.5 s, and the fire is burning at about 5.5 s.
    h->tap(at(view->working(P::kLadle)));
    EXPECT_EQ(view->working(P::kLadle)->getOpacity(), 254);
    h->advance(0.5 + 2.0 / 60);
    EXPECT_TRUE(view->sprite(P::BatterStream)->isVisible());
    EXPECT_EQ(view->sprite(P::RawPancake)->getOpacity(), 255);
    h->advance(4.0);
    EXPECT_FALSE(view->sprite(P::BatterStream)->isVisible());
    EXPECT_EQ(view->sprite(P::RawPancake)->getScaleX(), 1);
    h->advance(1.0);
    EXPECT_TRUE(view->fireParticles()->isActive());
    // The ladle's thumb is dimmed and not hidden while the pancake cooks, because the ladle comes
    // on offer again for the next round.
    EXPECT_EQ(view->thumb(P::kLadle)->getOpacity(), 150);
    EXPECT_TRUE(view->thumb(P::kLadle)->isVisible());
    EXPECT_EQ(timesPlayed("fire_on.mp3"), 1);
    ASSERT_TRUE(advanceUntil([&] { return view->toolIndex == 10 && toolOffered(); }));
    EXPECT_EQ(view->sprite(P::CookedPancake)->getOpacity(), 255);
    EXPECT_EQ(view->sprite(P::RawPancake)->getOpacity(), 0);
    EXPECT_EQ(view->working(P::kLadle)->getRotation(), 45);
    EXPECT_EQ(pickable(), Set{"tool10"});
    flip();
    EXPECT_FALSE(view->fireParticles()->isActive());
    EXPECT_EQ(view->sprite(P::CookedPancake)->getOpacity(), 0);
    EXPECT_EQ(view->stackCount, 1);

    makePancake();
    makePancake();
    scoop();
    pourAndCook();
    // The fourth flip is dragged by hand because flip() waits until the lock has ended, and would
    // run past the moment that this test has to measure.
    dragFromTo(centre(view->thumb(P::kSpatula)), {684, 260});
    ASSERT_TRUE(advanceUntil([&] { return view->stackCount == 4; }));
    // The spatula's thumb being back while input is still locked marks the start of the final
    // rest; the checks below count from there.
    ASSERT_TRUE(advanceUntil([&] { return view->thumb(P::kSpatula)->isVisible() && locked(); }, 3));
    const double cleared = h->time();
    // 254 means that the plate is not on offer yet. It becomes 255 within the half second, along
    // with the end of the lock.
    EXPECT_EQ(view->node(P::Plate)->getOpacity(), 254);
    h->advance(cleared + 0.5 + 2.0 / 60 - h->time());
    EXPECT_FALSE(locked());
    EXPECT_EQ(view->node(P::Plate)->getOpacity(), 255);
    EXPECT_FALSE(view->node(P::Pan)->isVisible());
    EXPECT_EQ(view->node(P::BowlBack)->getOpacity(), 0);
    EXPECT_EQ(pickable(), Set{"plate"});
}

TEST_F(PancakePlay, AStationEnteredWithTouchesSwitchedOffStillPlays) {
    // Touches are off before the new station is created, so the station itself must switch them on
    // while it is being entered.
    Director::instance().getEventDispatcher().setEnabled(false);
    Director::instance().replaceScene(PanCakeView::createScene());
    h->step(2);
    // The helpers all work through `view`, which still points into the replaced scene, so it has
    // to be set to the new station before any of them is used.
    view = dynamic_cast<PanCakeView*>(h->findByClass("PanCakeView"));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(Director::instance().getEventDispatcher().isEnabled());
    closeOpeningPopup();
    EXPECT_EQ(pickable(), Set{"tool1"});
    h->keyBack();
    h->advance(1.5);
    EXPECT_EQ(h->sceneClass(), "PanCakeView") << "no back key while cooking";
}

// The menu can leave the station in the middle of a pour: its looping sound goes with it.
TEST_F(PancakePlay, LeavingWhileTheSugarPoursStopsItsLoopingSound) {
    closeOpeningPopup();
    addIngredient(P::kEgg);
    ASSERT_TRUE(advanceUntil([&] { return toolOffered(); }));
    dragFromTo(centre(view->thumb(P::kSugar)), bowl());
    // A pour lasts 3.5 s from the drop, so after this second the sugar is still running and its
    // sound still loops.
    h->advance(1.0);
    // Stays 0 when no looping play is found, and the ASSERT then ends the test, since there would
    // be no sound whose stop could be checked.
    int loop = 0;
    for (const Effect& e : effects())
        if (e.action == "play" && e.file == "flourPouring.mp3" && e.loop) loop = e.id;
    ASSERT_NE(loop, 0);
    Director::instance().replaceScene(engine::Scene::create());
    h->step(2);
    bool stopped = false;
    // Looks for a stop of this very sound by its id; a stopAll would not satisfy the check.
    for (const Effect& e : effects()) stopped |= e.action == "stop" && e.id == loop;
    EXPECT_TRUE(stopped);
}
