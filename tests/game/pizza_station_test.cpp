// The pizza station played by touch alone, from the opening card to the decoration of dish 4.
#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/input/EventDispatcher.h"
#include "engine/particles/ParticleSystem.h"
#include "pizza_play.h"
#include "screens/PopupEntry.h"
#include "screens/SettingPanel.h"

using engine::Director;
using engine::Vec2;
using Set = std::set<std::string>;

namespace {

// Every vegetable piece a touch on its middle takes: the first pieces of kinds 1 and 3 lie
// under later ones there (the last piece under the finger is taken).
Set vegetablesOnTop() {
    // The names are built like those in PizzaPlay::dragging(), "veg" plus kind plus piece, so the
    // result can be compared directly with what pickable() returns. Of the 4 x 4 = 16 pieces,
    // veg11 and veg31 are left out, which leaves 14 names.
    Set s;
    for (int k = 1; k <= 4; ++k)
        for (int p = 1; p <= 4; ++p)
            if (!(p == 1 && (k == 1 || k == 3))) s.insert("veg" + std::to_string(k) + std::to_string(p));
    return s;
}

}  // namespace

// Compares the untouched scene with the laid-out values before time is advanced or a touch is
// made. Most later tests rely on these starting values, such as the plate parked off to the right
// at x 1600 and the oven switch at y 420.
TEST_F(PizzaPlay, TheKitchenTheOvenAndTheObjectsStartAsLaidOut) {
    const StationFrame& f = view->frame();
    const Appliance& oven = view->oven();
    EXPECT_EQ(f.hobCap()->getPosition(), Vec2(690, 230));
    EXPECT_EQ(f.hobCap()->getFileName(), "Comman_Cap1.png");
    EXPECT_FALSE(f.hobFire()->isVisible());
    EXPECT_EQ(f.dustbinFront()->getPosition(), Vec2(732, 38));
    // The opening card has order 101, one above the hint and the settings panel at 100, so it is
    // drawn over both. The finished-dish popup is later checked for the same 101.
    EXPECT_EQ(PizzaView_Hint->getLocalZOrder(), 100);
    EXPECT_EQ(PizzaSetting->getLocalZOrder(), 100);
    EXPECT_EQ(PizzaEntry->getLocalZOrder(), 101);
    EXPECT_EQ(PopupType, 1);

    // One expected node state. `at` is relative to `parent`, so the clock hand's {124, 126} is a
    // point inside the clock and not on the screen. `scale` is compared with the horizontal scale
    // alone. Opacity also carries state here: 255 marks something on offer and 254 something that
    // looks the same but does not react, which is why rows that look alike differ by one.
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
    // Held as plain Node pointers so that the parent column can be compared by identity with what
    // getParent() returns.
    const engine::Node* layer = view;
    const engine::Node* plate = view->node(P::PizzaPlate);
    const Row rows[] = {
        {"oven back", oven.back(), layer, {182, 496}, 0, 1, 255, true},
        {"oven plate", view->node(P::OvenPlate), layer, {162, 464}, 0, 0.7f, 254, false},
        {"oven plate pizza",
         view->node(P::OvenPlatePizza),
         view->node(P::OvenPlate),
         {186, 134},
         0,
         0.7f,
         255,
         true},
        {"oven heat 1", oven.heatBehind(), layer, {258, 504}, 0, 1, 0, true},
        {"oven door", oven.door(), layer, {276, 504}, 1, 1, 254, true},
        {"oven heat 2", oven.heatFront(), layer, {276, 506}, 1, 1, 0, true},
        {"oven switch", oven.switchSprite(), layer, {156, 420}, 1, 1, 254, true},
        {"clock", oven.clock(), layer, {-600, 256}, 1, 0.6f, 255, true},
        {"clock hand", oven.clockHand(), oven.clock(), {124, 126}, 1, 1, 255, true},
        {"bowl back", view->node(P::BowlBack), layer, {690, 268}, 0, 1, 254, true},
        {"bowl item 3", view->bowlItem(3), view->node(P::BowlBack), {126, 118}, 0, 0, 255, true},
        {"bowl mix", view->node(P::BowlMix), view->node(P::BowlBack), {130, 150}, 0, 1, 255, false},
        {"thumb 0", view->toolThumb(0), layer, {940, 442}, 1, 0, 255, true},
        {"thumb 8", view->toolThumb(8), layer, {1184, 228}, 1, 0, 254, true},
        {"working tool 4", view->workingTool(4), layer, {1172, 434}, 1, 0, 255, true},
        {"mixer", view->workingTool(7), layer, {1068, 368}, 1, 0, 255, false},
        {"bowl tool fill", view->node(P::BowlToolFill), view->workingTool(4), {54, 42}, 0, 1, 255, true},
        {"flour", view->flourParticles(), layer, {756, 472}, 21, 1, 255, true},
        {"salt", view->saltParticles(), view->workingTool(1), {40, 12}, 20, 1, 255, true},
        {"water stream", view->node(P::WaterStream), layer, {688, 352}, 20, 1, 255, false},
        {"bowl spoon", view->node(P::BowlSpoon), view->node(P::BowlFront), {128, 108}, 0, 1, 255, false},
        {"board", view->node(P::Board), layer, {586, 254}, 0, 0, 255, true},
        {"board dough", view->node(P::BoardDough), layer, {588, 276}, 0, 1, 254, false},
        {"bowl dough", view->node(P::BowlDough), layer, {918, 488}, 0, 1, 254, false},
        {"rolling pin", view->node(P::RollingPin), layer, {666, 434}, 0, 0, 254, true},
        {"pizza plate", plate, layer, {1600, 254}, 2, 1, 254, true},
        {"plate pizza", view->node(P::PlatePizza), plate, {186, 134}, 0, 1, 255, false},
        {"pizza layer 1", view->pizzaLayer(1), plate, {186, 134}, 2, 0, 255, true},
        {"pizza layer 4", view->pizzaLayer(4), plate, {198, 130}, 2, 1, 0, true},
        {"pizza tool 6", view->pizzaTool(6), layer, {926, 420}, 1, 0, 254, true},
        {"tool 1 pour", view->node(P::Tool1Pour), layer, {588, 360}, 12, 1, 255, false},
        {"fry tool front", view->node(P::FryToolFront), view->node(P::FryTool), {50, 38}, 2, 1, 255, true},
        {"shaker spray 2", view->node(P::ShakerSpray2), view->pizzaTool(8), {42, 2}, 0, 1, 255, false},
        {"vegetable 3 piece 2", view->vegetablePiece(3, 2), layer, {720, 454}, 2, 0, 255, true},
        {"topping 1 piece 2", view->vegetableTopping(1, 2), plate, {302, 134}, 2, 0, 255, true},
        {"fry piece 8", view->fryPiece(8), layer, {622, 454}, 20, 0, 255, true},
    };
    // The trace adds the row's name to a failure, since the six checks below are shared by the
    // whole table and their line would not tell which node is wrong.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(r.node->getParent(), r.parent);
        EXPECT_EQ(r.node->getPosition(), r.at);
        EXPECT_EQ(r.node->getLocalZOrder(), r.z);
        EXPECT_EQ(r.node->getScaleX(), r.scale);
        EXPECT_EQ(r.node->getOpacity(), r.opacity);
        EXPECT_EQ(r.node->isVisible(), r.visible);
    }
    // With its anchor at the middle of the lower edge the hand turns about its foot, which is what
    // makes it sweep round the clock face during a bake.
    EXPECT_EQ(oven.clockHand()->getAnchorPoint(), Vec2(0.5f, 0));
    EXPECT_EQ(view->workingTool(8)->getFileName(), "DonutView_ToolThumb11.png");
    EXPECT_EQ(view->saltParticles()->getRotation(), -30);
    EXPECT_EQ(view->node(P::PourStream)->getScaleY(), 1.5f);
    // The flour emitter is visible from the start, as its row says, but must not emit yet; what
    // switches the flour on is its active state and not its visibility.
    EXPECT_FALSE(view->flourParticles()->isActive());
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(view->vegetablePiece(k, 1)->getFileName(),
                  "PizzaView_Vagitable" + std::to_string(k) + ".png");
}

