// The shared station frame, seen through the burger station.
#include <algorithm>

#include "burger_play.h"
#include "common/GameUtils.h"
#include "stations/frame/KitchenTools.h"
#include "stations/frame/StationActions.h"
#include "engine/actions/Action.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"
#include "screens/PopupEntry.h"
#include "screens/SettingPanel.h"

using engine::Director;
using engine::MoveBy;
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
    // The fire is hidden, yet its picture must keep changing. Four samples 0.2 s apart go into a
    // set, so the check needs both pictures to turn up but does not depend on which comes first.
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
    // Counted after the popup has closed, so lines logged while closing it do not matter; the tap
    // must add exactly one.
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
    // smallBowl counts from 1 while the array of homes counts from 0, so bowl 2 belongs at index
    // 1.
    EXPECT_EQ(view->smallBowl(2)->getPosition(), BurgerView::kSmallBowlHomes[1]);
}

TEST_F(BurgerPlay, TheBackKeyDoesNothingWhileCooking) {
    closeOpeningPopup();
    h->keyBack();
    // The wait gives a scene change time to happen, so one that starts late would still be caught.
    h->advance(1.5);
    EXPECT_EQ(h->sceneClass(), "BurgerView");
}

TEST_F(BurgerPlay, AStationEnteredWithTouchesSwitchedOffStillPlays) {
    // The switch belongs to the Director's dispatcher, not to a scene, so a station can be entered
    // while it is off. The new station has to turn it on again, or the first bowl could never be
    // picked up.
    Director::instance().getEventDispatcher().setEnabled(false);
    Director::instance().replaceScene(BurgerView::createScene());
    h->step(2);
    // replaceScene puts a new station in place of the fixture's, so view must be looked up again
    // before the helpers use it.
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
    // The extra frame carries the clock past the end of the 0.5 s hold, so the result does not
    // hang on rounding at the exact moment.
    h->advance(0.5 + 1.0 / 60);
    EXPECT_TRUE(dispatcher.isEnabled());
}

// A pour that lasts until its step ends it.
TEST_F(BurgerPlay, AStreamStartedShowsFlipsItsTwoPicturesWithItsLoopingSoundUntilStopped) {
    auto* stream = createSprite(view, "PC_SugarAnim_1.png", {600, 400}, 1, 1, 5);
    stream->setVisible(false);
    kitchen::startStream(stream, "PC_SugarAnim_%d.png", 0.1f, "flourPouring.mp3");
    EXPECT_TRUE(stream->isVisible());
    std::set<std::string> frames;
    // Eighteen frames are 0.3 s, three times the 0.1 s given to each picture, so both must appear
    // whichever one the loop begins with.
    for (int k = 0; k < 18; ++k) {
        frames.insert(stream->getFileName());
        h->step();
    }
    EXPECT_EQ(frames, (std::set<std::string>{"PC_SugarAnim_1.png", "PC_SugarAnim_2.png"}));
    bool looping = false;
    // Events carry different fields, so each lookup names a default: an event without a file or
    // loop field simply fails to match.
    for (const auto& e : engine::EventLog::instance().events())
        looping |= e.type == "effect" && e.fields.value("file", "") == "flourPouring.mp3" && e.fields.value("loop", false);
    EXPECT_TRUE(looping);
    kitchen::stopStream(stream);
    EXPECT_FALSE(stream->isVisible());
    EXPECT_EQ(stream->getNumberOfRunningActions(), 0u);
}

