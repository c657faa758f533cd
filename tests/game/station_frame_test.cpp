// The shared station frame, seen through the burger station.
#include <algorithm>

#include "burger_play.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"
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

namespace {

// A bare station that counts what reaches its handlers.
class CountingStation : public engine::Layer {
  public:
    explicit CountingStation(bool cancelIsLift)
        : frame(this, {.hint = &IceCreamView_Hint, .menu = &IceCreamSetting, .popup = &IceCreamEntry},
                {}, {}, {.holdOn = HoldOn::Layer, .cancelIsLift = cancelIsLift}) {}
    bool init() override {
        if (!Layer::init()) return false;
        frame.buildBackdrop();
        frame.wireInput(this);
        return true;
    }
    bool onTouchBegan(engine::Touch*, engine::Event*) { return ++began, true; }
    void onTouchMoved(engine::Touch*, engine::Event*) { ++moved; }
    void onTouchEnded(engine::Touch*, engine::Event*) { ++ended; }
    void onKeyReleased(engine::KeyCode, engine::Event*) {}

    StationFrame frame;
    int began = 0, moved = 0, ended = 0;
};

class FrameHolds : public ::testing::Test {
  protected:
    void start(bool cancelIsLift) {
        engine::Harness::Options o;
        o.assetsDir = BRIMBEL_ASSET_DIR;
        h = std::make_unique<engine::Harness>(o);
        station = engine::makeNode<CountingStation>(cancelIsLift);
        auto* scene = engine::Scene::create();
        scene->addChild(station);
        Director::instance().runWithScene(scene);
        h->step();
    }
    std::unique_ptr<engine::Harness> h;
    CountingStation* station = nullptr;
};

}  // namespace

TEST_F(FrameHolds, AHoldKeepingTheFingerLetsItsMovesWaitAndCarryOnAfter) {
    start(false);
    h->touchDown({700, 400});
    station->frame.holdTouchKeepingFinger(0.5f);
    EXPECT_TRUE(Director::instance().getEventDispatcher().isEnabled());
    for (int k = 0; k < 25; ++k) h->touchMove({700, 400 + float(k)});  // a frame each
    EXPECT_EQ(station->moved, 0) << "moves wait while it holds";
    h->advance(0.1);
    h->touchMove({710, 420});
    EXPECT_EQ(station->moved, 1) << "the same finger carries on";
    h->touchUp({710, 420});
    EXPECT_EQ(station->ended, 1);

    // A lift during the hold is a lift; a new touch during it reaches nothing.
    h->touchDown({700, 400});
    station->frame.holdTouchKeepingFinger(0.5f);
    h->touchUp({700, 400});
    EXPECT_EQ(station->ended, 2);
    h->tap({600, 300});
    EXPECT_EQ(station->began, 2);
    h->advance(0.5);
    h->tap({600, 300});
    EXPECT_EQ(station->began, 3);
}

TEST_F(FrameHolds, ACancelledTouchEndsAsALiftWhereTheStationAsksForIt) {
    for (bool asLift : {false, true}) {
        SCOPED_TRACE(asLift);
        start(asLift);
        h->touchDown({700, 400});
        Director::instance().getEventDispatcher().setEnabled(false);  // switched off mid-drag
        h->touchMove({710, 400});
        EXPECT_EQ(station->ended, asLift ? 1 : 0);
        h.reset();
    }
}
