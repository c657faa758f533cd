// The frame's pieces that the burger station alone does not show: counted motion with stages
// and reset, the return home at once, the input gate with a station's own log line, the hold
// timed on the station layer, and following the finger inside a moved parent.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/ParentSettings.h"
#include "engine/actions/Action.h"
#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "stations/frame/CountedMotion.h"
#include "stations/frame/StationFrame.h"

using engine::Director;
using engine::Vec2;

namespace {

// --- counted motion ------------------------------------------------------------------------

TEST(CountedMotion, StagesRunAtTheirCountsAndTheLastEndsIt) {
    // The motion keeps its count in this variable, which belongs to the caller, so the test can
    // read it directly.
    int counter = 0;
    std::vector<std::string> seen;
    CountedMotion m(counter);
    // The order of calls within one move is part of what is tested: on move 2 the each() callback
    // comes first and the stage second.
    m.each([&](int n) { seen.push_back("move " + std::to_string(n)); })
        .at(2, [&] { seen.push_back("stage 2"); })
        .at(3, [&] { seen.push_back("stage 3"); })
        .last(4, [&] { seen.push_back("done"); });

    std::vector<bool> finishedBy;
    // Six moves against a last stage at 4. Only the move that reaches it returns true; the two
    // after it return false and run no callback.
    for (int k = 0; k < 6; ++k) finishedBy.push_back(m.count());

    EXPECT_EQ(finishedBy, (std::vector<bool>{false, false, false, true, false, false}));
    EXPECT_EQ(counter, 4) << "moves after the last stage do not count";
    EXPECT_EQ(seen, (std::vector<std::string>{"move 1", "move 2", "stage 2", "move 3", "stage 3", "move 4",
                                              "done"}));
}

// With easy touch a move counts twice, and a stage on either count must still run. The moves cover
// 1 and 2, then 3 and 4, then 5 and 6, and the fourth stops at 7 instead of going on to 8.
TEST(CountedMotion, EasyTouchGetsThereInHalfTheMovesThroughEveryStage) {
    ParentSettings::instance().overrideEasyTouch(true);
    ParentSettings::instance().load();
    int counter = 0;
    std::vector<int> stages;
    CountedMotion m(counter);
    // The stage number is captured by value because the loop variable is gone by the time the
    // stage runs.
    for (int at : {1, 2, 3, 5, 6}) m.at(at, [&stages, at] { stages.push_back(at); });
    m.last(7, [&] { stages.push_back(7); });
    int moves = 0;
    while (!m.count()) ++moves;
    // The loop leaves out the move that finished the motion, so it is added here: 3 + 1 = 4.
    ++moves;
    // The settings are a singleton that outlives this test. Left on, easy touch would double the
    // counts of the tests that follow.
    ParentSettings::instance().reset();
    EXPECT_EQ(moves, 4) << "7 counts in 4 moves";
    EXPECT_EQ(stages, (std::vector<int>{1, 2, 3, 5, 6, 7})) << "no stage is skipped";
    EXPECT_EQ(counter, 7);
}

TEST(CountedMotion, TheCountLivesInTheStationAndKeepsAcrossDragsUntilReset) {
    struct Case {
        const char* name;
        bool resetOnDone;
        int movesAfterDone;
        int expectedCount;
        int expectedDone;
    };
    // Both cases make three moves to the last stage and three more. Kept, the count stays at 3 and
    // the stage has run once. Reset, the extra moves count 1, 2, 3, so the stage runs again and
    // sets the count back to 0.
    const Case cases[] = {
        {"kept: further moves no longer count", false, 3, 3, 1},
        {"reset at the last count: counting starts again", true, 3, 0, 2},
    };
    for (const Case& c : cases) {
        int counter = 0;
        int done = 0;
        CountedMotion m(counter);
        // The reset happens inside the finishing move itself, so count() must leave the zero alone
        // when the callback returns.
        m.last(3, [&] {
            ++done;
            if (c.resetOnDone) m.reset();
        });
        // Two drags: the count carries over between them.
        m.count();
        m.count();
        EXPECT_EQ(counter, 2) << c.name;
        m.count();
        for (int k = 0; k < c.movesAfterDone; ++k) m.count();
        EXPECT_EQ(counter, c.expectedCount) << c.name;
        EXPECT_EQ(done, c.expectedDone) << c.name;
    }
}

TEST(CountedMotion, SpriteStagesChangeThePicture) {
    engine::Harness h;
    auto* s = engine::Sprite::create("Comman_BG.png");
    // No scene holds this sprite, so the test keeps its own reference until the release at the
    // end.
    s->retain();
    int counter = 0;
    CountedMotion m(counter);
    m.at(1, s, "Comman_Cap1.png").at(2, s, "Comman_Cap2.png").last(3, [] {});
    m.count();
    EXPECT_EQ(s->getFileName(), "Comman_Cap1.png");
    m.count();
    EXPECT_EQ(s->getFileName(), "Comman_Cap2.png");
    s->release();
}

// --- a bare station on the frame -----------------------------------------------------------

Hand_Indication* gHint = nullptr;
// The frame gets these pointers by address. At namespace scope they outlive each station.
SettingPanel* gMenu = nullptr;
PopupEntry* gPopup = nullptr;

// What the next ProbeStation is built with.
InputStyle gInput;

// The smallest station the frame can drive: a kitchen, one item and handlers that do nothing but
// note their names. The handled list therefore shows which events the frame let through.
class ProbeStation : public engine::Layer {
  public:
    bool init() override {
        if (!Layer::init()) return false;
        frame_.buildKitchen();
        item = engine::Sprite::create("Comman_Cap1.png");
        // The same spot the return tests use as home.
        item->setPosition(300, 300);
        addChild(item, 5);
        frame_.wireInput(this);
        return true;
    }
    bool onTouchBegan(engine::Touch*, engine::Event*) {
        handled.push_back("began");
        return true;
    }
    void onTouchMoved(engine::Touch*, engine::Event*) { handled.push_back("moved"); }
    void onTouchEnded(engine::Touch*, engine::Event*) { handled.push_back("ended"); }
    void onKeyReleased(engine::KeyCode, engine::Event*) {}

