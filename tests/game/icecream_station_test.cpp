// The ice cream station played by touch alone, from the opening card to the finished-dish popup.
#include <algorithm>

#include "engine/input/EventDispatcher.h"
#include "icecream_play.h"
#include "screens/PopupEntry.h"
#include "screens/SettingPanel.h"

using engine::Director;
using engine::Vec2;
using Set = std::set<std::string>;

// The hand has taken its first frame's step by the time a test looks.
constexpr float kFirstFrame = 20;

// Runs on the untouched level, with the opening card still up, and pins the state the other tests
// start from. For the tools and the cap, opacity doubles as state: 255 means a touch may pick the
// item, 254 that its turn has not come or has passed.
TEST_F(IceCreamPlay, KitchenAndObjectsStartAsTheLevelBegins) {
    EXPECT_EQ(IceCreamView_Hint->getParent(), view);
    EXPECT_EQ(IceCreamView_Hint->getLocalZOrder(), 50);
    EXPECT_EQ(IceCreamSetting->getLocalZOrder(), 100);
    EXPECT_EQ(IceCreamEntry->getLocalZOrder(), 101);
    auto* cap = view->frame().hobCap();
    EXPECT_EQ(cap->getFileName(), "Comman_Cap1.png");
    EXPECT_EQ(cap->getPosition(), Vec2(690, 230));
    // 254 keeps the cap from being offered; it turns 255 only once the small bowl is whisked, as
    // the whisking test checks.
    EXPECT_EQ(cap->getOpacity(), 254);
    EXPECT_FALSE(view->frame().hobFire()->isVisible());

    // The three markers are hidden and only lend their boxes.
    struct Marker {
        int slot;
        Vec2 at;
        float scale;
    };
    for (const Marker& m : {Marker{I::TouchProbe, {0, 0}, 1}, Marker{I::CapRest, {408, 84}, 1},
                            Marker{I::StirringZone, {694, 272}, 2}}) {
        auto* s = view->sprite(m.slot);
        EXPECT_EQ(s->getFileName(), "CloseNormal.png");
        EXPECT_FALSE(s->isVisible());
        EXPECT_EQ(s->getPosition(), m.at);
        EXPECT_EQ(s->getScaleX(), m.scale);
        EXPECT_EQ(s->getLocalZOrder(), 10);
    }
    // What comes in later waits off screen or at scale 0.
    for (int slot : {int(I::PanBack), int(I::BigBowl), int(I::Plate)})
        EXPECT_EQ(view->node(slot)->getPositionY(), -900) << slot;
    // Unlike the tools, the scoop already has opacity 255 while it waits, so for it 255 does not
    // mean that it can be taken.
    EXPECT_EQ(view->sprite(I::Scoop)->getPosition(), Vec2(1500, 306));
    EXPECT_EQ(view->sprite(I::Scoop)->getOpacity(), 255);
    EXPECT_EQ(view->freezer().clock()->getPosition(), Vec2(-600, 256));
    EXPECT_FALSE(view->node(I::FrozenBowl)->isVisible());
    // ballCount is the number of the next ball, not of those served: it goes from 1 to 2 with the
    // first serve and stands at 4 after the third. scoopBall(n) relies on this when it takes
    // ballCount > n as the sign of a serve.
    EXPECT_EQ(view->ballCount, 1);
    for (int i = 1; i <= 9; ++i) {
        EXPECT_EQ(view->tool(i)->getScaleX(), 0) << i;
        EXPECT_EQ(view->tool(i)->getOpacity(), 254) << i;
        // Tools are numbered from 1 but kTools is indexed from 0, so tool 3 has its home in
        // kTools[2].
        EXPECT_EQ(view->tool(i)->getPosition(), IceCreamView::kTools[size_t(i - 1)].home) << i;
    }
}

