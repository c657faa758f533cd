// The shared station frame, seen through the burger station.
#include <algorithm>

#include "burger_play.h"
#include "engine/actions/Action.h"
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

TEST_F(BurgerPlay, AnItemMovedToAnotherParentFromItsOwnSequenceGoesOnWithIt) {
    engine::Node* box = engine::Node::create();
    view->addChild(box);
    box->setPosition(100, 100);
    engine::Node* item = engine::Node::create();
    box->addChild(item);
    h->step();
    item->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.1f),
         engine::CallFunc::create([this, box, item] {
             StationFrame::moveToParent(item, view, {500, 300}, 7);
             box->removeFromParent();
         }),
         engine::MoveBy::create(0.2f, {50, 0})}));
    h->advance(0.5);
    EXPECT_EQ(item->getParent(), view);
    EXPECT_EQ(item->getLocalZOrder(), 7);
    EXPECT_EQ(item->getPosition(), Vec2(550, 300));
    EXPECT_EQ(item->referenceCount(), 1u);
}
