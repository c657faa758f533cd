// The harness's dump and the driver-script runner.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <sstream>

#include "engine/actions/Action.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/testing/ScriptRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"

using namespace engine;

namespace {

// The tests check what a Harness reports against a small scene they build themselves. The dump
// tests step a few frames, or overfill the logs, and look up fields in the JSON. The script tests
// pass text to runScript and read its exit code, its bad line, the clicks on one button and the
// clock, which together show how far the script got. The last test reads back a picture written by
// the software renderer. This empty subclass gives the dump a class name other than the engine's
// own to report.
struct KitchenView : Layer {};

TEST(Dump, HoldsTheSceneTheTreeAndTheEvents) {
    Harness h;
    Scene* s = Scene::create();
    auto* layer = makeNode<KitchenView>();
    s->addChild(layer);
    Sprite* pan = Sprite::create("pan.png");
    pan->setPosition(300, 200);
    pan->setTag(4);
    pan->setRotation(30);
    layer->addChild(pan, 2);
    // Lasts five seconds, so it is still running when the dump is taken and counts as the node's
    // one action. After two frames it has turned 90 / 5 * 2 / 60 = 0.6 degrees, which takes the
    // rotation just past 30.
    pan->runAction(RotateBy::create(5, 90));
    Label* l = Label::createWithSystemFont("Hello", "Arial", 20);
    layer->addChild(l);
    ProgressBar* bar = ProgressBar::create("bar.png");
    bar->setPercentage(42);
    layer->addChild(bar);
    Director::instance().runWithScene(s);
    // The hook gets the JSON object itself and can add keys of its own beside the engine's.
    h.setDumpHook([](nlohmann::json& j) { j["state"]["level"] = 3; });
    h.step(2);
    log("hello from the test");

    nlohmann::json d = h.dump();
    EXPECT_NEAR(d["time"].get<double>(), 2.0 / 60, 1e-6);
    // The scene is a plain Scene; the name reported for it is that of the layer inside.
    EXPECT_EQ(d["scene"], "KitchenView");
    EXPECT_EQ(d["transition"], false);
    EXPECT_EQ(d["touchEnabled"], true);
    EXPECT_EQ(d["state"]["level"], 3);
    EXPECT_TRUE(d.contains("store"));
    EXPECT_TRUE(d.contains("music"));
    EXPECT_TRUE(d.contains("musicVolume"));
    EXPECT_TRUE(d.contains("effectsVolume"));

    // Other events may be logged as well, so the loop looks for a match anywhere and does not rely
    // on positions.
    bool sawScene = false, sawLog = false;
    for (auto& e : d["events"]) {
        sawScene |= e["type"] == "scene" && e["scene"] == "KitchenView";
        sawLog |= e["type"] == "log" && e["line"] == "hello from the test";
        EXPECT_TRUE(e.contains("t"));
    }
    EXPECT_TRUE(sawScene);
    EXPECT_TRUE(sawLog);

    auto& nodes = d["nodes"];
    // Scene, layer, sprite, label and bar make five; further nodes are allowed.
    ASSERT_GE(nodes.size(), 5u);
    EXPECT_EQ(nodes[0]["engineType"], "Scene");
    EXPECT_EQ(nodes[1]["gameClass"], "KitchenView");
    // Nodes refer to their parents by id, and here the parent comes before its child in the list.
    EXPECT_EQ(nodes[1]["parent"], nodes[0]["id"]);
    const nlohmann::json* panJ = nullptr;
    // Indexing a missing key of a mutable json object inserts null, so a node without a picture
    // just fails the comparison.
    for (auto& n : nodes)
        if (n["picture"] == "pan.png") panJ = &n;
    ASSERT_NE(panJ, nullptr);
    EXPECT_EQ((*panJ)["engineType"], "Sprite");
    EXPECT_EQ((*panJ)["tag"], 4);
    EXPECT_EQ((*panJ)["z"], 2);
    EXPECT_EQ((*panJ)["actions"], 1);
    EXPECT_FLOAT_EQ((*panJ)["position"]["x"].get<float>(), 300);
    EXPECT_GT((*panJ)["rotation"].get<float>(), 30);
    for (const char* k : {"bbox", "scaleX", "scaleY", "anchor", "opacity", "visible"})
        EXPECT_TRUE(panJ->contains(k)) << k;
    bool sawText = false, sawPercent = false;
    for (auto& n : nodes) {
        // contains comes first so that the lookup does not add the key to nodes without text.
        sawText |= n.contains("text") && n["text"] == "Hello";
        sawPercent |= n.contains("percentage") && n["percentage"] == 42.0;
    }
    EXPECT_TRUE(sawText);
    EXPECT_TRUE(sawPercent);
    EXPECT_EQ(h.findByPicture("pan.png").size(), 1u);
    EXPECT_EQ(h.findByClass("KitchenView"), layer);
}

// Hours of play (or a million monkey events) keep only the latest records and log lines, so
// memory stays flat; the dump says how many records went.
TEST(Dump, TheEventLogKeepsTheLatestRecordsAndCountsTheRest) {
    Harness h;
    EventLog& events = EventLog::instance();
    // The key is left out, not written as 0, as long as nothing was dropped.
    EXPECT_FALSE(h.dump().contains("eventsDropped"));
    // Starting from an empty log, 2500 records too many push out indices 0 to 2499, so the front
    // must hold 2500 and the back n - 1.
    const size_t extra = 2500, n = EventLog::kDefaultCapacity + extra;
    for (size_t i = 0; i < n; ++i) events.record("effect", {{"i", i}});
    EXPECT_EQ(events.events().size(), EventLog::kDefaultCapacity);
    EXPECT_EQ(events.dropped(), extra);
    EXPECT_EQ(events.events().front().fields["i"], extra);
    EXPECT_EQ(events.events().back().fields["i"], n - 1);
    nlohmann::json d = h.dump();
    EXPECT_EQ(d["events"].size(), EventLog::kDefaultCapacity);
    EXPECT_EQ(d["events"].back()["i"], n - 1);
    EXPECT_EQ(d["eventsDropped"], extra);

    // The harness keeps log lines under a limit of its own. Ten lines too many leave the count at
    // the limit, and the last index is the limit plus 9.
    for (size_t i = 0; i < Harness::kLogLinesKept + 10; ++i) log("line %zu", i);
    EXPECT_EQ(h.logLines().size(), Harness::kLogLinesKept);
    EXPECT_EQ(h.logLines().back(), "line " + std::to_string(Harness::kLogLinesKept + 9));
    // The log is one shared instance, so clearing it also keeps these records out of later tests.
    events.clear();
    EXPECT_EQ(events.dropped(), 0u);
}

TEST(Dump, LabelWithoutRasteriserGetsAnEstimatedSize) {
    Harness h;
    Label* one = Label::createWithSystemFont("Hello", "Arial", 20);
    Label* two = Label::createWithSystemFont("Hello\nworld!", "Arial", 20);
    EXPECT_GT(one->getContentSize().width, 20);
    EXPECT_GT(two->getContentSize().width, one->getContentSize().width);  // six letters, not five
    // One line break gives two lines and so twice the height.
    EXPECT_NEAR(two->getContentSize().height, 2 * one->getContentSize().height, 1e-3);
}

struct ScriptTest : ::testing::Test {
    Harness h;
    // The sign that a tap in a script really ran: the button below covers 150 to 250 on both axes.
    int clicks = 0;
    void SetUp() override {
        Scene* s = Scene::create();
        Button* b = Button::create("");
        b->setContentSize({100, 100});
        b->setPosition(200, 200);
        b->addClickEventListener([this](Button*) { ++clicks; });
        s->addChild(b);
        Director::instance().runWithScene(s);
    }
    // Scripts run on the fixture's own harness, so clicks and time can be read afterwards and add
    // up over several calls.
    ScriptResult run(const std::string& text) {
        std::istringstream in(text);
        return runScript(h, in);
    }
};

TEST_F(ScriptTest, RunsCommandsAndAdvancesTimeInFrames) {
    ScriptResult r =
        run("# a comment\n\nwait 0.5\ntap 200 200   # click\nwait 0.1\ndrag 10 10 50 50 0.25 5\nquit\ntap "
            "200 200\n");
    EXPECT_EQ(r.exitCode, 0) << r.message;
    EXPECT_EQ(clicks, 1);  // the tap after quit never ran
    // A lower bound only, since taps and the drag's press and lift take frames as well.
    EXPECT_GE(h.time(), 0.5 + 0.1 + 0.25);
}

TEST_F(ScriptTest, StopsWhenTheGameAsksToClose) {
    Button* closer = Button::create("");
    closer->setContentSize({100, 100});
    closer->setPosition(600, 200);
    // Ending from a click handler is a normal way out, so the exit code stays 0, but the remaining
    // lines are skipped. The one-second wait would have pushed the clock past the limit below.
    closer->addClickEventListener([](Button*) { Director::instance().end(); });
    Director::instance().getRunningScene()->addChild(closer);
    ScriptResult r = run("tap 200 200\ntap 600 200\ntap 200 200\nwait 1\n");
    EXPECT_EQ(r.exitCode, 0) << r.message;
    EXPECT_EQ(clicks, 1);  // nothing after the close ran
    EXPECT_LT(h.time(), 1.0);
}

TEST_F(ScriptTest, BadLineStopsWithStatusTwoAndItsNumberBeforeAnythingRuns) {
    struct Case {
        const char* script;
        int line;
        const char* says;
    };
    const Case cases[] = {
        {"wait 1\njump 3 4\n", 2, "unknown command"},
        {"tap 200\n", 1, "argument"},
        {"wait 0.1\n\nwait soon\n", 3, "not a number"},
        {"wait -1\n", 1, "wait"},
        {"key home\n", 1, "key"},
        {"drag 1 2 3 4 0.5 0\n", 1, "moves"},
        {"# fine\ntap 200 200\ndump\n", 3, "argument"},
        // Values that would overflow a frame count or a float are bad lines, not a silent
        // success: each of these used to run (in no time, or as one frame).
        {"wait 1\nwait 3.6e7\n", 2, "86400"},
        {"wait 86400.5\n", 1, "86400"},
        {"drag 1 2 3 4 1e12\n", 1, "86400"},
        {"tap 1e308 5\n", 1, "out of range"},
        {"down 5 -2e6\n", 1, "out of range"},
        {"drag 1 2 3 1e39 0.5\n", 1, "out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ScriptResult r = run(c.script);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.badLine, c.line);
        EXPECT_NE(r.message.find(c.says), std::string::npos) << r.message;
    }
    EXPECT_EQ(clicks, 0);
    // Several scripts begin with a good line such as "wait 1". The clock still reads exactly 0
    // after all of them, so the whole text is checked before the first command runs.
    EXPECT_EQ(h.time(), 0);
    // The edges themselves are fine (checked only: a day of game time is not run here).
    std::istringstream edges("wait 86400\ntap -1000000 1000000\ndrag 0 0 1e6 -1e6 86400 3\n");
    EXPECT_EQ(engine::checkScript(edges).exitCode, 0);
}

TEST_F(ScriptTest, DumpThatCannotBeWrittenFails) {
    ScriptResult r = run("dump /nonexistent-dir/x.json\n");
    // A command that fails while running gives 1, where a malformed line gives 2; the line number
    // is reported in both cases.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.badLine, 1);
}

TEST(Shot, SoftwareRendererWritesTheCurrentFrame) {
    {
        Harness::Options o;
        o.softwareRenderer = true;
        o.windowPixels = {350, 192};  // a quarter of the design size: the picture is scaled to fit
        Harness h(o);
        Scene* s = Scene::create();
        s->addChild(LayerColor::create({255, 0, 0, 255}, 700, 768));  // left half red
        Director::instance().runWithScene(s);
        h.step();
        std::string path = h.dataDir() + "shot.png";
        ASSERT_TRUE(h.shot(path));
        SDL_Surface* img = IMG_Load(path.c_str());
        ASSERT_NE(img, nullptr);
        // The loaded picture may have another pixel layout. RGBA32 puts red in the first byte of
        // four, which the checks below index.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(img);
        EXPECT_EQ(rgba->w, 350);
        // Rows are pitch bytes apart, which can be more than the width times 4.
        auto px = [&](int x, int y) { return static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4; };
        // The layer's edge at 700 of 1400 falls on pixel 175 of 350, so columns 50 and 300 lie
        // well clear of it.
        EXPECT_EQ(px(50, 100)[0], 255);  // red on the left
        EXPECT_EQ(px(300, 100)[0], 0);   // black on the right
        SDL_FreeSurface(rgba);
    }
    // The block above has already destroyed its Harness, so the two never exist together.
    Harness plain;  // the null renderer cannot take screenshots, and says so
    EXPECT_FALSE(plain.shot(plain.dataDir() + "x.png"));
    EXPECT_TRUE(plain.logContains("x.png"));
}

}  // namespace
