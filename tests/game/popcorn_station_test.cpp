// The popcorn station played by touch alone, from the opening card to the finished-dish popup.
#include <functional>

#include "engine/particles/ParticleSystem.h"
#include "popcorn_play.h"
#include "screens/PopupEntry.h"
#include "screens/SettingPanel.h"

using engine::Vec2;
using Set = std::set<std::string>;

// Covers the state before any touch: the opening card is still up, so the values checked here come
// from building the view and from the flame's own animation, not from a step being played.
TEST_F(PopcornPlay, TheKitchenBurnsFromTheStartWithItsCapAsideAndTheMarkersHidden) {
    EXPECT_EQ(Popcorn_Hint->getParent(), view);
    EXPECT_EQ(Popcorn_Hint->getLocalZOrder(), 50);
    EXPECT_EQ(PopcornSetting->getLocalZOrder(), 100);
    EXPECT_EQ(PopcornEntry->getLocalZOrder(), 101);

    // Opacity doubles as the mark for what can be picked: 255 is an offered item and 254 one that
    // is not. The cap stays at 254 until the pot has been moved off the hob.
    auto* cap = view->frame().hobCap();
    EXPECT_EQ(cap->getFileName(), "Comman_Cap2.png");
    EXPECT_EQ(cap->getPosition(), Vec2(394, 82));
    EXPECT_EQ(cap->getOpacity(), 254);
    auto* fire = view->frame().hobFire();
    EXPECT_TRUE(fire->isVisible());
    // A set drops repeats, so comparing it with exactly two names proves both that the flame
    // changes picture within the 0.8 s sampled and that no third picture appears.
    std::set<std::string> frames;
    for (int k = 0; k < 4; ++k) {
        h->advance(0.2);
        frames.insert(fire->getFileName());
    }
    EXPECT_EQ(frames, (Set{"Comman_FireAnim1.png", "Comman_FireAnim2.png"}));

    for (int slot :
         {P::LidSpot, P::PotSpot, P::BoxPopcorn, P::OilStream, P::PourStream, P::ShakerInPot, P::ScoopInPot})
        EXPECT_FALSE(view->node(slot)->isVisible()) << "slot " << slot;
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(view->potContents(i)->getScaleX(), 0) << "contents " << i;
    // Tool 1 already carries the 255 mark although its scale is 0. It is next in line but has no
    // size to touch until the lid comes off.
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(view->tool(i)->getScaleX(), 0) << "tool " << i;
        EXPECT_EQ(view->tool(i)->getOpacity(), i == 1 ? 255 : 254) << "tool " << i;
    }
    // Positions are relative to the parent, so the kernels travel with the bag until the pouring
    // step hands them to the pot.
    EXPECT_EQ(view->node(P::Kernels)->getParent(), view->node(P::KernelBag));
    EXPECT_LT(view->node(P::BoxBack)->getPositionY(), -500) << "the box waits off screen";
    EXPECT_FALSE(view->saltParticles()->isActive());
}

