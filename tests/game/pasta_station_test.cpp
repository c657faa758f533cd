// The pasta station played by touch alone, from the opening card to the finished-dish popup.
#include <algorithm>
#include <functional>

#include "engine/input/EventDispatcher.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/KeyValueStore.h"
#include "pasta_play.h"
#include "screens/PopupEntry.h"
#include "screens/SettingPanel.h"
#include "stations/frame/StationFrame.h"

using engine::Director;
using engine::Vec2;

namespace {

constexpr double kFrame = 1.0 / 60;

bool inputOn() {
    return Director::instance().getEventDispatcher().isEnabled();
}

}  // namespace

TEST_F(PastaPlay, AtStartOnlyTheOilBottleIsPickableInAKitchenWithTheHobOff) {
    EXPECT_EQ(view->frame().hobCap()->getPosition(), Vec2(382, 78));
    EXPECT_EQ(view->frame().hobCap()->getOpacity(), 254);
    EXPECT_FALSE(view->frame().hobFire()->isVisible());
    EXPECT_EQ(PopupType, 1);
    EXPECT_EQ(Pasta_Hint->getLocalZOrder(), 100);
    EXPECT_EQ(PastaSetting->getLocalZOrder(), 100);
    EXPECT_EQ(PastaEntry->getLocalZOrder(), 101);
    closeOpeningPopup();
    EXPECT_EQ(pickable(), Set{"oil"});
    // A boil thumb still at scale 0 has an empty box: a touch where it will be picks nothing.
    h->touchDown(P::kBoilToolHomes[1]);
    h->step();
    EXPECT_TRUE(dragging().empty());
    h->touchUp(P::kBoilToolHomes[1]);
    h->step();

    // Every boil thumb is at 255 from the start; the others are kept out of reach at scale 0.
    for (int i = 2; i <= 4; ++i) {
        EXPECT_EQ(view->boilThumb(i)->getOpacity(), 255) << i;
        EXPECT_EQ(view->boilThumb(i)->getScaleX(), 0) << i;
    }
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(view->potContents(i)->getScaleX(), 0) << "pot contents " << i;
    for (int i = 1; i <= 13; ++i) {
        auto* c = view->panContents(i);
        EXPECT_TRUE(c->getScaleX() == 0 || c->getOpacity() == 0) << "pan contents " << i;
    }
    for (int slot : {P::Bubbles, P::BoilingWater, P::PastaInPan, P::GarnishInPan})
        EXPECT_EQ(view->node(slot)->getOpacity(), 0) << slot;
    // The stirring zone and the probe are boxes only.
    EXPECT_FALSE(view->node(P::StirZone)->isVisible());
    EXPECT_FALSE(view->node(P::TouchProbe)->isVisible());
    EXPECT_EQ(view->node(P::PanBack)->getPosition(), Vec2(782, -900));
    EXPECT_EQ(view->node(P::FinishedPasta)->getPosition(), Vec2(1700, 240));
}