TEST_F(IceCreamPlay, TheFirstThreeToolsGrowInAndOnlyTheFirstIsOfferedWithAPop) {
    // The two waits bracket the moment of the offer: at 0.85 s tool 1 is still at 254 and silent,
    // at 0.95 s it is at 255 and the pop has played once.
    h->advance(0.85);
    EXPECT_EQ(view->tool(1)->getOpacity(), 254);
    EXPECT_EQ(timesPlayed("pop_up_close.mp3"), 0);
    h->advance(0.1);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(view->tool(i)->getScaleX(), 1) << i;
    EXPECT_EQ(view->tool(1)->getOpacity(), 255);
    EXPECT_EQ(view->tool(2)->getOpacity(), 254);
    EXPECT_EQ(timesPlayed("pop_up_close.mp3"), 1);
    // Only the end of the slide matters here. It is read before the card is closed, while
    // pickable() is asked after, when touches can reach the tools.
    auto [from, to] = handSlide();
    EXPECT_LT(to.distance(at(view->node(I::SmallBowl))), 1);
    closeOpeningPopup();
    EXPECT_EQ(pickable(), Set{"tool1"});
}

// The whole level, checking after every step which item the next touch can pick.
TEST_F(IceCreamPlay, EachStepOffersExactlyTheNextItemUpToTheFinishedDish) {
    // Each entry names a step, plays it and gives the set pickable() must then return. The steps
    // share one level and build on each other, so their order cannot change. An empty set stands
    // where the next action is a tap on the door or the switch, since pickable() tries only
    // draggable items.
    const std::vector<Stage> stages = {
        {"opening card", [&] { closeOpeningPopup(); }, {"tool1"}},
        {"tool 1", [&] { useTool(1); }, {"tool2"}},
        {"tool 2", [&] { useTool(2); }, {"tool3"}},
        {"small bowl whisked", [&] { whiskToTheEnd(3); }, {"cap"}},
        {"cap to its rest", [&] { capToRest(); }, {"tool4"}},
        {"tool 4", [&] { useTool(4); }, {"smallBowl"}},
        {"small bowl into the pan", [&] { smallBowlIntoPan(); }, {"tool5"}},
        {"tool 5", [&] { useTool(5); }, {"tool6"}},
        {"pan whisked", [&] { whiskToTheEnd(6); }, {"cap"}},
        {"cap back", [&] { capBack(); }, {"pan"}},
        {"pan into the big bowl", [&] { panIntoBigBowl(); }, {"tool7"}},
        {"tool 7", [&] { useTool(7); }, {"tool8"}},
        {"tool 8", [&] { useTool(8); }, {"tool9"}},
        {"mixer", [&] { useTool(9); }, {}},
        {"door opened", [&] { tapOn(door()); }, {"bigBowl"}},
        {"big bowl in", [&] { bigBowlIntoFreezer(); }, {}},
        {"frozen", [&] { freeze(); }, {}},
        {"door opened again", [&] { tapOn(door()); }, {"frozenBowl"}},
        {"frozen bowl out", [&] { frozenBowlOut(); }, {"scoop"}},
    };
    // A fatal failure inside a helper leaves only that helper. The wrapper ends the test as well,
    // so the checks below never judge a half-played level.
    ASSERT_NO_FATAL_FAILURE(expectEachStageOffers(stages));
    EXPECT_TRUE(view->hobUsed);
    EXPECT_TRUE(view->frozen);
    EXPECT_EQ(view->sprite(I::FrozenBowlCream)->getOpacity(), 255);
    EXPECT_EQ(view->bigBowlContents(1)->getFileName(), "IceCreamView_BigBowlCream1.png");
    EXPECT_EQ(view->node(I::BigBowl)->getPosition(), IceCreamView::kBigBowlAfterFreezer);
    EXPECT_TRUE(view->node(I::BigBowl)->isVisible());
    // frozenBowlOut() only drags and waits, so the station has shut the door by itself after the
    // bowl left.
    EXPECT_EQ(door()->getFileName(), Appliance::kDoorClosed);
    EXPECT_EQ(view->sprite(I::Plate)->getPosition(), Vec2(608, 232));

    // Kept only to compare addresses: IceCreamEntry pointing elsewhere is how the test notices
    // that a new popup has opened.
    PopupEntry* opening = IceCreamEntry;
    double served = 0;
    for (int n = 1; n <= 3; ++n) {
        // The 1.1 s rest after the first two balls outlasts the 1 s touch hold that a serve
        // starts. The third gets no rest, so the clock is still short of the popup, due 2 s after
        // the serve.
        served = scoopBall(n, n < 3 ? 1.1 : 0);
        ASSERT_TRUE(view->ball(n)->isVisible()) << "ball " << n;
        EXPECT_TRUE(view->scoopMark(n)->isVisible()) << "ball " << n;
        EXPECT_EQ(view->ballCount, n + 1);
    }
    EXPECT_EQ(view->sprite(I::Scoop)->getPosition(), IceCreamView::kScoopAway);
    // advance() takes a wait, so the current time is subtracted from the wanted one. With a serve
    // at 50 s, the two checks fall at about 51.97 s and 52.03 s, two frames either side of the
    // popup.
    h->advance(served + 2.0 - 2.0 / 60 - h->time());
    EXPECT_EQ(IceCreamEntry, opening);
    h->advance(served + 2.0 + 2.0 / 60 - h->time());
    ASSERT_NE(IceCreamEntry, opening) << "the popup opens 2 s after the third serve";
    EXPECT_EQ(PopupType, 2);
    EXPECT_EQ(IceCreamEntry->getLocalZOrder(), 101);
    EXPECT_EQ(timesPlayed("ending particle.mp3"), 1);
    EXPECT_EQ(timesPlayed("Puzzle Put.mp3"), 3);
    EXPECT_EQ(timesPlayed("tach.mp3"), 3);
}