// The kitchen tools several stations share: a pour stream, a mixer at work, a rolling pin's
// press box.
TEST_F(BurgerPlay, APourStreamShowsTurnsItsPicturesFourTimesAndHides) {
    auto* stream = createSprite(view, "DonutView_UseToo3_2.png", {700, 300}, 1, 1, 30);
    stream->setVisible(false);
    stream->runAction(kitchen::pourStream({"DonutView_UseToo3_2.png", "DonutView_UseToo3_3.png"}));
    h->advance(0.1);
    EXPECT_FALSE(stream->isVisible()) << "it waits 0.2 s";
    std::vector<std::string> seen;
    // The limit is the harness clock, not a span from here. A picture is noted only while visible
    // and different from the last one noted, so two pictures shown in turn four times give 8
    // entries, however many frames each stays up.
    while (h->time() < 2.5) {
        h->step();
        if (stream->isVisible() && (seen.empty() || seen.back() != stream->getFileName()))
            seen.push_back(stream->getFileName());
    }
    EXPECT_EQ(seen.size(), 8u) << "two pictures, four times";
    EXPECT_FALSE(stream->isVisible());
}

TEST_F(BurgerPlay, AMixerWhirsBobsForeverAndLoopsItsSoundUntilStopped) {
    auto* mixer = createSprite(view, "DonutView_UseToo10.png", {694, 468}, 1, 1, 10);
    // startMixer returns the id of its looping sound, the same id the event log holds. The caller
    // must keep it, as stopSound needs it to end the loop.
    int loop = kitchen::startMixer(mixer, {.frames = {"DonutView_UseToo10_1.png", "DonutView_UseToo10_2.png"}});
    auto played = std::find_if(engine::EventLog::instance().events().begin(),
                               engine::EventLog::instance().events().end(), [&](const auto& e) {
                                   return e.type == "effect" && e.fields.value("file", "") == "blender.mp3";
                               });
    ASSERT_NE(played, engine::EventLog::instance().events().end());
    EXPECT_TRUE(played->fields.value("loop", false));
    EXPECT_EQ(played->fields.value("id", 0), loop);
    h->advance(0.1);
    EXPECT_EQ(mixer->getPositionY(), 468) << "still for the first 0.2 s";
    // The bob moves only in y, between 468 and 448, and this move only in x. Both run together, so
    // the mixer must end at x = 694 + 1200 = 1894 with its bob range unchanged; a bob that set
    // absolute positions would pull it back.
    mixer->runAction(steps::after(0.5f, MoveBy::create(1, {1200, 0})));
    float low = 1e9f, high = -1e9f;
    while (h->time() < 8.0) {
        h->step();
        low = std::min(low, mixer->getPositionY());
        high = std::max(high, mixer->getPositionY());
    }
    EXPECT_NEAR(low, 448, 1);
    EXPECT_NEAR(high, 468, 1);
    EXPECT_NEAR(mixer->getPositionX(), 694 + 1200, 0.01) << "a move adds to the bob";
    EXPECT_GT(mixer->getNumberOfRunningActions(), 0u) << "the bob never ends";
    StationFrame::stopSound(loop);
    EXPECT_EQ(engine::EventLog::instance().events().back().fields.value("action", ""), "stop");
}

TEST_F(BurgerPlay, ThePressBoxReachesUpAndRightFromThePinsMiddle) {
    auto* pin = createSprite(view, "DonutView_ToolThumb13.png", {600, 300}, 1, 1, 0);
    // The pin's position becomes the box's lower left corner, not its centre: here the box covers
    // x 600 to 700 and y 300 to 350.
    engine::Rect box = kitchen::pressBox(pin, {100, 50});
    EXPECT_EQ(box.origin, Vec2(600, 300));
    EXPECT_EQ(box.size.width, 100);
    EXPECT_EQ(box.size.height, 50);
}

