// The donut station played by touch alone, from the opening card to the decoration of dish 2.
#include <algorithm>
#include <cmath>
#include <functional>

#include "donut_play.h"
#include "engine/input/EventDispatcher.h"
#include "engine/particles/ParticleSystem.h"
#include "screens/PopupEntry.h"
#include "screens/SettingPanel.h"

using engine::Director;
using engine::Vec2;
using Set = std::set<std::string>;

namespace {

// Compares by content, since `file` is a std::string, so a name equal to an entry of kPraiseVoices
// matches whichever copy of the text it holds. A file that is not in the table gives false.
bool isVoice(const std::string& file) {
    return std::find_if(std::begin(kPraiseVoices), std::end(kPraiseVoices),
                        [&](const char* v) { return file == v; }) != std::end(kPraiseVoices);
}

}  // namespace

// Reads the station before any time passes or any touch is made, so the values are those of the
// layout alone. A deliberate change to the layout has to be made in this table as well.
TEST_F(DonutPlay, TheKitchenAndTheObjectsStartAsLaidOut) {
    const StationFrame& f = view->frame();
    EXPECT_EQ(f.hobCap()->getPosition(), Vec2(382, 78));
    EXPECT_EQ(f.hobCap()->getOpacity(), 254);
    EXPECT_FALSE(f.hobFire()->isVisible());
    EXPECT_EQ(Donut_Hint->getLocalZOrder(), 100);
    EXPECT_EQ(DonatSetting->getLocalZOrder(), 100);
    EXPECT_EQ(DonutEntry->getLocalZOrder(), 101);
    EXPECT_EQ(PopupType, 1);

    // One expected node. The parent is checked along with the place because a child's position is
    // relative to its parent: the heap's (76, 64) counts from the scoop, not from the layer.
    struct Row {
        const char* what;
        const engine::Node* node;
        const engine::Node* parent;
        Vec2 at;
        int z;
        float scale;
        int opacity;
        bool visible;
    };
    // Typed as a plain Node so that the rows can compare it directly with getParent().
    const engine::Node* layer = view;
    const Row rows[] = {
        {"bowl back", view->node(D::BowlBack), layer, {690, 268}, 0, 1, 254, true},
        {"bowl contents 6", view->bowlContents(6), view->node(D::BowlBack), {134, 150}, 0, 0, 255, true},
        {"spoon in the bowl", view->node(D::SpoonInBowl), view->node(D::BowlFront), {128, 108}, 0, 1, 255, false},
        {"thumb 1", view->toolThumb(1), layer, {940, 442}, 0, 0, 255, true},
        {"thumb 11", view->toolThumb(11), layer, {1184, 228}, 0, 0, 254, true},
        {"mixer", view->toolInUse(10), layer, {986, 368}, 0, 0, 255, false},
        {"scoop's heap", view->node(D::Tool1Extra), view->toolInUse(1), {76, 64}, 0, 1, 255, true},
        {"salt", view->saltParticles(), view->toolInUse(7), {40, 12}, 20, 1, 255, true},
        {"egg drop 3", view->eggDrop(3), layer, {696, 354}, 20, 0, 255, true},
        {"dough ball", view->node(D::DoughBall), layer, {918, 488}, 0, 1, 254, false},
        {"cutter", view->node(D::Cutter), layer, {1062, 402}, 15, 0, 254, true},
        {"knob spot", view->node(D::KnobSpot), layer, {386, 68}, 5, 1, 255, false},
        {"pan", view->node(D::PanBack), layer, {782, -900}, 0, 1, 255, true},
        {"ring on turner", view->node(D::RingOnTurner), view->node(D::TurnerInUse), {238, 38}, 0, 0.8f, 255, false},
        {"turner", view->node(D::Turner), layer, {-900, 252}, 20, 1, 255, true},
        {"smoke", view->node(D::PanSmoke), view->node(D::PanBack), {146, 164}, 0, 1, 255, false},
    };
    // The opacities 254 and 255 look alike on screen but are not interchangeable. A thumb on offer
    // has 255 and one that is not has 254, so thumb 1 and thumb 11 differ here although both still
    // have scale 0.
    for (const Row& r : rows) {
        // All rows share the same expectations, so without the trace a failure would not tell
        // which object is wrong.
        SCOPED_TRACE(r.what);
        EXPECT_EQ(r.node->getParent(), r.parent);
        EXPECT_EQ(r.node->getPosition(), r.at);
        EXPECT_EQ(r.node->getLocalZOrder(), r.z);
        // Only the x scale is compared here; the flour stream, which is stretched in height, gets
        // its own check of the y scale below.
        EXPECT_EQ(r.node->getScaleX(), r.scale);
        EXPECT_EQ(r.node->getOpacity(), r.opacity);
        EXPECT_EQ(r.node->isVisible(), r.visible);
    }
    EXPECT_EQ(view->toolInUse(11)->getFileName(), "DonutView_ToolThumb11.png");
    EXPECT_EQ(view->saltParticles()->getRotation(), -30);
    EXPECT_EQ(view->node(D::FlourStream)->getScaleY(), 1.5f);
}