// Checks the start on both sides of the pop-in: at 0.5 s the first thumb still has scale 0 and no
// touch takes anything, and just after 0.8 s it has reached full size and is the single item on
// offer.
TEST_F(PizzaPlay, NothingCanBePickedBeforeTheFirstToolPopsInAt0_6Seconds) {
    h->advance(0.5);
    EXPECT_EQ(view->toolThumb(0)->getScaleX(), 0);
    EXPECT_EQ(PizzaView_Hint->hand->getPosition(), Hand_Indication::kParked) << "no hint yet";
    PizzaEntry->removeFromParent();  // the opening card would take the touch
    EXPECT_TRUE(pickable().empty());
    // Subtracting h->time() turns the relative advance into a stop at an absolute game time, here
    // 0.8 s plus one frame, however much time the probing above has used. The same form is used
    // below wherever a check is tied to a moment.
    h->advance(0.8 + 1.0 / 60 - h->time());
    EXPECT_EQ(view->toolThumb(0)->getScaleX(), 1);
    EXPECT_EQ(view->workingTool(0)->getScaleX(), 1);
    EXPECT_EQ(timesPlayed("pop_up_open 2.mp3"), 1);
    EXPECT_TRUE(handSetOffFrom({940, 442})) << "the hand starts on the first tool";
    // The thumb already had opacity 255 at the start, so it is the scale going from 0 to 1 that
    // brings it within reach of the probe.
    EXPECT_EQ(pickable(), Set{"tool1"});
}

// The whole level, checking after every step what the next touch can pick and how the oven
// stands, up to the finished-dish popup and the decoration of dish 4.
TEST_F(PizzaPlay, EachStepOffersExactlyTheNextItemUpToTheDecorationOfDishFour) {
    // One step of the level and what must hold after it. `next` is the complete set of items a
    // touch may take, so an item offered too early fails the test just as a missing one does. An
    // empty set stands for steps where the oven or its switch is the next thing to tap.
    struct Stage {
        const char* done;
        std::function<void()> play;
        Set next;
        int door;  // the oven door's opacity: 255 opens, 253 closes, 254 does nothing
    };
    // The steps run in this order on one scene, and each starts from the state the one before has
    // left, so none can be moved or dropped alone. The lambdas capture the fixture by reference
    // and do nothing until the loop below calls them.
    const std::vector<Stage> stages = {
        {"opening card", [&] { closeOpeningPopup(); }, {"tool1"}, 254},
        {"flour", [&] { useTool(1); }, {"tool2"}, 254},
        {"salt", [&] { useTool(2); }, {"tool3"}, 254},
        {"tool 3", [&] { useTool(3); }, {"tool4"}, 254},
        {"tool 4", [&] { useTool(4); }, {"tool5"}, 254},
        {"bowl tool", [&] { useTool(5); }, {"tool6"}, 254},
        {"oil", [&] { useTool(6); }, {"tool7"}, 254},
        {"water", [&] { useTool(7); }, {"tool8"}, 254},
        {"mixer", [&] { useTool(8); }, {"tool9"}, 254},
        {"spoon in", [&] { useTool(9); }, {"bowl"}, 254},
        {"spoon back", [&] { spoonBack(); }, {"bowlDough"}, 254},
        {"dough on the board", [&] { doughToBoard(); }, {"pin"}, 254},
        {"rolled", [&] { rollFlat(); }, {"boardDough"}, 254},
        {"on the plate", [&] { doughToPlate(); }, {}, 255},
        {"door open", [&] { tapDoor(); }, {"plate"}, 254},
        {"plate in", [&] { plateIntoOven(); }, {}, 253},
        {"door closed", [&] { tapDoor(); }, {}, 254},
        {"baked", [&] { bake(); }, {}, 255},
        // The plate waits hidden on the board: only the baked base is offered.
        {"door open on the base", [&] { tapDoor(); }, {"ovenPlate"}, 254},
        {"base out",
         [&] {
             // This is baseOut() without its tapDoor(): the stage before has already opened the
             // door so that the offer of the baked base could be checked on its own.
             dragFromTo(at(P::OvenPlate), plate(), 12);
             h->advance(1.0);
         },
         {"sauce"},
         254},
        {"sauce", [&] { sauce(); }, {"spreader"}, 254},
        {"spread", [&] { spread(); }, vegetablesOnTop(), 254},
        {"vegetables", [&] { placeAllVegetables(); }, {"fryTool"}, 254},
        {"fried bits", [&] { fry(); }, {"shaker1"}, 254},
        {"shaker 1", [&] { shake(7); }, {"shaker2"}, 254},
        {"shaker 2", [&] { shake(8); }, {}, 255},
        {"door open again", [&] { tapDoor(); }, {"plate"}, 254},
        {"pizza in", [&] { plateIntoOven(); }, {}, 253},
        {"door closed again", [&] { tapDoor(); }, {}, 254},
        {"baked again", [&] { bake(); }, {}, 255},
        {"door open on the pizza", [&] { tapDoor(); }, {"plate"}, 254},
    };
    // ASSERT is used because a step that went wrong makes the later ones meaningless. The probes
    // in pickable() take items and let them go again between steps, so the run also shows that a
    // cancelled grab does not stop the level from going on.
    for (const Stage& s : stages) {
        s.play();
        ASSERT_EQ(pickable(), s.next) << "after " << s.done;
        ASSERT_EQ(view->oven().door()->getOpacity(), s.door) << "after " << s.done;
    }
    // The flags as they stand with the pizza baked and the door open. isToppingDone was set by the
    // second shaker and has been cleared again by now. The counters show the whole work: 4 kinds x
    // 4 pieces = 16 and the 200 moves of rollFlat().
    EXPECT_TRUE(view->isBaseMoved);
    EXPECT_TRUE(view->isSecondBake);
    EXPECT_FALSE(view->isToppingDone);
    EXPECT_EQ(view->vegPlacedCount, 16);
    EXPECT_EQ(view->rollCount, 200);

    // PizzaEntry is pointed at the new popup when it appears, so the old pointer is kept to tell
    // the two apart. It is used for comparison and not dereferenced.
    PopupEntry* opening = PizzaEntry;
    // serve() gives -1 when the pizza was not taken by the hob. The time must be positive before
    // the checks below can count from it.
    double served = serve();
    ASSERT_GT(served, 0);
    EXPECT_EQ(view->node(P::PizzaPlate)->getPosition(), Vec2(586, 284));
    EXPECT_EQ(view->node(P::PizzaPlate)->getOpacity(), 254);
    // Serving also shuts the oven: the door shows its closed picture again and stands at the place
    // it had at the start.
    EXPECT_EQ(view->oven().door()->getFileName(), "Comman_OvenDorClose.png");
    EXPECT_EQ(view->oven().door()->getPosition(), Vec2(276, 504));
    // The two stops lie two frames before and two frames after served + 2 s, so the popup must
    // appear within a window of four frames, about 0.07 s.
    h->advance(served + 2.0 - 2.0 / 60 - h->time());
    EXPECT_EQ(PizzaEntry, opening) << "the popup waits 2 s after serving";
    h->advance(served + 2.0 + 2.0 / 60 - h->time());
    ASSERT_NE(PizzaEntry, opening);
    EXPECT_EQ(PopupType, 2);
    EXPECT_EQ(PizzaEntry->getLocalZOrder(), 101);
    EXPECT_EQ(timesPlayed("ending particle.mp3"), 1);

    // Its go button leads to the decoration of dish 4.
    h->advance(1.9);
    // The button is looked up by its normal picture because the test has no accessor for it. The
    // cast yields null for nodes that are not buttons, so it is tested before the file name is
    // read.
    auto* go = h->findFirst([](engine::Node* n) {
        auto* b = dynamic_cast<engine::Button*>(n);
        return b && b->getNormalFile() == "Decorate_PopupYesBtn.png" && b->isVisible();
    });
    ASSERT_NE(go, nullptr);
    h->tap(centre(go));
    // Polls in half-second steps for up to 10 x 0.5 = 5 s and stops as soon as the scene has
    // changed, so the test does not depend on how long the transition takes.
    for (int k = 0; k < 10 && h->sceneClass() != "DecorationView"; ++k) h->advance(0.5);
    EXPECT_EQ(h->sceneClass(), "DecorationView");
    EXPECT_EQ(DecorationViewNo, 4);
}

