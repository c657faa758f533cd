// The burger station played by touch alone, from the opening card to the finished-dish popup.
#include <algorithm>

#include "burger_play.h"
#include "engine/input/EventDispatcher.h"
#include "engine/particles/ParticleSystem.h"
#include "screens/PopupEntry.h"

using engine::Director;
using engine::Vec2;
using Set = std::set<std::string>;

// Touches every draggable item through pickable(), so an item that answers out of turn fails the
// test just as a missing one does.
TEST_F(BurgerPlay, AtStartOnlySmallBowlOneIsPickableAndContentsAreHidden) {
    closeOpeningPopup();
    EXPECT_EQ(pickable(), Set{"bowl1"});
    for (int i = 1; i <= 11; ++i) {
        auto* c = view->bowlContents(i);
        // Contents count as hidden with either zero width or zero opacity, since the check accepts
        // both ways of keeping them out of sight.
        EXPECT_TRUE(c->getScaleX() == 0 || c->getOpacity() == 0) << "bowl contents " << i;
    }
    for (int g = 1; g <= 5; ++g)
        for (int k = 1; k <= 8; ++k) EXPECT_EQ(view->piece(g, k)->getScaleX(), 0);
    EXPECT_FALSE(view->sprite(B::Mixture)->isVisible());
    EXPECT_FALSE(view->frame().hobFire()->isVisible());
}

// The whole level, checking after every step which item the next touch can pick.
TEST_F(BurgerPlay, EachStepOffersExactlyTheNextItemUpToTheFinishedDish) {
    // The order matters: each step starts from the state the one above it leaves behind, and the
    // set on the right is what a touch may pick up after that step. The patty is offered twice
    // running because it travels twice, first from bowl to plate and then from plate to pan.
    const std::vector<Stage> stages = {
        {"opening card", [&] { closeOpeningPopup(); }, {"bowl1"}},
        {"bowl 1", [&] { emptyBowl(1); }, {"bowl2"}},
        {"bowl 2", [&] { emptyBowl(2); }, {"bowl3"}},
        {"bowl 3", [&] { emptyBowl(3); }, {"bowl4"}},
        {"bowl 4", [&] { emptyBowl(4); }, {"bowl5"}},
        {"bowl 5", [&] { emptyBowl(5); }, {"tool1"}},
        {"salt", [&] { useTool(1); }, {"tool2"}},
        {"tool 2", [&] { useTool(2); }, {"tool3"}},
        {"tool 3", [&] { useTool(3); }, {"tool4"}},
        {"tool 4", [&] { useTool(4); }, {"tool5"}},
        {"tool 5", [&] { useTool(5); }, {"tool6"}},
        {"oil", [&] { useTool(6); }, {"spatula"}},
        {"kneading", [&] { kneadToTheEnd(); }, {"patty"}},
        {"patty on plate", [&] { pattyToPlate(); }, {"patty"}},
        {"patty in pan", [&] { pattyToPan(); }, {"turner"}},
        {"patty lifted", [&] { liftPatty(); }, {"topping1"}},
        {"topping 1", [&] { placeTopping(1); }, {"topping2"}},
        {"topping 2", [&] { placeTopping(2); }, {"topping3"}},
        {"topping 3", [&] { placeTopping(3); }, {"topping4"}},
        {"topping 4", [&] { placeTopping(4); }, {"topping5"}},
        {"topping 5", [&] { placeTopping(5); }, {"topping6"}},
        {"topping 6", [&] { placeTopping(6); }, {"topping7"}},
        {"topping 7", [&] { placeTopping(7); }, {"topping8"}},
        {"topping 8", [&] { placeTopping(8); }, {"topBun"}},
    };
    // A fatal failure inside the helper only returns from the helper. The wrapper ends this test
    // too, so the top bun is not dragged over a half-built burger.
    ASSERT_NO_FATAL_FAILURE(expectEachStageOffers(stages));
    // The top bun is layer 9 and is still to be placed, so the count stands at 8 here.
    EXPECT_EQ(view->layersPlaced, 8);
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(view->burgerLayer(i)->getScaleX(), 1) << "layer " << i;
    EXPECT_EQ(view->sprite(B::Patty)->getFileName(), "BurgerView_PanTiki2.png");

    // Kept only to compare addresses: the global EntryBurger points to a different popup once the
    // finished-dish one opens.
    PopupEntry* opening = EntryBurger;
    double landed = placeTopBun();
    ASSERT_GT(landed, 0);
    EXPECT_FALSE(view->sprite(B::TopBun)->isVisible());
    // advance() takes a duration, so subtracting the present time turns a moment on the clock into
    // the time still to wait. With a landing at 90 s the two looks fall at about 91.97 s and 92.03
    // s, two frames either side of the 2 s mark.
    h->advance(landed + 2.0 - 2.0 / 60 - h->time());
    EXPECT_EQ(EntryBurger, opening) << "the popup waits 2 s after the bun lands";
    h->advance(landed + 2.0 + 2.0 / 60 - h->time());
    // Fatal on purpose, because the checks below read the new popup through this pointer.
    ASSERT_NE(EntryBurger, opening);
    EXPECT_EQ(PopupType, 2);
    EXPECT_EQ(EntryBurger->getParent(), view);
    EXPECT_EQ(EntryBurger->getLocalZOrder(), 101);
    EXPECT_GE(timesPlayed("ending particle.mp3"), 1);
}