// A drop outside the target puts the item back where it waited, as it looked there, and the
// step's hint starts again from it.
TEST_F(IceCreamPlay, ItemsDroppedOutsideGoBackAndTheirHintShowsAgain) {
    // The entries are played in order on one level, each `reach` going on from where the previous
    // drop left things. `item` is called only after `reach`. The cap is listed twice because its
    // way back depends on the stage: to the hob before cooking, to its rest after.
    struct Drop {
        const char* what;
        std::function<void()> reach;
        std::function<const engine::Node*()> item;
        Vec2 nowhere;
        Vec2 back;
        const char* picture;
        int z;  // -1: as it was
    };
    // (The small bowl waits touching the pan, so it has no outside to be dropped in.)
    const std::vector<Drop> drops = {
        {"tool 1", [&] { closeOpeningPopup(); }, [&] { return view->tool(1); }, {1300, 700}, {1090, 400},
         "IceCreamView_ToolThumb1.png", 1},
        {"whisk", [&] { useTool(1), useTool(2); }, [&] { return view->tool(3); }, {200, 700}, {608, 440},
         "IceCreamView_ToolThumb2.png", 3},
        {"cap before cooking", [&] { whiskToTheEnd(3); }, [&] { return view->frame().hobCap(); }, {1300, 700},
         {690, 230}, "Comman_Cap1.png", -1},
        {"cap after cooking",
         [&] { capToRest(), useTool(4), smallBowlIntoPan(), useTool(5), whiskToTheEnd(6); },
         [&] { return view->frame().hobCap(); }, {200, 700}, {408, 84}, "Comman_Cap1.png", -1},
        {"pan", [&] { capBack(); }, [&] { return view->node(I::PanBack); }, {1300, 700}, {966, 400}, nullptr, -1},
    };
    for (const Drop& d : drops) {
        SCOPED_TRACE(d.what);
        d.reach();
        const engine::Node* item = d.item();
        // If the item were not offered, the drag would pick up nothing and the position check
        // below would pass without testing a return.
        ASSERT_EQ(item->getOpacity(), 255);
        dragFromTo(centre(item), d.nowhere);
        EXPECT_TRUE(dragging().empty());
        EXPECT_EQ(item->getPosition(), d.back);
        if (d.picture) {
            // The cast holds because the entries that name a picture are all sprites; the pan is
            // handled as a plain node and leaves the name null.
            EXPECT_EQ(static_cast<const engine::Sprite*>(item)->getFileName(), d.picture);
        }
        if (d.z >= 0) {
            EXPECT_EQ(item->getLocalZOrder(), d.z);
        }
        // The start of the slide shows that the hint belongs to the returned item. It is read one
        // frame in, so it is compared within kFirstFrame and not exactly.
        auto [from, to] = handSlide();
        EXPECT_LT(from.distance(at(item)), kFirstFrame);
        EXPECT_EQ(item->getOpacity(), 255) << "still offered";
    }
}