// Each dough tool lands at its own place with its sound and its look while it works, adds what
// it brings to the bowl, and leaves the way it does.
TEST_F(PizzaPlay, EachDoughToolWorksFromItsPlaceWithItsSoundAndLeaves) {
    closeOpeningPopup();
    // One dough tool's expectations. `at` is where it settles over the bowl and `leftBy` is added
    // to that for its place after leaving, so tool 2 ends at 720 - 900 = -180, off to the left,
    // while the others go right. `working` and `after` are its pictures during and after the work.
    struct Use {
        int tool;
        Vec2 at;
        const char* sound;  // nullptr: none of its own
        const char* working;
        int bowlItem;  // 0: none
        Vec2 leftBy;   // how far it has gone 4.1 s after landing (3 s work, then a 1 s move)
        const char* after;
    };
    // File names are compared literally, so the two spaces in "oil  pour.mp3" belong to the name.
    // Tools 8 and 9, the mixer and the spoon, behave differently and are left to other tests.
    const Use uses[] = {
        {1,
         {804, 522},
         "flourPouring.mp3",
         "DonutView_UseToo1_1.png",
         1,
         {1400, 0},
         "DonutView_UseToo1_1.png"},
        {2, {720, 488}, "salt.mp3", "BurgerView_UseTool1_1.png", 0, {-900, 9}, "BurgerView_UseTool1.png"},
        {3, {732, 446}, "flour pour.mp3", "DonutView_UseToo3_1.png", 0, {1200, 0}, "DonutView_UseToo3.png"},
        {4, {732, 446}, "flour pour.mp3", "DonutView_UseToo4_1.png", 0, {1200, 0}, "DonutView_UseToo4.png"},
        {5, {770, 400}, nullptr, "PizzaView_BowlTool1_1.png", 2, {1200, 0}, "PizzaView_BowlTool1_1.png"},
        {6, {788, 544}, "oil  pour.mp3", "DonutView_UseToo8_1.png", 3, {1200, 0}, "DonutView_UseToo8.png"},
        {7,
         {774, 486},
         "add_water.mp3",
         "BurgerView_UseTool6_1.png",
         4,
         {1200, 0},
         "BurgerView_UseTool6.png"},
    };
    for (const Use& u : uses) {
        SCOPED_TRACE(u.tool);
        auto* tool = view->workingTool(u.tool - 1);
        // The count is taken before the drag because tools 3 and 4 share one sound: for tool 4 it
        // is already 1 and must become 2.
        int soundsBefore = u.sound ? timesPlayed(u.sound) : 0;
        // Done by hand and not with useTool(), which would run on to the next offer and skip the
        // checks during the work. The finger ends 60 below the bowl's middle, and as the tool
        // rides 60 above the finger, the tool itself is over the middle when it is let go.
        double taken = dragFromTo(centre(view->toolThumb(u.tool - 1)), at(P::BowlBack) - kAbove);
        ASSERT_GT(taken, 0);
        EXPECT_EQ(tool->getPositionX(), u.at.x);
        // The height is checked as a range because the salt starts shaking in the frame it lands,
        // so it may be anywhere from 438 to 488. For the other tools both bounds are the same
        // value, which makes the check exact.
        EXPECT_LE(tool->getPositionY(), u.at.y);
        EXPECT_GE(tool->getPositionY(), u.at.y - (u.tool == 2 ? 50 : 0)) << "the salt is already shaking";
        EXPECT_EQ(tool->getFileName(), u.working);
        if (u.sound) {
            EXPECT_EQ(timesPlayed(u.sound), soundsBefore + 1);
        }
        // At 254 the thumb is off offer, so the same tool cannot be taken a second time while it
        // works.
        EXPECT_EQ(view->toolThumb(u.tool - 1)->getOpacity(), 254);
        EXPECT_EQ(view->toolThumb(u.tool - 1)->isVisible(), u.tool == 1 || u.tool == 5)
            << "only the flour and the bowl tool keep their thumbs while they work";
        // Tools 3 and 4 share one stream node, which is moved to suit each: 690, 356 for the first
        // and 712, 350 for the second. The 0.3 s wait gives the stream time to start; the water
        // further down is checked without a wait.
        if (u.tool == 3 || u.tool == 4) {
            h->advance(0.3);
            EXPECT_TRUE(view->node(P::PourStream)->isVisible());
            EXPECT_EQ(view->node(P::PourStream)->getPosition(),
                      u.tool == 3 ? Vec2(690, 356) : Vec2(712, 350));
        }
        if (u.tool == 6) {
            h->advance(0.3);
            EXPECT_TRUE(view->node(P::OilStream)->isVisible());
        }
        if (u.tool == 7) {
            EXPECT_TRUE(view->node(P::WaterStream)->isVisible());
        }
        if (u.tool == 1) {
            EXPECT_TRUE(view->flourParticles()->isActive());
        }
        if (u.tool == 2) {
            EXPECT_TRUE(view->saltParticles()->isActive());
        }
        // Counted from the landing, so the 0.3 s some tools have already spent above does not
        // shift the check. At 2.4 s the tool is still within its 3 s of work, and what it brings
        // must already be full size in the bowl.
        h->advance(taken + 2.4 - h->time());
        if (u.bowlItem) {
            EXPECT_EQ(view->bowlItem(u.bowlItem)->getScaleX(), 1);
        }
        // The leaving move ends 3 + 1 = 4 s after landing, so at 4.1 s the tool is at rest and its
        // position can be compared exactly. Tool 3, for example, stands at 732 + 1200 = 1932, 446.
        h->advance(taken + 4.1 - h->time());
        EXPECT_EQ(tool->getPosition(), u.at + u.leftBy);
        EXPECT_EQ(tool->getFileName(), u.after);
        // The three streams are checked for every tool, so one left running by an earlier tool
        // would show up here too.
        EXPECT_FALSE(view->node(P::PourStream)->isVisible());
        EXPECT_FALSE(view->node(P::OilStream)->isVisible());
        EXPECT_FALSE(view->node(P::WaterStream)->isVisible());
        // Now 4.4 s after landing. Thumbs count from 0 and tools from 1, so toolThumb(u.tool) is
        // the next tool's thumb and toolThumb(u.tool - 1) the one just used.
        h->advance(0.3);
        EXPECT_EQ(view->toolThumb(u.tool)->getOpacity(), 255) << "the next tool is offered";
        EXPECT_FALSE(view->toolThumb(u.tool - 1)->isVisible());
    }
    EXPECT_FALSE(view->flourParticles()->isActive());
    EXPECT_EQ(timesPlayed("salt.mp3"), 1 + 3) << "once on landing and at each of three shakes";
    // Of the seven tools used, 1, 3, 4, 5 and 6 are praised, which makes the five.
    EXPECT_EQ(timesPlayed("tool_particle.mp3"), 5) << "the salt and the water go unpraised";
    EXPECT_FALSE(view->node(P::BowlToolFill)->isVisible()) << "the bowl tool emptied";
}