TEST_F(DonutPlay, NothingCanBePickedBeforeTheFirstToolPopsInAt0_6Seconds) {
    h->advance(0.5);
    EXPECT_EQ(view->toolThumb(1)->getScaleX(), 0);
    EXPECT_EQ(Donut_Hint->hand->getPosition(), Hand_Indication::kParked) << "no hint yet";
    DonutEntry->removeFromParent();  // the opening card would take the touch
    EXPECT_TRUE(pickable().empty());
    // Advances to a fixed moment on the game clock, 0.8 s plus one frame, rather than by a fixed
    // amount. If the clock stands at 0.5, this adds about 0.317 s, and time spent by the checks
    // above cannot shift the moment.
    h->advance(0.8 + 1.0 / 60 - h->time());
    EXPECT_EQ(view->toolThumb(1)->getScaleX(), 1);
    EXPECT_EQ(timesPlayed("pop_up_open 2.mp3"), 1);
    EXPECT_TRUE(handSetOffFrom(D::kThumb1At)) << "the hand starts on the first tool";
    EXPECT_EQ(pickable(), Set{"tool1"});
}

// The whole level, checking after every step which item the next touch can pick.
TEST_F(DonutPlay, EachStepOffersExactlyTheNextItemUpToTheDecorationOfDishTwo) {
    // Each stage holds a name, the action that plays it and the set of items that must be pickable
    // afterwards. The actions only run inside expectEachStageOffers, in order, and each starts
    // from the state the one before it left.
    std::vector<Stage> stages = {{"opening card", [&] { closeOpeningPopup(); }, {"tool1"}}};
    // `i` is captured by value because the actions run after this loop has ended. Tool 10 expects
    // tool 11; tool 11 itself stands in the next list, because the bowl follows it and not a
    // twelfth tool.
    for (int i = 1; i <= 10; ++i)
        stages.push_back({"tool", [&, i] { useTool(i); }, {"tool" + std::to_string(i + 1)}});
    // The ring is expected twice, first to go from the board to the tray and again to go from the
    // tray to the pan once the hob is lit.
    const std::vector<Stage> rest = {
        {"spoon in", [&] { useTool(11); }, {"bowl"}},
        {"spoon out", [&] { takeSpoonOut(); }, {"dough"}},
        {"dough on board", [&] { doughToBoard(); }, {"pin"}},
        {"rolled", [&] { rollFlat(); }, {"cutter"}},
        {"cut", [&] { cut(); }, {"ring"}},
        {"ring on tray", [&] { ringToTray(); }, {"knob"}},
        {"hob on", [&] { turnKnob(); }, {"ring"}},
        {"ring in pan", [&] { ringToPan(); }, {"turner"}},
    };
    stages.insert(stages.end(), rest.begin(), rest.end());
    // A fatal assertion inside a helper only leaves that helper. The wrapper ends this test too,
    // so the checks below never run on a station that is stuck halfway.
    ASSERT_NO_FATAL_FAILURE(expectEachStageOffers(stages));
    EXPECT_EQ(view->rollCount, 200);
    EXPECT_TRUE(view->fryingParticles()->isActive());
    EXPECT_TRUE(view->node(D::PanSmoke)->isVisible());

    // DonutEntry is a shared pointer variable that the ending popup takes over. The old value is
    // kept only to be compared with, and must not be dereferenced once the opening card has
    // closed.
    PopupEntry* opening = DonutEntry;
    double served = serveWhereTheArrowPoints();
    // serveWhereTheArrowPoints gives -1 if the turner was still held at the arrow, which would
    // make the times below meaningless.
    ASSERT_GT(served, 0);
    EXPECT_TRUE(view->node(D::FriedRingOnTray)->isVisible());
    EXPECT_EQ(view->node(D::FriedRingOnTray)->getScaleX(), 0.8f);
    EXPECT_TRUE(pickable().empty());
    // Stops two frames short of the 2 s, and the next advance goes to two frames past them, so the
    // popup must appear within that window of four frames. Subtracting h->time() takes out the
    // frames already spent on lifting the finger and on pickable().
    h->advance(served + 2.0 - 2.0 / 60 - h->time());
    EXPECT_EQ(DonutEntry, opening) << "the popup waits 2 s after the ring is served";
    h->advance(served + 2.0 + 2.0 / 60 - h->time());
    ASSERT_NE(DonutEntry, opening);
    EXPECT_EQ(PopupType, 2);
    EXPECT_EQ(DonutEntry->getParent(), view);
    EXPECT_EQ(DonutEntry->getLocalZOrder(), 101);
    EXPECT_EQ(timesPlayed("ending particle.mp3"), 1);

    h->advance(2.0);
    h->tap(centre(DonutEntry->goButton));
    h->advance(0.7 + 1.2);
    EXPECT_EQ(h->sceneClass(), "DecorationView");
    EXPECT_EQ(DecorationViewNo, 2);
}