// Counted moves: only with the wires on the bowl, kept across drags, pictures at 50-300, the
// end at 400 with the finger still down; the sound at most once a second.
TEST_F(IceCreamPlay, WhiskingTheSmallBowlCountsOnlyOnTheBowlAcrossDragsAndEndsAt400) {
    closeOpeningPopup();
    useTool(1);
    useTool(2);
    // aimFor(3) lifts the finger by kProbeBelow, so that the wires and not the finger lie over the
    // middle of the bowl.
    const Vec2 onBowl = aimFor(3);
    // With the finger 300 above the bowl's middle, the wires hang 90 lower, still 210 above it, so
    // none of the 30 moves count.
    whisk(3, 30, at(view->node(I::SmallBowl)) + Vec2{0, 300});
    EXPECT_EQ(view->stirCount, 0) << "wires off the bowl";
    EXPECT_EQ(timesPlayed("pour.mp3"), 0);

    struct Mark {
        int count;
        bool mixture;
        const char* picture;
    };
    // The counts sit on either side of a change where it matters: 49 and 50 for the mixture
    // appearing, 199 and 200 for the third picture, and 399 as the last count before the end.
    const Mark marks[] = {{49, false, "IceCreamView_SmallBowAnim1.png"}, {50, true, "IceCreamView_SmallBowAnim1.png"},
                          {100, true, "IceCreamView_SmallBowAnim2.png"}, {199, true, "IceCreamView_SmallBowAnim2.png"},
                          {200, true, "IceCreamView_SmallBowAnim3.png"}, {300, true, "IceCreamView_SmallBowAnim4.png"},
                          {399, true, "IceCreamView_SmallBowAnim4.png"}};
    auto* mixture = view->sprite(I::SmallBowlMixture);
    for (const Mark& m : marks) {
        // Each mark adds only the missing moves in a drag of its own: 49, then 1, 50, 99, 1, 100
        // and 99. Reaching every mark therefore proves that lifting the whisk does not clear the
        // count.
        whisk(3, m.count - view->stirCount, onBowl);
        // This has to stop the test on a mismatch, because the next drag's length is worked out
        // from stirCount.
        ASSERT_EQ(view->stirCount, m.count);
        EXPECT_EQ(mixture->isVisible(), m.mixture) << m.count;
        EXPECT_EQ(mixture->getFileName(), m.picture) << m.count;
        EXPECT_EQ(view->sprite(I::SmallBowlContents1)->isVisible(), !m.mixture) << m.count;
        EXPECT_EQ(view->tool(3)->getPosition(), IceCreamView::kTools[2].home) << "back after each drag";
    }
    // From 399, the first of these five moves is the 400th: it clears the count and ends the drag.
    // The other four find no tool in hand, so the count stays 0 although the finger is still down
    // and moving.
    whisk(3, 5, onBowl, false);
    EXPECT_EQ(view->stirCount, 0) << "reset on the 400th";
    EXPECT_EQ(view->toolDrag, 0);
    EXPECT_EQ(mixture->getFileName(), "IceCreamView_SmallBowAnim5.png");
    EXPECT_EQ(view->tool(3)->getOpacity(), 254);
    h->touchUp(onBowl);
    // The bowl needs this time to reach its waiting place and the cap to be offered;
    // whiskToTheEnd() waits 2.2 s for the same reason.
    h->advance(2.1);
    EXPECT_EQ(view->node(I::SmallBowl)->getPosition(), IceCreamView::kSmallBowlWaits);
    EXPECT_EQ(view->frame().hobCap()->getOpacity(), 255);

    // The 400 counted moves, one a frame at 60 frames a second, last about 6.7 s, so sounds a
    // second apart fit in while one for every move would not.
    expectPlayedApart("pour.mp3", 5, 1.0);
}