    // Reads gInput while the station is being constructed, so a test has to set the style before
    // the scene is created. Changing it later does not reach this initialiser.
    StationFrame frame_{this, {&gHint, &gMenu, &gPopup}, {}, {}, gInput};
    engine::Sprite* item = nullptr;
    std::vector<std::string> handled;
};

class FramePieces : public ::testing::Test {
  protected:
    // The order is fixed: the harness first, then gInput, then the scene whose station reads it.
    // The single step lets the scene start before the test touches it.
    void start(InputStyle input) {
        engine::Harness::Options o;
        o.assetsDir = BRIMBEL_ASSET_DIR;
        // The new harness is built before the assignment destroys an old one, so a test that
        // starts twice must call TearDown() in between.
        h = std::make_unique<engine::Harness>(o);
        gInput = std::move(input);
        auto* scene = StationFrame::createScene<ProbeStation>();
        Director::instance().runWithScene(scene);
        h->step();
        // Relies on the station being the scene's first child. Any other type there gives null and
        // fails the assertion.
        station = dynamic_cast<ProbeStation*>(scene->getChildren().front());
        ASSERT_NE(station, nullptr);
    }
    void TearDown() override {
        h.reset();
        // The style may hold a log callback that refers to a local of the test just finished, and
        // the next test must not inherit it.
        gInput = {};
    }
    // Counts matching lines, where logContains() tells only that there is one, so a line logged
    // twice is noticed.
    long positionLines(const std::string& needle) const {
        return std::count_if(h->logLines().begin(), h->logLines().end(),
                             [&](const std::string& l) { return l.find(needle) != std::string::npos; });
    }