// Each tool lands at its own place with its picture and sound, pours, and leaves.
TEST_F(DonutPlay, EachToolPoursFromItsPlaceWithItsSoundAndLeaves) {
    closeOpeningPopup();
    // What one tool must do. The stream's slot and place go together, and `left` is nullptr when
    // the tool keeps its pouring picture as it goes.
    struct Use {
        int tool;
        Vec2 at;
        const char* picture;
        const char* sound;
        int stream;       // slot, or -1
        Vec2 streamAt;    // where the stream pours from
        int contents;     // bowl contents that grow in, or 0
        const char* left; // its picture as it goes, or nullptr
    };
    // The rows must stay in tool order, as each tool is offered only after the one before it has
    // been used. Tools 2, 3 and 4 share one flour stream that moves to a new place for each, and
    // tools 3, 4 and 7 add no new contents to the bowl.
    const Use uses[] = {
        {1, {804, 522}, "DonutView_UseToo1_1.png", "flourPouring.mp3", -1, {}, 1, nullptr},
        {2, {590, 428}, "DonutView_UseToo2_1.png", "flour pour.mp3", D::FlourStream, {674, 346}, 2,
         "DonutView_UseToo2.png"},
        {3, {732, 446}, "DonutView_UseToo3_1.png", "flour pour.mp3", D::FlourStream, {690, 356}, 0,
         "DonutView_UseToo3.png"},
        {4, {732, 446}, "DonutView_UseToo4_1.png", "flour pour.mp3", D::FlourStream, {712, 350}, 0,
         "DonutView_UseToo4.png"},
        {5, {784, 578}, "DonutView_UseToo5_1.png", "oil  pour.mp3", D::OilStream5, {700, 388}, 3,
         "DonutView_UseToo5.png"},
        {6, {796, 502}, "DonutView_UseToo6_1.png", "oil  pour.mp3", D::OilStream6, {696, 356}, 4,
         "DonutView_UseToo6.png"},
        {7, {720, 498}, "DonutView_UseToo7_1.png", "salt.mp3", -1, {}, 0, "DonutView_UseToo7.png"},
        {8, {788, 544}, "DonutView_UseToo8_1.png", "oil  pour.mp3", D::OilStream8, {692, 378}, 5,
         "DonutView_UseToo8.png"},
        {9, {752, 404}, "DonutView_UseToo9_1.png", "drop.mp3", -1, {}, 6, "DonutView_UseToo9.png"},
    };
    for (const Use& u : uses) {
        SCOPED_TRACE(u.tool);
        auto* tool = view->toolInUse(u.tool);
        // Some sounds belong to several tools, such as the flour sound of tools 2, 3 and 4, so the
        // check further down asks for an increase over this count and not for a fixed total.
        int soundsBefore = timesPlayed(u.sound);
        // Drags directly instead of calling useTool, which would wait until the tool had already
        // gone.
        double taken = dragFromTo(centre(view->toolThumb(u.tool)), bowl());
        ASSERT_GT(taken, 0);
        EXPECT_EQ(tool->getPosition().x, u.at.x);
        // Height has a tolerance of 50 only for tool 7, which is already moving. For the others
        // the tolerance is 0, which makes this an exact match.
        EXPECT_NEAR(tool->getPosition().y, u.at.y, u.tool == 7 ? 50 : 0) << "the shaker already shakes";
        EXPECT_EQ(tool->getFileName(), u.picture);
        EXPECT_EQ(view->toolThumb(u.tool)->getOpacity(), 254);
        EXPECT_FALSE(view->toolThumb(u.tool)->isVisible());
        if (u.tool == 1) {
            EXPECT_TRUE(view->sugarParticles()->isActive());
        }
        if (u.tool == 7) {
            EXPECT_TRUE(view->saltParticles()->isActive());
        }
        // Both branches take 1.9 s in all (0.3 + 1.6 with a stream), so the checks after them see
        // each tool at the same point of its pour.
        if (u.stream >= 0) {
            auto* stream = view->sprite(u.stream);
            EXPECT_EQ(stream->getPosition(), u.streamAt);
            h->advance(0.3);
            EXPECT_TRUE(stream->isVisible()) << "the stream pours after 0.2 s";
            h->advance(1.6);
            EXPECT_FALSE(stream->isVisible()) << "and stops after four turns of its pictures";
        } else {
            h->advance(1.9);
        }
        EXPECT_GT(timesPlayed(u.sound), soundsBefore);
        if (u.contents) {
            EXPECT_GT(view->bowlContents(u.contents)->getScaleX(), 0);
        }
        h->advance(1.2);  // 3.1 s: the tool has begun to leave
        EXPECT_EQ(tool->getFileName(), u.left ? u.left : u.picture);
        h->advance(1.0);
        // Tools may leave by either side, so the right and the left edge both count.
        EXPECT_TRUE(tool->getPositionX() > 1400 || tool->getPositionX() < 0) << "gone off screen";
        if (u.contents) {
            EXPECT_EQ(view->bowlContents(u.contents)->getScaleX(), 1);
        }
        // 4.1 s have passed since the drag (1.9 + 1.2 + 1.0), and this waits out the rest of
        // kToolNext. Tool 5 needs another 0.2 s; tool 1 has only 3.3 s, and max turns its -0.8
        // into no wait.
        h->advance(std::max(0.0, kToolNext[u.tool] - 4.1));
        EXPECT_EQ(view->toolThumb(u.tool + 1)->getOpacity(), 255);
        EXPECT_EQ(view->toolThumb(u.tool + 1)->getScaleX(), 1);
    }
    EXPECT_FALSE(view->sugarParticles()->isActive()) << "the sugar stops when the scoop leaves";
    EXPECT_EQ(timesPlayed("salt.mp3"), 1 + 3) << "once on landing and at each of three shakes";
    EXPECT_EQ(timesPlayed("drop.mp3"), 3) << "one for each egg";
    for (int k = 1; k <= 3; ++k) EXPECT_FALSE(view->eggDrop(k)->isVisible());
}