// The pan's whisk counts where its wires meet the stirring zone; the hint shows that place,
// not the pan's middle (where the wires would hang 90 below, outside the zone).
TEST_F(IceCreamPlay, ThePanWhiskHintEndsWhereTheWhiskingCounts) {
    playThroughSmallBowl();
    capToRest();
    useTool(4);
    smallBowlIntoPan();
    useTool(5);
    ASSERT_EQ(view->tool(6)->getOpacity(), 255);
    // Step 4 serves tools 4 to 6 and shows the one on offer, which is why tool 6 has to be at 255
    // first.
    view->ShowHint(4);
    auto [from, to] = handSlide();
    EXPECT_LT(from.distance(at(view->tool(6))), kFirstFrame);

    whisk(6, 40, at(view->node(I::PanBack)));
    EXPECT_EQ(view->stirCount, 0) << "the pan's middle is not where moves count";
    // The whisking follows the place the hand reached and not aimFor(6), so the hint itself is put
    // to the test: all 40 moves must count there.
    whisk(6, 40, to);
    EXPECT_EQ(view->stirCount, 40) << "a child following the hand whisks";
    // 40 moves are already counted, so these 360 bring the total to 400. The drag must end there
    // with the finger still down.
    whisk(6, 360, to, false);
    EXPECT_EQ(view->toolDrag, 0);
    EXPECT_EQ(view->panContents(1)->getFileName(), "IceCreamView_PanItemAnim4.png");
    EXPECT_FALSE(view->panContents(2)->isVisible());
    // The end of the whisking puts out the fire and sets hobUsed with no further wait, while the
    // bubbles still show.
    EXPECT_FALSE(view->frame().hobFire()->isVisible());
    EXPECT_TRUE(view->sprite(I::PanBubbles)->isVisible());
    EXPECT_TRUE(view->hobUsed);
}

// Before cooking the cap is accepted only on its rest, after only on the hob.
TEST_F(IceCreamPlay, TheCapGoesToItsRestFirstAndBackOnTheHobOnceThePanHasCooked) {
    playThroughSmallBowl();
    auto* cap = view->frame().hobCap();
    // The cap sits at (690, 230), so this drag lifts it by only 30 and drops it over the hob it
    // came from.
    dragFromTo(centre(cap), Vec2{690, 260});
    // An accepted drop would take the cap to 254, as capBack() does below; staying at 255 means it
    // was refused and is still offered.
    EXPECT_EQ(cap->getOpacity(), 255) << "the hob does not take it yet";
    capToRest();
    EXPECT_EQ(cap->getPosition(), Vec2(408, 84));
    EXPECT_EQ(cap->getFileName(), "Comman_Cap2.png");
    EXPECT_TRUE(view->frame().hobFire()->isVisible());
    // Putting the cap on its rest also brings in the pan, which had waited at y -900, so tool 4
    // has something to be dropped on.
    EXPECT_EQ(view->node(I::PanBack)->getPosition(), Vec2(774, 248));
    useTool(4);
    smallBowlIntoPan();
    useTool(5);
    whiskToTheEnd(6);
    // The drop point is only 10 above the rest's own place, so a refusal comes from the stage of
    // the level and not from a poor aim.
    dragFromTo(centre(cap), Vec2{408, 84} + Vec2{0, 10});
    EXPECT_EQ(cap->getOpacity(), 255) << "the rest does not take it any more";
    EXPECT_EQ(cap->getFileName(), "Comman_Cap1.png") << "a failed drop at the rest shows the first cap";
    capBack();
    EXPECT_EQ(cap->getPosition(), Vec2(690, 230));
    EXPECT_EQ(cap->getOpacity(), 254);
    EXPECT_EQ(view->node(I::BigBowl)->getPosition(), IceCreamView::kBigBowlWaits);
    EXPECT_EQ(view->node(I::PanBack)->getOpacity(), 255);
}

