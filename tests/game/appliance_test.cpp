// The oven and the freezer: one appliance, two layouts. Each case builds it in a bare station
// (a layer with the frame's overlays and backdrop) and plays its door and switch by touch.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/GameState.h"
#include "common/Hand_Indication.h"
#include "engine/core/EventLog.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "screens/PopupEntry.h"
#include "stations/appliance/Appliance.h"
#include "stations/frame/StationFrame.h"

namespace {

using engine::Vec2;

// The smallest station that holds an appliance: every tap goes to it.
class ApplianceStation : public engine::Layer {
  public:
    // Members are built in the order they are declared, so the frame already exists when the
    // appliance is handed it.
    explicit ApplianceStation(const ApplianceLayout& layout) : appliance(this, frame, layout) {}
    bool init() override {
        if (!Layer::init()) return false;
        frame.addOverlays();
        frame.buildBackdrop();
        // The station's own picture has to be added between buildBack and buildFront. It shares
        // its z with the back, so being made later is what puts it in front of that.
        appliance.buildBack();
        inside = engine::Sprite::create("CloseNormal.png");
        inside->setPosition({180, 470});
        addChild(inside, 0);
        appliance.buildFront();
        // The callback holds the station's pointer, which is fine because the appliance is a
        // member and cannot outlive it.
        appliance.onFinished([this] { ++finished; });
        frame.wireInput(this);
        return true;
    }
    bool onTouchBegan(engine::Touch*, engine::Event*) {
        // Results of ignored taps are kept too, so a test can tell that a tap arrived and did
        // nothing.
        taps.push_back(appliance.tap());
        return true;
    }
    // The appliance answers when a finger goes down, so moving and lifting have nothing to do
    // here.
    void onTouchMoved(engine::Touch*, engine::Event*) {}
    void onTouchEnded(engine::Touch*, engine::Event*) {}
    void onKeyReleased(engine::KeyCode, engine::Event*) {}

    // The frame gets the addresses of global pointers, and the tests later reach the hint hand and
    // the opening card through those same globals.
    StationFrame frame{this, {.hint = &IceCreamView_Hint, .menu = &IceCreamSetting, .popup = &IceCreamEntry}};
    Appliance appliance;
    engine::Sprite* inside = nullptr;
    std::vector<Appliance::Tap> taps;
    int finished = 0;
};

struct Case {
    const char* name;
    const ApplianceLayout* layout;
    const char* back;
    const char* front;
    // Whether the layout has the two heat pictures; where it has none, the appliance returns null
    // for them.
    bool glows;
};

const Case kCases[] = {
    {"oven", &kOven, "Comman_OvenBack.png", "Comman_OvenFront.png", true},
    {"freezer", &kFreezer, "FreezerBack.png", "FreezerFront.png", false},
};

class ApplianceTest : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        engine::Harness::Options o;
        o.assetsDir = BRIMBEL_ASSET_DIR;
        // The harness comes first, because building the station already loads pictures and needs a
        // running engine.
        h = std::make_unique<engine::Harness>(o);
        resetGameState();
        station = engine::makeNode<ApplianceStation>(*GetParam().layout);
        auto* scene = engine::Scene::create();
        scene->addChild(station);
        engine::Director::instance().runWithScene(scene);
        // One frame with the scene running, so the opening card is in place before it is removed.
        h->step();
        // The opening card would take the first taps.
        IceCreamEntry->setVisible(false);
        IceCreamEntry->removeFromParent();
    }
    // The scene holds the station, so the plain station pointer must not be used once the harness
    // has gone.
    void TearDown() override { h.reset(); }

    static Vec2 centre(const engine::Node* n) {
        // Taken from the box on screen and not from the node's position, so the tap lands in the
        // middle whatever the anchor, scale or parent.
        engine::Rect r = n->worldBoundingBox();
        return {r.getMidX(), r.getMidY()};
    }
    Appliance::Tap tapOn(const engine::Node* n) {
        h->tap(centre(n));
        // The tap is delivered before h->tap returns, so the last entry is the answer to this one.
        return station->taps.back();
    }
    // Counts over the whole event log, so results are running totals: two door sounds early in a
    // test become three after the next one.
    static int timesPlayed(const std::string& file) {
        int n = 0;
        for (const auto& e : engine::EventLog::instance().events())
            if (e.type == "effect" && e.fields.contains("file") && e.fields["file"].get<std::string>() == file) ++n;
        return n;
    }
    Appliance& a() { return station->appliance; }
    // Where a node stands among the station's children, in the order they were added.
    long made(const engine::Node* n) const {
        const auto& kids = station->getChildren();
        // A node that is no direct child gets the number of children, which places it after all of
        // them. The clock's hand, a child of the clock, would be such a case.
        return std::find(kids.begin(), kids.end(), n) - kids.begin();
    }

    std::unique_ptr<engine::Harness> h;
    ApplianceStation* station = nullptr;
};