// The mixer: its loop runs until it leaves 6 s later and then only that loop stops, so the
// praise that starts in the same instant is heard; the mixer keeps its bob as it goes.
TEST_F(DonutPlay, TheMixerStopsOnlyItsOwnSoundSoItsPraiseIsHeard) {
    closeOpeningPopup();
    useTools(9);
    double taken = dragFromTo(centre(view->toolThumb(10)), bowl());
    ASSERT_GT(taken, 0);
    auto* mixer = view->toolInUse(10);
    EXPECT_TRUE(mixer->isVisible());
    EXPECT_TRUE(view->node(D::Batter)->isVisible());
    // The batter takes the place of all six contents at once, so none of them may show through
    // beside it.
    for (int c = 1; c <= 6; ++c) EXPECT_FALSE(view->bowlContents(c)->isVisible()) << c;

    std::vector<Effect> all = effects();
    auto loop = std::find_if(all.begin(), all.end(), [](const Effect& e) { return e.file == "blender.mp3"; });
    // Ends the test if the loop was never played, as the iterator is dereferenced next. It points
    // into `all`, so it must not be used after `all` is assigned again below.
    ASSERT_NE(loop, all.end());
    EXPECT_TRUE(loop->loop);
    EXPECT_EQ(loop->id, view->blenderSound);

    h->advance(taken + 6.0 + 2.0 / 60 - h->time());
    all = effects();
    // Collects every entry that is not a play, so a call that silenced more than the mixer's loop
    // would show up here as a wrong action, a wrong id or an extra entry.
    std::vector<Effect> stops;
    for (const Effect& e : all)
        if (e.action != "play") stops.push_back(e);
    // Must be fatal, because stops[0] is read right after it.
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].action, "stop");
    EXPECT_EQ(stops[0].id, view->blenderSound);
    EXPECT_NEAR(stops[0].t, taken + 6.0, 1.5 / 60);
    // The mixer's praise burst and its word come in that same instant, after nothing cut them.
    int praised = 0;
    // Half a frame of tolerance admits only sounds from the same frame as the stop; a sound one
    // frame later is already 1/60 s away.
    for (const Effect& e : all)
        if (e.action == "play" && std::abs(e.t - stops[0].t) < 0.5 / 60 &&
            (e.file == "tool_particle.mp3" || isVoice(e.file)))
            ++praised;
    EXPECT_EQ(praised, 2);

    // Leaving, it still bobs: its height keeps changing.
    h->advance(1.5);
    // A set keeps only distinct heights. A mixer that slid out level would leave one entry, while
    // a bobbing one may pass the same height twice, so the check asks for more than 5 out of 20
    // frames.
    std::set<float> heights;
    for (int k = 0; k < 20; ++k) {
        h->step();
        heights.insert(mixer->getPositionY());
    }
    EXPECT_GT(heights.size(), 5u);
    EXPECT_GT(mixer->getPositionX(), 1400);
    h->advance(1.0);
    EXPECT_EQ(view->toolThumb(11)->getOpacity(), 255);
    EXPECT_EQ(view->sprite(D::Batter)->getFileName(), "DonutView_BowlAnim7.png");
}