// The whole level, checking after every step which item the next touch can pick.
TEST_F(PopcornPlay, EachStepOffersExactlyTheNextItemUpToTheFinishedDish) {
    // Each row holds a trace name, the action that plays the step, and the set that pickable()
    // must then return. Rows build on the state left by the one before, so their order is the
    // level's order. The kernel step reads "tool3" rather than "bag", because dragging() names a
    // carried tool by its index.
    const std::vector<Stage> stages = {
        {"opening card", [&] { closeOpeningPopup(); }, {"lid"}},
        {"lid off", [&] { lidOff(); }, {"tool1"}},
        {"oil", [&] { useTool(1); }, {"tool2"}},
        {"salt", [&] { useTool(2); }, {"tool3"}},
        {"kernels", [&] { useTool(3); }, {"tool4"}},
        {"butter", [&] { useTool(4); }, {"tool5"}},
        {"sprinkles", [&] { useTool(5); }, {"lid"}},
        {"lid on, popping", [&] { lidOn(); }, {"pot"}},
        {"pot aside", [&] { potAside(); }, {"hobCap"}},
        {"flame covered", [&] { coverFlame(); }, {"lid"}},
        {"lid off again", [&] { lidOffAgain(); }, {"tool6"}},
        {"scoop", [&] { useTool(6); }, {"lid"}},
    };
    // A fatal failure inside a helper returns only from that helper. The wrapper stops the test
    // here too, so the ending is not checked on a half-played level.
    ASSERT_NO_FATAL_FAILURE(expectEachStageOffers(stages));
    // These two marks steer the lid's last move: with the box filled and the flame mark cleared,
    // the lid goes from its resting spot onto the pot standing aside.
    EXPECT_EQ(view->lidReturned, 1);
    EXPECT_EQ(view->boxFilled, 1);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(view->potContents(i)->getScaleX(), 1) << "contents " << i;

    // The finished-dish popup replaces the object in this global, so keeping the old pointer lets
    // the checks below tell the moment of the change.
    PopupEntry* opening = PopcornEntry;
    // The drag returns the harness time at which the drop was taken, and a result that is not
    // positive fails the test. Later waits are measured from this time.
    double closed = closePot();
    ASSERT_GT(closed, 0);
    EXPECT_EQ(view->node(P::Lid)->getPosition(), PopcornView::kLidOnPotAside);
    EXPECT_EQ(view->node(P::Lid)->getOpacity(), 254);
    h->advance(1.2);
    EXPECT_LT(view->node(P::Pot)->getPositionY(), -400) << "pot and lid go away";
    EXPECT_LT(view->node(P::Lid)->getPositionY(), -300);
    EXPECT_EQ(view->node(P::BoxBack)->getPosition(), Vec2(688, 324)) << "the box stays";
    // Subtracting the current time turns an absolute moment into a wait, so the 1.2 s already
    // spent does not matter. If the lid landed at 30.0 and the clock reads 31.2, this advances
    // about 0.77 s to 31.97, and the next wait ends at 32.03, two frames either side of the 2 s
    // mark.
    h->advance(closed + 2.0 - 2.0 / 60 - h->time());
    EXPECT_EQ(PopcornEntry, opening) << "the popup waits 2 s after the lid lands";
    h->advance(closed + 2.0 + 2.0 / 60 - h->time());
    ASSERT_NE(PopcornEntry, opening);
    EXPECT_EQ(PopupType, 2);
    EXPECT_EQ(PopcornEntry->getLocalZOrder(), 101);
    EXPECT_EQ(timesPlayed("ending particle.mp3"), 1);
}