TEST_P(ApplianceTest, BuildsItsPicturesInOrderAroundWhatTheStationPutsInside) {
    const Case& c = GetParam();
    EXPECT_EQ(a().back()->getFileName(), c.back);
    EXPECT_EQ(a().front()->getFileName(), c.front);
    EXPECT_EQ(a().back()->getPosition(), Vec2(182, 496));
    EXPECT_EQ(a().front()->getPosition(), Vec2(180, 498));
    EXPECT_EQ(a().back()->getLocalZOrder(), 0);
    EXPECT_EQ(a().front()->getLocalZOrder(), 1);
    // Same z, so the order of making decides: back, inside, front.
    EXPECT_LT(made(a().back()), made(station->inside));
    EXPECT_LT(made(station->inside), made(a().front()));

    EXPECT_EQ(a().door()->getFileName(), Appliance::kDoorClosed);
    EXPECT_EQ(a().door()->getPosition(), Vec2(276, 504));
    // Door and switch are both built waiting for their turn, so both start at 254.
    EXPECT_EQ(a().door()->getOpacity(), 254);
    EXPECT_EQ(a().switchSprite()->getPosition(), Vec2(156, 420));
    EXPECT_EQ(a().switchSprite()->getOpacity(), 254);
    EXPECT_EQ(a().button()->getFileName(), Appliance::kButtonIdle);
    EXPECT_EQ(a().button()->getPosition(), Vec2(154, 530));
    // The clock waits beyond the left edge until a run brings it in.
    EXPECT_EQ(a().clock()->getPosition(), Vec2(-600, 256));
    EXPECT_FLOAT_EQ(a().clock()->getScaleX(), 0.6f);
    EXPECT_EQ(a().clockHand()->getParent(), a().clock());
    // These places are measured inside the clock, so the hand and dot travel with it. The anchor
    // at the middle of the hand's lower edge makes it turn about its foot.
    EXPECT_EQ(a().clockHand()->getPosition(), Vec2(124, 126));
    EXPECT_EQ(a().clockHand()->getAnchorPoint(), Vec2(0.5f, 0));
    EXPECT_EQ(a().clockDot()->getPosition(), Vec2(124, 164));
    for (engine::Sprite* s : {a().door(), a().switchSprite(), a().button(), a().clock()})
        EXPECT_EQ(s->getLocalZOrder(), 1);

    // An ASSERT, because the pictures are used right after and a missing one would crash the test
    // instead of failing it.
    ASSERT_EQ(a().heatBehind() != nullptr, c.glows);
    ASSERT_EQ(a().heatFront() != nullptr, c.glows);
    if (c.glows) {
        EXPECT_EQ(a().heatBehind()->getFileName(), "Comman_OvenHit1.png");
        EXPECT_EQ(a().heatBehind()->getPosition(), Vec2(258, 504));
        EXPECT_EQ(a().heatBehind()->getLocalZOrder(), 0);
        EXPECT_EQ(a().heatFront()->getFileName(), "Comman_OvenHit2.png");
        EXPECT_EQ(a().heatFront()->getPosition(), Vec2(276, 506));
        EXPECT_EQ(a().heatFront()->getLocalZOrder(), 1);
        EXPECT_EQ(a().heatBehind()->getOpacity(), 0);
        EXPECT_EQ(a().heatFront()->getOpacity(), 0);
        // The rear glow has the same z as what lies inside but is made later, so it shines over
        // the contents and still stays behind the front.
        EXPECT_LT(made(station->inside), made(a().heatBehind()));
    }
}