TEST_F(BurgerPlay, SmallBowlDroppedOutsideSlidesHomeAndTheHandPointsFromItAgain) {
    closeOpeningPopup();
    emptyBowl(1);
    emptyBowl(2);
    auto* bowl3 = view->smallBowl(3);
    // The homes are counted from zero and the bowls from one, so bowl 3 lives at index 2.
    Vec2 home = BurgerView::kSmallBowlHomes[2];
    dragFromTo(centre(bowl3), {1300, 700});
    // These three are read at the moment of release: the drag is already over and the drawing
    // order restored, but the bowl itself is still on its way back.
    EXPECT_EQ(view->smallBowlDrag, 0);
    EXPECT_EQ(bowl3->getLocalZOrder(), 3);
    EXPECT_NE(bowl3->getPosition(), home);
    // The slide home takes 0.2 s; the extra frame lets its last update land before the exact
    // comparison.
    h->advance(0.2 + 1.0 / 60);
    EXPECT_EQ(bowl3->getPosition(), home);
    h->step();
    // The hand starts its slide on the bowl it points from.
    EXPECT_LT(Burger_Hint->hand->getPosition().distance(home), 20);
    EXPECT_EQ(pickable(), Set{"bowl3"});
}

TEST_F(BurgerPlay, EverySmallBowlHoldsAllInputFor2_4Seconds) {
    closeOpeningPopup();
    auto& dispatcher = Director::instance().getEventDispatcher();
    for (int i = 1; i <= 5; ++i) {
        // Dragged directly instead of through emptyBowl(), whose own wait of 2.5 s or more would
        // run past the moment being measured.
        double landed = dragFromTo(centre(view->smallBowl(i)), bigBowl() - Vec2{0, 50});
        ASSERT_GT(landed, 0) << "bowl " << i;
        EXPECT_FALSE(dispatcher.isEnabled()) << "bowl " << i;
        // Input must still be off two frames before 2.4 s and on again two frames after it, which
        // pins the length of the hold to within about 0.03 s each way.
        h->advance(landed + 2.4 - 2.0 / 60 - h->time());
        EXPECT_FALSE(dispatcher.isEnabled()) << "bowl " << i;
        h->advance(landed + 2.4 + 2.0 / 60 - h->time());
        EXPECT_TRUE(dispatcher.isEnabled()) << "bowl " << i;
        // The fifth bowl needs longer, since the tool thumbs open after it. In all that is about
        // 3.9 s from landing, a little over the 3.8 s emptyBowl() allows.
        h->advance(i == 5 ? 1.5 : 0.1);
    }
    EXPECT_EQ(pickable(), Set{"tool1"});
    EXPECT_EQ(timesPlayed("pop_up_close.mp3"), 5) << "each dish closes with a pop";
    EXPECT_EQ(timesPlayed("pop_up_open 2.mp3"), 6) << "each tool thumb opens with one";
    for (int d = 1; d <= 5; ++d) EXPECT_EQ(view->dish(d)->getScaleX(), 0);
}