// The whole level, checking after every step which item the next touch can pick.
TEST_F(PastaPlay, EachStepOffersExactlyTheNextItemUpToTheFinishedDish) {
    const std::vector<Stage> stages = {
        {"opening card", [&] { closeOpeningPopup(); }, {"oil"}},
        {"oil", [&] { boil(P::Oil); }, {"salt"}},
        {"salt", [&] { boil(P::Salt); }, {"water"}},
        {"water", [&] { boil(P::Water); }, {"plate"}},
        {"raw pasta", [&] { tipPlate(); }, {"scoop"}},
        {"scoop out", [&] { boil(P::Scoop); }, {"jug"}},
        {"jug", [&] { fry(1); }, {"bowl1"}},
        {"bowl 1", [&] { fry(2); }, {"bowl2"}},
        {"bowl 2", [&] { fry(3); }, {"bowl3"}},
        {"bowl 3", [&] { fry(4); }, {"bowl4"}},
        {"bowl 4", [&] { fry(5); }, {"bowl5"}},
        {"bowl 5", [&] { fry(6); }, {"fsalt"}},
        {"salt", [&] { fry(7); }, {"bowl6"}},
        {"bowl 6", [&] { fry(8); }, {"bowl7"}},
        {"bowl 7", [&] { fry(9); }, {"herbs"}},
        {"herbs", [&] { fry(10); }, {"chili"}},
        {"chili", [&] { fry(11); }, {"sauce"}},
        {"sauce", [&] { fry(12); }, {"cream"}},
        {"cream", [&] { fry(13); }, {"spatula"}},
        {"first stir", [&] { stirToTheEnd(); }, {"garnish"}},
        {"garnish", [&] { tipGarnish(); }, {"scoop"}},
        {"scoop into the pan", [&] { scoopIntoPan(); }, {"spatula"}},
    };
    for (const Stage& s : stages) {
        s.play();
        ASSERT_EQ(pickable(), s.next) << "after " << s.done;
        EXPECT_FALSE(view->frame().hobFire()->isVisible()) << "after " << s.done;
        EXPECT_EQ(view->frame().hobCap()->getPosition(), Vec2(382, 78)) << "after " << s.done;
    }

    PopupEntry* opening = PastaEntry;
    stir(300, true, false);
    const double done = h->time();
    EXPECT_EQ(view->fryToolDrag, 0);
    h->touchUp(pan());
    h->step();
    EXPECT_TRUE(pickable().empty());
    h->advance(done + 4.5 - 2 * kFrame - h->time());
    EXPECT_EQ(PastaEntry, opening) << "the popup waits 4.5 s after the second stir";
    EXPECT_EQ(view->frame().hobCap()->getPosition(), Vec2(690, 230));
    EXPECT_EQ(timesPlayed("ending particle.mp3"), 1) << "the finale burst came at +3 s";
    h->advance(done + 4.5 + 2 * kFrame - h->time());
    ASSERT_NE(PastaEntry, opening);
    EXPECT_EQ(PopupType, 2);
    EXPECT_EQ(PastaEntry->getParent(), view);
    EXPECT_EQ(PastaEntry->getLocalZOrder(), 101);
    EXPECT_FALSE(view->frame().hobFire()->isVisible());
    h->advance(0.6);
    EXPECT_EQ(view->node(P::FinishedPasta)->getPosition(), Vec2(694, 240));
    // Kept as it was: the garnish stays drawn in the pan over the stirred pasta.
    EXPECT_EQ(view->sprite(P::GarnishInPan)->getOpacity(), 255);
    EXPECT_EQ(view->sprite(P::PastaInPan)->getFileName(), "PastaView_FryPanPastaMixAnim3.png");

    // The popup's go button leads to the decoration of dish 3.
    h->advance(2.0);
    engine::Button* go = station_play::goButton(*h);
    ASSERT_NE(go, nullptr);
    h->tap(centre(go));
    h->advance(2.0);
    EXPECT_EQ(h->sceneClass(), "DecorationView");
    EXPECT_EQ(DecorationViewNo, 3);
}

// Fixed fault: the plate was pickable at 255 while sliding in, so it could be grabbed mid-slide
// and its step run twice. It waits at 254 until it has arrived.
TEST_F(PastaPlay, TheRawPastaPlateCannotBeTakenWhileItSlidesIn) {
    closeOpeningPopup();
    boil(P::Oil);
    boil(P::Salt);
    dragFromTo(centre(view->boilThumb(P::Water)), pot() - Vec2{0, 50});
    auto* plate = view->sprite(P::RawPastaPlate);
    EXPECT_EQ(plate->getOpacity(), 254);
    h->advance(3.75);  // most of the way in
    ASSERT_GT(plate->getPositionY(), 0);
    ASSERT_LT(plate->getPositionY(), 220);
    h->touchDown(centre(plate));
    h->step();
    EXPECT_EQ(view->plateDrag, 0) << "taken while sliding";
    h->touchUp(centre(plate));
    h->advance(0.6);
    EXPECT_EQ(plate->getPosition(), P::kPlateAtRest);
    EXPECT_EQ(plate->getOpacity(), 255);
    EXPECT_EQ(pickable(), Set{"plate"});
}