// A wide turner still meets the pan over its target: the target is tested on its own, and a
// lift that ends short puts everything back and takes the arrow away.
TEST_F(BurgerPlay, ATurnerLiftsFromThePanShowsTheWayOnceAndServesOverTheTarget) {
    closeOpeningPopup();
    auto* resting = createSprite(view, "BurgerView_Plucker.png", {258, 252}, 1, 1, 20);
    auto* inUse = createSprite(view, "BurgerView_PluckerUse.png", {258, 252}, 1, 1, 20);
    inUse->setVisible(false);
    auto* pan = createSprite(view, "BurgerView_PanBack.png", {600, 560}, 1, 1, 0);
    // The piece in the pan is a child of the pan and the one on the turner a child of the turner,
    // so their positions are local and the carried piece moves with the turner. Lifting hides one
    // and shows the other; nothing changes parent.
    auto* inPan = createSprite(pan, "BurgerView_PanTiki2.png", {146, 144}, 1, 1, 0);
    auto* onTurner = createSprite(inUse, "BurgerView_PanTiki2.png", {238, 38}, 0.8f, 0.8f, 0);
    onTurner->setVisible(false);
    auto* target = createSprite(view, "CloseNormal.png", {1000, 560}, 1, 1, 0);
    const kitchen::TurnerLift lift{resting, inUse, pan, inPan, onTurner, target, target};
    // The caller owns this counter and passes it to every call. It goes to 1 when the arrow is
    // shown and back to 0 when the turner is put back, which lets the next lift show the arrow
    // again.
    uint8_t arrowShown = 0;
    // The finger moves and a frame passes before the lift is evaluated, as a station would do from
    // its move handler. The result is true when the piece is over the target.
    auto moveTo = [&](Vec2 p) {
        h->touchMove(p);
        h->step();
        bool serves = kitchen::liftWithTurner(view->frame(), lift, arrowShown);
        h->step();
        return serves;
    };

    h->touchDown({100, 700});
    h->step();
    // The first move only swaps the resting turner for the one in use. The piece is taken when the
    // next move brings the turner to the pan at (600, 560).
    EXPECT_FALSE(moveTo({300, 700})) << "nothing taken up yet";
    EXPECT_TRUE(inUse->isVisible());
    EXPECT_FALSE(resting->isVisible());
    EXPECT_FALSE(moveTo({600, 560}));
    EXPECT_TRUE(onTurner->isVisible());
    EXPECT_FALSE(inPan->isVisible());
    EXPECT_TRUE(Burger_Hint->arrow->isVisible());
    EXPECT_EQ(arrowShown, 1);
    kitchen::putTurnerBack(view->frame(), lift, arrowShown);
    EXPECT_FALSE(Burger_Hint->arrow->isVisible());
    EXPECT_EQ(arrowShown, 0);
    EXPECT_TRUE(inPan->isVisible() && resting->isVisible());
    EXPECT_FALSE(onTurner->isVisible() || inUse->isVisible());

    EXPECT_FALSE(moveTo({600, 560}));
    EXPECT_TRUE(Burger_Hint->arrow->isVisible()) << "the next lift shows the way again";
    // This makes sure the turner meets the pan before the last move. The check after that move
    // shows it still does, so serving must not wait for the turner to leave the pan.
    ASSERT_TRUE(StationFrame::overlaps(inUse, pan));
    EXPECT_TRUE(moveTo({1000, 560})) << "over the target while it still meets the pan";
    EXPECT_TRUE(StationFrame::overlaps(inUse, pan));
    h->touchUp({1000, 560});
    h->step();
}

TEST_F(BurgerPlay, AnItemMovedToAnotherParentFromItsOwnSequenceGoesOnWithIt) {
    engine::Node* box = engine::Node::create();
    view->addChild(box);
    box->setPosition(100, 100);
    engine::Node* item = engine::Node::create();
    box->addChild(item);
    h->step();
    // The item changes parent in the middle of its own sequence, and its old parent is then
    // removed. The action must survive both: after 0.1 s the item is put at (500, 300), and the
    // remaining MoveBy takes it to (550, 300). Moving it out first matters, since removing the box
    // would otherwise take the item along.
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
    // The new parent holds the one remaining reference, so the move leaves no extra retain behind.
    EXPECT_EQ(item->referenceCount(), 1u);
}