TEST_F(DonutPlay, AToolDroppedOutsideSnapsHomeAtOnceAndTheHandPointsFromItsThumbAgain) {
    closeOpeningPopup();
    struct Drop {
        int tool;
        int usedBefore;
    };
    // The first tool, one from the middle and the mixer, which is the one that hides when it is
    // not carried. `usedBefore` is the number of tools that must be used up before this one is
    // offered.
    for (const Drop& d : {Drop{1, 0}, Drop{5, 4}, Drop{10, 9}}) {
        SCOPED_TRACE(d.tool);
        // Starts from tool 1 in each pass, but the opacity test skips the thumbs spent in earlier
        // passes. For tool 10, tools 1 to 4 are skipped and 5 to 9 are used.
        for (int i = 1; i <= d.usedBefore; ++i)
            if (view->toolThumb(i)->getOpacity() == 255) useTool(i);
        auto* tool = view->toolInUse(d.tool);
        // Tools count from 1 and the table from 0, hence the minus one.
        Vec2 home = D::kToolHomes[size_t(d.tool - 1)];
        h->touchDown(centre(view->toolThumb(d.tool)));
        h->step();
        EXPECT_TRUE(Donut_Hint->arrow->isVisible()) << "the arrow shows the bowl";
        h->touchMove({1300, 700});
        h->step();
        // The tool rides 60 above the finger: a touch at y 700 puts it at y 760.
        EXPECT_EQ(tool->getPosition(), Vec2(1300, 760));
        h->touchUp({1300, 700});
        h->step();
        EXPECT_EQ(view->toolDrag, 0);
        // Only one frame has passed since the release, so a tool that slid home would still be on
        // its way.
        EXPECT_EQ(tool->getPosition(), home) << "no slide";
        EXPECT_TRUE(view->toolThumb(d.tool)->isVisible());
        EXPECT_EQ(view->toolThumb(d.tool)->getOpacity(), 255);
        EXPECT_FALSE(Donut_Hint->arrow->isVisible());
        EXPECT_TRUE(handSetOffFrom(StationFrame::worldPosition(view->toolThumb(d.tool))));
        if (d.tool == 1) {
            EXPECT_EQ(tool->getFileName(), "DonutView_UseToo1.png");
        }
        EXPECT_EQ(tool->isVisible(), d.tool != 10) << "the mixer shows only while it is carried";
        EXPECT_EQ(pickable(), Set{"tool" + std::to_string(d.tool)});
    }
}