// Fixed fault: the garnish, the scoop into the pan and the second stir showed no hint at all.
// Each now slides the hand to the pan, and a failed drop brings it back.
TEST_F(PastaPlay, TheThreeLateStepsEachSlideTheHandToThePan) {
    playUpToStirring();
    stirToTheEnd();
    const Vec2 panAt = StationFrame::worldPosition(view->node(P::PanBack));
    struct Expect {
        const char* step;
        Vec2 from;
    };
    auto check = [&](const Expect& e) {
        auto slide = handSlide();
        ASSERT_TRUE(slide.has_value()) << e.step << ": no hand";
        EXPECT_LT(slide->from.distance(e.from), 1) << e.step;
        EXPECT_LT(slide->to.distance(panAt), 1) << e.step;
    };
    const Expect garnish{"garnish", P::kGarnishHome};
    const Expect scoop{"scoop", P::kScoopParked};
    const Expect spatula{"second stir", P::kFryToolHomes[P::Spatula - 1]};

    check(garnish);
    dragFromTo(P::kGarnishHome, {300, 650});
    check(garnish);
    tipGarnish();
    check(scoop);
    dragAlong({P::kScoopParked, {1258, 700}, {300, 700}});  // around the pan
    EXPECT_EQ(view->boilTool(P::Scoop)->getPosition(), P::kScoopParked);
    check(scoop);
    scoopIntoPan();
    check(spatula);

    // The slide ends where stirring counts: the finger's probe there meets the stirring zone.
    auto slide = handSlide();
    ASSERT_TRUE(slide.has_value());
    engine::Size probe = view->node(P::TouchProbe)->getContentSize();
    engine::Rect at{slide->to.x - probe.width / 2, slide->to.y - probe.height / 2, probe.width, probe.height};
    EXPECT_TRUE(at.intersectsRect(view->node(P::StirZone)->worldBoundingBox()));
}

// A drop outside the target puts the item back and shows the same step's hint again.
TEST_F(PastaPlay, ItemsDroppedOutsideGoBackAndTheHandPointsFromThemAgain) {
    closeOpeningPopup();
    auto* oil = view->boilTool(P::Oil);
    dragFromTo(centre(oil), {200, 650});
    EXPECT_EQ(oil->getPosition(), P::kBoilToolHomes[0]) << "home at once";
    EXPECT_TRUE(view->boilThumb(P::Oil)->isVisible());
    EXPECT_EQ(Pasta_Hint->arrow->getNumberOfRunningActions(), 0u);
    auto slide = handSlide();
    ASSERT_TRUE(slide.has_value());
    EXPECT_LT(slide->from.distance(P::kBoilToolHomes[0]), 1);
    EXPECT_LT(slide->to.distance(pot()), 1);
    EXPECT_EQ(pickable(), Set{"oil"});

    boil(P::Oil);
    boil(P::Salt);
    boil(P::Water);
    dragAlong({centre(view->sprite(P::RawPastaPlate)), {1180, 700}, {300, 700}});  // around the pot
    EXPECT_EQ(view->sprite(P::RawPastaPlate)->getPosition(), P::kPlateAtRest);
    slide = handSlide();
    ASSERT_TRUE(slide.has_value());
    EXPECT_LT(slide->from.distance(P::kPlateAtRest), 1);

    tipPlate();
    boil(P::Scoop);
    for (int i = 1; i <= 11; ++i) fry(i);
    // A bottle gets its thumb picture back and its own number as z-order, not the 10 it had.
    for (int i : {P::Bottle1, P::Bottle2}) {
        auto* bottle = view->fryTool(i);
        dragFromTo(centre(bottle), {300, 650});
        EXPECT_EQ(bottle->getFileName(),
                  i == P::Bottle1 ? "PastaView_FryToolThumb11.png" : "PastaView_FryToolThumb12.png");
        EXPECT_EQ(bottle->getPosition(), P::kFryToolHomes[size_t(i - 1)]);
        EXPECT_EQ(bottle->getLocalZOrder(), i);
        slide = handSlide();
        ASSERT_TRUE(slide.has_value());
        EXPECT_LT(slide->from.distance(P::kFryToolHomes[size_t(i - 1)]), 1);
        EXPECT_LT(slide->to.distance(pan()), 1);
        fry(i);
    }
}