// Plays the steps of playThroughMixer() one by one, because that helper waits 7.1 s after the
// mixer is dropped and would run past everything checked here.
TEST_F(IceCreamPlay, TheHandMixerWhirsBobsAndStopsItsLoopAfterSixSeconds) {
    playThroughPan();
    capBack();
    panIntoBigBowl();
    useTool(7);
    useTool(8);
    auto* mixer = view->tool(9);
    // `taken` is the zero point for the six-second check further down, whatever time the samples
    // in between use up.
    double taken = dragFromTo(centre(mixer), aimFor(9));
    ASSERT_GT(taken, 0);
    EXPECT_EQ(mixer->getPositionX(), 694);
    EXPECT_EQ(timesPlayed("blender.mp3"), 1);
    // Looks up the first blender effect in the event log and gives its loop flag; with no such
    // event the answer is false.
    auto looping = [] {
        for (const auto& e : engine::EventLog::instance().events())
            if (e.type == "effect" && e.fields.value("file", "") == "blender.mp3") return e.fields.value("loop", false);
        return false;
    };
    EXPECT_TRUE(looping());
    // Sets keep only distinct values, so their sizes tell whether anything changed. The 20
    // samples, 0.15 s apart, cover 3 s and stay well inside the six seconds of mixing.
    std::set<float> heights;
    std::set<std::string> frames;
    for (int k = 0; k < 20; ++k) {
        h->advance(0.15);
        heights.insert(mixer->getPositionY());
        frames.insert(mixer->getFileName());
    }
    EXPECT_GT(heights.size(), 3u) << "it bobs";
    // The set is sorted, so its first element is the lowest height seen.
    EXPECT_LE(*heights.begin(), 452);
    EXPECT_TRUE(frames.contains("DonutView_UseToo10_1.png") && frames.contains("DonutView_UseToo10_2.png"));
    EXPECT_EQ(view->bigBowlContents(1)->getFileName(), "IceCreamView_BigBowlAnim5.png");
    EXPECT_FALSE(view->bigBowlContents(2)->isVisible());
    // Waits up to 6.05 s after the mixer was taken, just past the end of the mixing, when its
    // resting picture must be back.
    h->advance(taken + 6.05 - h->time());
    EXPECT_EQ(mixer->getFileName(), "DonutView_UseToo10.png");
    bool stopped = false;
    // The stop is logged as an effect event whose action is stopAll, so the search goes by action
    // and not by the sound's name.
    for (const auto& e : engine::EventLog::instance().events())
        stopped = stopped || (e.type == "effect" && e.fields.value("action", "") == "stopAll");
    EXPECT_TRUE(stopped);
    // The door is offered only after a further pause: still 254 at 6.05 s and 255 by 7.05 s, which
    // is why the helpers wait 7.1 s after the mixer.
    EXPECT_EQ(door()->getOpacity(), 254);
    h->advance(1.0);
    EXPECT_EQ(door()->getOpacity(), 255);
    EXPECT_EQ(IceCreamView_Hint->hand->getPosition(), at(door())) << "the tap hand on the door";
}

// Open, in, close (the switch is offered; the hand moves there alone), switch, 5.7 s, open.
TEST_F(IceCreamPlay, TheFreezerCycleFreezesTheBowlAndTheHandNeverPulsesTwice) {
    playThroughMixer();
    tapOn(door());
    EXPECT_EQ(door()->getFileName(), Appliance::kDoorOpen);
    EXPECT_EQ(door()->getPosition(), Vec2(536, 538));
    EXPECT_EQ(view->node(I::BigBowl)->getOpacity(), 255);
    bigBowlIntoFreezer();
    // The door has a third state here: 253 while it stands open with the bowl inside, waiting for
    // the tap that closes it.
    EXPECT_EQ(door()->getOpacity(), 253);
    EXPECT_TRUE(view->node(I::FrozenBowl)->isVisible());
    EXPECT_FALSE(view->node(I::BigBowl)->isVisible());
    // Gives the hand time to be pulsing on the door, so that the next tap has a running pulse to
    // replace.
    h->advance(0.5);
    auto* hand = IceCreamView_Hint->hand;
    ASSERT_EQ(hand->getNumberOfRunningActions(), 1u);

    tapOn(door());
    EXPECT_EQ(door()->getFileName(), Appliance::kDoorClosed);
    EXPECT_EQ(view->freezer().switchSprite()->getOpacity(), 255);
    EXPECT_EQ(hand->getPosition(), at(view->freezer().switchSprite()));
    // Were the switch's pulse started on top of the door's, two actions would be running on the
    // hand.
    EXPECT_EQ(hand->getNumberOfRunningActions(), 1u) << "the door's pulse was hidden first";

    // With no wait after the tap, t0 marks the start of the freezing; freeze() would run 5.8 s on
    // and miss the states in between.
    tapOn(view->freezer().switchSprite(), 0);
    const double t0 = h->time();
    h->advance(2.1);
    // The change of picture is complete by 2.1 s, long before `frozen` is set, so the look of the
    // bowl does not tell that it is ready.
    EXPECT_EQ(view->sprite(I::FrozenBowlMixture)->getOpacity(), 0);
    EXPECT_EQ(view->sprite(I::FrozenBowlCream)->getOpacity(), 255);
    EXPECT_FALSE(view->frozen);
    h->advance(t0 + 5.75 - h->time());
    EXPECT_TRUE(view->frozen);
    EXPECT_EQ(door()->getOpacity(), 255);
    EXPECT_EQ(hand->getPosition(), at(door()));
    EXPECT_EQ(timesPlayed("ClockSound.mp3"), 1);
    EXPECT_EQ(timesPlayed("ovenend.mp3"), 1);
    EXPECT_EQ(timesPlayed("p10_door_open.mp3"), 2);

    tapOn(door());
    EXPECT_EQ(view->node(I::FrozenBowl)->getOpacity(), 255);
    EXPECT_EQ(view->node(I::BigBowl)->getOpacity(), 254) << "frozen: the frozen bowl is offered instead";
    // This drop misses the big bowl, so the frozen bowl must return to its place in the freezer
    // and to its old depth.
    dragFromTo(centre(view->node(I::FrozenBowl)), {600, 700});
    EXPECT_EQ(view->node(I::FrozenBowl)->getPosition(), IceCreamView::kFrozenBowlAt);
    EXPECT_EQ(view->node(I::FrozenBowl)->getLocalZOrder(), 0);
}