// Door and switch react only in their turn: 254 ignores taps, 255 opens, 253 closes.
TEST_P(ApplianceTest, DoorOpensWhenOfferedClosesWhenLoadedAndOffersTheSwitch) {
    using T = Appliance::Tap;
    // Nothing has been offered yet, so both taps must come back as None.
    EXPECT_EQ(tapOn(a().door()), T::None);
    EXPECT_EQ(tapOn(a().switchSprite()), T::None);

    a().offerDoor(0.5f);
    EXPECT_EQ(tapOn(a().door()), T::None) << "offered after its delay";
    // The tap above has already used up some time, so a further half second is enough for the
    // offer to arrive.
    h->advance(0.5);
    EXPECT_EQ(a().door()->getOpacity(), 255);
    EXPECT_EQ(tapOn(a().door()), T::Opened);
    EXPECT_TRUE(a().isOpen());
    EXPECT_EQ(a().door()->getFileName(), Appliance::kDoorOpen);
    EXPECT_EQ(a().door()->getPosition(), Vec2(536, 538));
    EXPECT_EQ(a().door()->getOpacity(), 254);
    EXPECT_EQ(tapOn(a().door()), T::None) << "open and empty: nothing to close over";

    a().loaded();
    // Loading is what allows closing. The door goes from 255 when offered to 254 once open, 253
    // when loaded and 254 again when shut.
    EXPECT_EQ(a().door()->getOpacity(), 253);
    EXPECT_EQ(tapOn(a().switchSprite()), T::None);
    EXPECT_EQ(tapOn(a().door()), T::Closed);
    EXPECT_FALSE(a().isOpen());
    EXPECT_EQ(a().door()->getFileName(), Appliance::kDoorClosed);
    EXPECT_EQ(a().door()->getPosition(), Vec2(276, 504));
    EXPECT_EQ(a().door()->getOpacity(), 254);
    // Closing over a load passes the turn to the switch, which ignored a tap a moment ago while
    // the door still stood open.
    EXPECT_EQ(a().switchSprite()->getOpacity(), 255);
    // One for opening and one for closing; the ignored taps made no sound.
    EXPECT_EQ(timesPlayed(Appliance::kDoorSound), 2);
}