// The scoop lifts the pasta by a probe moved 100 to the left of its middle, and empties it by
// its whole box.
TEST_F(PastaPlay, TheScoopIsTestedByAShiftedProbeOutOfThePotAndByItsBoxIntoThePan) {
    closeOpeningPopup();
    for (int i = 1; i <= 3; ++i) boil(i);
    tipPlate();
    const float potRight = view->node(P::PotBack)->worldBoundingBox().getMaxX();
    struct Case {
        float centreRightOfPot;
        bool lifts;
    };
    // Over the pot from above, ending beside it: 106 right, its box already meets the pot but
    // the probe does not; 90 right, the probe does.
    auto* scoop = view->boilTool(P::Scoop);
    for (const Case& c : {Case{106, false}, Case{90, true}}) {
        SCOPED_TRACE(c.centreRightOfPot);
        Vec2 end{potRight + c.centreRightOfPot, pot().y - 50};
        double taken =
            dragAlong({centre(view->boilThumb(P::Scoop)), {412, 520}, {1180, 520}, end}, 12, false);
        EXPECT_EQ(taken > 0, c.lifts);
        if (!c.lifts) {
            EXPECT_TRUE(StationFrame::overlaps(scoop, view->node(P::PotBack)));
            EXPECT_EQ(view->boilToolDrag, 1);
        }
        h->touchUp(end);
        h->step();
    }
    EXPECT_FALSE(view->potContents(4)->isVisible());
    EXPECT_TRUE(view->sprite(P::PastaInScoop)->isVisible());
    h->advance(5.2);
    for (int i = 1; i <= 13; ++i) fry(i);
    stirToTheEnd();
    tipGarnish();

    // Into the pan by the whole box: its middle is still right of the pan when it is taken.
    const float panRight = view->node(P::PanBack)->worldBoundingBox().getMaxX();
    double taken = dragAlong({P::kScoopParked, {panRight + 106, 210}}, 12, false);
    EXPECT_GT(taken, 0);
    EXPECT_EQ(scoop->getRotation(), -40);
    EXPECT_EQ(scoop->getPosition(), Vec2(848, 540));
    h->touchUp({panRight + 106, 210});
    h->advance(2.5);
    EXPECT_EQ(view->sprite(P::PastaInPan)->getOpacity(), 255);
    EXPECT_EQ(view->sprite(P::PastaInScoop)->getOpacity(), 0);
}

TEST_F(PastaPlay, SpoonsAreTakenByTheirWholeBoxOtherFryToolsOnlyByTheProbe) {
    playBoilStage();
    const engine::Rect panBox = view->node(P::PanBack)->worldBoundingBox();
    // The jug's box meets the pan's right edge, its probe (from its middle) does not.
    auto* jug = view->fryTool(P::Jug);
    Vec2 beside{panBox.getMaxX() + 26, 240};
    dragAlong({centre(jug), {1100, 426}, beside}, 10, false);
    EXPECT_TRUE(StationFrame::overlaps(jug, view->node(P::PanBack)));
    EXPECT_EQ(view->fryToolDrag, 1) << "not taken by its box";
    h->touchUp(beside);
    h->step();
    EXPECT_EQ(jug->getPosition(), P::kFryToolHomes[0]);
    for (int i = 1; i <= 9; ++i) fry(i);

    // The spoon is carried at the finger; its box meets the pan while its middle is outside.
    auto* spoon = view->spoon(1);
    Vec2 edge{panBox.getMaxX() + 36, panBox.getMaxY() + 48};
    double taken = dragFromTo(centre(spoon), edge);
    EXPECT_GT(taken, 0);
    EXPECT_EQ(spoon->getPosition(), Vec2(756, 380));
    EXPECT_EQ(view->fryTool(P::SpoonTool1)->getOpacity(), 254);
}