// The mixer: its loop runs until it leaves 6 s later and then only that loop stops, so the
// praise that comes in the same instant is heard.
TEST_F(PizzaPlay, TheMixerStopsOnlyItsOwnWhirSoItsPraiseIsHeard) {
    closeOpeningPopup();
    useTools(7);
    // toolThumb(7) is the mixer, tool 8, because the thumbs count from 0. The landing time is kept
    // since the loop's end is measured from it.
    double taken = dragFromTo(centre(view->toolThumb(7)), at(P::BowlBack) - kAbove);
    ASSERT_GT(taken, 0);
    auto* mixer = view->workingTool(7);
    EXPECT_TRUE(mixer->isVisible());
    EXPECT_EQ(mixer->getPositionX(), 694);
    EXPECT_TRUE(view->node(P::BowlMix)->isVisible());
    // The separate ingredients disappear as the mix picture takes their place; if both stayed
    // visible they would be drawn together in the bowl.
    for (int i = 1; i <= 4; ++i) EXPECT_FALSE(view->bowlItem(i)->isVisible()) << i;

    std::vector<Effect> all = effects();
    // The loop is searched by file name to get the id it was started with. That id must match
    // mixerSound(), the handle the view has kept for stopping this one sound.
    auto loop = std::find_if(all.begin(), all.end(), [](const Effect& e) { return e.file == "blender.mp3"; });
    ASSERT_NE(loop, all.end());
    EXPECT_TRUE(loop->loop);
    EXPECT_EQ(loop->id, view->mixerSound());
    // Copied out because `all` is assigned again below, after which the iterator `loop` is no
    // longer valid.
    const int id = loop->id;

    h->advance(taken + 1.0 - h->time());
    // Collects the mixer's heights over 20 frames, a third of a second. A set keeps equal values
    // once, so more than five entries mean that it is moving, without fixing the exact curve.
    std::set<float> heights;
    for (int k = 0; k < 20; ++k) {
        h->step();
        heights.insert(mixer->getPositionY());
    }
    EXPECT_GT(heights.size(), 5u) << "it bobs while it whirs";
    EXPECT_TRUE(mixer->getFileName() == "DonutView_UseToo10_1.png" ||
                mixer->getFileName() == "DonutView_UseToo10_2.png");

    h->advance(taken + 6.0 + 2.0 / 60 - h->time());
    all = effects();
    // Whatever was logged as something other than "play" counts as a stop. Requiring exactly one
    // entry, with the loop's own id, rules out a call that silences other sounds as well.
    std::vector<Effect> stops;
    for (const Effect& e : all)
        if (e.action != "play") stops.push_back(e);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].action, "stop");
    EXPECT_EQ(stops[0].id, id);
    // One and a half frames of tolerance, 0.025 s, since the stop can fall only on a frame and
    // need not meet the 6 s exactly.
    EXPECT_NEAR(stops[0].t, taken + 6.0, 1.5 / 60);
    // Half a frame of distance means the same frame as the stop. These are the sounds a stop of
    // everything would have cut off: the burst and the spoken praise.
    int praised = 0;
    for (const Effect& e : all)
        if (e.action == "play" && std::abs(e.t - stops[0].t) < 0.5 / 60 &&
            (e.file == "tool_particle.mp3" || station_play::isPraiseVoice(e.file)))
            ++praised;
    EXPECT_EQ(praised, 2) << "the burst and its word, cut by nothing";
    EXPECT_EQ(mixer->getFileName(), "DonutView_UseToo10.png");
    EXPECT_EQ(view->toolThumb(8)->getOpacity(), 255) << "the spoon was offered at 5 s";
    // By now about 7.5 s have passed since landing: the mixer is off the right side and the mix in
    // the bowl shows the picture it ends with.
    h->advance(1.5);
    EXPECT_GT(mixer->getPositionX(), 1400);
    EXPECT_EQ(view->sprite(P::BowlMix)->getFileName(), "DonutView_BowlAnim7.png");
}

// The rolling pin counts touch moves that press on the dough, across drags, and changes the
// dough at exactly 50, 100, 150 and 200; the last ends the step with the finger still down.
TEST_F(PizzaPlay, RollingCountsOnlyOnTheDoughAcrossDragsAndEndsAt200) {
    playUpToRolling();
    // The same 30 touch moves, but around 1250, 650, away from the board. The pin is held and
    // moved, yet the count stays 0, and on release it goes home and shows its resting picture
    // again.
    roll(30, false);
    EXPECT_EQ(view->rollCount, 0) << "moves beside the dough do not count";
    EXPECT_EQ(view->node(P::RollingPin)->getPosition(), P::kRollingPinAt);
    EXPECT_EQ(view->sprite(P::RollingPin)->getFileName(), "DonutView_ToolThumb13.png");

    // A roll count and the picture the dough must show at exactly that count.
    struct Mark {
        int count;
        const char* picture;
    };
    // The counts come in pairs on both sides of a change, 49 and 50, 99 and 100, 149 and 150, so a
    // change one move early or late is caught. The change at 200 is checked separately below
    // because it also ends the step.
    const Mark marks[] = {{49, "Aniamtion_01.png"},          {50, "PizzaView_GoynuAnim2.png"},
                          {99, "PizzaView_GoynuAnim2.png"},  {100, "PizzaView_GoynuAnim3.png"},
                          {149, "PizzaView_GoynuAnim3.png"}, {150, "PizzaView_GoynuAnim4.png"},
                          {199, "PizzaView_GoynuAnim4.png"}};
    for (const Mark& m : marks) {
        // Rolls just the difference, so the drags are 49, 1, 49, 1, 49, 1 and 49 moves long. That
        // works because one touch move on the dough adds exactly one to the count, which the
        // assertion confirms for each drag.
        roll(m.count - view->rollCount);  // a new drag each time: the count carries over
        ASSERT_EQ(view->rollCount, m.count);
        EXPECT_EQ(view->sprite(P::BoardDough)->getFileName(), m.picture) << m.count;
    }
    // Starts from 199, so the first of the five moves reaches 200 and the other four must add
    // nothing: the pin has been let go although the finger is still down.
    roll(5, true, false);  // the finger stays down
    EXPECT_EQ(view->rollCount, 200);
    EXPECT_FALSE(view->isRollingPinHeld);
    EXPECT_EQ(view->sprite(P::BoardDough)->getFileName(), "PizzaView_GoynuAnim5.png");
    // At 254 the pin can no longer be taken, so the finger that is still moving cannot pick it up
    // again.
    EXPECT_EQ(view->node(P::RollingPin)->getOpacity(), 254);
    // Ends the touch that roll() was told to leave down, so it does not last into the steps that
    // follow.
    h->touchUp(at(P::BoardDough));
    h->advance(2.1);
    EXPECT_GT(view->node(P::RollingPin)->getPositionX(), 1400) << "the pin has left";
    EXPECT_EQ(view->node(P::PizzaPlate)->getPosition(), P::kPlateWaitsAt);
    EXPECT_EQ(view->node(P::BoardDough)->getOpacity(), 255);

    // However fast the pin went, its sound never restarted within 0.7 s.
    std::vector<double> rolls;
    for (const Effect& e : effects())
        if (e.action == "play" && e.file == "reset_sfx.mp3") rolls.push_back(e.t);
    // The loop below compares neighbours and would pass on an empty list, so at least five plays
    // are required first.
    ASSERT_GE(rolls.size(), 5u);
    // The tiny allowance absorbs rounding in the subtraction of two times; a gap of exactly 0.7 s
    // must pass.
    for (size_t k = 1; k < rolls.size(); ++k) EXPECT_GE(rolls[k] - rolls[k - 1], 0.7 - 1e-6);
}

