#pragma once
// Timed actions. An action runs on one node (its target) and belongs to it. Durations are in
// seconds of game time; an action started at t ends on the first frame at or after t + duration.
// The rule behind that: an action run during frame N (or between frames N and N+1) takes its
// first step in frame N+1, with that frame's dt; it waits while its node is outside the running
// scene. A sequence hands the time left over when one part ends straight to the next part, in
// the same frame, so a chain of parts ends when the sum of their durations has passed.
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class ActionInterval;
class Node;

// A running fixed-duration change of one node property, in a form the action manager steps
// itself, without calling into the action: thousands of tweens run every frame, and the calls
// through a sequence down to its running part cost far more than the arithmetic.
struct Tween {
    enum class Kind : uint8_t { None, Delay, Position, Scale, Opacity, Rotation };
    // Position, Scale: start and end values; Opacity: from.x to to.x; Rotation: from.x turning by to.x.
    Vec2 from, to;
    float elapsed = 0, duration = 0, invDuration = 0;
    Kind kind = Kind::None;

    // The one place of each tween's arithmetic: the actions' own updates use it too, so a lent
    // tween gives exactly the values its action would.
    static float lerp(float from, float to, float t) { return from + (to - from) * t; }
    static Vec2 lerp(Vec2 from, Vec2 to, float t) { return from + (to - from) * t; }
    static float turn(float from, float by, float t) { return from + by * t; }
    static uint8_t opacityAt(float from, float to, float t) {
        float o = lerp(from, to, t);
        return uint8_t(std::lround(o < 0 ? 0 : (o > 255 ? 255 : o)));
    }
};

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;
    void setTag(int t) { tag_ = t; }
    int getTag() const { return tag_; }
    Node* getTarget() const { return target_; }

    virtual void startWithTarget(Node* target) { target_ = target; }
    virtual void stop() { target_ = nullptr; }
    // Advances by dt seconds; returns the time left over past the end (0 while running).
    virtual float step(float dt) = 0;
    virtual bool isDone() const = 0;
    virtual float getDuration() const { return 0; }
    // A fresh, unstarted copy (used by repeats and by running one action twice).
    virtual Action* clone() const = 0;
    // The fixed-duration part running now, when stepping this action by less than that part's
    // remaining time does nothing but step that part (a sequence or repeat passes it through).
    virtual ActionInterval* runningPart() { return nullptr; }

protected:
    Node* target_ = nullptr;
    int tag_ = kInvalidTag;
};

// Actions with a fixed duration; subclasses implement update(t) with t in [0, 1].
class ActionInterval : public Action {
public:
    float getDuration() const override { return duration_; }
    // Final, so composites holding an ActionInterval* call these directly (the per-frame path).
    float step(float dt) final {
        firstStep_ = false;
        elapsed_ += dt;
        if (elapsed_ + kEndEpsilon >= duration_) {
            update(1);
            return elapsed_ - duration_;
        }
        float t = elapsed_ * invDuration_;
        update(t < 0 ? 0 : (t > 1 ? 1 : t));
        return 0;
    }
    bool isDone() const final { return !firstStep_ && elapsed_ + kEndEpsilon >= duration_; }
    // Float time sums are never exact: within this of its end an action counts as ended, and the
    // (possibly tiny negative) difference is carried on so chains stay on time.
    static constexpr float kEndEpsilon = 1e-4f;
    void startWithTarget(Node* target) override;
    virtual void update(float t) = 0;
    float elapsed() const { return elapsed_; }
    ActionInterval* runningPart() override { return this; }
    // Hands this running action's change to the manager when it is a plain tween; the manager
    // steps it from then on and gives the elapsed time back before the last step (lendBack).
    bool lend(Tween& out);
    void lendBack(const Tween& t) { elapsed_ = t.elapsed; }

protected:
    explicit ActionInterval(float d) : duration_(d < 0 ? 0 : d), invDuration_(d > 0 ? 1.0f / d : 0) {}
    // The kind of tween this is (None when the manager cannot step it), with its end values.
    virtual Tween::Kind tweenOf(Vec2& from, Vec2& to) const { return Tween::Kind::None; }
    float duration_ = 0;
    float invDuration_ = 0;
    float elapsed_ = 0;
    bool firstStep_ = true;
};

using ActionList = std::initializer_list<Action*>;

// ---- instant ----
struct Show { static Action* create(); };
struct Hide { static Action* create(); };
struct ToggleVisibility { static Action* create(); };
struct Place { static Action* create(Vec2 p); };
struct RemoveSelf { static Action* create(); };
struct CallFunc { static Action* create(std::function<void()> fn); };
struct CallFuncN { static Action* create(std::function<void(Node*)> fn); };

// ---- interval ----
struct DelayTime { static Action* create(float d); };
struct MoveTo { static Action* create(float d, Vec2 p); };
struct MoveBy { static Action* create(float d, Vec2 delta); };
struct ScaleTo {
    static Action* create(float d, float s);
    static Action* create(float d, float sx, float sy);
};
struct ScaleBy {
    static Action* create(float d, float s);
    static Action* create(float d, float sx, float sy);
};
struct RotateTo { static Action* create(float d, float degrees); };
struct RotateBy { static Action* create(float d, float degrees); };
struct FadeTo { static Action* create(float d, uint8_t opacity); };
struct FadeIn { static Action* create(float d); };
struct FadeOut { static Action* create(float d); };
struct JumpTo { static Action* create(float d, Vec2 p, float height, int jumps); };
struct JumpBy { static Action* create(float d, Vec2 delta, float height, int jumps); };
struct Blink { static Action* create(float d, int times); };
struct TintTo { static Action* create(float d, Color3B c); };
// Progress bars: percentage to p (0-100) over d.
struct ProgressTo { static Action* create(float d, float percent); };

// Frame animation: picture files shown in turn, `delayPerFrame` seconds each, `loops` times.
struct Animation {
    std::vector<std::string> frames;
    float delayPerFrame = 0.1f;
    unsigned loops = 1;
    bool restoreOriginalFrame = false;
};
struct Animate { static Action* create(const Animation& anim); };

// ---- composition ----
struct Sequence { static Action* create(ActionList actions); };  // nullptr entries are skipped
struct Spawn { static Action* create(ActionList actions); };
// A negative count (callers pass -1, -2) repeats without end.
struct Repeat { static Action* create(Action* a, int times); };
struct RepeatForever { static Action* create(Action* a); };
// Runs `a` on another node (the action still belongs to the node it is run on).
struct TargetedAction { static Action* create(Node* target, Action* a); };

// ---- easing ----
struct EaseIn { static Action* create(Action* a, float rate); };
struct EaseOut { static Action* create(Action* a, float rate); };
struct EaseInOut { static Action* create(Action* a, float rate); };
struct EaseSineIn { static Action* create(Action* a); };
struct EaseSineOut { static Action* create(Action* a); };
struct EaseSineInOut { static Action* create(Action* a); };
struct EaseBackIn { static Action* create(Action* a); };
struct EaseBackOut { static Action* create(Action* a); };
struct EaseBackInOut { static Action* create(Action* a); };
struct EaseElasticOut { static Action* create(Action* a, float period = 0.3f); };
struct EaseBounceOut { static Action* create(Action* a); };

// Easing curves themselves (t in [0, 1]); exposed for tests and tweening.
namespace easing {
float backIn(float t);
float backOut(float t);
float backInOut(float t);
float in(float t, float rate);
float out(float t, float rate);
float inOut(float t, float rate);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float elasticOut(float t, float period);
float bounceOut(float t);
}  // namespace easing

}  // namespace engine