TEST_F(BurgerPlay, AToolDroppedOutsideGoesHomeAndShowsItsThumbAgain) {
    closeOpeningPopup();
    emptyAllBowls();
    dragFromTo(centre(view->toolThumb(1)), {1300, 700});
    // Checked before any time passes, because the thumb is back once the tool has slid home.
    EXPECT_FALSE(view->toolThumb(1)->isVisible()) << "the salt thumb hides while its tool is out";
    h->advance(0.25);
    EXPECT_EQ(view->toolInUse(1)->getPosition(), BurgerView::kToolHomes[0]);
    EXPECT_TRUE(view->toolThumb(1)->isVisible());
    EXPECT_EQ(view->toolInUse(1)->getLocalZOrder(), 1);
    EXPECT_EQ(view->toolThumb(1)->getOpacity(), 255);
}

// Mixture pictures change exactly at these counts of moves inside the bowl.
TEST_F(BurgerPlay, KneadingCountsOnlyInsideTheBowlAcrossDragsAndEndsAt400) {
    closeOpeningPopup();
    emptyAllBowls();
    seasonAll();
    // Thirty moves beside the bowl come first, while the count is still zero, so even one counted
    // by mistake would show.
    knead(30, false);
    EXPECT_EQ(view->mixCount, 0) << "moves beside the bowl do not count";
    EXPECT_EQ(view->sprite(B::SpatulaInUse)->getFileName(), "BurgerView_TavithoUse.png");

    struct Mark {
        int count;
        bool mixtureShown;
        const char* picture;
    };
    // Each change is checked from both sides, one move short and then on the count itself. At 19
    // the mixture already carries its first picture but is still hidden; at 20 it appears.
    const Mark marks[] = {{19, false, "BurgerView_TikiAnim1.png"}, {20, true, "BurgerView_TikiAnim1.png"},
                          {99, true, "BurgerView_TikiAnim1.png"},  {100, true, "BurgerView_TikiAnim2.png"},
                          {199, true, "BurgerView_TikiAnim2.png"}, {200, true, "BurgerView_TikiAnim3.png"},
                          {299, true, "BurgerView_TikiAnim3.png"}, {300, true, "BurgerView_TikiAnim4.png"},
                          {399, true, "BurgerView_TikiAnim4.png"}};
    for (const Mark& m : marks) {
        // Only the difference is kneaded: 19 moves to reach 19, then 1 to reach 20, then 79 to
        // reach 99, and so on. This works only while each move inside the bowl adds exactly one.
        knead(m.count - view->mixCount);  // a new drag each time: the count carries over
        ASSERT_EQ(view->mixCount, m.count);
        EXPECT_EQ(view->sprite(B::Mixture)->isVisible(), m.mixtureShown) << m.count;
        EXPECT_EQ(view->sprite(B::Mixture)->getFileName(), m.picture) << m.count;
        // The first bowl's contents stand for the loose ingredients, which must vanish at the same
        // count that shows the mixture, so the two are never seen together.
        EXPECT_EQ(view->bowlContents(1)->isVisible(), !m.mixtureShown) << m.count;
    }
    // Starting from 399, the first of these five moves reaches 400 and the other four must add
    // nothing. The drag has to end by itself, although the finger has not been lifted.
    knead(5, true, false);  // the finger stays down
    EXPECT_EQ(view->mixCount, 400);
    EXPECT_EQ(view->spatulaDrag, 0);
    EXPECT_EQ(view->sprite(B::Mixture)->getFileName(), "BurgerView_TikiAnim5.png");
    // One short of full opacity: the eye can't tell it from 255, but an exact check can. A
    // seasoning thumb shows the same 254 once its tool has been used.
    EXPECT_EQ(view->sprite(B::Spatula)->getOpacity(), 254);
    EXPECT_TRUE(view->sprite(B::Spatula)->isVisible());
    // Ends the touch that knead() left down, then waits the same 1.8 s as kneadToTheEnd() for the
    // plate to arrive.
    h->touchUp(bigBowl());
    h->advance(1.8);
    EXPECT_EQ(view->sprite(B::Plate)->getPosition(), Vec2(1178, 214));
    EXPECT_EQ(view->sprite(B::Patty)->getOpacity(), 255);

    // However fast the spatula went, its sound never restarted within 0.7 s.
    expectPlayedApart("pour.mp3", 2, 0.7);
}