// The switch starts a timed run: the switch goes up and comes back at 5 s, the clock slides in,
// its hand turns once, the glow (an oven's) fades in, and at 5.7 s the door is offered again.
TEST_P(ApplianceTest, TheSwitchRunsTheClockAndOffersTheDoorAgainAfter5_7Seconds) {
    const Case& c = GetParam();
    // Offered without a delay, the door takes a tap at once. These steps open it, load it and shut
    // it, the only state in which the switch may start a run.
    a().offerDoor();
    tapOn(a().door());
    a().loaded();
    tapOn(a().door());
    ASSERT_EQ(tapOn(a().switchSprite()), Appliance::Tap::Started);
    // A tap takes one frame of 1/60 s, so the run began one frame before the time now shown.
    const double t0 = h->time() - 1.0 / 60;  // the tap's frame
    EXPECT_TRUE(a().isRunning());
    EXPECT_EQ(a().switchSprite()->getOpacity(), 254);
    EXPECT_EQ(a().button()->getFileName(), Appliance::kButtonRunning);
    EXPECT_EQ(tapOn(a().switchSprite()), Appliance::Tap::None) << "one run at a time";

    // Goes on to t seconds after the start, however much time earlier taps and steps took: at(1.6)
    // after at(0.75) advances about 0.85 s. The times must therefore rise from call to call.
    auto at = [&](double t) { h->advance(t0 + t - h->time()); };
    at(0.75);
    // Raised by 40 from its resting height of 420.
    EXPECT_NEAR(a().switchSprite()->getPositionY(), 460, 0.01);
    at(1.6);
    EXPECT_NEAR(a().clock()->getPositionX(), 152, 0.01);
    EXPECT_EQ(timesPlayed("ClockSound.mp3"), 1);
    at(3.5);
    // Half way round. The hand is still moving, so the exact frame shifts the angle a little,
    // hence the 6 degrees of room.
    EXPECT_NEAR(a().clockHand()->getRotation(), 180, 6);
    if (c.glows) {
        EXPECT_EQ(a().heatBehind()->getOpacity(), 255);
        EXPECT_EQ(a().heatFront()->getOpacity(), 255);
    }
    at(5.6);
    // Looked at just before and just after 5.7 s, so a finish that comes too early fails as surely
    // as one that comes too late.
    EXPECT_EQ(station->finished, 0);
    EXPECT_EQ(a().door()->getOpacity(), 254);
    at(5.75);
    EXPECT_EQ(station->finished, 1);
    EXPECT_FALSE(a().isRunning());
    EXPECT_NEAR(a().switchSprite()->getPositionY(), 420, 0.01);
    EXPECT_NEAR(a().clockHand()->getRotation(), 360, 0.01);
    EXPECT_EQ(a().button()->getFileName(), Appliance::kButtonIdle);
    EXPECT_EQ(a().door()->getOpacity(), 255);
    EXPECT_EQ(timesPlayed("ovenend.mp3"), 1);
    at(7.2);
    // By now the clock has slid back to where it was built, ready for another run.
    EXPECT_EQ(a().clock()->getPosition(), Vec2(-600, 256));

    // Opening it again puts the glow out.
    EXPECT_EQ(tapOn(a().door()), Appliance::Tap::Opened);
    if (c.glows) {
        EXPECT_EQ(a().heatBehind()->getOpacity(), 0);
        EXPECT_EQ(a().heatFront()->getOpacity(), 0);
    }
    a().shut(Appliance::DoorSound::Silent);
    EXPECT_EQ(a().door()->getFileName(), Appliance::kDoorClosed);
    EXPECT_EQ(a().door()->getPosition(), Vec2(276, 504));
    // Opened, closed and opened again makes three; the silent shut adds none.
    EXPECT_EQ(timesPlayed(Appliance::kDoorSound), 3);
    // The door is already closed here, yet asking for the sound still plays it, which makes four.
    a().shut(Appliance::DoorSound::Played);
    EXPECT_EQ(timesPlayed(Appliance::kDoorSound), 4);
}

// A pressing hand on the door must not keep pulsing under the one that moves to the switch.
TEST_P(ApplianceTest, ClosingTheDoorHidesThePressingHandFirst) {
    a().offerDoor();
    tapOn(a().door());
    a().loaded();
    station->frame.showTap(StationFrame::worldPosition(a().door()));
    h->advance(0.2);
    // Makes sure the hand really is pulsing first; otherwise the zero below would prove nothing.
    ASSERT_GT(IceCreamView_Hint->hand->getNumberOfRunningActions(), 0u);
    tapOn(a().door());
    // Checked straight after the closing tap. Nothing has asked for a hand at the switch, so none
    // may be moving.
    EXPECT_EQ(IceCreamView_Hint->hand->getNumberOfRunningActions(), 0u);
}

// Each test runs once for each row, and the row's name ends the test's name. It must therefore be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(OvenAndFreezer, ApplianceTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