// A drag that ends outside its target puts the item back where it rests and repeats the step's
// hint: the hand sets off from where the item is taken again.
TEST_F(PizzaPlay, EachItemDroppedOutsideGoesBackAndItsHintShowsAgain) {
    // One item to drop. `grab` and `item` differ where a touch on one node moves another, as with
    // a thumb and its working tool. `reach` plays from the previous drop up to the moment this
    // item is on offer. `hintFrom` is -1 when the hint starts at `grab`.
    struct Drop {
        const char* what;
        std::function<void()> reach;
        int grab;  // touched to take it (and where the hint starts)
        int item;  // what comes back
        Vec2 rest;
        int hintFrom = -1;  // when the hint starts elsewhere
    };
    // A point at the upper right, outside the targets of the items below, so letting go there
    // counts as a miss.
    const Vec2 away{1300, 700};
    const int spreader = P::PizzaTool0 + 1;
    // The entries form one continuous playthrough and must keep their order. useTools() begins at
    // tool 1 again, so tools already used are merely dragged at once more with their thumbs off
    // offer. The fourteen in the vegetable's slot is kind 4, piece 3: (4 - 1) x 4 + (3 - 1) = 14;
    // its hint starts at slot 12, the first piece of that kind. Rest places are local to the
    // parent, as with the spoon's {128, 108} inside the bowl front.
    const std::vector<Drop> drops = {
        {"flour", [&] { closeOpeningPopup(); }, P::ToolThumb0, P::WorkingTool0, P::kToolHomes[0]},
        {"salt", [&] { useTool(1); }, P::ToolThumb0 + 1, P::WorkingTool0 + 1, P::kToolHomes[1]},
        {"bowl tool", [&] { useTools(4); }, P::ToolThumb0 + 4, P::WorkingTool0 + 4, {1172, 434}},
        {"spoon", [&] { useTools(9); }, P::BowlBack, P::BowlSpoon, {128, 108}},
        {"bowl dough", [&] { spoonBack(); }, P::BowlDough, P::BowlDough, P::kBowlDoughAt},
        {"rolling pin", [&] { doughToBoard(); }, P::RollingPin, P::RollingPin, P::kRollingPinAt},
        {"board dough", [&] { rollFlat(); }, P::BoardDough, P::BoardDough, P::kBoardDoughAt},
        {"plate",
         [&] {
             // Stops with the door open and the plate on offer. plateIntoOven() must wait for the
             // next entry, because this one drops the plate first.
             doughToPlate();
             tapDoor();
         },
         P::PizzaPlate, P::PizzaPlate, P::kPlateWaitsAt},
        {"oven plate",
         [&] {
             // The door is still open from the entry before, so the plate goes straight in; a
             // further tapDoor() first would be out of step. The last tap opens the door on the
             // baked base.
             plateIntoOven();
             tapDoor();
             bake();
             tapDoor();
         },
         P::OvenPlate, P::OvenPlate, P::kOvenPlateAt},
        {"sauce",
         [&] {
             // Takes out the base that was just dropped back. baseOut() is not used because it
             // would tap the door, which is already open.
             dragFromTo(at(P::OvenPlate), plate(), 12);
             h->advance(1.0);
         },
         P::PizzaTool0, P::PizzaTool0, P::kPizzaToolHomes[0]},
        {"spreader", [&] { sauce(); }, spreader, spreader, P::kPizzaToolHomes[1]},
        {"vegetable 4 piece 3", [&] { spread(); }, P::VegetablePiece1 + 14, P::VegetablePiece1 + 14,
         P::kVegetableHomes[3][2], P::VegetablePiece1 + 12},
        {"fry tool", [&] { placeAllVegetables(); }, P::FryTool, P::FryTool, P::kFryToolAt},
        {"shaker 1", [&] { fry(); }, P::PizzaTool0 + 7, P::PizzaTool0 + 7, P::kPizzaToolHomes[7]},
        {"shaker 2", [&] { shake(7); }, P::PizzaTool0 + 8, P::PizzaTool0 + 8, P::kPizzaToolHomes[8]},
        {"plate with the toppings",
         [&] {
             // The second shaker offers the oven again, so one tap on its door puts the topped
             // plate on offer.
             shake(8);
             tapDoor();
         },
         P::PizzaPlate,
         P::PizzaPlate,
         {586, 284}},
        // Back into the oven, low, whence the hand shows the way to the hob.
        {"baked pizza",
         [&] {
             // The same sequence as for the base, but after the second bake the thing to take from
             // the oven is the pizza plate itself. It is grabbed at the oven plate's place and
             // goes back there.
             plateIntoOven();
             tapDoor();
             bake();
             tapDoor();
         },
         P::OvenPlate, P::PizzaPlate, P::kOvenPlateAt},
    };
    for (const Drop& d : drops) {
        SCOPED_TRACE(d.what);
        d.reach();
        // The grab point is read before the touch, while the item is still at rest.
        Vec2 from = at(d.grab);
        h->touchDown(from);
        h->step();
        // Proves that the touch really took something. Without it an item that could not be picked
        // up would pass the position check below simply by not having moved.
        ASSERT_FALSE(dragging().empty());
        h->touchMove(away);
        h->step();
        h->touchUp(away);
        h->step();
        EXPECT_TRUE(dragging().empty());
        EXPECT_EQ(view->node(d.item)->getPosition(), d.rest);
        // World positions are used because the hint hand and the item may have different parents.
        // The hand slides, so it is accepted within 20 of its start one frame after the release.
        EXPECT_TRUE(
            handSetOffFrom(StationFrame::worldPosition(view->node(d.hintFrom < 0 ? d.grab : d.hintFrom))))
            << "the hint shows the way from it again, at " << PizzaView_Hint->hand->getPosition().x << ", "
            << PizzaView_Hint->hand->getPosition().y;
        h->advance(0.1);
    }
    // After the last drop the plate is back at order 0 although it started at 2: inside the oven
    // it must lie under the door, which has order 1.
    EXPECT_EQ(view->node(P::PizzaPlate)->getLocalZOrder(), 0);
    EXPECT_LT(handSlideEnd().distance(StationFrame::worldPosition(view->frame().hobCap())), 1);
}