TEST_F(BurgerPlay, ThePattyDroppedOutsideGoesBackToWhereItCameFrom) {
    closeOpeningPopup();
    emptyAllBowls();
    seasonAll();
    kneadToTheEnd();
    dragFromTo(centre(view->sprite(B::Patty)), {300, 650});
    // The first miss starts from the bowl, so the patty hides again and the mixture takes its
    // place in view. Its position must return to the bowl as well, because the next drag aims at
    // the sprite's centre even while it is hidden.
    EXPECT_FALSE(view->sprite(B::Patty)->isVisible());
    EXPECT_TRUE(view->sprite(B::Mixture)->isVisible());
    EXPECT_EQ(view->sprite(B::Patty)->getPosition(), view->node(B::BigBowlBack)->getPosition());
    pattyToPlate();
    // The second miss starts from the plate. Nothing stands in for the patty there, so this time
    // it must stay visible.
    dragFromTo(centre(view->sprite(B::Patty)), {300, 650});
    EXPECT_EQ(view->sprite(B::Patty)->getPosition(), view->sprite(B::Plate)->getPosition());
    EXPECT_TRUE(view->sprite(B::Patty)->isVisible());
}

TEST_F(BurgerPlay, ToppingsComeInPagesAfterLayersThreeFiveAndSeven) {
    playUpToToppings();
    struct Page {
        int after;
        std::vector<int> gone, come;
    };
    // Read the first row as: once layer 3 is down, toppings 1 to 3 leave and 4 and 5 arrive.
    const Page pages[] = {{3, {1, 2, 3}, {4, 5}}, {5, {4, 5}, {6, 7}}, {7, {6, 7}, {8}}};
    int placed = 0;
    for (const Page& page : pages) {
        // The count carries over from page to page, so the rows place layers 1 to 3, then 4 and 5,
        // then 6 and 7. Topping 8 is only seen arriving.
        while (placed < page.after) {
            ++placed;
            // Looked at before each placement, so a page that comes in one layer early is caught.
            for (int k : page.come)
                EXPECT_EQ(view->toppingThumb(k)->getScaleX(), 0) << "before layer " << placed;
            placeTopping(placed);
        }
        for (int k : page.gone) {
            EXPECT_EQ(view->toppingThumb(k)->getScaleX(), 0) << k;
            EXPECT_EQ(view->toppingTool(k)->getScaleX(), 0) << k;
        }
        for (int k : page.come) {
            EXPECT_EQ(view->toppingThumb(k)->getScaleX(), 1) << k;
            EXPECT_EQ(view->toppingTool(k)->getScaleX(), 1) << k;
        }
        // The first topping of the new page, 4, 6 or 8, must be at full opacity, as it is the next
        // to be placed.
        EXPECT_EQ(view->toppingThumb(page.after + 1)->getOpacity(), 255);
    }
}

TEST_F(BurgerPlay, EachToppingLandsWhereItsHintHandLetsGo) {
    // A child who follows the hand carries the topping to the hinted layer's place, arriving
    // from above so the path never crosses the bun on the way.
    playUpToToppings();
    for (int i = 1; i <= 8; ++i) {
        SCOPED_TRACE(i);
        engine::Node* layer = view->burgerLayer(i);
        // The layer's position is relative to its parent while touches are in world coordinates,
        // so it has to be converted before the finger can aim at it.
        Vec2 target = layer->getParent()->convertToWorldSpace(layer->getPosition());
        h->touchDown(centre(view->toppingThumb(i)));
        h->step();
        // The finger stays above the target and comes down in ten equal parts. For a target height
        // of 300 it would pass 700, 660, 620 and so on to 300. placeTopping() goes to the bottom
        // bun instead, so it could not prove that the hinted spot accepts the drop.
        for (int k = 0; k <= 10; ++k) {
            h->touchMove({target.x, 700 - (700 - target.y) * float(k) / 10});
            h->step();
        }
        h->touchUp(target);
        // The same waits as in placeTopping(): the first and last toppings need longer before the
        // station is ready to go on.
        h->advance(i == 1 ? 1.8 : i == 8 ? 3.2 : 0.5);
        EXPECT_GT(layer->getScaleX(), 0) << "layer " << i << " was not placed";
    }
}

