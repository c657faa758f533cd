/*
 * Builds a fresh game around each test and turns the engine's event log into lists and counts that
 * the tests compare. SetUp() makes the harness, resets the shared state and empties the log; run()
 * or runHost() then puts a scene on screen. The readers walk the one shared log, most of them from
 * a position the caller took earlier, so a test can judge just the events after a given step.
 */
#include "screens_fixture.h"

#include "common/ParentSettings.h"
#include "engine/input/EventListener.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Paths.h"

using namespace engine;

bool ScreensHost::init() {
    if (!Layer::init()) return false;
    auto* listener = EventListenerTouchOneByOne::create();
    // Returning true claims the touch. The listener is tied to this layer's place in the scene
    // graph, so layers above get the touch first and the count rises only for what they let
    // through.
    listener->onTouchBegan = [this](Touch*, Event*) {
        ++touchesBegan;
        return true;
    };
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

// The log is emptied last, so nothing recorded during the set-up is counted by a test.
void ScreensTest::SetUp() {
    Harness::Options options;
    options.assetsDir = BRIMBEL_ASSET_DIR;
    h = std::make_unique<Harness>(options);
    resetGameState();
    // A fresh install's store: empty, kept in this test's own folder.
    KeyValueStore::instance().open(getWritablePath() + "screens-store.plist");
    StationRegistry::clearOverrides();
    Settings::instance().reset();
    EventLog::instance().clear();
}

// Call it after SetUp() and before the first tap on a link; load() is what puts the override into
// effect.
void ScreensTest::openLinksDirectly() {
    ParentSettings::instance().overrideGate(false);
    ParentSettings::instance().load();
}

void ScreensTest::TearDown() {
    h.reset();
    StationRegistry::clearOverrides();
    resetGameState();
}

void ScreensTest::run(Scene* scene) {
    Director::instance().runWithScene(scene);
    h->step();
}

ScreensHost* ScreensTest::runHost() {
    Scene* scene = Scene::create();
    auto* host = makeNode<ScreensHost>();
    scene->addChild(host);
    run(scene);
    return host;
}

void ScreensTest::standInForAllScenes() {
    for (int level = 1; level <= StationRegistry::kLevels; ++level)
        StationRegistry::overrideStation(level, &ScreensStandIn::createScene);
    StationRegistry::overrideDecoration(&ScreensStandIn::createScene);
}

// An argument is added only if it is an integer, so a call with any other kind appears by its bare
// name.
std::vector<std::string> ScreensTest::adCalls(size_t from) const {
    std::vector<std::string> calls;
    const auto& events = EventLog::instance().events();
    for (size_t i = from; i < events.size(); ++i) {
        const RecordedEvent& e = events[i];
        if (e.type != "ad") continue;
        std::string call = e.fields.value("call", "");
        if (e.fields.contains("arg") && e.fields["arg"].is_number_integer())
            call += "(" + std::to_string(e.fields["arg"].get<int>()) + ")";
        calls.push_back(call);
    }
    return calls;
}

// Compares the whole text: "showRectangleBanner" does not count "showRectangleBanner(4)".
size_t ScreensTest::countAd(const std::string& call, size_t from) const {
    size_t n = 0;
    for (const std::string& c : adCalls(from)) n += c == call;
    return n;
}

// Only "play" actions count, so other actions on the same file are left out.
std::vector<double> ScreensTest::effectTimes(const std::string& file, size_t from) const {
    std::vector<double> times;
    const auto& events = EventLog::instance().events();
    for (size_t i = from; i < events.size(); ++i) {
        const RecordedEvent& e = events[i];
        if (e.type == "effect" && e.fields.value("action", "") == "play" &&
            e.fields.value("file", "") == file)
            times.push_back(e.t);
    }
    return times;
}

size_t ScreensTest::countEffect(const std::string& file, size_t from) const {
    return effectTimes(file, from).size();
}

// Reads the whole log, with no starting position; an event without an address still counts, as an
// empty string.
std::vector<std::string> ScreensTest::openedUrls() const {
    std::vector<std::string> urls;
    for (const RecordedEvent& e : EventLog::instance().events())
        if (e.type == "url") urls.push_back(e.fields.value("url", ""));
    return urls;
}

// Uses the world box, so it holds for nodes nested in moved or scaled layers.
Vec2 ScreensTest::centre(const Node* node) {
    const Rect box = node->worldBoundingBox();
    return {box.getMidX(), box.getMidY()};
}