TEST_F(BurgerPlay, AProbeTakenFromTheMiddleOfABox) {
    auto* bowl = view->smallBowl(1);
    engine::Rect box = bowl->worldBoundingBox();
    // The probe starts at the box's centre and reaches right and up from there. An offset shifts
    // that corner: with -100 and a width of 100, the second probe ends exactly at the centre line.
    EXPECT_EQ(StationFrame::probeFromCentre(bowl, {50, 50}), engine::Rect(box.getMidX(), box.getMidY(), 50, 50));
    EXPECT_EQ(StationFrame::probeFromCentre(bowl, {100, 50}, {-100, 0}),
              engine::Rect(box.getMidX() - 100, box.getMidY(), 100, 50));
}

TEST_F(BurgerPlay, PiecesFallOneAfterAnotherAndHide) {
    // Pieces start 0.2 s apart. The first is out at 0.2 s; by 0.4 s it has dropped 80 and hidden
    // while the second comes out; by 0.8 s the third has hidden too. The fourth keeps scale 0
    // because the count is 3.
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

namespace {

// A bare station that counts what reaches its handlers.
class CountingStation : public engine::Layer {
  public:
    // The hold is timed on the layer, and cancelIsLift decides whether a cancelled touch reaches
    // onTouchEnded. It is a constructor argument because the frame takes its input style when it
    // is built.
    explicit CountingStation(bool cancelIsLift)
        : frame(this, {.hint = &IceCreamView_Hint, .menu = &IceCreamSetting, .popup = &IceCreamEntry},
                {}, {}, {.holdOn = HoldOn::Layer, .cancelIsLift = cancelIsLift}) {}
    bool init() override {
        if (!Layer::init()) return false;
        frame.buildBackdrop();
        frame.wireInput(this);
        return true;
    }
    // Counts the touch, then returns true to claim it, so its moves and its end are delivered to
    // this station too.
    bool onTouchBegan(engine::Touch*, engine::Event*) { return ++began, true; }
    void onTouchMoved(engine::Touch*, engine::Event*) { ++moved; }
    void onTouchEnded(engine::Touch*, engine::Event*) { ++ended; }
    void onKeyReleased(engine::KeyCode, engine::Event*) {}

    StationFrame frame;
    int began = 0, moved = 0, ended = 0;
};

class FrameHolds : public ::testing::Test {
  protected:
    // The station needs an argument, so it is made with makeNode and put into a plain scene by
    // hand. The harness has to exist before either node is created.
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
    // Unlike HoldTouch, this hold leaves the dispatcher on. Switching it off would cancel the
    // finger already down, while here the same touch has to go on afterwards.
    EXPECT_TRUE(Director::instance().getEventDispatcher().isEnabled());
    // Twenty-five frames are about 0.42 s, still inside the 0.5 s hold; the 0.1 s that follows
    // takes the clock past its end.
    for (int k = 0; k < 25; ++k) h->touchMove({700, 400 + float(k)});  // a frame each
    EXPECT_EQ(station->moved, 0) << "moves wait while it holds";
    h->advance(0.1);
    h->touchMove({710, 420});
    // Exactly 1 also shows that the held moves are dropped, not saved up and delivered when the
    // hold ends.
    EXPECT_EQ(station->moved, 1) << "the same finger carries on";
    h->touchUp({710, 420});
    EXPECT_EQ(station->ended, 1);

    // A lift during the hold is a lift; a new touch during it reaches nothing.
    h->touchDown({700, 400});
    station->frame.holdTouchKeepingFinger(0.5f);
    h->touchUp({700, 400});
    EXPECT_EQ(station->ended, 2);
    h->tap({600, 300});
    // The two touchDown calls account for both; the tap made during the hold adds nothing.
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
        // The finger moves after the switch-off, and by then the station must have seen one end
        // with cancelIsLift set, or none without it.
        h->touchMove({710, 400});
        EXPECT_EQ(station->ended, asLift ? 1 : 0);
        // Takes the engine down before the next round, since start builds its new harness before
        // the assignment lets go of an old one.
        h.reset();
    }
}