// Wherever the child lets go outside the target, the item is back at once where this stage
// keeps it, with the picture it had at rest, and the same hint starts again from it.
TEST_F(PopcornPlay, ItemsDroppedOutsideTheirTargetAreBackAtOnceAndTheSameHintShows) {
    struct Drop {
        const char* stage;
        std::function<void()> playTo;
        std::function<engine::Node*()> item;
        Vec2 back;
        int z;
        const char* picture;  // nullptr: not checked
        Vec2 handFrom;
    };
    // The inner lambda copies the index, so it stays valid after this helper returns, and the tool
    // is looked up only when a row is run.
    auto tool = [this](int i) { return [this, i] { return static_cast<engine::Node*>(view->tool(i)); }; };
    auto lid = [this] { return view->node(P::Lid); };
    const auto& homes = PopcornView::kToolHomes;
    // The first resting place of the lid is (212, 412). Once the pot is aside the lid spot lies at
    // (1182, 216), which is why the last lid row expects a different home.
    const Vec2 lidOnPot = PopcornView::kLidOnPot, aside = PopcornView::kLidOnPotAside, spot{212, 412};
    // Tools come back at the z-order of their number.
    const std::vector<Drop> drops = {
        {"lid, start", [&] { closeOpeningPopup(); }, lid, lidOnPot, 3, nullptr, lidOnPot},
        {"oil", [&] { lidOff(); }, tool(1), homes[0], 1, "BurgerView_UseTool6.png", homes[0]},
        {"salt", [&] { useTool(1); }, tool(2), homes[1], 2, "BurgerView_UseTool1.png", homes[1]},
        {"kernel bag", [&] { useTool(2); }, [&] { return view->node(P::KernelBag); }, PopcornView::kBagHome,
         0, nullptr, homes[2]},
        {"butter", [&] { useTool(3); }, tool(4), homes[3], 4, "PopcornView_Tool3.png", homes[3]},
        {"sprinkles", [&] { useTool(4); }, tool(5), homes[4], 5, "PopcornView_Tool4.png", homes[4]},
        {"lid, back on", [&] { useTool(5); }, lid, spot, 3, nullptr, spot},
        {"pot", [&] { lidOn(); }, [&] { return view->node(P::Pot); }, PopcornView::kPotHome, 0, nullptr,
         PopcornView::kPotHome},
        {"hob cap", [&] { potAside(); }, [&] { return static_cast<engine::Node*>(view->frame().hobCap()); },
         PopcornView::kHobCapHome, 0, "Comman_Cap2.png", PopcornView::kHobCapHome},
        {"lid, flame covered", [&] { coverFlame(); }, lid, aside, 3, nullptr, aside},
        {"scoop", [&] { lidOffAgain(); }, tool(6), homes[5], 6, "PopcornView_Tool5.png", homes[5]},
        {"lid, last", [&] { useTool(6); }, lid, {1182, 216}, 3, nullptr, {1182, 216}},
    };
    // Rows must stay in this order. Each playTo continues from the previous row, whose failed drop
    // has to leave the level unchanged, so the loop also shows that a missed drop does not block
    // the proper move afterwards.
    for (const Drop& d : drops) {
        SCOPED_TRACE(d.stage);
        d.playTo();
        // Fetched after playTo, so the item is the one belonging to the stage just reached.
        engine::Node* item = d.item();
        // Carried through the screen's top left corner, away from every target.
        h->touchDown(centre(item));
        h->step();
        // Without this check a touch that picked up nothing would leave the item at home, and the
        // position checks below would pass for the wrong reason.
        ASSERT_FALSE(dragging().empty());
        for (Vec2 p : {Vec2{640, 740}, Vec2{60, 740}}) {
            h->touchMove(p);
            h->step();
        }
        h->touchUp({60, 740});
        h->step();
        EXPECT_TRUE(dragging().empty());
        // Exact equality a single step after the finger lifts rules out a glide home: the item has
        // to jump back.
        EXPECT_EQ(item->getPosition(), d.back);
        EXPECT_EQ(item->getLocalZOrder(), d.z);
        // The cast to Sprite is made only for rows that name a picture, and those rows hold tools
        // or the hob cap. Lid, bag and pot rows pass nullptr and stay plain nodes.
        if (d.picture) {
            EXPECT_EQ(static_cast<engine::Sprite*>(item)->getFileName(), d.picture);
        }
        // The hint restarted during the last step, so its hand may already have left the item.
        // From (212, 412) to (686, 486) is about 480 units in about 1 s, or 8 units a frame at an
        // even speed, well inside the 20 allowed.
        EXPECT_LT(Popcorn_Hint->hand->getPosition().distance(d.handFrom), 20)
            << "the hand starts on the item";
        if (item == view->node(P::Pot)) {
            EXPECT_EQ(view->node(P::Lid)->getPosition(), lidOnPot) << "the lid rides back with the pot";
        }
    }
}