// One drag fills and serves: the finger that filled the scoop carries it on once it settled.
TEST_F(IceCreamPlay, OneDragFillsTheScoopAndServesTheBall) {
    playToScoops();
    auto* scoop = view->sprite(I::Scoop);
    takeScoopToTheBowl();
    // For the scoop, 254 means full and 255 empty, unlike the tools, where 255 marks the one on
    // offer.
    ASSERT_EQ(scoop->getOpacity(), 254) << "filled";
    EXPECT_EQ(view->scoopDrag, 1);
    // Held for 0.7 s: the moves wait, and no new touch reaches the station.
    const Vec2 ball = at(view->ball(1));
    h->touchMove(ball);
    // 0.3 s lies inside the 0.7 s hold, and the further 0.45 s brings the total to 0.75 s, just
    // past it.
    h->advance(0.3);
    EXPECT_FALSE(view->ball(1)->isVisible());
    EXPECT_EQ(scoop->getFileName(), "IceCreamView_ToolThumb5_1.png");
    // The mark appears when the scoop is filled, before the ball itself shows on the plate.
    EXPECT_TRUE(view->scoopMark(1)->isVisible());
    h->advance(0.45);
    // The end of the hold serves nothing by itself. A serve needs a move, so the finger shifts by
    // 2 over the ball's place.
    h->touchMove(ball + Vec2{2, 0});
    h->step();
    EXPECT_TRUE(view->ball(1)->isVisible()) << "the same finger served after the hold";
    EXPECT_EQ(view->ballCount, 2);
    EXPECT_EQ(view->scoopDrag, 0);
    EXPECT_FALSE(Director::instance().getEventDispatcher().isEnabled()) << "1 s hold after a serve";
    h->touchUp(ball);
    h->advance(1.05);
    EXPECT_TRUE(Director::instance().getEventDispatcher().isEnabled());
    EXPECT_EQ(scoop->getPosition(), IceCreamView::kScoopWaits);
}

// A finger lifted while the full scoop settles lets go of it: it rests beside the bowl, the
// arrow shows the plate, and the next touch elsewhere carries nothing.
TEST_F(IceCreamPlay, AFingerLiftedDuringTheHoldReleasesTheScoop) {
    playToScoops();
    auto* scoop = view->sprite(I::Scoop);
    takeScoopToTheBowl();
    ASSERT_EQ(scoop->getOpacity(), 254);
    // Lifts the finger right after the fill, while touches are held, which is the case where a
    // scoop could stay attached to a finger that is gone.
    h->touchUp(at(view->node(I::BigBowl)));
    h->step();
    EXPECT_EQ(view->scoopDrag, 0);
    EXPECT_EQ(scoop->getPosition(), IceCreamView::kFullScoopRests);
    EXPECT_TRUE(IceCreamView_Hint->arrow->isVisible());

    // Outlasts the 0.7 s hold, so the next drag really reaches the station and its lack of effect
    // means something.
    h->advance(1.0);
    dragFromTo({300, 650}, at(view->ball(1)));
    EXPECT_EQ(scoop->getPosition(), IceCreamView::kFullScoopRests) << "nothing stuck to the finger";
    EXPECT_FALSE(view->ball(1)->isVisible());
    // Taken again, the full scoop serves.
    dragFromTo(centre(scoop), at(view->ball(1)));
    // The scoop went straight from its rest to the plate, so it had kept its filling and did not
    // need the big bowl again.
    EXPECT_TRUE(view->ball(1)->isVisible());
    EXPECT_EQ(view->ballCount, 2);
}