// Each counted move is one with the finger's probe on the stirring zone; pictures change
// exactly at 150, 200 and 300; the count goes on across drags and starts again for the second
// stir.
TEST_F(PastaPlay, StirringCountsOnlyOnTheZoneAcrossDragsAndTheSecondStirCountsFromZero) {
    playUpToStirring();
    stir(30, false);
    EXPECT_EQ(view->mixCount, 0) << "moves off the zone do not count";
    EXPECT_EQ(view->fryTool(P::Spatula)->getFileName(), "BurgerView_TavithoUse.png");

    auto* stirPicture = view->sprite(P::StirPicture);
    struct Mark {
        int count;
        bool stirShown;
        const char* picture;
    };
    const Mark first[] = {{149, false, "PastaView_FryPanMixAnim1.png"},
                          {150, true, "PastaView_FryPanMixAnim1.png"},
                          {199, true, "PastaView_FryPanMixAnim1.png"},
                          {200, true, "PastaView_FryPanMixAnim2.png"},
                          {299, true, "PastaView_FryPanMixAnim2.png"}};
    for (const Mark& m : first) {
        stir(m.count - view->mixCount);  // a new drag each time: the count carries over
        ASSERT_EQ(view->mixCount, m.count);
        EXPECT_EQ(stirPicture->isVisible(), m.stirShown) << m.count;
        EXPECT_EQ(stirPicture->getFileName(), m.picture) << m.count;
        EXPECT_EQ(view->panContents(1)->isVisible(), !m.stirShown) << m.count;
    }
    EXPECT_TRUE(h->logContains("Mix299"));
    stir(5, true, false);  // the finger stays down past the end
    EXPECT_EQ(view->mixCount, 0);
    EXPECT_EQ(view->firstStirDone, 1);
    EXPECT_EQ(view->fryToolDrag, 0);
    EXPECT_EQ(stirPicture->getFileName(), "PastaView_FryPanMixAnim3.png");
    auto* spatula = view->fryTool(P::Spatula);
    EXPECT_EQ(spatula->getOpacity(), 254);
    EXPECT_EQ(spatula->getPosition(), P::kFryToolHomes[P::Spatula - 1]);
    EXPECT_EQ(spatula->getLocalZOrder(), 15) << "kept as it was: the spatula stays at z 15";
    h->touchUp(pan());
    h->advance(0.5);
    EXPECT_EQ(view->sprite(P::GarnishBowl)->getScaleX(), 1);

    tipGarnish();
    scoopIntoPan();
    auto* pasta = view->sprite(P::PastaInPan);
    const Mark second[] = {{149, true, "PastaView_FryPanItem14.png"},
                           {150, false, "PastaView_FryPanPastaMixAnim1.png"},
                           {199, false, "PastaView_FryPanPastaMixAnim1.png"},
                           {200, false, "PastaView_FryPanPastaMixAnim2.png"},
                           {299, false, "PastaView_FryPanPastaMixAnim2.png"}};
    for (const Mark& m : second) {
        stir(m.count - view->mixCount);
        ASSERT_EQ(view->mixCount, m.count);
        EXPECT_EQ(stirPicture->isVisible(), m.stirShown) << m.count;
        EXPECT_EQ(pasta->getFileName(), m.picture) << m.count;
        EXPECT_TRUE(pasta->isVisible());
    }
    stir(1);
    EXPECT_EQ(view->mixCount, 300);
    EXPECT_EQ(pasta->getFileName(), "PastaView_FryPanPastaMixAnim3.png");
    for (int c = 1; c <= 13; ++c)
        EXPECT_FALSE(view->panContents(c)->isVisible()) << "never shown again " << c;
    stir(20);
    EXPECT_EQ(view->mixCount, 300) << "the finished stir counts no more";
}