TEST_F(BurgerPlay, AToppingDroppedOutsideSnapsHome) {
    playUpToToppings();
    dragFromTo(centre(view->toppingThumb(1)), {200, 700});
    // No time is advanced after the drop, so the tool has to be home at once, unlike a small bowl,
    // which takes 0.2 s to slide back.
    EXPECT_EQ(view->toppingTool(1)->getPosition(), BurgerView::kToppingToolHomes[0]);
    EXPECT_EQ(view->toppingTool(1)->getLocalZOrder(), 1);
    EXPECT_TRUE(view->toppingThumb(1)->isVisible());
    EXPECT_EQ(pickable(), Set{"topping1"});
}

TEST_F(BurgerPlay, FryingStartsInThePanAndStopsWhenThePanLeaves) {
    closeOpeningPopup();
    emptyAllBowls();
    seasonAll();
    kneadToTheEnd();
    pattyToPlate();
    // The hob is lit, and its cap hidden, while the patty is still on the plate, so the fire can't
    // be taken as a sign that frying has begun. The particles checked below are that sign.
    EXPECT_TRUE(view->frame().hobFire()->isVisible());
    EXPECT_FALSE(view->frame().hobCap()->isVisible());
    pattyToPan();
    EXPECT_TRUE(view->fryingParticles()->isActive());
    // Added to the 3.8 s that pattyToPan() waits, this makes 4.1 s.
    h->advance(0.3);  // the fried look has faded in by 4 s
    EXPECT_EQ(view->sprite(B::FriedPattyInPan)->getOpacity(), 255);
    liftPatty();
    EXPECT_FALSE(view->fryingParticles()->isActive());
    EXPECT_FALSE(view->frame().hobFire()->isVisible());
    EXPECT_TRUE(view->frame().hobCap()->isVisible());
    EXPECT_EQ(view->node(B::Tray)->getPosition(), Vec2(0, 0));
}

TEST_F(BurgerPlay, EveryFinishedStepIsPraisedWithABurstAndVoices) {
    closeOpeningPopup();
    emptyBowl(1);
    EXPECT_EQ(timesPlayed("tool_particle.mp3"), 1);
    EXPECT_EQ(station_play::praiseVoicesPlayed(), 2) << "one with the burst, one at once";
}

// Where each hint's hand starts and where it slides to; other step numbers show nothing.
TEST_F(BurgerPlay, ShowHintSlidesTheHandFromEachStepsItemToItsTarget) {
    closeOpeningPopup();
    // Every hint is asked for straight after the opening card, without playing up to its step.
    // Rows with null pointers are the step numbers that must show no hand.
    const std::vector<Hint> hints = {
        {1, view->smallBowl(1), view->node(B::BigBowlBack)},
        {3, view->toolThumb(1), view->node(B::BigBowlBack)},
        {4, view->sprite(B::Spatula), view->node(B::BigBowlBack)},
        {5, view->sprite(B::Patty), view->sprite(B::Plate)},
        {6, view->sprite(B::Patty), view->node(B::PanBack)},
        {7, view->sprite(B::Turner), view->node(B::PanBack)},
        {9, view->toppingThumb(1), view->burgerLayer(1)},
        {10, view->sprite(B::TopBun), view->burgerLayer(9)},
        {0, nullptr, nullptr},
        {2, nullptr, nullptr},
        {8, nullptr, nullptr},
        {11, nullptr, nullptr},
    };
    expectHintSlides(Burger_Hint, hints);
}