TEST_F(PopcornPlay, TheLidRidesAboveThePotAndBothReturnWhenThePotIsDroppedElsewhere) {
    closeOpeningPopup();
    lidOff();
    addIngredients();
    lidOn();
    h->touchDown(pot());
    h->step();
    // The lid keeps a fixed offset of 150 above the pot on every move: with the pot at (800, 300)
    // the lid is at (800, 450). Neither point is the pot's target, so the release below counts as
    // a miss.
    for (Vec2 p : {Vec2{800, 300}, Vec2{1000, 250}}) {
        h->touchMove(p);
        h->step();
        EXPECT_EQ(view->node(P::Pot)->getPosition(), p);
        EXPECT_EQ(view->node(P::Lid)->getPosition(), p + Vec2(0, 150));
    }
    h->touchUp({1000, 250});
    h->step();
    EXPECT_EQ(view->node(P::Pot)->getPosition(), PopcornView::kPotHome);
    EXPECT_EQ(view->node(P::Lid)->getPosition(), PopcornView::kLidOnPot);

    // The same pot is dragged again straight after the miss, this time to its target, so the miss
    // must have left it offered.
    potAside();
    EXPECT_EQ(view->node(P::Pot)->getPosition(), PopcornView::kPotAside);
    EXPECT_EQ(view->node(P::Lid)->getPosition(), PopcornView::kLidOnPotAside);
    // The lid spot has moved by now. lidOffAgain() reads the node's position when it is called, so
    // it follows to the new place.
    EXPECT_EQ(view->node(P::LidSpot)->getPosition(), Vec2(1182, 216));
    EXPECT_EQ(view->node(P::Pot)->getOpacity(), 254);
}

// The corn pops for 1 s + 15 x 0.4 s under the lid; only then may the pot move, and the hob is
// out by then although the cap is put over it afterwards.
TEST_F(PopcornPlay, PoppingRunsFifteenFramesAfterASecondThenTheFireGoesOutAndThePotMayMove) {
    closeOpeningPopup();
    lidOff();
    addIngredients();
    // Dragged directly instead of through lidOn(), which also waits 7.1 s and would skip the
    // popping this test watches.
    double on = dragFromTo(centre(view->node(P::Lid)), {686, 486});
    ASSERT_GT(on, 0);
    auto* corn = view->potContents(4);
    EXPECT_EQ(corn->getFileName(), "PopCornView_CornAnim1.png");
    EXPECT_EQ(corn->getPosition(), Vec2(174, 216));
    EXPECT_EQ(view->node(P::Lid)->getPosition(), PopcornView::kLidOnPot);
    std::set<std::string> seen;
    // One second plus 15 frames of 0.4 s ends at 7.0 s. The loop samples every step and stops
    // about two frames earlier, so the pot must stay locked and the fire lit right up to that
    // edge.
    while (h->time() < on + 7.0 - 2.0 / 60) {
        h->step();
        seen.insert(corn->getFileName());
        ASSERT_EQ(view->node(P::Pot)->getOpacity(), 254) << "at " << h->time() - on;
        ASSERT_TRUE(view->frame().hobFire()->isVisible()) << "at " << h->time() - on;
    }
    EXPECT_EQ(seen.size(), 15u);
    // Four frames carry the clock from about 6.97 s to 7.03 s after the lid landed, across the end
    // of the popping.
    h->advance(4.0 / 60);
    EXPECT_EQ(corn->getFileName(), "PopCornView_CornAnim15.png");
    EXPECT_EQ(view->node(P::Pot)->getOpacity(), 255);
    EXPECT_FALSE(view->frame().hobFire()->isVisible());
    EXPECT_EQ(pickable(), Set{"pot"});

    potAside();
    coverFlame();
    auto* cap = view->frame().hobCap();
    EXPECT_EQ(cap->getFileName(), "Comman_Cap1.png");
    EXPECT_EQ(cap->getPosition(), Vec2(688, 230));
    EXPECT_EQ(cap->getLocalZOrder(), 0);
    EXPECT_EQ(cap->getOpacity(), 254);
    // This mark makes the next lid step lead off the pot to the lid spot. Lifting the lid clears
    // it, so that the following lid step can lead back onto the pot.
    EXPECT_EQ(view->flameCovered, 1);
    lidOffAgain();
    EXPECT_EQ(view->flameCovered, 0);
    EXPECT_EQ(view->node(P::Lid)->getPosition(), Vec2(1182, 216));
}