// After a bowl, the salt, the garnish or the scoop is emptied into the pan no touch reaches the
// scene for 2.4 s; a bowl's return ends exactly then.
TEST_F(PastaPlay, EveryPourIntoThePanHoldsAllInputFor2_4Seconds) {
    playBoilStage();
    fry(P::Jug);
    auto expectHold = [&](const char* what, double landed, std::function<void()> atEnd = {}) {
        ASSERT_GT(landed, 0) << what;
        EXPECT_FALSE(inputOn()) << what;
        h->advance(landed + 2.4 - 2 * kFrame - h->time());
        EXPECT_FALSE(inputOn()) << what;
        h->advance(landed + 2.4 + 2 * kFrame - h->time());
        EXPECT_TRUE(inputOn()) << what;
        if (atEnd) atEnd();
    };
    for (int i = 2; i <= 4; ++i) {
        auto* bowl = view->fryTool(i);
        const Vec2 home = P::kFryToolHomes[size_t(i - 1)];
        double landed = dragFromTo(centre(bowl), pan() - Vec2{0, 60});
        EXPECT_EQ(bowl->getLocalZOrder(), i);
        expectHold("bowl", landed, [&] { EXPECT_EQ(bowl->getPosition(), home) << "bowl " << i; });
        h->advance(i == 4 ? 2.0 : 0.1);
    }
    for (int i = 5; i <= 6; ++i) fry(i);
    expectHold("salt", dragFromTo(centre(view->fryTool(P::FrySalt)), pan() - Vec2{0, 60}));
    h->advance(2.4);
    for (int i = 8; i <= 13; ++i) fry(i);
    stirToTheEnd();
    expectHold("garnish", dragFromTo(P::kGarnishHome, pan()));
    h->advance(0.5);
    expectHold("scoop", dragFromTo(P::kScoopParked, pan() - Vec2{0, 50}));
}

// Where each hint's hand starts and where it slides to; other step numbers show nothing.
TEST_F(PastaPlay, ShowHintSlidesFromTheFirstOfferedToolToThePotOrThePan) {
    closeOpeningPopup();
    auto* hand = Pasta_Hint->hand;
    struct Hint {
        int step;
        bool shows;
    };
    // At the start only the oil bottle is offered; no fry tool has 255 yet.
    for (const Hint& hint : {Hint{1, true}, Hint{4, false}, Hint{0, false}, Hint{2, false}, Hint{3, false},
                             Hint{5, false}, Hint{6, false}, Hint{7, false}}) {
        Pasta_Hint->HideHand();
        view->ShowHint(hint.step);
        h->step();
        EXPECT_EQ(hand->getPosition() != Hand_Indication::kParked, hint.shows) << "step " << hint.step;
    }
    Pasta_Hint->HideHand();
    view->ShowHint(1);
    EXPECT_EQ(hand->getPosition(), P::kBoilToolHomes[0]);
    auto slide = handSlide();
    ASSERT_TRUE(slide.has_value());
    EXPECT_LT(slide->to.distance(StationFrame::worldPosition(view->node(P::PotBack))), 1);

    // Spoon tools hint from their jars.
    for (int i = 1; i <= 3; ++i) boil(i);
    tipPlate();
    boil(P::Scoop);
    for (int i = 1; i <= 10; ++i) fry(i);
    Pasta_Hint->HideHand();
    view->ShowHint(4);
    EXPECT_EQ(hand->getPosition(), P::kFryToolHomes[P::SpoonTool2 - 1]);
}