// Both bakes: the switch goes up and the button lights, the heat glows in, the clock comes in
// with its tick and its hand turns once, and 5.7 s after the tap the oven ends and offers its
// door. The topped pizza shows baked from the switch tap of the second bake, while it glows.
TEST_F(PizzaPlay, EachBakeRunsTheOvenAndTheSecondShowsTheReadyPizzaFromItsTap) {
    // Stops right before the switch, since bake() would run through the 5.8 s in one go and the
    // checks below need to stop inside them.
    playUpToRolling();
    rollFlat();
    doughToPlate();
    tapDoor();
    plateIntoOven();
    tapDoor();
    const Appliance& oven = view->oven();
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(oven.switchSprite()->getOpacity(), 255);
        // Both counts are taken before the tap so that the two rounds can share the checks: each
        // round must add one tick and one end sound to whatever was played before.
        const int clockTicks = timesPlayed("ClockSound.mp3");
        const int ends = timesPlayed("ovenend.mp3");
        h->tap(ovenSwitch());
        const double tapped = h->time();
        EXPECT_EQ(oven.button()->getFileName(), "Comman_OvenBtn2.png");
        EXPECT_EQ(oven.switchSprite()->getOpacity(), 254);
        // The picture changes at the tap and not at the end of the bake. The ready picture shows
        // the finished pizza, so the five layers and the loose toppings are hidden; piece 2 of
        // each kind stands as a sample. isBaked is still false because opening the door after the
        // first bake has cleared it.
        if (round == 2) {
            EXPECT_EQ(view->sprite(P::PlatePizza)->getFileName(), "PizzaView_PlatePizzaReady.png");
            for (int i = 1; i <= 5; ++i) EXPECT_FALSE(view->pizzaLayer(i)->isVisible()) << i;
            for (int k = 1; k <= 4; ++k) EXPECT_FALSE(view->vegetableTopping(k, 2)->isVisible()) << k;
            EXPECT_FALSE(view->isBaked);
        }
        // The middle of the bake: both glows are full, the switch is 40 above its rest at 420, and
        // the clock has come from x -600 to 152. The door stays at 254, so it cannot be opened
        // while baking.
        h->advance(tapped + 3.0 + 1.0 / 60 - h->time());
        EXPECT_EQ(oven.heatBehind()->getOpacity(), 255);
        EXPECT_EQ(oven.heatFront()->getOpacity(), 255);
        EXPECT_EQ(oven.switchSprite()->getPositionY(), 460);
        EXPECT_EQ(oven.clock()->getPosition(), Vec2(152, 256));
        EXPECT_EQ(timesPlayed("ClockSound.mp3"), clockTicks + 1);
        EXPECT_NE(oven.clockHand()->getRotation(), 0);
        EXPECT_FALSE(view->isBaked);
        EXPECT_EQ(oven.door()->getOpacity(), 254);
        // Two frames after the end. By now the switch is down and the button dark again, and the
        // door is back at 255 as the next thing to tap.
        h->advance(tapped + 5.7 + 2.0 / 60 - h->time());
        EXPECT_EQ(oven.switchSprite()->getPositionY(), 420);
        EXPECT_EQ(oven.button()->getFileName(), "Comman_OvenBtn1.png");
        EXPECT_EQ(timesPlayed("ovenend.mp3"), ends + 1);
        EXPECT_EQ(oven.door()->getOpacity(), 255);
        EXPECT_EQ(view->sprite(P::OvenPlatePizza)->getFileName(), "PizzaView_PlatePizzaFry.png");
        EXPECT_TRUE(view->isBaked);
        // The remainder is used because the rotation may end at any full multiple of 360; 360 and
        // 720 both leave 0, while a hand stopped partway would not.
        EXPECT_EQ(std::fmod(oven.clockHand()->getRotation(), 360.0f), 0) << "once round";
        // Plays what lies between the bakes and puts the plate into the closed oven, so that round
        // 2 starts with the switch on offer just as round 1 did.
        if (round == 1) {
            baseOut();
            EXPECT_EQ(view->sprite(P::PlatePizza)->getFileName(), "PizzaView_PlatePizzaFry.png");
            EXPECT_EQ(view->node(P::PizzaPlate)->getPosition(), Vec2(586, 284)) << "on the board";
            topThePizza();
            tapDoor();
            plateIntoOven();
            EXPECT_EQ(view->node(P::PizzaPlate)->getScaleX(), 0.8f);
            EXPECT_EQ(view->node(P::PizzaPlate)->getPosition(), P::kOvenPlateAt);
            tapDoor();
        }
    }
    // The six sounds: two before the loop, one as the door opens on the base, one as it shuts
    // after the base is out, and two around the topped pizza. The door is not tapped after the
    // second bake.
    EXPECT_EQ(timesPlayed("p10_door_open.mp3"), 2 * 2 + 2)
        << "open and close for each bake, open and shut on the base";
}

// The second bake sets isBaked too, so the base's branch would send the hand from the oven to
// where the pizza already is. The door instead offers the pizza and shows the way to the hob.
TEST_F(PizzaPlay, TheSecondBakesDoorShowsTheWayFromTheOvenToTheHob) {
    playUpToTheSecondBake();
    bakeInOven();
    // Makes sure the bake has set the flag, since the check after the tap would otherwise pass on
    // a flag that had been false all along.
    ASSERT_TRUE(view->isBaked);
    // Tapped directly and not with tapDoor(), whose extra 0.2 s would let the hand slide away from
    // its starting point before it is checked.
    h->tap(door());
    EXPECT_FALSE(view->isBaked) << "the door has been opened since the bake";
    // On this bake the pizza plate is the item on offer at 255, while the oven plate, used for the
    // base in the first bake, stays off offer at 254.
    EXPECT_EQ(view->node(P::PizzaPlate)->getOpacity(), 255);
    EXPECT_EQ(view->node(P::OvenPlate)->getOpacity(), 254);
    EXPECT_EQ(view->oven().heatBehind()->getOpacity(), 0) << "the glow went out";
    EXPECT_TRUE(handSetOffFrom(P::kOvenPlateAt));
    EXPECT_LT(handSlideEnd().distance(StationFrame::worldPosition(view->frame().hobCap())), 1);
    EXPECT_GT(serve(), 0);
}

// After the first bake the plate lies hidden on the board: the door offers only the baked base,
// so the hidden plate cannot be carried into the oven a second time.
TEST_F(PizzaPlay, TheDoorOpenedOnTheBaseLeavesTheHiddenPlateAlone) {
    playUpToRolling();
    rollFlat();
    doughToPlate();
    bakeInOven();
    tapDoor();
    // The place is remembered before the drag, both as its starting point and to show afterwards
    // that the plate has not moved.
    Vec2 board = view->node(P::PizzaPlate)->getPosition();
    EXPECT_FALSE(view->node(P::PizzaPlate)->isVisible());
    // The plate is still in the scene at its place, so being hidden is not relied on alone: its
    // 254 keeps it off offer while the baked base has 255.
    EXPECT_EQ(view->node(P::PizzaPlate)->getOpacity(), 254);
    EXPECT_EQ(view->node(P::OvenPlate)->getOpacity(), 255);
    const int praised = timesPlayed("tool_particle.mp3");
    // The same drag that plateIntoOven() makes, now at a time when it must have no effect.
    dragFromTo(board, P::kOvenPlateAt, 12);
    h->advance(1.2);
    EXPECT_EQ(view->node(P::PizzaPlate)->getPosition(), board) << "nothing was taken there";
    EXPECT_EQ(timesPlayed("tool_particle.mp3"), praised);
    // A plate accepted by the oven would have set the door to 253, ready to close. That it is
    // still 254 shows the step has not moved on.
    EXPECT_EQ(view->oven().door()->getOpacity(), 254);
    EXPECT_EQ(pickable(), Set{"ovenPlate"});
}

