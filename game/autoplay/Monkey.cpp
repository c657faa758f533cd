/*
 * Plays random input on the harness until a frame breaks or the asked number of events is done.
 * run() picks a kind of event, play() carries it out over some frames, and afterFrame(), called
 * from the harness's frame hook, lets FrameWatch look at each of them. Between events run() counts
 * links and scene visits, and starts the game again if it has asked to quit. The choices come from
 * rng_, so adding, dropping or reordering a draw changes every later event of a given seed.
 */
#include "autoplay/Monkey.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "autoplay/FrameWatch.h"
#include "autoplay/SceneProbe.h"
#include "engine/core/EventLog.h"
#include "engine/core/Random.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Node.h"
#include "engine/testing/Harness.h"

using engine::Vec2;

namespace {
// Kept outside the object so that a crash handler can read it without a Monkey at hand; 0 until
// the first event starts.
long gEvent = 0;
}

long Monkey::currentEvent() {
    return gEvent;
}

Monkey::Monkey(uint64_t seed, std::function<engine::Harness&()> harness, std::function<void()> restartGame)
    : seed_(seed),
      rng_(seed),
      harness_(std::move(harness)),
      restart_(std::move(restartGame)),
      watch_(std::make_unique<FrameWatch>()) {}

// Defined here because the header only declares FrameWatch, and unique_ptr needs the whole type to
// delete it.
Monkey::~Monkey() = default;

void Monkey::afterFrame() {
    watch_->afterFrame();
}

const char* Monkey::name(Kind k) {
    switch (k) {
        case Kind::Tap:
            return "tap";
        case Kind::Drag:
            return "drag";
        case Kind::LongPress:
            return "long press";
        case Kind::Back:
            return "back key";
        case Kind::Background:
            return "background and foreground";
        case Kind::Idle:
            return "pause";
    }
    return "?";
}

Monkey::Kind Monkey::pick() {
    // Mostly fingers; keys, trips to the background and pauses now and then.
    const int r = engine::uniformInt(rng_, 0, 99);
    // The limits add up over 100 equally likely values: 40 taps, 30 drags, 10 long presses, 6 back
    // keys, 3 trips to the background, and the remaining 11 are pauses.
    if (r < 40) return Kind::Tap;
    if (r < 70) return Kind::Drag;
    if (r < 80) return Kind::LongPress;
    if (r < 86) return Kind::Back;
    if (r < 89) return Kind::Background;
    return Kind::Idle;
}

Vec2 Monkey::point(bool nearThings) {
    const engine::Size win = engine::Director::instance().getWinSize();
    if (nearThings) {
        // Children go for what they see: the middle of some picture on screen, give or take.
        auto shown = SceneProbe::findAll([](engine::Node* n) {
            // Only a node without children that has a picture and is shown can be picked; a parent
            // is left out even if it has a picture of its own.
            return !n->getChildren().empty() || SceneProbe::pictureOf(n).empty() ? false
                                                                                 : SceneProbe::isShown(n);
        });
        if (!shown.empty()) {
            engine::Node* n = shown[size_t(engine::uniformInt(rng_, 0, int(shown.size()) - 1))];
            const float jx = engine::uniformFloat(rng_, -25, 25);
            const float jy = engine::uniformFloat(rng_, -25, 25);
            Vec2 c = SceneProbe::centre(n) + Vec2{jx, jy};
            // Keeps the touch on screen: a picture centred at x 10 with a jitter of -25 would give
            // -15, which becomes 0.
            return {std::clamp(c.x, 0.0f, win.width), std::clamp(c.y, 0.0f, win.height)};
        }
    }
    // Also reached when a picture was wanted but none is showing.
    const float x = engine::uniformFloat(rng_, 0, win.width);
    return {x, engine::uniformFloat(rng_, 0, win.height)};
}

void Monkey::play(Kind k) {
    engine::Harness& h = harness_();
    auto coin = [&] { return engine::uniformInt(rng_, 0, 1) == 1; };
    auto frames = [&](int lo, int hi) { return engine::uniformInt(rng_, lo, hi); };
    switch (k) {
        case Kind::Tap:
            h.tap(point(coin()));
            break;
        case Kind::Drag: {
            const Vec2 from = point(coin());
            Vec2 to;
            if (coin()) {
                to = point(true);
            } else {
                // Draws a direction, then a length. With dx 0.3 and dy 0.4, l is 0.5, and a drawn
                // length of 100 gives the offset (60, 80). The floor of 0.01 keeps the division
                // from blowing up when both draws are close to 0. The end point is not clamped, so
                // such a drag may leave the screen.
                const float dx = engine::uniformFloat(rng_, -1, 1);
                const float dy = engine::uniformFloat(rng_, -1, 1);
                // sqrt, not hypot: IEEE rounds it the same on every C library.
                const float l = std::max(0.01f, std::sqrt(dx * dx + dy * dy));
                to = from + Vec2{dx, dy} * (engine::uniformFloat(rng_, 10, 900) / l);
            }
            const int n = frames(2, 90);
            // The duration is n fixed steps for n moves, so a short count over a long way makes a
            // fast flick.
            h.drag(from, to, n * double(engine::Harness::kStep), n);
            break;
        }
        case Kind::LongPress: {
            const Vec2 p = point(coin());
            h.touchDown(p);
            h.step(frames(30, 150));
            h.touchUp(p);
            break;
        }
        case Kind::Back:
            // The title screen's back key ends the game; a toddler there taps instead.
            if (SceneProbe::sceneName() == "MainScreen")
                h.tap(point(false));
            else
                h.keyBack();
            break;
        case Kind::Background:
            h.background();
            h.step(frames(1, 5));  // frames stop while away
            h.foreground();
            h.step();
            break;
        case Kind::Idle:
            h.step(frames(10, 180));
            break;
    }
    // The gap can be 0 frames, so an event may follow right on the one before.
    h.step(frames(0, 6));
}

