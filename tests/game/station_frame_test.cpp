// The shared station frame, seen through the burger station.
#include <algorithm>

#include "burger_play.h"
#include "common/GameUtils.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "screens/PopupEntry.h"
#include "screens/SettingPanel.h"
#include "stations/frame/PourStream.h"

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

// A bare station that locks its input with the backdrop and writes its own position line.
class GatedStation : public engine::Layer {
  public:
    bool init() override {
        if (!Layer::init()) return false;
        frame.buildBackdrop();
        frame.wireInput(
            [this](engine::Touch*, engine::Event*) {
                ++began;
                return false;  // the frame claims the touch whatever the station says
            },
            [this](engine::Touch*, engine::Event*) { ++moved; }, [this](engine::Touch*, engine::Event*) { ++ended; },
            [](engine::KeyCode, engine::Event*) {});
        return true;
    }
    int began = 0, moved = 0, ended = 0;
    std::vector<Vec2> logged;
    StationFrame frame{this,
                       {&Burger_Hint, &SettingBurger, &EntryBurger},
                       {},
                       {},
                       {.gate = InputGate::WhileBackdropBusy, .positionLog = [this](Vec2 at) { logged.push_back(at); }}};
};

TEST_F(BurgerPlay, WhileTheBackdropIsBusyAGatedStationIgnoresTouchesButStillClaimsThem) {
    auto* scene = engine::Scene::create();
    auto* station = engine::makeNode<GatedStation>();
    scene->addChild(station);
    Director::instance().replaceScene(scene);
    h->step(2);

    h->tap({300, 300});
    EXPECT_EQ(station->began, 1);
    EXPECT_EQ(station->ended, 1);
    ASSERT_EQ(station->logged.size(), 1u);
    EXPECT_EQ(station->logged[0], Vec2(300, 300));
    EXPECT_FALSE(h->logContains("Vec2(POSX*300, POSY*300);")) << "its own line instead of the usual one";

    station->frame.lockFor(0.5f);
    EXPECT_TRUE(station->frame.locked());
    h->touchDown({310, 310});
    h->step();
    h->touchMove({320, 320});
    h->step();
    EXPECT_EQ(station->began, 1);
    EXPECT_EQ(station->moved, 0);
    h->advance(0.5);
    EXPECT_FALSE(station->frame.locked());
    // The touch begun during the lock was still claimed: its moves now reach the station.
    h->touchMove({330, 330});
    h->step();
    EXPECT_EQ(station->moved, 1);
    h->touchUp({330, 330});
    h->step();
    EXPECT_EQ(station->ended, 2);
    EXPECT_EQ(station->logged.size(), 2u);

    station->frame.lockFor(0.5f);
    h->tap({340, 340});
    EXPECT_EQ(station->ended, 2);
    EXPECT_EQ(station->logged.size(), 2u) << "no line for a touch dropped by the gate";
}

TEST_F(BurgerPlay, APourStreamShowsFlipsItsTwoPicturesWithItsLoopingSoundAndHides) {
    auto* stream = createSprite(view, "PC_SugarAnim_1.png", {600, 400}, 1, 1, 5);
    stream->setVisible(false);
    PourStream::start(stream, "PC_SugarAnim_%d.png", 0.1f, "flourPouring.mp3");
    EXPECT_TRUE(stream->isVisible());
    std::set<std::string> frames;
    for (int k = 0; k < 18; ++k) {
        frames.insert(stream->getFileName());
        h->step();
    }
    EXPECT_EQ(frames, (std::set<std::string>{"PC_SugarAnim_1.png", "PC_SugarAnim_2.png"}));
    bool looping = false;
    for (const auto& e : engine::EventLog::instance().events())
        looping |= e.type == "effect" && e.fields.value("file", "") == "flourPouring.mp3" && e.fields.value("loop", false);
    EXPECT_TRUE(looping);
    PourStream::stop(stream);
    EXPECT_FALSE(stream->isVisible());
    EXPECT_EQ(stream->getNumberOfRunningActions(), 0u);
}