// A door tap moves the hint on only once the pressing hand is hidden: after each tap the hand
// runs the new hint alone, its pulse stopped.
TEST_F(PizzaPlay, EachDoorTapHidesThePressingHandBeforeTheNextHint) {
    playUpToRolling();
    rollFlat();
    doughToPlate();
    auto* hand = PizzaView_Hint->hand;
    // One door tap: what to play before it, and where the hand must be right after it.
    struct Tap {
        const char* what;
        std::function<void()> before;
        Vec2 nextFrom;  // where the new hint's hand stands
    };
    // The three run in order on one scene. The first needs no preparation, since doughToPlate()
    // has just offered the door. {156, 420} is the oven switch, which the hint points at once the
    // door is closed on the plate.
    const std::vector<Tap> taps = {
        {"open", [] {}, P::kPlateWaitsAt},
        {"close", [&] { plateIntoOven(); }, {156, 420}},
        {"open on the base", [&] { bake(); }, P::kOvenPlateAt},
    };
    for (const Tap& t : taps) {
        SCOPED_TRACE(t.what);
        t.before();
        // The hand must first be pressing on the door; otherwise there would be no pulse to stop
        // and the check after the tap would prove nothing.
        ASSERT_EQ(hand->getPosition(), StationFrame::worldPosition(view->oven().door()))
            << "pressing on the door";
        // No time is advanced after the tap, so the hand is seen at the very start of the new
        // hint. One running action means the new hint alone; a pulse left over from the press
        // would make it two.
        h->tap(door());
        EXPECT_EQ(hand->getNumberOfRunningActions(), 1u);
        EXPECT_LT(hand->getPosition().distance(t.nextFrom), 20);
        h->advance(0.3);
    }
}

// All sixteen pieces are on offer at once and go on in any order; each shows its own copy on
// the pizza. The hand points from the first waiting piece of the last kind that has one.
TEST_F(PizzaPlay, VegetablePiecesGoOnInAnyOrderAndTheHintFollowsWhatIsLeft) {
    playUpToSauces();
    sauce();
    spread();
    // With everything still to place, the hint starts at kind 4, piece 1, which the zero-based
    // table holds at [3][0].
    EXPECT_EQ(nextSlideStart(), P::kVegetableHomes[3][0]);
    // A piece dropped off the pizza goes home, stacked by its number.
    dragFromTo(P::kVegetableHomes[1][2], {1300, 700});
    // Kind 2, piece 3 has its home at [1][2]. Its order must return to 3, its piece number, or the
    // pile would overlap differently from before the drag.
    EXPECT_EQ(view->vegetablePiece(2, 3)->getPosition(), P::kVegetableHomes[1][2]);
    EXPECT_EQ(view->vegetablePiece(2, 3)->getLocalZOrder(), 3);
    // Goes backwards, from kind 4 piece 4 to kind 1 piece 1, the reverse of placeAllVegetables(),
    // so that the step is shown not to depend on the order of placing.
    for (int k = 4; k >= 1; --k)
        for (int p = 4; p >= 1; --p) {
            SCOPED_TRACE(std::to_string(k) + "/" + std::to_string(p));
            placeVegetable(k, p);
            EXPECT_EQ(view->vegetablePiece(k, p)->getOpacity(), 0);
            EXPECT_EQ(view->vegetableTopping(k, p)->getScaleX(), 1);
            // The count expected on this backward walk: kind 4 piece 4 gives 17 - 16 = 1, kind 4
            // piece 1 gives 17 - 13 = 4, and kind 1 piece 1 gives 17 - 1 = 16.
            EXPECT_EQ(view->vegPlacedCount, 17 - ((k - 1) * 4 + p));
            // After the sixteenth piece nothing is left to point at, and kindLeft would become 0,
            // giving an index below the table.
            if (view->vegPlacedCount < 16) {
                // While p is above 1 this kind still has its first piece waiting; once piece 1 is
                // placed the kind is used up and the hint moves to the kind before it.
                int kindLeft = p > 1 ? k : k - 1;
                EXPECT_EQ(nextSlideStart(), P::kVegetableHomes[size_t(kindLeft - 1)][0]);
            }
        }
    EXPECT_EQ(PizzaView_Hint->hand->getPosition(), Hand_Indication::kParked);
    // The trays shrink away first, and the tools for the next step are checked half a second
    // later, when they have grown to full size.
    h->advance(0.2 + 1.0 / 60);
    for (int t = 2; t <= 5; ++t) EXPECT_EQ(view->pizzaTool(t)->getScaleX(), 0) << "tray " << t;
    h->advance(0.5);
    for (int t = 6; t <= 8; ++t) EXPECT_EQ(view->pizzaTool(t)->getScaleX(), 1) << "tool " << t;
    EXPECT_EQ(view->node(P::FryTool)->getScaleX(), 1);
    EXPECT_EQ(nextSlideStart(), P::kFryToolAt);
}

// The fry tool drops its eight bits; each shaker shakes three times with its spray looping,
// fades in its layer and leaves, and the last one offers the oven again.
TEST_F(PizzaPlay, TheFryToolAndTheShakersTopThePizza) {
    playUpToSauces();
    sauce();
    spread();
    placeAllVegetables();
    // Dragged directly and not with fry(), because the tool's tilt and place are checked in the
    // frame it lands and the bits while it is still working.
    double fried = dragFromTo(centre(view->node(P::FryTool)), plate());
    ASSERT_GT(fried, 0);
    EXPECT_EQ(view->node(P::FryTool)->getRotation(), -60);
    EXPECT_EQ(view->node(P::FryTool)->getPosition(), Vec2(648, 478));
    // The eight bits take 0.2 x 8 + 0.2 = 1.8 s after landing; two frames later none of them may
    // be visible.
    h->advance(fried + 0.2 * 8 + 0.2 + 2.0 / 60 - h->time());
    for (int n = 1; n <= 8; ++n) EXPECT_FALSE(view->fryPiece(n)->isVisible()) << "bit " << n << " fell";
    // At 3.1 s the fried layer has faded in fully and the first shaker is on offer, which is why
    // fry() can wait 3.2 s and go on.
    h->advance(fried + 3.1 - h->time());
    EXPECT_EQ(view->pizzaLayer(3)->getOpacity(), 255);
    EXPECT_EQ(view->pizzaTool(7)->getOpacity(), 255);

    // One shaker: its slot, the slot of its spray, the pizza layer it fades in, its picture while
    // pouring, and the pictures its spray alternates between.
    struct Shaker {
        int slot, spray, layer;
        const char* pouring;
        std::set<std::string> sprayFrames;
    };
    const Shaker shakers[] = {
        {7,
         P::ShakerSpray1,
         4,
         "PizzaView_PTool8_2.png",
         {"PizzaView_PTool8_3.png", "PizzaView_PTool8_4.png"}},
        {8,
         P::ShakerSpray2,
         5,
         "PizzaView_PTool9_2.png",
         {"PizzaView_PTool9_3.png", "PizzaView_PTool9_4.png"}},
    };
    for (const Shaker& s : shakers) {
        SCOPED_TRACE(s.slot);
        // Both shakers use the same sound, so the second would otherwise also count the plays of
        // the first.
        const int salts = timesPlayed("salt.mp3");
        double landed = dragFromTo(centre(view->pizzaTool(s.slot)), plate());
        ASSERT_GT(landed, 0);
        EXPECT_EQ(view->pizzaTool(s.slot)->getFileName(), s.pouring);
        auto* spray = view->sprite(s.spray);
        std::set<std::string> frames;
        // Gathers the spray's pictures over 30 frames, half a second. The sets must be equal, so
        // both pictures have to appear and no other one may slip in between.
        for (int k = 0; k < 30; ++k) {
            h->step();
            frames.insert(spray->getFileName());
        }
        EXPECT_TRUE(spray->isVisible());
        EXPECT_EQ(frames, s.sprayFrames) << "the spray loops";
        // The flag is set as soon as the second shaker is at work and not when it has left; after
        // the first shaker it must still be false.
        EXPECT_EQ(view->isToppingDone, s.slot == 8);
        h->advance(landed + 4.5 + 2.0 / 60 - h->time());
        // One play on landing and one at each of the three shakes, the same pattern as the salt
        // among the dough tools.
        EXPECT_EQ(timesPlayed("salt.mp3"), salts + 4);
        EXPECT_FALSE(spray->isVisible());
        EXPECT_EQ(view->pizzaLayer(s.layer)->getOpacity(), 255);
        EXPECT_GT(view->pizzaTool(s.slot)->getPositionX(), 1400);
    }
    // With the toppings finished the door is on offer again and the hand presses on it, which
    // starts the second bake's round.
    EXPECT_EQ(view->oven().door()->getOpacity(), 255);
    EXPECT_EQ(PizzaView_Hint->hand->getPosition(), StationFrame::worldPosition(view->oven().door()));
}

