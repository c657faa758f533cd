#include "autoplay/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "autoplay/SceneProbe.h"
#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "stations/StationRegistry.h"

using engine::Node;
using engine::Vec2;

namespace {

constexpr int kSettleFrames = 6;   // a button's box unchanged this long has finished moving in
constexpr int kWiggleMoves = 100;  // moves made on a target after arriving
constexpr int kMaxHops = 3;        // arrows followed in one drag
constexpr int kMaxTries = 30;      // the same hint followed this often with no change: stuck
// The shaky finger: how far each point wanders, how far off centre a tap lands, how short a
// release falls, and how often those happen.
constexpr float kShake = 20;
constexpr float kTapOff = 18;
constexpr float kShortBy = 70;
constexpr double kShortRelease = 0.2;
constexpr double kLiftMidStir = 1.0 / 150;
constexpr int kLongestPause = 45;

float dist(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

engine::Button* shownButton(const std::string& picture) {
    for (Node* n : SceneProbe::byPicture(picture)) {
        auto* b = dynamic_cast<engine::Button*>(n);
        if (b && b->isTouchEnabled() && SceneProbe::isShown(b)) return b;
    }
    return nullptr;
}

// "DV1_MainIcon3.png" -> dish 1, category 3; "DV1_ItemThumb3_2.png" -> dish 1, category 3, item 2.
bool parseCategory(const std::string& pic, int& k, int* dishOut = nullptr) {
    int dish = 0;
    char tail[8] = {};
    // The tail catches names that go on after the number: "DV1_MainIcon3_2.png" leaves "_2.p" and
    // is refused. k may have been written even when the result is false, so callers use it only on
    // success.
    const bool ok = std::sscanf(pic.c_str(), "DV%d_MainIcon%d%4s", &dish, &k, tail) == 3 && std::string(tail) == ".png";
    if (ok && dishOut) *dishOut = dish;
    return ok;
}
// The station scene of each level, 1 Burger ... 7 Popcorn.
constexpr const char* kStationScenes[] = {"BurgerView",  "DonutView",    "PastaView",  "PizzaView",
                                          "PanCakeView", "IceCreamView", "PopcornView"};

bool parseItem(const std::string& pic, int& k, int& j) {
    int dish = 0;
    char tail[8] = {};
    return std::sscanf(pic.c_str(), "DV%d_ItemThumb%d_%d%4s", &dish, &k, &j, tail) == 4 &&
           std::string(tail) == ".png";
}

}  // namespace

// An empty result means failure, with the reason in error when the caller passed one. "all" leaves
// out levels without a station, while asking for such a level by number is an error.
std::vector<int> AutoPlayer::levelsFor(const std::string& arg, std::string* error) {
    std::vector<int> out;
    if (arg == "all") {
        for (int n = 1; n <= StationRegistry::kLevels; ++n)
            if (StationRegistry::hasStation(n)) out.push_back(n);
        if (out.empty() && error) *error = "no level has a station";
        return out;
    }
    char* end = nullptr;
    const long n = std::strtol(arg.c_str(), &end, 10);
    // The check on end refuses trailing text such as "3x". A number too large for long comes back
    // clamped, so the range test refuses it too.
    if (arg.empty() || *end != '\0' || n < 1 || n > StationRegistry::kLevels) {
        if (error) *error = "expected a level 1-7 or all, not \"" + arg + "\"";
        return out;
    }
    if (!StationRegistry::hasStation(int(n))) {
        if (error) *error = "level " + arg + " has no station";
        return out;
    }
    out.push_back(int(n));
    return out;
}

// An empty list finishes at once as stuck, so tick() returns before anything indexes levels_.
AutoPlayer::AutoPlayer(std::vector<int> levels) : levels_(std::move(levels)) {
    segmentStart_ = engine::Director::instance().getTotalTime();
    lastAct_ = segmentStart_;
    if (levels_.empty()) {
        finished_ = true;
        exitCode_ = kStuck;
        report_ = "autoplay: no level to play";
    }
}

void AutoPlayer::setShaky(uint64_t seed) {
    shaky_ = true;
    shake_.seed(seed);
    finger_.setShake([this] { return Vec2{spread(kShake), spread(kShake)}; });
}

bool AutoPlayer::chance(double p) {
    return shaky_ && std::uniform_real_distribution<double>(0.0, 1.0)(shake_) < p;
}

float AutoPlayer::spread(float amount) {
    return std::uniform_real_distribution<float>(-amount, amount)(shake_);
}

void AutoPlayer::tick() {
    if (finished_) return;
    engine::Director& d = engine::Director::instance();
    const double now = d.getTotalTime();
    // Observed even while the finger is busy, because holdTick() relies on hands and arrows that
    // come up in the middle of a drag.
    reader_.observe();

    const std::string scene = SceneProbe::sceneName();
    if (scene != scene_) {
        scene_ = scene;
        // The boxes are keyed by node address, and a node of the new scene may reuse the address
        // of a freed one.
        watch_.clear();
        lastAct_ = now;
        decoCategory_ = 1;
        decoPickItem_ = false;
        decoRound_ = 0;
        tries_ = 0;
        lastTried_.clear();
    }

    // A held drag is steered by holdTick() alone; act() must not queue another gesture while the
    // finger is down. The stuck clock counts from the last successful action or lift, and the
    // finger ticks last so that a gesture queued now starts in this same tick.
    if (holding_) {
        holdTick();
    } else if (!finger_.busy()) {
        const bool inputOpen = d.getEventDispatcher().isEnabled() && !d.isTransitionRunning();
        if (inputOpen && act()) lastAct_ = now;
        if (!finished_ && now - lastAct_ > stuckAfter_)
            stuck("no hint or button to follow for " + std::to_string(int(now - lastAct_)) + " s");
    }
    if (!finished_) finger_.tick();
}

bool AutoPlayer::act() {
    // The grown-ups' question covers everything: a child can only close it.
    for (Node* card : SceneProbe::byPicture("ParentGate_Card.png")) {
        if (!SceneProbe::isShown(card)) continue;
        engine::Button* close = nullptr;
        for (Node* n : SceneProbe::byPicture("Close.png"))
            if (n->getParent() == card->getParent()) close = dynamic_cast<engine::Button*>(n);
        if (!close || !settled(close)) return false;
        begin("close the grown-ups' question");
        tapAt(SceneProbe::centre(close), 30);
        return true;
    }
    // The level-complete panel ends a level; popups and an open menu come before the scene.
    if (engine::Button* next = shownButton("LevelCompleteNextBtn.png")) return onLevelComplete(next);
    for (Node* n : SceneProbe::byPicture("Decorate_PopupYesBtn.png")) {
        // A popup card on its way in covers the scene: wait for it, then press its button.
        auto* go = dynamic_cast<engine::Button*>(n);
        if (!go || !go->isTouchEnabled() || !SceneProbe::isVisibleInTree(go)) continue;
        if (!SceneProbe::isShown(go) || !settled(go)) return false;
        begin("the popup's button");
        tapAt(SceneProbe::centre(go), 45);
        return true;
    }
    // Something else brought another dish up (a monkey's burst, a stray tap on the level select).
    if (onAnotherDish()) return leaveForLevelSelect();
    if (engine::Button* close = shownButton("Close.png")) {
        if (!settled(close)) return false;
        begin("close");
        tapAt(SceneProbe::centre(close), 30);
        return true;
    }
    if (scene_ == "MainScreen") {
        for (Node* play : SceneProbe::byPicture("MainScreen_PlayBtn.png"))
            if (SceneProbe::isShown(play) && play->getOpacity() == 255 && settled(play)) {
                begin("Play");
                tapAt(SceneProbe::centre(play), 30);
                return true;
            }
        return false;
    }
    if (scene_ == "Level_Screen") return onLevelSelect();
    if (scene_ == "LoadingScreen") return false;
    if (scene_ == "DecorationView") return onDecoration();
    return followHint();
}

// The level is read and its last step reported before idx_ moves on, so both are booked to the
// level just played. After the last level nothing is tapped and the run finishes here.
bool AutoPlayer::onLevelComplete(Node* next) {
    if (!settled(next)) return false;
    const double now = engine::Director::instance().getTotalTime();
    const int level = currentLevel();
    times_.push_back({level, now - segmentStart_});
    segmentStart_ = now;
    reportPendingStep();
    if (levelDone_) levelDone_(level, false);
    steps_ = 0;
    ++idx_;
    if (idx_ >= levels_.size()) {
        finish();
        return true;
    }
    // Next leads to the following level; any other goes through the level select.
    Node* button = next;
    // With levels 1, 2, 5, Next is pressed after level 1, but after level 2 the next wanted level
    // is 5, not 3, so the Menu.png button is used. If that button is not shown, Next stays the
    // choice.
    if (levels_[idx_] != level + 1) {
        for (Node* n : SceneProbe::byPicture("Menu.png"))
            if (dynamic_cast<engine::Button*>(n) && SceneProbe::isShown(n)) button = n;
    }
    begin(button == next ? "Next" : "Levels");
    tapAt(SceneProbe::centre(button), 30);
    return true;
}

// A station scene is judged by its name: DonutView is level 2, so it counts as another dish when
// level 3 is wanted. Scenes that are neither a station nor the decoration give false.
bool AutoPlayer::onAnotherDish() const {
    const int level = currentLevel();
    for (int n = 1; n <= StationRegistry::kLevels; ++n)
        if (scene_ == kStationScenes[n - 1]) return n != level;
    if (scene_ != "DecorationView") return false;
    // The decoration's category buttons carry the dish's number.
    for (Node* n : SceneProbe::findAll([](Node* n) { return dynamic_cast<engine::Button*>(n) != nullptr; })) {
        int dish = 0, k = 0;
        if (parseCategory(SceneProbe::pictureOf(n), k, &dish)) return dish != level;
    }
    return false;
}

// Two pictures serve two purposes and are told apart by node type. Right.png on a Button leads to
// the level select here, while onDecoration() takes a Right.png that is no Button as Done.
// Menu.png on a Button is what onLevelComplete() presses; here it must not be a Button.
bool AutoPlayer::leaveForLevelSelect() {
    // The menu's levels button once the menu is open, else the Menu button that opens it.
    if (engine::Button* levels = shownButton("Right.png")) {
        if (!settled(levels)) return false;
        begin("to the level select");
        tapAt(SceneProbe::centre(levels), 60);
        return true;
    }
    for (Node* menu : SceneProbe::byPicture("Menu.png"))
        if (!dynamic_cast<engine::Button*>(menu) && SceneProbe::isShown(menu) && settled(menu)) {
            begin("menu");
            tapAt(SceneProbe::centre(menu), 20);
            return true;
        }
    return false;
}

bool AutoPlayer::onLevelSelect() {
    const int level = currentLevel();
    char dishFile[40];
    std::snprintf(dishFile, sizeof dishFile, "LevelScreen_Level%d.png", level);
    auto dishes = SceneProbe::byPicture(dishFile);
    auto areas = SceneProbe::byPicture("CloseNormal.png");
    if (dishes.empty() || areas.empty()) return false;
    // The invisible tap area that belongs to the dish: the one nearest to its picture.
    const Vec2 dish = SceneProbe::centre(dishes.front());
    Node* best = nullptr;
    for (Node* a : areas)
        if (!best || dist(SceneProbe::centre(a), dish) < dist(SceneProbe::centre(best), dish)) best = a;
    // areas is not empty, so best is set.
    if (!settled(best)) return false;
    begin("the dish of level " + std::to_string(level));
    tapAt(SceneProbe::centre(best), 30);
    return true;
}

// Returns true when it queued a drag, and the caller must then give up its own tap for this tick.
// Returns false when the item is already well inside the list or has no list around it.
bool AutoPlayer::scrollIntoView(Node* item) {
    Node* list = SceneProbe::ancestorOfType(item, "ScrollView");
    if (!list) return false;
    const engine::Rect view = list->worldBoundingBox();
    const Vec2 c = SceneProbe::centre(item);
    const float margin = 40;
    if (c.y >= view.getMinY() + margin && c.y <= view.getMaxY() - margin) return false;
    // Drag the list by the distance to its middle (at most a view's height a time).
    const float limit = view.size.height * 0.4f;
    // In a view from y 100 to 500, an item at y 50 needs 250 but is limited to 160. The finger
    // goes from 220 to 380, centred on the view, and a list that follows it brings the item to
    // 210, inside the 140 to 460 band.
    const float dy = std::clamp(view.getMidY() - c.y, -limit, limit);
    const Vec2 start{view.getMidX(), view.getMidY() - dy / 2};
    finger_.down(start);
    finger_.moveTo(start + Vec2{0, dy}, 20);
    finger_.rest(3);
    finger_.up();
    finger_.rest(40);
    return true;
}

// Alternates between two states: with decoPickItem_ false it presses category decoCategory_, with
// it true it presses an item of that category and moves on to the next. Each call queues at most
// one gesture, so the buttons are looked up afresh every time.
bool AutoPlayer::onDecoration() {
    if (decoWait_ > 0) {
        --decoWait_;
        return false;
    }
    // Done shows once every category was dressed.
    for (Node* n : SceneProbe::byPicture("Right.png"))
        if (!dynamic_cast<engine::Button*>(n) && SceneProbe::isShown(n) && n->getOpacity() == 255) {
            if (!settled(n)) return false;
            begin("Done");
            tapAt(SceneProbe::centre(n), 60);
            return true;
        }

    // Sorted by category number, so the last key is the highest category and marks the end of a
    // round.
    std::map<int, engine::Button*> categories;
    for (Node* n : SceneProbe::findAll([](Node* n) { return dynamic_cast<engine::Button*>(n) != nullptr; })) {
        int k = 0;
        if (parseCategory(SceneProbe::pictureOf(n), k)) categories[k] = static_cast<engine::Button*>(n);
    }
    if (categories.empty()) return false;
    if (decoCategory_ > categories.rbegin()->first) {
        // Everything chosen and still no Done: go round again with other items.
        if (++decoRound_ > 3) return false;
        decoCategory_ = 1;
        decoPickItem_ = false;
    }
    const int k = decoCategory_;
    auto it = categories.find(k);
    // Gaps in the numbering are stepped over, one number per call.
    if (it == categories.end()) {
        ++decoCategory_;
        return false;
    }
    engine::Button* cat = it->second;
    if (!decoPickItem_) {
        // Categories that open in order stay dimmed until the one before was dressed.
        if (!cat->isTouchEnabled() || !SceneProbe::isVisibleInTree(cat)) return false;
        if (scrollIntoView(cat)) return true;
        if (!settled(cat)) return false;
        begin("decoration " + std::to_string(k));
        tapAt(SceneProbe::centre(cat), 20);
        decoPickItem_ = true;
        decoWait_ = 0;
        return true;
    }
    std::map<int, engine::Button*> items;
    for (Node* n : SceneProbe::findAll([](Node* n) { return dynamic_cast<engine::Button*>(n) != nullptr; })) {
        int kk = 0, j = 0;
        if (parseItem(SceneProbe::pictureOf(n), kk, j) && kk == k && SceneProbe::isVisibleInTree(n))
            items[j] = static_cast<engine::Button*>(n);
    }
    if (items.empty()) {
        // The category's list did not open: press the category again.
        decoPickItem_ = false;
        return false;
    }
    // With three items, rounds 0, 1, 2, 3 want items 1, 2, 3, 1. If the wanted number is not among
    // the visible items, the lowest one is taken.
    const int want = 1 + decoRound_ % int(items.size());
    const auto chosen = items.count(want) ? items.find(want) : items.begin();
    engine::Button* item = chosen->second;
    if (scrollIntoView(item)) return true;
    if (!settled(item)) return false;
    begin("decoration " + std::to_string(k) + ", item " + std::to_string(chosen->first));
    tapAt(SceneProbe::centre(item), 40);
    decoPickItem_ = false;
    ++decoCategory_;
    return true;
}

// Counts how often the same hint is followed in a row, comparing descriptions. Any different
// description starts again at try 1, and the try after kMaxTries ends the run. tries_ also widens
// the aim below and the circles in holdTick().
bool AutoPlayer::followHint() {
    const HintReader::Hint& h = reader_.current();
    if (h.kind == HintReader::Kind::None) return false;
    const std::string what = HintReader::describe(h);
    if (what == lastTried_) {
        if (++tries_ > kMaxTries) {
            stuck("the hint stays the same after " + std::to_string(kMaxTries) + " tries");
            return false;
        }
    } else {
        lastTried_ = what;
        tries_ = 1;
    }
    engine::log("autoplay: %s follows %s (try %d)", scene_.c_str(), what.c_str(), tries_);
    begin(what);
    switch (h.kind) {
        case HintReader::Kind::Slide:
            startDrag(h.from, h.to);
            break;
        case HintReader::Kind::Press:
            tapAt(h.to, 40);
            break;
        case HintReader::Kind::Arrow: {
            // The arrow stands a little above what it shows: aim at its foot, then lower.
            static constexpr float kBelow[] = {0, 30, 60, 15};
            // Tries 1 to 4 aim 0, 30, 60 and 15 below the arrow's point, and try 5 starts over at
            // 0.
            tapAt(h.to - Vec2{0, kBelow[(tries_ - 1) % 4]}, 40);
            break;
        }
        case HintReader::Kind::None:
            break;
    }
    return true;
}

void AutoPlayer::startDrag(Vec2 from, Vec2 to) {
    // A small child lets go a little before getting there, now and then.
    if (chance(kShortRelease) && dist(from, to) > 2 * kShortBy) to = to + (from - to) * (kShortBy / dist(from, to));
    finger_.down(from);
    finger_.rest(2);
    const int frames = std::clamp(int(dist(from, to) / 15), 20, 45);
    finger_.moveTo(to, frames);
    holding_ = true;
    holdAt_ = to;
    handShowsAtDown_ = reader_.handShows();
    arrowSpotsAtHop_ = 0;
    hops_ = 0;
    wiggles_ = 0;
}

void AutoPlayer::holdTick() {
    if (finger_.busy()) return;
    engine::Director& d = engine::Director::instance();
    auto release = [&] {
        engine::log("autoplay: lift at (%.0f, %.0f) after %d moves on the target", finger_.position().x,
                    finger_.position().y, wiggles_);
        finger_.up();
        finger_.rest(10 + (shaky_ ? std::uniform_int_distribution<int>(0, kLongestPause)(shake_) : 0));
        holding_ = false;
        lastAct_ = d.getTotalTime();
    };
    // Input switched off (the step is playing) or a new hint out: this drag is over.
    if (!d.getEventDispatcher().isEnabled() || d.isTransitionRunning() ||
        !d.getEventDispatcher().isTouchDown() || reader_.handShows() != handShowsAtDown_) {
        release();
        return;
    }
    // An arrow that comes up while the finger is down shows where to carry the item next.
    const HintReader::Hint& h = reader_.current();
    if (h.kind == HintReader::Kind::Arrow && hops_ < kMaxHops && reader_.arrowSpots() != arrowSpotsAtHop_ &&
        dist(h.to, holdAt_) > 60) {
        arrowSpotsAtHop_ = reader_.arrowSpots();
        ++hops_;
        holdAt_ = h.to;
        finger_.moveTo(h.to, std::clamp(int(dist(finger_.position(), h.to) / 15), 15, 40));
        wiggles_ = 0;
        return;
    }
    if (reader_.current().kind == HintReader::Kind::Arrow) arrowSpotsAtHop_ = reader_.arrowSpots();
    // Stay on the target and keep moving: counted motions (kneading, stirring) need moves.
    if (wiggles_ >= kWiggleMoves) {
        release();
        return;
    }
    // A small child lifts the finger in the middle of stirring, now and then.
    if (wiggles_ > 0 && chance(kLiftMidStir)) {
        release();
        return;
    }
    // Small circles on the spot; when the same hint comes back, a child's finger wanders wider.
    ++wiggles_;
    const float radius = tries_ <= 1 ? 8.0f : std::min(100.0f, 25.0f * float(tries_ - 1));
    const float turn = float(wiggles_) * 0.9f;
    const float r = radius * (0.3f + 0.7f * float(wiggles_ % 10) / 9.0f);
    finger_.moveTo(holdAt_ + Vec2{r * std::cos(turn), r * std::sin(turn)}, 1);
}

void AutoPlayer::tapAt(Vec2 p, int restFrames) {
    if (shaky_) {
        p = p + Vec2{spread(kTapOff), spread(kTapOff)};
        restFrames += std::uniform_int_distribution<int>(0, kLongestPause)(shake_);
    }
    engine::log("autoplay: %s tap at (%.0f, %.0f)", scene_.c_str(), p.x, p.y);
    finger_.tap(p);
    finger_.rest(restFrames);
}

// Each call counts as a frame, so ask at most once per tick for a node. The first call only
// records the box and any change restarts the count, so a still node is settled on the seventh
// call.
bool AutoPlayer::settled(const Node* n) {
    const engine::Rect r = n->worldBoundingBox();
    auto it = watch_.find(n);
    if (it == watch_.end() || it->second.x != r.origin.x || it->second.y != r.origin.y ||
        it->second.w != r.size.width || it->second.h != r.size.height) {
        watch_[n] = {r.origin.x, r.origin.y, r.size.width, r.size.height, 0};
        return false;
    }
    return ++it->second.frames >= kSettleFrames;
}

void AutoPlayer::stuck(const std::string& why) {
    char buf[512];
    std::snprintf(
        buf, sizeof buf,
        "autoplay: stuck in level %d, scene %s, game time %.2f s: %s; last hint: %s (seen at %.2f s)",
        currentLevel(), scene_.c_str(), engine::Director::instance().getTotalTime(), why.c_str(),
        HintReader::describe(reader_.last()).c_str(), reader_.lastSeenAt());
    report_ = buf;
    exitCode_ = kStuck;
    finished_ = true;
    // The sheet of a stuck level ends on the screen it got stuck on.
    pending_ = pending_.empty() ? "stuck" : "stuck after " + pending_;
    reportPendingStep();
    if (levelDone_) levelDone_(currentLevel(), true);
    // tick() does nothing once finished_ is set, so the finger gets its last tick here to carry
    // out the abandon.
    finger_.abandon();
    finger_.tick();
}

// Repeating the same action in the same scene stays one step, however many tries it takes. A step
// is reported only when the next one begins, or when the level or run ends, so the listener is
// called after its effect had time to show.
void AutoPlayer::begin(const std::string& what) {
    if (what == pending_ && scene_ == pendingScene_) return;
    reportPendingStep();
    pending_ = what;
    pendingScene_ = scene_;
}

void AutoPlayer::reportPendingStep() {
    if (pending_.empty()) return;
    // Steps are counted even when nobody listens.
    ++steps_;
    if (stepSeen_) stepSeen_({currentLevel(), steps_, pending_, engine::Director::instance().getTotalTime()});
    pending_.clear();
}

void AutoPlayer::finish() {
    std::string s = "autoplay: done;";
    char buf[64];
    for (const LevelTime& t : times_) {
        std::snprintf(buf, sizeof buf, " level %d in %.1f s of game time;", t.level, t.seconds);
        s += buf;
    }
    // Drops the semicolon after the last level. times_ holds at least one entry, since
    // onLevelComplete() adds one before calling this.
    s.pop_back();
    report_ = s;
    exitCode_ = kDone;
    finished_ = true;
}