    std::unique_ptr<engine::Harness> h;
    ProbeStation* station = nullptr;
};

TEST_F(FramePieces, ReturnHomeAtOnceOrSlidingThenDone) {
    start({});
    struct Case {
        float seconds;
        const char* picture;
        bool homeAtOnce;
    };
    // Zero seconds means home before returnHome() returns, with or without a new picture. At 0.2 s
    // the item must still be away and the callback still waiting.
    for (const Case& c : {Case{0, nullptr, true}, Case{0, "Comman_Cap2.png", true}, Case{0.2f, nullptr, false}}) {
        engine::Sprite* item = station->item;
        // A picture that no case asks for, so the check can tell a changed picture from one left
        // alone.
        item->setTexture("Comman_FireAnim1.png");
        item->setPosition(900, 500);
        int done = 0;
        StationFrame::returnHome(item, {300, 300}, c.seconds, [&] { ++done; }, c.picture);
        EXPECT_EQ(item->getPosition() == Vec2(300, 300), c.homeAtOnce) << c.seconds;
        EXPECT_EQ(done, c.homeAtOnce ? 1 : 0) << c.seconds;
        EXPECT_EQ(item->getFileName(), c.picture ? c.picture : "Comman_FireAnim1.png");
        // One frame beyond the slide, so rounding cannot leave it unfinished. For the cases
        // already home it shows that the callback does not come a second time.
        h->advance(c.seconds + 1.0 / 60);
        EXPECT_EQ(item->getPosition(), Vec2(300, 300));
        EXPECT_EQ(done, 1) << c.seconds;
    }
}

// Easy touch brings a refused item home, and so its hint back, in half the time.
TEST_F(FramePieces, EasyTouchBringsADroppedItemHomeInHalfTheTime) {
    start({});
    for (bool easy : {false, true}) {
        ParentSettings::instance().overrideEasyTouch(easy);
        ParentSettings::instance().load();
        engine::Sprite* item = station->item;
        item->setPosition(900, 500);
        int done = 0;
        StationFrame::returnHome(item, {300, 300}, 0.4f, [&] { ++done; });
        // About 0.217 s: past half of the 0.4 s, short of the whole. The next 0.2 s brings the
        // total to about 0.417 s, when both settings must have finished, once each.
        h->advance(0.2 + 1.0 / 60);
        EXPECT_EQ(done, easy ? 1 : 0) << (easy ? "easy touch on" : "off");
        h->advance(0.2);
        EXPECT_EQ(done, 1);
    }
    ParentSettings::instance().reset();
}

TEST_F(FramePieces, TheGateKeepsEveryHandlerOutWhileTheBackdropIsBusyButStillClaimsTheTouch) {
    int logged = 0;
    // The callback numbers its own lines through the captured counter, so the counter also tells
    // how often the frame called it.
    start({.gate = InputGate::WhileBackdropBusy, .positionLog = [&logged](Vec2 at) {
               engine::log("Probe[%d]->setPosition(Vec2(%2.0f, %2.0f));", logged++, at.x, at.y);
           }});
    station->frame_.lockFor(0.5f);
    EXPECT_TRUE(station->frame_.locked());
    h->tap({400, 400});
    // The drag lasts 0.1 s, well inside the 0.5 s lock.
    h->drag({400, 400}, {500, 500}, 0.1);
    EXPECT_TRUE(station->handled.empty());
    EXPECT_EQ(logged, 0);

    h->advance(0.5);
    EXPECT_FALSE(station->frame_.locked());
    h->tap({400, 400});
    EXPECT_EQ(station->handled, (std::vector<std::string>{"began", "ended"}));
    // Number 0 shows that the touches made during the lock used up no line.
    EXPECT_TRUE(h->logContains("Probe[0]->setPosition(Vec2(400, 400));"));
    EXPECT_EQ(positionLines("Vec2(POSX*"), 0) << "the station's own line replaces the usual one";
}

TEST_F(FramePieces, AnOpenStationRunsItsHandlersEvenWithABusyBackdrop) {
    start({});
    station->frame_.lockFor(0.5f);
    // The backdrop is just as busy as in the gated test, but the default style does not treat that
    // as a lock.
    EXPECT_FALSE(station->frame_.locked());
    h->tap({400, 400});
    EXPECT_EQ(station->handled, (std::vector<std::string>{"began", "ended"}));
    // Exactly one line for the whole tap, although two handlers ran.
    EXPECT_EQ(positionLines("Vec2(POSX*400, POSY*400);"), 1);
}

TEST_F(FramePieces, HoldTouchTimedWhereTheStationSays) {
    for (HoldOn on : {HoldOn::Backdrop, HoldOn::Layer}) {
        start({.holdOn = on});
        auto& dispatcher = Director::instance().getEventDispatcher();
        station->frame_.holdTouch(1.0f);
        EXPECT_FALSE(dispatcher.isEnabled());
        // The hold is a timed action, and the style chooses which node runs it. Checking both
        // nodes proves that it is on the chosen one and not on the other as well.
        EXPECT_EQ(station->getNumberOfRunningActions(), on == HoldOn::Layer ? 1u : 0u);
        EXPECT_EQ(station->frame_.backdrop()->getNumberOfRunningActions(), on == HoldOn::Backdrop ? 1u : 0u);
        h->tap({400, 400});
        EXPECT_TRUE(station->handled.empty());
        h->advance(1.0 + 1.0 / 60);
        EXPECT_TRUE(dispatcher.isEnabled());
        h->tap({400, 400});
        EXPECT_EQ(station->handled, (std::vector<std::string>{"began", "ended"}));
        // Clears the first round before start() builds a second harness. gtest calls it again
        // after the body, when after the last round h is already empty.
        TearDown();
    }
}

TEST_F(FramePieces, PlayThrottledPlaysAtMostOncePerLock) {
    start({});
    int played = 0;
    for (int frame = 0; frame < 60; ++frame) {
        // Asked before each step, so the first call comes at 0 s. A lock of 0.7 s is 42 frames,
        // which puts the second sound near frame 42 and a third near 84, beyond the 60 frames run
        // here.
        if (station->frame_.playThrottled("pour.mp3", 0.7f)) ++played;
        h->step();
    }
    EXPECT_EQ(played, 2) << "one second of moves: at 0 s and once the 0.7 s lock ran out";
}

TEST_F(FramePieces, FollowPutsTheItemAtTheFingerInsideAMovedParent) {
    start({});
    auto* tray = engine::Layer::create();
    // An offset that differs in both axes and in sign, so mixing up world and parent coordinates
    // cannot give the right answer by chance.
    tray->setPosition(200, -100);
    station->addChild(tray, 3);
    auto* piece = engine::Sprite::create("Comman_Cap1.png");
    tray->addChild(piece);

    h->touchDown({640, 360});
    h->step();
    // follow() is given no position, so the finger must already be down. It adds the offset in
    // world coordinates, 360 + 60 = 420, and then converts to the tray's: 640 - 200 = 440 and 420
    // + 100 = 520.
    station->frame_.follow(piece, {0, 60}, 12);
    EXPECT_EQ(StationFrame::worldPosition(piece), Vec2(640, 420));
    EXPECT_EQ(piece->getPosition(), Vec2(440, 520));
    EXPECT_EQ(piece->getLocalZOrder(), 12);
    // Lifts the finger so that the test does not end with a touch still held.
    h->touchUp({640, 360});
    h->step();
}

}  // namespace