namespace {

// A scene counts as visited each time it comes on screen (a restart shows the title again).
class Visits {
  public:
    void see(const std::string& scene) {
        // Staying in a scene is one visit: A, A, B, A gives A 2, B 1.
        if (scene == last_) return;
        last_ = scene;
        for (auto& [name, n] : list_)
            if (name == scene) {
                ++n;
                return;
            }
        list_.emplace_back(scene, 1);
    }
    // Without this a game that quit on its title screen and came back to it would not count the
    // new visit.
    void forget() { last_.clear(); }
    std::vector<std::pair<std::string, long>> list() const { return list_; }
    std::string line() const {
        std::string s;
        for (const auto& [name, n] : list_) s += (s.empty() ? "" : ", ") + name + " " + std::to_string(n);
        return s;
    }

  private:
    std::string last_;
    std::vector<std::pair<std::string, long>> list_;
};

}  // namespace

// The log drops old records, so the position is kept as a running total, dropped ones included.
// With logSeen_ 120, 50 dropped and 100 held, the total is 150: 30 are fresh, and reading starts
// at index 70.
void Monkey::countLinks(Result& r) {
    const engine::EventLog& log = engine::EventLog::instance();
    const size_t total = log.dropped() + log.events().size();
    // A restart clears the log: start again from what it holds.
    if (total < logSeen_) logSeen_ = log.dropped();
    // If more records came than the log still holds, only the held ones can be read.
    const size_t fresh = std::min(total - logSeen_, log.events().size());
    for (size_t i = log.events().size() - fresh; i < log.events().size(); ++i) {
        const engine::RecordedEvent& e = log.events()[i];
        if (e.type == "url" || (e.type == "ad" && e.fields.value("call", "") == "showMoreApps")) ++r.linksOpened;
        if (e.type == "effect" && e.fields.value("file", "") == "Ask a grown-up.mp3") ++r.questionsAsked;
        if (e.type == "log" && e.fields.value("line", "") == "parents' corner: open") ++r.cornersOpened;
    }
    logSeen_ = total;
}

// `first` only sets the numbering, for reports and currentEvent(). The generator goes on from
// where the last run left it, so it does not skip ahead to that event.
Monkey::Result Monkey::run(long events, long first) {
    Result r;
    {
        const engine::EventLog& log = engine::EventLog::instance();
        // What was logged before this run is not counted in its result.
        logSeen_ = log.dropped() + log.events().size();
    }
    Visits visits;
    watch_->install();
    // The touch-off clock counts only frames this run watches: between runs another player may
    // have driven the game (the soft-lock test's hint player), unwatched.
    watch_->restart();
    visits.see(SceneProbe::sceneName());
    for (long e = first; e < first + events; ++e) {
        // Set before play(), so that a crash inside the event is reported under its number.
        gEvent = e;
        const Kind k = pick();
        play(k);
        countLinks(r);
        visits.see(SceneProbe::sceneName());
        r.eventsDone = e - first + 1;
        if (watch_->broken()) {
            char buf[256];
            std::snprintf(buf, sizeof buf,
                          "monkey: broke at event %ld (%s), seed %llu, scene %s, game time %.2f s: ", e,
                          name(k), static_cast<unsigned long long>(seed_), SceneProbe::sceneName().c_str(),
                          engine::Director::instance().getTotalTime());
            r.report = buf + watch_->what();
            r.exitCode = kBroke;
            countLinks(r);
            r.visits = visits.list();
            return r;
        }
        if (engine::Director::instance().isEnding()) {
            // Something asked the game to quit: start again from the title, as a parent would.
            ++r.restarts;
            // The log has to be read before restart_(), which clears it.
            countLinks(r);
            restart_();
            watch_->install();
            watch_->restart();
            visits.forget();
            visits.see(SceneProbe::sceneName());
        }
    }
    char buf[200];
    std::snprintf(buf, sizeof buf,
                  "monkey: %ld events, seed %llu: nothing broke (%ld restarts, game time %.1f s); scenes visited: ",
                  r.eventsDone, static_cast<unsigned long long>(seed_), r.restarts,
                  engine::Director::instance().getTotalTime());
    r.report = buf + visits.line();
    std::snprintf(buf, sizeof buf, "; links opened: %ld, parents' corner opened: %ld (grown-ups' question asked %ld times)",
                  r.linksOpened, r.cornersOpened, r.questionsAsked);
    r.report += buf;
    r.visits = visits.list();
    return r;
}