// Covers the four ingredients that leave something growing in potContents. Each turn checks the
// landing, the pouring about 0.85 s later, and the exit that lets the next tool be offered.
TEST_F(PopcornPlay, EachIngredientLandsWhereItPoursWithItsSoundAndGrowsOnThePotFloor) {
    closeOpeningPopup();
    lidOff();
    struct Use {
        int tool;
        Vec2 at;  // where the carried item is put
        const char* sound;
        const char* picture;
        int contents;
    };
    const Use uses[] = {
        {1, {776, 520}, "add_water.mp3", "BurgerView_UseTool6_1.png", 1},
        {2, {708, 630}, "salt.mp3", "BurgerView_UseTool1_1.png", 2},
        {3, {754, 520}, "pour_seeds.mp3", nullptr, 3},
        {4, {756, 564}, "pour_seeds.mp3", "PopcornView_Tool3_1.png", 4},
    };
    for (const Use& u : uses) {
        SCOPED_TRACE(u.tool);
        // For the kernels, the finger takes hold of the small tool 3 picture, but the bag is the
        // node that moves, so position checks have to follow the bag.
        engine::Node* carried = u.tool == 3 ? view->node(P::KernelBag) : view->tool(u.tool);
        // Counted relative to the value before the drag because tools 3 and 4 share one sound; an
        // absolute count would be wrong for the second of them.
        int before = timesPlayed(u.sound);
        ASSERT_GT(dragFromTo(centre(view->tool(u.tool)), pot()), 0);
        EXPECT_EQ(timesPlayed(u.sound), before + 1);
        EXPECT_EQ(carried->getPositionX(), u.at.x);
        EXPECT_NEAR(carried->getPositionY(), u.at.y, u.tool == 2 ? 30 : 0) << "the salt has begun shaking";
        if (u.picture) {
            EXPECT_EQ(view->tool(u.tool)->getFileName(), u.picture);
        }
        // The mark drops to 254 on landing, so the item cannot be picked up again while it is
        // still pouring.
        EXPECT_EQ(view->tool(u.tool)->getOpacity(), 254);
        h->advance(0.85);
        EXPECT_EQ(view->potContents(u.contents)->getScaleX(), 1);
        if (u.tool == 1) {
            EXPECT_TRUE(view->node(P::OilStream)->isVisible());
        }
        if (u.tool == 2) {
            EXPECT_TRUE(view->saltParticles()->isActive());
        }
        if (u.tool == 4) {
            EXPECT_EQ(view->tool(4)->getRotation(), -60);
            EXPECT_TRUE(view->node(P::PourStream)->isVisible());
        }
        // Indexed by tool number, with slot 0 unused. Added to the 0.85 s above, each value just
        // passes the wait useTool() takes: for the salt 0.85 + 3.3 = 4.15 s against 4.1 s.
        static constexpr double kRest[5] = {0, 2.3, 3.3, 1.0, 2.3};
        h->advance(kRest[u.tool]);
        EXPECT_GT(StationFrame::worldPosition(carried).x, 1400) << "gone to the right";
        EXPECT_EQ(view->tool(u.tool + 1)->getOpacity(), 255);
    }
    // Pouring changes pictures, tilts the butter and shows the streams. These checks make sure all
    // of that is undone after the items have left.
    EXPECT_FALSE(view->node(P::OilStream)->isVisible());
    EXPECT_FALSE(view->node(P::PourStream)->isVisible());
    EXPECT_EQ(view->tool(4)->getRotation(), 0);
    EXPECT_EQ(view->tool(1)->getFileName(), "BurgerView_UseTool6.png");
    EXPECT_EQ(view->tool(2)->getFileName(), "BurgerView_UseTool1.png");
    EXPECT_EQ(view->tool(3)->getScaleX(), 0) << "the kernel thumb goes once the bag has poured";
    EXPECT_EQ(timesPlayed("salt.mp3"), 1 + 3) << "once on landing and at each of three shakes";
}