// Before the second bake the hob takes nothing; after it, the pizza goes there and nowhere else.
TEST_F(PizzaPlay, ThePizzaIsServedOntoTheHobOnlyAfterItsSecondBake) {
    playUpToTheSecondBake();
    tapDoor();
    // The same drag to the hob that serve() makes, but with a pizza that has not been baked again.
    dragFromTo(plate(), centre(view->frame().hobCap()), 12);
    EXPECT_EQ(view->node(P::PizzaPlate)->getPosition(), Vec2(586, 284)) << "back on the board";
    // The refused drop must leave the step as it was: the toppings still count as done and the
    // popup type is still that of the opening card.
    EXPECT_TRUE(view->isToppingDone);
    EXPECT_EQ(PopupType, 1);
    // The door has stayed open through the refused drop, so the plate can go straight into the
    // oven.
    plateIntoOven();
    tapDoor();
    bake();
    tapDoor();
    double served = serve();
    ASSERT_GT(served, 0);
    // A served pizza stands at the same coordinates as one that went back to the board, so the
    // position alone does not tell them apart; the positive time from serve() does.
    EXPECT_EQ(view->node(P::PizzaPlate)->getPosition(), Vec2(586, 284));
    EXPECT_EQ(timesPlayed("ending particle.mp3"), 0);
    h->advance(1.1);
    EXPECT_EQ(timesPlayed("ending particle.mp3"), 1) << "the big burst a second after";
}

// Uses the first dough tool as the example. The two voices are counted over the whole log, so a
// third one from anywhere up to this point would fail the test as well.
TEST_F(PizzaPlay, EveryFinishedStepIsPraisedWithABurstAndVoices) {
    closeOpeningPopup();
    useTool(1);
    EXPECT_EQ(timesPlayed("tool_particle.mp3"), 1);
    int voices = 0;
    // The comparison gives a bool, which adds 1 for each praise voice that was played and 0 for
    // everything else.
    for (const Effect& e : effects()) voices += e.action == "play" && station_play::isPraiseVoice(e.file);
    EXPECT_EQ(voices, 2) << "one with the burst, one at once";
}

// Where each hint's hand starts and where it slides to; the arrow and the pressing hand show
// where they point; other numbers show nothing.
TEST_F(PizzaPlay, ShowHintShowsEachStepsGestureFromItsItemToItsTarget) {
    closeOpeningPopup();
    // The plate still waits off the right side at this point, so it is put where it would stand
    // during play to give the hints that involve it their real start or target.
    view->node(P::PizzaPlate)->setPosition(P::kPlateWaitsAt);
    // A hint number with the nodes its hand travels between. Null pointers mean that the number
    // shows nothing.
    struct Hint {
        int n;
        const engine::Node* from;
        const engine::Node* to;
    };
    const engine::Node* plateNode = view->node(P::PizzaPlate);
    const engine::Node* ovenPlate = view->node(P::OvenPlate);
    // Numbers 2, 7 and 9 are missing here because they do not slide: 2 shows the arrow and 7 and 9
    // press, which is checked after the loop. 0 and 18 lie just outside the numbers in use.
    const Hint hints[] = {
        {1, view->toolThumb(0), view->node(P::BowlBack)},
        {3, view->node(P::BowlBack), view->toolThumb(8)},
        {4, view->node(P::BowlDough), view->node(P::BoardDough)},
        {5, view->node(P::RollingPin), view->node(P::BoardDough)},
        {6, view->node(P::BoardDough), plateNode},
        {8, plateNode, ovenPlate},
        {10, ovenPlate, plateNode},
        {11, view->pizzaTool(0), plateNode},
        {12, view->pizzaTool(1), plateNode},
        {13, view->vegetablePiece(4, 1), plateNode},
        {14, view->node(P::FryTool), plateNode},
        {15, view->pizzaTool(7), plateNode},
        {16, view->pizzaTool(8), plateNode},
        {17, ovenPlate, view->frame().hobCap()},
        {0, nullptr, nullptr},
        {18, nullptr, nullptr},
    };
    auto* hand = PizzaView_Hint->hand;
    for (const Hint& hint : hints) {
        SCOPED_TRACE(hint.n);
        // Hidden before each hint, so a hand left over from the previous one cannot pass for the
        // new one, nor spoil the cases that must show nothing.
        PizzaView_Hint->HideHand();
        view->ShowHint(hint.n);
        // Must come before the position checks below, which would otherwise follow a null pointer.
        if (!hint.from) {
            h->step();
            EXPECT_EQ(hand->getPosition(), Hand_Indication::kParked);
            continue;
        }
        // No frame has run since ShowHint(), so the hand is exactly at its start and needs no
        // tolerance. Its end is read a full slide of 1 s and one frame later.
        EXPECT_EQ(hand->getPosition(), StationFrame::worldPosition(hint.from));
        EXPECT_LT(handSlideEnd().distance(StationFrame::worldPosition(hint.to)), 1);
    }
    // The taps press on the door and the switch; the arrow bounces 40 above the bowl.
    for (auto [n, on] : {std::pair{7, view->oven().door()}, std::pair{9, view->oven().switchSprite()}}) {
        PizzaView_Hint->HideHand();
        view->ShowHint(n);
        // A fifth of a second into the press the hand is smaller than normal but has not left its
        // place, which tells a press from a slide.
        h->advance(0.2);
        EXPECT_EQ(hand->getPosition(), StationFrame::worldPosition(on)) << n;
        EXPECT_LT(hand->getScaleX(), 1) << n << " presses";
    }
    view->ShowHint(2);
    h->step();
    EXPECT_TRUE(PizzaView_Hint->arrow->isVisible());
    EXPECT_EQ(PizzaView_Hint->arrow->getPositionX(), 690);
    // The arrow bounces about 268 + 40 = 308, so its height is accepted within 10.5 on either
    // side, while its x must match the bowl exactly.
    EXPECT_NEAR(PizzaView_Hint->arrow->getPositionY(), 268 + 40, 10.5);
    EXPECT_EQ(PizzaView_Hint->arrow->getScaleX(), 0.8f);
    // With nothing on offer, hints 1 and 13 show nothing.
    view->toolThumb(0)->setOpacity(254);
    // Opacity 0 is how a placed piece looks to the hint, so this stands for a pizza with the
    // sixteen pieces already on it; the 254 above takes the first thumb off offer in the same way.
    for (int k = 1; k <= 4; ++k)
        for (int p = 1; p <= 4; ++p) view->vegetablePiece(k, p)->setOpacity(0);
    // These two hints choose their start among the items on offer, so they must cope with finding
    // none and leave the hand parked.
    for (int n : {1, 13}) {
        PizzaView_Hint->HideHand();
        view->ShowHint(n);
        h->step();
        EXPECT_EQ(hand->getPosition(), Hand_Indication::kParked) << n;
    }
}

// Closes the opening card first, so the key meets the kitchen itself and not the popup.
TEST_F(PizzaPlay, TheBackKeyDoesNothingWhileCooking) {
    closeOpeningPopup();
    h->keyBack();
    // The wait gives a change of scene time to happen, so one that began with a delay would be
    // noticed too.
    h->advance(1.5);
    EXPECT_EQ(h->sceneClass(), "PizzaView");
}