// Rolled moves count only with the pin's press box on the dough, across drags, and the dough
// flattens on the 50th, 100th, 150th and 200th; the rolling sound never restarts within 0.7 s.
TEST_F(DonutPlay, RollingCountsOnlyOnTheDoughAcrossDragsAndEndsAt200) {
    playUpToRolling();
    roll(30, false);
    EXPECT_EQ(view->rollCount, 0) << "moves beside the dough do not count";
    EXPECT_EQ(view->node(D::RollingPin)->getPosition(), D::kRollingPinHome);
    EXPECT_EQ(view->sprite(D::RollingPin)->getFileName(), "DonutView_ToolThumb13.png");

    // A total of counted moves and the picture the dough must show at it. The marks stand in pairs
    // on either side of a change, such as 49 and 50, so a change one move early or late fails.
    struct Mark {
        int count;
        const char* picture;
    };
    const Mark marks[] = {{49, "Aniamtion_01.png"},  {50, "Aniamtion_02.png"},  {99, "Aniamtion_02.png"},
                          {100, "Aniamtion_03.png"}, {149, "Aniamtion_03.png"}, {150, "Aniamtion_04.png"},
                          {199, "Aniamtion_04.png"}};
    auto* dough = view->sprite(D::DoughOnBoard);
    for (const Mark& m : marks) {
        // Rolls only the difference to the next mark, which gives drags of 49, 1, 49, 1, 49, 1 and
        // 49 moves. The assertion after it keeps a miscount from spoiling the length of the next
        // drag.
        roll(m.count - view->rollCount);  // a new drag each time: the count carries over
        ASSERT_EQ(view->rollCount, m.count);
        EXPECT_EQ(dough->getFileName(), m.picture) << m.count;
        EXPECT_EQ(view->node(D::RollingPin)->getPosition(), D::kRollingPinHome) << "back on release";
    }
    // The count stands at 199, so the first of these five moves ends the step and the other four
    // must not raise it above 200. The drag has to end by itself, without a release.
    roll(5, true, false);  // the finger stays down
    EXPECT_EQ(view->rollCount, 200);
    EXPECT_EQ(view->rollingPinDrag, 0);
    EXPECT_EQ(dough->getFileName(), "Aniamtion_05.png");
    EXPECT_EQ(view->node(D::RollingPin)->getOpacity(), 254);
    h->touchUp(dough->getPosition());
    h->advance(1.6);
    EXPECT_GT(view->node(D::RollingPin)->getPositionX(), 1400);
    EXPECT_EQ(view->node(D::Cutter)->getOpacity(), 255);

    expectPlayedApart("reset_sfx.mp3", 2, 0.7);
}

