// The shared station frame, seen through the burger station.
#include <algorithm>

#include "burger_play.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "screens/PopupEntry.h"
#include "screens/SettingPanel.h"

using engine::Director;
using engine::Vec2;

TEST_F(BurgerPlay, OverlaysSitAtTheirZOrdersAndTheGlobalsPointAtThem) {
    ASSERT_NE(Burger_Hint, nullptr);
    ASSERT_NE(SettingBurger, nullptr);
    ASSERT_NE(EntryBurger, nullptr);
    EXPECT_EQ(Burger_Hint->getParent(), view);
    EXPECT_EQ(Burger_Hint->getLocalZOrder(), 100);
    EXPECT_EQ(SettingBurger->getLocalZOrder(), 100);
    EXPECT_EQ(EntryBurger->getLocalZOrder(), 101);
    EXPECT_EQ(PopupType, 1);
    EXPECT_EQ(h->sceneClass(), "BurgerView");
}

TEST_F(BurgerPlay, KitchenBackdropWithAHiddenHobFireThatKeepsFlickering) {
    EXPECT_EQ(view->frame().backdrop()->getPosition(), Vec2(700, 384));
    EXPECT_EQ(view->frame().hobCap()->getPosition(), Vec2(690, 230));
    EXPECT_EQ(view->frame().dustbinFront()->getPosition(), Vec2(732, 38));
    auto* fire = view->frame().hobFire();
    EXPECT_FALSE(fire->isVisible());
    std::set<std::string> frames;
    for (int k = 0; k < 4; ++k) {
        h->advance(0.2);
        frames.insert(fire->getFileName());
    }
    EXPECT_EQ(frames, (std::set<std::string>{"Comman_FireAnim1.png", "Comman_FireAnim2.png"}));
}

TEST_F(BurgerPlay, EveryTouchEndLogsItsPositionEvenWhenNothingWasDragged) {
    closeOpeningPopup();
    auto count = [&] {
        return std::count_if(h->logLines().begin(), h->logLines().end(),
                             [](const std::string& l) { return l.find("Vec2(POSX*") != std::string::npos; });
    };
    auto before = count();
    h->tap({600, 700});
    EXPECT_EQ(count(), before + 1);
    EXPECT_TRUE(h->logContains("Vec2(POSX*600, POSY*700);"));
    EXPECT_TRUE(dragging().empty());
}

TEST_F(BurgerPlay, ATouchOnAnItemNotYetAvailableDoesNothing) {
    closeOpeningPopup();
    h->touchDown(centre(view->smallBowl(2)));  // opacity 254
    h->step();
    EXPECT_TRUE(dragging().empty());
    h->touchMove(bigBowl());
    h->step();
    h->touchUp(bigBowl());
    h->step();
    EXPECT_EQ(view->smallBowl(2)->getPosition(), BurgerView::kSmallBowlHomes[1]);
}

TEST_F(BurgerPlay, TheBackKeyDoesNothingWhileCooking) {
    closeOpeningPopup();
    h->keyBack();
    h->advance(1.5);
    EXPECT_EQ(h->sceneClass(), "BurgerView");
}

TEST_F(BurgerPlay, AStationEnteredWithTouchesSwitchedOffStillPlays) {
    Director::instance().getEventDispatcher().setEnabled(false);
    Director::instance().replaceScene(BurgerView::createScene());
    h->step(2);
    view = dynamic_cast<BurgerView*>(h->findByClass("BurgerView"));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(Director::instance().getEventDispatcher().isEnabled());
    closeOpeningPopup();
    EXPECT_EQ(pickable(), (std::set<std::string>{"bowl1"}));
}

TEST_F(BurgerPlay, HoldTouchRunsOnTheBackdropAndLetsGoAfterItsTime) {
    auto& dispatcher = Director::instance().getEventDispatcher();
    view->HoldTouch(0.5f);
    EXPECT_FALSE(dispatcher.isEnabled());
    EXPECT_EQ(view->frame().backdrop()->getNumberOfRunningActions(), 1u);
    h->advance(0.5 + 1.0 / 60);
    EXPECT_TRUE(dispatcher.isEnabled());
}

TEST_F(BurgerPlay, AProbeTakenFromTheMiddleOfABox) {
    auto* bowl = view->smallBowl(1);
    engine::Rect box = bowl->worldBoundingBox();
    EXPECT_EQ(StationFrame::probeFromCentre(bowl, {50, 50}), engine::Rect(box.getMidX(), box.getMidY(), 50, 50));
    EXPECT_EQ(StationFrame::probeFromCentre(bowl, {100, 50}, {-100, 0}),
              engine::Rect(box.getMidX() - 100, box.getMidY(), 100, 50));
}

TEST_F(BurgerPlay, PiecesFallOneAfterAnotherAndHide) {
    view->frame().letFall(B::Piece1, 3, {0, -80});
    auto* first = view->piece(1, 1);
    auto* second = view->piece(1, 2);
    const Vec2 start = first->getPosition();
    h->advance(0.2 + 1.0 / 60);
    EXPECT_EQ(first->getScaleX(), 1) << "out at once after 0.2 s";
    EXPECT_EQ(second->getScaleX(), 0) << "the next waits its turn";
    h->advance(0.2);
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(first->getPosition(), start + Vec2(0, -80));
    EXPECT_EQ(second->getScaleX(), 1);
    h->advance(0.4);
    EXPECT_FALSE(view->piece(1, 3)->isVisible());
    EXPECT_EQ(view->piece(1, 4)->getScaleX(), 0) << "only the pieces asked for";
}