// Each seasoning tool lands at its own place, plays its sound and adds its contents to the bowl.
TEST_F(BurgerPlay, EachSeasoningToolPoursFromItsPlaceWithItsSound) {
    closeOpeningPopup();
    emptyAllBowls();
    struct Use {
        int tool;
        Vec2 at;
        const char* sound;
        int contents;
        const char* pictureInUse;
        const char* pictureAfter;
    };
    // Tool n fills bowl contents n + 5, since 1 to 5 come before the seasonings. Only tools 1 and
    // 6 change picture while in use; the others carry the same name in both columns.
    const Use uses[] = {
        {1, {720, 488}, "salt.mp3", 6, "BurgerView_UseTool1_1.png", "BurgerView_UseTool1.png"},
        {2, {720, 388}, "pour_seeds.mp3", 7, "BurgerView_UseTool2.png", "BurgerView_UseTool2.png"},
        {3, {740, 388}, "pour_seeds.mp3", 8, "BurgerView_UseTool3.png", "BurgerView_UseTool3.png"},
        {4, {760, 388}, "pour_seeds.mp3", 9, "BurgerView_UseTool4.png", "BurgerView_UseTool4.png"},
        {5, {736, 408}, "pour_seeds.mp3", 10, "BurgerView_UseTool5.png", "BurgerView_UseTool5.png"},
        {6, {774, 486}, "add_water.mp3", 11, "BurgerView_UseTool6_1.png", "BurgerView_UseTool6.png"},
    };
    for (const Use& u : uses) {
        auto* tool = view->toolInUse(u.tool);
        // Tools 2 to 5 share one sound, so a bare total would not show that this tool played it.
        // Only the rise since this point does.
        int soundsBefore = timesPlayed(u.sound);
        double taken = dragFromTo(centre(view->toolThumb(u.tool)), bigBowl() - Vec2{0, 50});
        ASSERT_GT(taken, 0) << "tool " << u.tool;
        // The salt shaker has already begun its shakes, up to 50 below where it landed.
        EXPECT_EQ(tool->getPositionX(), u.at.x) << "tool " << u.tool;
        EXPECT_LE(tool->getPositionY(), u.at.y) << "tool " << u.tool;
        // For the salt the height may be anywhere from 438 to 488. For the other tools both bounds
        // are the same number, which makes the check exact.
        EXPECT_GE(tool->getPositionY(), u.at.y - (u.tool == 1 ? 50 : 0)) << "tool " << u.tool;
        EXPECT_EQ(tool->getFileName(), u.pictureInUse) << "tool " << u.tool;
        EXPECT_GT(timesPlayed(u.sound), soundsBefore) << "tool " << u.tool;
        EXPECT_EQ(view->toolThumb(u.tool)->getOpacity(), 254);
        if (u.tool == 6) {
            EXPECT_TRUE(view->sprite(B::OilStream)->isVisible());
        }
        h->advance(2.6);
        auto* contents = view->bowlContents(u.contents);
        EXPECT_TRUE(contents->getScaleX() == 1 && contents->getOpacity() == 255) << "contents " << u.contents;
        // Brings the wait to 3.4 s for the salt and 2.8 s for the rest, by when the tool must be
        // home with its own picture and drawing order back.
        h->advance(u.tool == 1 ? 0.8 : 0.2);
        EXPECT_EQ(tool->getPosition(), BurgerView::kToolHomes[size_t(u.tool - 1)]) << "tool " << u.tool;
        EXPECT_EQ(tool->getFileName(), u.pictureAfter) << "tool " << u.tool;
        EXPECT_EQ(tool->getLocalZOrder(), u.tool);
        // Tool 6 is the last, so there is no next thumb to light up.
        if (u.tool < 6) {
            EXPECT_EQ(view->toolThumb(u.tool + 1)->getOpacity(), 255);
        }
    }
    EXPECT_FALSE(view->sprite(B::OilStream)->isVisible());
    EXPECT_EQ(timesPlayed("salt.mp3"), 1 + 3) << "once on landing and at each of three shakes";
    // The spatula comes in only after the oil is finished, so it gets a further second to reach
    // its place.
    h->advance(1.0);
    EXPECT_EQ(view->sprite(B::Spatula)->getPosition(), Vec2(1140, 338));
}