// Every drop outside the target puts the item back and shows the same step's hand again.
TEST_F(DonutPlay, EachItemDroppedOutsideGoesBackAndItsHintShowsAgain) {
    // One item to drop. `before` plays on from where the previous case ended, so the cases depend
    // on their order and cannot be run singly or rearranged.
    struct Case {
        const char* item;
        std::function<void()> before;
        std::function<const engine::Node*()> picked;
        Vec2 home;
        std::function<const engine::Node*()> handFrom;
    };
    // Builds a function that looks the node up when it is called. `slot` is captured by value
    // because it is gone once this outer lambda returns.
    auto node = [&](int slot) { return [this, slot] { return static_cast<const engine::Node*>(view->node(slot)); }; };
    // The bowl's home is (904, 452) and not its starting place (690, 268), because it has moved by
    // the time the spoon is in.
    const Case cases[] = {
        {"bowl", [&] { closeOpeningPopup(); useTools(11); }, node(D::BowlBack), {904, 452}, node(D::BowlBack)},
        {"dough", [&] { takeSpoonOut(); }, node(D::DoughBall), D::kDoughBallHome, node(D::DoughBall)},
        {"cutter", [&] { doughToBoard(); rollFlat(); }, node(D::Cutter), D::kCutterHome, node(D::Cutter)},
        {"ring", [&] { cut(); }, node(D::Ring), D::kRingHome, node(D::Ring)},
        // After the tray, anywhere but the pan returns the ring to the tray.
        {"ring", [&] { ringToTray(); turnKnob(); }, node(D::Ring), D::kRingOnTray, node(D::Ring)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        c.before();
        dragFromTo(centre(c.picked()), {1300, 700});
        EXPECT_TRUE(dragging().empty());
        EXPECT_EQ(c.picked()->getPosition(), c.home);
        EXPECT_FALSE(Donut_Hint->arrow->isVisible());
        EXPECT_TRUE(handSetOffFrom(StationFrame::worldPosition(c.handFrom())));
        // The dropped item must be on offer again and nothing else with it. The next case relies
        // on this, as it begins by playing the same item properly.
        EXPECT_EQ(pickable(), Set{c.item});
    }
}

// Kept as laid out: the cap already touches the knob, so the first move turns the hob on.
TEST_F(DonutPlay, TheKnobTurnsOnTheFirstMoveAndBringsThePan) {
    playUpToRolling();
    rollFlat();
    cut();
    ringToTray();
    h->touchDown(centre(view->frame().hobCap()));
    h->step();
    EXPECT_EQ(view->knobDrag, 1);
    // A move of a single unit is enough, so nothing here depends on where the finger is heading.
    h->touchMove(centre(view->frame().hobCap()) + Vec2{1, 0});
    h->step();
    EXPECT_EQ(view->knobDrag, 0);
    // The cap jumps from its starting place (382, 78) to the place of the knob spot, and no longer
    // follows the finger that is still down.
    EXPECT_EQ(view->frame().hobCap()->getPosition(), Vec2(386, 68));
    EXPECT_TRUE(view->frame().hobFire()->isVisible());
    // Lifting the finger far from the knob must not undo the turn, since the drag has already
    // ended.
    h->touchUp({300, 300});
    h->advance(3.6);
    EXPECT_EQ(view->node(D::PanBack)->getPosition(), Vec2(782, 260));
    EXPECT_TRUE(view->fryingParticles()->isActive());
    EXPECT_EQ(pickable(), Set{"ring"});
}

// The turner is so wide that where the arrow points it still meets the pan; the serve is
// tested on its own, so following the arrow serves the ring.
TEST_F(DonutPlay, FollowingTheTurnersArrowServesTheRing) {
    playUpToTheTurner();
    liftOverPan();
    ASSERT_TRUE(view->node(D::RingOnTurner)->isVisible());
    ASSERT_TRUE(Donut_Hint->arrow->isVisible());
    Vec2 at = arrowFoot();
    // The arrow bounces, so arrowFoot watches it for 30 frames and takes the lowest point, which
    // must lie exactly 40 above the tray.
    EXPECT_EQ(at, StationFrame::worldPosition(view->node(D::Tray)) + Vec2(0, 40));
    h->touchMove(at);
    h->step();
    // Holds the case this test is about: if the turner no longer met the pan here, the serve below
    // would not show that it works in spite of the overlap.
    EXPECT_TRUE(StationFrame::overlaps(view->node(D::TurnerInUse), view->node(D::PanBack)))
        << "at the arrow the turner still meets the pan";
    EXPECT_EQ(view->turnerDrag, 0) << "served while the finger is still down";
    EXPECT_TRUE(view->node(D::FriedRingOnTray)->isVisible());
    EXPECT_FALSE(view->node(D::RingOnTurner)->isVisible());
    EXPECT_FALSE(Donut_Hint->arrow->isVisible());
    EXPECT_EQ(view->node(D::Turner)->getOpacity(), 254);
    h->touchUp(at);
    h->advance(1.5);
    EXPECT_GT(view->node(D::TurnerInUse)->getPositionX(), 1400);
}

TEST_F(DonutPlay, AFailedLiftHidesTheArrowAndTheNextLiftShowsItAgain) {
    playUpToTheTurner();
    liftOverPan();
    ASSERT_TRUE(Donut_Hint->arrow->isVisible());
    // Releases away from the tray with the ring already on the turner. The lift must be undone as
    // a whole: turner back, carried turner hidden, ring in the pan again.
    h->touchUp({300, 650});
    h->step();
    EXPECT_EQ(view->turnerDrag, 0);
    EXPECT_FALSE(Donut_Hint->arrow->isVisible()) << "no arrow bouncing with nothing in hand";
    // Checked as well as the arrow itself, so that the second lift starts from the same state as
    // the first.
    EXPECT_EQ(view->turnerArrowShown, 0);
    EXPECT_TRUE(view->node(D::Turner)->isVisible());
    EXPECT_FALSE(view->node(D::TurnerInUse)->isVisible());
    EXPECT_TRUE(view->node(D::RingInPan)->isVisible());
    EXPECT_TRUE(handSetOffFrom(StationFrame::worldPosition(view->node(D::Turner))));

    liftOverPan();
    EXPECT_TRUE(Donut_Hint->arrow->isVisible()) << "the next lift shows the way again";
    Vec2 at = arrowFoot();
    h->touchMove(at);
    h->step();
    EXPECT_TRUE(view->node(D::FriedRingOnTray)->isVisible());
}

TEST_F(DonutPlay, EveryFinishedStepIsPraisedWithABurstAndVoices) {
    closeOpeningPopup();
    // useTool also waits 3.3 s after the drop, which leaves time for the voice that does not come
    // at once.
    useTool(1);
    EXPECT_EQ(timesPlayed("tool_particle.mp3"), 1);
    EXPECT_EQ(station_play::praiseVoicesPlayed(), 2) << "one with the burst, one at once";
}

// Where each hint's hand starts and where it slides to; other step numbers show nothing.
TEST_F(DonutPlay, ShowHintSlidesTheHandFromEachStepsItemToItsTarget) {
    closeOpeningPopup();
    // Each row gives the step number, the node the hand starts from and the node it slides to; two
    // nullptrs mean no hand. The ring has two steps, 7 to the tray and 9 to the pan, and number 2
    // is a gap in the sequence.
    const std::vector<Hint> hints = {
        {1, view->toolThumb(1), view->node(D::BowlBack)},
        {3, view->node(D::BowlBack), view->toolThumb(11)},
        {4, view->node(D::DoughBall), view->node(D::DoughOnBoard)},
        {5, view->node(D::RollingPin), view->node(D::DoughOnBoard)},
        {6, view->node(D::Cutter), view->node(D::DoughOnBoard)},
        {7, view->node(D::Ring), view->node(D::Tray)},
        {8, view->frame().hobCap(), view->node(D::KnobSpot)},
        {9, view->node(D::Ring), view->node(D::PanBack)},
        {10, view->node(D::Turner), view->node(D::PanBack)},
        {0, nullptr, nullptr},
        {2, nullptr, nullptr},
        {11, nullptr, nullptr},
    };
    expectHintSlides(Donut_Hint, hints);
    // Step 1 with no tool on offer shows nothing.
    auto* hand = Donut_Hint->hand;
    // Takes tool 1 off offer by its opacity alone, leaving its place, scale and visibility as they
    // were.
    view->toolThumb(1)->setOpacity(254);
    view->ShowHint(1);
    h->step();
    EXPECT_EQ(hand->getPosition(), Hand_Indication::kParked);
}