// The kernels leave the bag for the pot and fall inside it; the scoop leaves the pot for the
// layer from inside its own sequence and goes on moving from there.
TEST_F(PopcornPlay, KernelsMoveIntoThePotAndTheScoopOntoTheLayerAndKeepMoving) {
    closeOpeningPopup();
    lidOff();
    useTool(1);
    useTool(2);
    // The pointer is kept across the pour because the same node changes parent; it is not replaced
    // by another one.
    engine::Node* kernels = view->node(P::Kernels);
    ASSERT_GT(dragFromTo(centre(view->tool(3)), pot()), 0);
    EXPECT_EQ(kernels->getParent(), view->node(P::Pot));
    // These are pot coordinates: the kernels fall from 346 to 146 at x 180 and are hidden once
    // they land.
    EXPECT_EQ(kernels->getPositionX(), 180);
    EXPECT_LE(kernels->getPositionY(), 346);
    EXPECT_GT(kernels->getPositionY(), 146) << "still falling";
    EXPECT_TRUE(kernels->isVisible());
    h->advance(0.6);
    EXPECT_EQ(kernels->getPosition(), Vec2(180, 146));
    EXPECT_FALSE(kernels->isVisible());
    // With the 0.6 s above this makes 1.8 s, the wait useTool(3) would have taken, so tool 4 is
    // ready for the next call.
    h->advance(1.2);
    useTool(4);
    useTool(5);
    EXPECT_TRUE(view->sprite(P::ShakerInPot)->getPositionX() > 1000) << "the shaker has left";
    lidOn();
    potAside();
    coverFlame();
    lidOffAgain();

    auto* scoop = view->sprite(P::ScoopInPot);
    int puts = timesPlayed("Puzzle Put.mp3");
    double taken = dragFromTo(centre(view->tool(6)), pot());
    ASSERT_GT(taken, 0);
    EXPECT_EQ(timesPlayed("Puzzle Put.mp3"), puts + 1);
    EXPECT_TRUE(scoop->isVisible());
    // The dragged tool disappears on landing and the scoop node inside the pot takes over from it.
    // The heap in the pot is hidden in the same moment.
    EXPECT_FALSE(view->tool(6)->isVisible());
    EXPECT_FALSE(view->potContents(4)->isVisible());
    // Stops two frames before the one-second mark, while the scoop is still a child of the pot;
    // the four frames advanced further down cross it.
    h->advance(taken + 1.0 - 2.0 / 60 - h->time());
    EXPECT_EQ(scoop->getParent(), view->node(P::Pot));
    EXPECT_GT(scoop->getPositionY(), 284 + 130) << "lifted out of the pot";
    EXPECT_FALSE(view->sprite(P::BoxPopcorn)->isVisible());
    h->advance(4.0 / 60);
    EXPECT_EQ(scoop->getParent(), view);
    EXPECT_EQ(scoop->getLocalZOrder(), 5);
    // Now measured in the view's coordinates, since the parent has changed; the earlier height
    // check was relative to the pot.
    EXPECT_EQ(scoop->getPosition(), Vec2(696, 525));
    EXPECT_EQ(scoop->getFileName(), "PopcornView_Tool5.png");
    EXPECT_EQ(timesPlayed("Puzzle Put.mp3"), puts + 2);
    EXPECT_TRUE(view->sprite(P::BoxPopcorn)->isVisible());
    EXPECT_EQ(view->node(P::BoxBack)->getPosition(), Vec2(688, 324));
    EXPECT_EQ(view->boxFilled, 1);
    EXPECT_EQ(view->node(P::Lid)->getOpacity(), 255);
    // Long enough for the slide of 1500 units to finish. If changing parent had stopped the
    // scoop's actions, it would still be at x 696.
    h->advance(1.6);
    EXPECT_EQ(scoop->getPosition(), Vec2(696 + 1500, 525)) << "the rest of its sequence ran on the layer";
    EXPECT_EQ(scoop->getNumberOfRunningActions(), 0u);
}