TEST_F(PastaPlay, BoilStepsPlayTheirSoundsAndPraiseThePot) {
    closeOpeningPopup();
    struct Use {
        int tool;
        const char* sound;
        int praised;
    };
    const Use uses[] = {
        {P::Oil, "oil  pour.mp3", 1}, {P::Salt, "salt.mp3", 1}, {P::Water, "add_water.mp3", 0}};
    for (const Use& u : uses) {
        SCOPED_TRACE(u.tool);
        const double from = h->time();
        boil(u.tool);
        EXPECT_GE(timesPlayed(u.sound, from), 1);
        EXPECT_EQ(timesPlayed("tool_particle.mp3", from), u.praised);
        EXPECT_EQ(timesPlayed("pop_up_open 2.mp3", from), 1) << "the next tool, or the plate, pops up";
        EXPECT_EQ(view->potContents(u.tool)->getScaleX(), 1);
    }
    EXPECT_EQ(timesPlayed("salt.mp3"), 1 + 3) << "once on landing and at each of three shakes";
    EXPECT_FALSE(view->sprite(P::WaterStream)->isVisible());
    EXPECT_FALSE(view->sprite(P::OilStream)->isVisible());
    const double from = h->time();
    tipPlate();
    EXPECT_EQ(timesPlayed("pour_seeds.mp3", from), 1);
    EXPECT_EQ(timesPlayed("tool_particle.mp3", from), 0) << "no praise for the raw pasta";
    for (int k = 1; k <= 10; ++k) EXPECT_FALSE(view->rawPasta(k)->isVisible()) << k;
    for (int slot : {P::Bubbles, P::BoilingWater}) EXPECT_EQ(view->node(slot)->getOpacity(), 255);
    EXPECT_EQ(view->sprite(P::RawPastaPlate)->getPosition(), P::kPlateAtRest);
    EXPECT_EQ(view->sprite(P::RawPastaPlate)->getRotation(), 0);
}

// Level 2's Next leads here through the loading screen when level 3 is open.
TEST_F(PastaPlay, NextOnLevelTwoLeadsToThePastaStation) {
    whichLevel = 2;
    engine::KeyValueStore::instance().setBoolForKey("isLevelOpen3", true);
    closeOpeningPopup();
    PastaSetting->menuButton->setVisible(false);
    PastaSetting->completeLayer->setScale(1);
    h->tap(centre(PastaSetting->nextButton));
    EXPECT_EQ(whichLevel, 3);
    h->advance(1.1);
    EXPECT_EQ(h->sceneClass(), "LoadingScreen");
    for (int k = 0; k < 20 && h->sceneClass() != "PastaView"; ++k) h->advance(0.5);
    EXPECT_EQ(h->sceneClass(), "PastaView");
}

// Where a boil thumb and a fry tool overlap and both are offered, one touch takes both, and the
// boil tool is the one that moves.
TEST_F(PastaPlay, ATouchOnABoilThumbOverAnOfferedFryToolTakesBothAndTheBoilToolMoves) {
    closeOpeningPopup();
    boil(P::Oil);
    boil(P::Salt);
    auto* jugThumb = view->fryTool(P::Jug);  // (934, 426), under the water jug's thumb at (942, 424)
    jugThumb->setScale(1);
    jugThumb->setOpacity(255);
    const Vec2 both{938, 425};
    h->touchDown(both);
    h->step();
    EXPECT_EQ(dragging(), (std::vector<std::string>{"water", "jug"}));
    h->touchMove({300, 650});
    h->step();
    EXPECT_EQ(view->boilTool(P::Water)->getPosition(), Vec2(300, 700));
    EXPECT_EQ(jugThumb->getPosition(), P::kFryToolHomes[0]);
    h->touchUp({300, 650});
    h->step();
    EXPECT_TRUE(dragging().empty()) << "both drops are undone";
    EXPECT_EQ(view->boilTool(P::Water)->getPosition(), P::kBoilToolHomes[2]);
}