// The scoop is taken only once it has come in, and not after the third ball: touches where it
// waits off screen (outside the design area) do nothing before and after.
TEST_F(IceCreamPlay, TheScoopCannotBeTakenBeforeItComesInOrAfterTheThirdBall) {
    playThroughMixer();
    tapOn(door());
    // The big bowl stands on the hob, open to an early scoop.
    dragFromTo(IceCreamView::kScoopAway, at(view->node(I::BigBowl)));
    EXPECT_EQ(view->sprite(I::Scoop)->getPosition(), IceCreamView::kScoopAway);
    EXPECT_EQ(view->sprite(I::Scoop)->getOpacity(), 255);
    EXPECT_FALSE(view->scoopMark(1)->isVisible()) << "no ball was filled";
    // tach.mp3 goes with filling the scoop, once for each ball, so silence confirms that the early
    // drag took nothing.
    EXPECT_EQ(timesPlayed("tach.mp3"), 0);
    bigBowlIntoFreezer();
    freeze();
    tapOn(door());
    frozenBowlOut();
    for (int n = 1; n <= 3; ++n) scoopBall(n);
    ASSERT_EQ(view->ballCount, 4);
    h->advance(0.5);
    // Tries the scoop's waiting point and two places around it, (1450, 306) and (1560, 426), since
    // a touch need not land on its middle to take it.
    for (Vec2 from : {IceCreamView::kScoopAway, Vec2{1450, 306}, Vec2{1500, 306} + Vec2{60, 120}}) {
        dragFromTo(from, at(view->node(I::BigBowl)));
        EXPECT_EQ(view->scoopDrag, 0);
        EXPECT_EQ(view->ballCount, 4);
        // A fill would have turned the scoop to 254, so 255 shows that passing over the big bowl
        // did nothing.
        EXPECT_EQ(view->sprite(I::Scoop)->getOpacity(), 255);
    }
    EXPECT_EQ(timesPlayed("tach.mp3"), 3);
}

// Where each hint's hand starts and where it slides to; other step numbers show nothing.
TEST_F(IceCreamPlay, ShowHintSlidesTheHandFromEachStepsItemToItsTarget) {
    closeOpeningPopup();
    // Each row gives a step number, the node the hand starts from and the one it ends at; two
    // nulls mean that nothing may show. Apart from the tool steps, the item need not be on offer
    // yet: step 5 is asked for while the pan still waits at y -900.
    const std::vector<Hint> hints = {
        {1, view->tool(1), view->node(I::SmallBowl)},
        {2, view->frame().hobCap(), view->node(I::CapRest)},
        {3, view->node(I::SmallBowl), view->node(I::PanBack)},
        {5, view->node(I::PanBack), view->node(I::BigBowl)},
        {7, view->node(I::BigBowl), door()},
        {9, view->node(I::FrozenBowl), view->node(I::BigBowl)},
        {10, view->sprite(I::Scoop), view->node(I::BigBowl)},
        {4, nullptr, nullptr},   // no tool of 4-6 offered yet
        {12, nullptr, nullptr},  // no tool of 7-9 offered yet
        {6, nullptr, nullptr},
        {8, nullptr, nullptr},
        {11, nullptr, nullptr},
    };
    expectHintSlides(IceCreamView_Hint, hints);
}

TEST_F(IceCreamPlay, HoldTouchRunsOnTheStationLayer) {
    auto& dispatcher = Director::instance().getEventDispatcher();
    size_t before = view->getNumberOfRunningActions();
    view->HoldTouch(0.5f);
    EXPECT_FALSE(dispatcher.isEnabled());
    // The hold's timer is one action on the station itself, so touches come back only as long as
    // the station's actions keep running.
    EXPECT_EQ(view->getNumberOfRunningActions(), before + 1);
    // One frame more than the hold, so that the timer has surely run out when the dispatcher is
    // checked.
    h->advance(0.5 + 1.0 / 60);
    EXPECT_TRUE(dispatcher.isEnabled());
}