// Where each hint's hand starts and where it slides to; the lid's hint follows the marks.
TEST_F(PopcornPlay, ShowHintSlidesTheHandFromEachStepsItemToItsTarget) {
    closeOpeningPopup();
    struct Hint {
        int step;
        uint8_t flameCovered, boxFilled;
        Vec2 from, to;
        bool shown = true;
    };
    const Vec2 lid = PopcornView::kLidOnPot, spot{212, 412}, aside = PopcornView::kLidOnPotAside;
    // Step 3 serves every lid move after the first, and the marks choose the direction. The flame
    // mark wins over the box mark, as the two rows with the flame covered expect the same path.
    // With neither set, the lid goes to the pot on the hob.
    const Hint hints[] = {
        {1, 0, 0, lid, spot},
        {2, 0, 0, PopcornView::kToolHomes[0], PopcornView::kPotHome},
        {3, 1, 0, aside, spot},
        {3, 1, 1, aside, spot},
        {3, 0, 1, spot, aside},
        {3, 0, 0, spot, {686, 486}},
        {4, 0, 0, PopcornView::kPotHome, {344, 240}},
        {5, 0, 0, PopcornView::kHobCapHome, {690, 230}},
        {0, 0, 0, {}, {}, false},
        {6, 0, 0, {}, {}, false},
    };
    auto* hand = Popcorn_Hint->hand;
    for (const Hint& hint : hints) {
        SCOPED_TRACE(testing::Message()
                     << "step " << hint.step << " marks " << int(hint.flameCovered) << int(hint.boxFilled));
        // Marks are written directly, so each row tests ShowHint() alone without playing the level
        // up to that point.
        view->flameCovered = hint.flameCovered;
        view->boxFilled = hint.boxFilled;
        Popcorn_Hint->HideHand();
        view->ShowHint(hint.step);
        // Steps 0 and 6 have no hint, so after one step the hand must still be parked off its
        // path.
        if (!hint.shown) {
            h->step();
            EXPECT_EQ(hand->getPosition(), Hand_Indication::kParked);
            continue;
        }
        // Checked before any step runs: ShowHint() itself has to place the hand on the item. The
        // slide then takes one second, with one extra frame to let it finish.
        EXPECT_EQ(hand->getPosition(), hint.from);
        h->advance(1.0 + 1.0 / 60);
        EXPECT_LT(hand->getPosition().distance(hint.to), 1);
    }
    // No tool offered: no hand for step 2.
    view->tool(1)->setOpacity(254);
    Popcorn_Hint->HideHand();
    // Step 2 finds its item by the 255 mark. With tool 1 lowered to 254 none is left to point at,
    // and the hand stays parked.
    view->ShowHint(2);
    h->step();
    EXPECT_EQ(hand->getPosition(), Hand_Indication::kParked);
}

TEST_F(PopcornPlay, StepsArePraisedWithBurstsOnlyNeverASecondVoice) {
    closeOpeningPopup();
    // Taken after the opening card has closed, so only the burst caused by lifting the lid is
    // counted. The voice and pop-in counts below are totals for the whole test.
    int bursts = timesPlayed("tool_particle.mp3");
    lidOff();
    EXPECT_EQ(timesPlayed("tool_particle.mp3"), bursts + 1);
    EXPECT_EQ(station_play::praiseVoicesPlayed(), 1) << "the burst's own word only";
    EXPECT_EQ(timesPlayed("pop_up_close.mp3"), 1) << "tool 1 pops in";
}
