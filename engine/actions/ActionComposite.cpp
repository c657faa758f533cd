// Sequence, spawn, repeat, targeted actions and easing.
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/ActionSupport.h"
#include "engine/scene/Node.h"

namespace engine {

using detail::autoreleased;
using detail::clamp01;
using detail::cloneOf;

namespace {

// Null entries are dropped here, so the classes below can use list_ without checks. Each kept
// entry gains one reference, a repeated action one for every appearance, which releaseAll gives
// back in the owner's destructor.
std::vector<Action*> retainAll(ActionList list) {
    std::vector<Action*> v;
    v.reserve(list.size());
    for (Action* a : list) {
        if (!a) continue;
        a->retain();
        v.push_back(a);
    }
    return v;
}

void releaseAll(std::vector<Action*>& v) {
    for (Action* a : v) a->release();
    v.clear();
}

// One after another. Time left over when one ends goes straight into the next, so a chain of
// N actions ends when the sum of their durations has passed, not N frames later.
class SequenceAction : public Action {
  public:
    // Takes over references the caller already holds and retains nothing itself, which is why
    // create goes through retainAll and clone retains each copy by hand.
    explicit SequenceAction(std::vector<Action*> list) : list_(std::move(list)) {}
    ~SequenceAction() override { releaseAll(list_); }

    void startWithTarget(Node* t) override {
        Action::startWithTarget(t);
        cur_ = 0;
        curStarted_ = false;
        // Only selects the first part; step starts it. With an empty list current_ is null, so
        // step hands back all of dt and isDone is true at once.
        setCurrent();
    }
    float step(float dt) override {
        // current_ mirrors list_[cur_]: the per-frame path then stays off the list's own memory.
        while (Action* a = current_) {
            if (!curStarted_) {
                a->startWithTarget(target_);
                curStarted_ = true;
            }
            bool done;
            if (ActionInterval* iv = currentInterval_) {
                // step returns the time the part did not use. With parts of 0.3 and 0.5 and dt =
                // 0.4, the first returns 0.1, the loop moves on, and the second is started and
                // stepped by 0.1 in the same call.
                dt = iv->step(dt);
                done = iv->isDone();
            } else {
                dt = a->step(dt);
                done = a->isDone();
            }
            // Must come before the bookkeeping below: stop() has already dealt with the part, so
            // stopping it again or advancing cur_ would act on a sequence that is no longer
            // running.
            if (!target_) return 0;  // stopped from inside (node removed, actions stopped)
            if (!done) return 0;
            // The finished part is stopped before the next one starts, so two parts never run on
            // the target together.
            a->stop();
            ++cur_;
            curStarted_ = false;
            setCurrent();
        }
        return dt;
    }
    bool isDone() const override { return target_ && cur_ >= list_.size(); }
    ActionInterval* runningPart() override {
        return current_ && curStarted_ ? current_->runningPart() : nullptr;
    }
    void stop() override {
        // A part that was selected but not yet started has nothing to stop.
        if (current_ && curStarted_) current_->stop();
        curStarted_ = false;
        Action::stop();
    }
    float getDuration() const override {
        float d = 0;
        for (Action* a : list_) d += a->getDuration();
        return d;
    }
    Action* clone() const override {
        std::vector<Action*> copies;
        copies.reserve(list_.size());
        for (Action* a : list_) {
            Action* c = a->clone();
            // clone returns an autoreleased object, so the copy needs a reference of its own
            // before the new sequence takes it over.
            c->retain();
            copies.push_back(c);
        }
        return cloneOf(*this, new SequenceAction(std::move(copies)));
    }

  private:
    // Has to run after every change of cur_, or the cached pointers go on naming the old part. The
    // cast is done here once for each part instead of in every frame; past the end both pointers
    // are null.
    void setCurrent() {
        current_ = cur_ < list_.size() ? list_[cur_] : nullptr;
        currentInterval_ = dynamic_cast<ActionInterval*>(current_);
    }
    std::vector<Action*> list_;
    Action* current_ = nullptr;
    ActionInterval* currentInterval_ = nullptr;
    size_t cur_ = 0;
    bool curStarted_ = false;
};

// All at once; ends with the longest.
class SpawnAction : public Action {
  public:
    explicit SpawnAction(std::vector<Action*> list) : list_(std::move(list)), done_(list_.size(), false) {}
    ~SpawnAction() override { releaseAll(list_); }

    void startWithTarget(Node* t) override {
        Action::startWithTarget(t);
        // The parts are started by the first step, not here. An empty spawn therefore counts as
        // done only after one step, unlike an empty sequence.
        started_ = false;
        remaining_ = list_.size();
        done_.assign(list_.size(), false);
    }
    float step(float dt) override {
        if (!started_) {
            started_ = true;
            for (Action* a : list_) a->startWithTarget(target_);
        }
        // Nothing is left to run, as with an empty list, so the whole of dt passes on to whatever
        // follows.
        if (remaining_ == 0) return dt;
        float left = std::numeric_limits<float>::max();
        for (size_t i = 0; i < list_.size(); ++i) {
            if (done_[i]) continue;
            float l = list_[i]->step(dt);
            // A part may have stopped this spawn while it ran, and stop() has then handled the
            // other parts, so the loop must not go on stepping them.
            if (!target_) return 0;
            if (list_[i]->isDone()) {
                // Marked done straight after its stop, so later steps and stop() pass over this
                // part and it is not stopped twice.
                list_[i]->stop();
                done_[i] = true;
                --remaining_;
                // The smallest remainder belongs to the part that ended last. Parts of 0.3 and 0.5
                // started with dt = 0.6 leave 0.3 and 0.1, and 0.1 is returned. While any part
                // still runs, the result is 0.
                if (l < left) left = l;
            }
        }
        return remaining_ == 0 ? left : 0;
    }
    bool isDone() const override { return target_ && started_ && remaining_ == 0; }
    void stop() override {
        if (started_)
            for (size_t i = 0; i < list_.size(); ++i)
                if (!done_[i]) list_[i]->stop();
        Action::stop();
    }
    float getDuration() const override {
        float d = 0;
        for (Action* a : list_) d = std::fmax(d, a->getDuration());
        return d;
    }
    Action* clone() const override {
        std::vector<Action*> copies;
        for (Action* a : list_) {
            Action* c = a->clone();
            c->retain();
            copies.push_back(c);
        }
        return cloneOf(*this, new SpawnAction(std::move(copies)));
    }

  private:
    std::vector<Action*> list_;
    std::vector<bool> done_;
    size_t remaining_ = 0;
    bool started_ = false;
};

// times < 0: without end.
class RepeatAction : public Action {
  public:
    // Retains inner itself, so create and clone can pass an autoreleased action directly.
    RepeatAction(Action* inner, int times) : inner_(inner), times_(times) { inner_->retain(); }
    ~RepeatAction() override { inner_->release(); }

    void startWithTarget(Node* t) override {
        Action::startWithTarget(t);
        count_ = 0;
        innerStarted_ = false;
    }
    float step(float dt) override {
        // With times_ == 0 the inner action is never started and all of dt is handed back.
        if (times_ >= 0 && count_ >= times_) return dt;
        for (;;) {
            if (!innerStarted_) {
                inner_->startWithTarget(target_);
                innerStarted_ = true;
            }
            // Kept to see whether the round used any time. With an inner action of 0.2 and dt =
            // 0.5, two rounds end in this call and the third gets the last 0.1. A counted repeat
            // is bounded by times_, so it may run several instant rounds in one call.
            float before = dt;
            dt = inner_->step(dt);
            if (!target_) return 0;
            if (!inner_->isDone()) return 0;
            inner_->stop();
            innerStarted_ = false;
            ++count_;
            if (times_ >= 0 && count_ >= times_) return dt;
            // A round that took no time (instant actions only) would spin for ever within one
            // frame: endless repeats go one round per frame then.
            if (times_ < 0 && dt >= before) return 0;
        }
    }
    bool isDone() const override { return target_ && times_ >= 0 && count_ >= times_; }
    ActionInterval* runningPart() override { return innerStarted_ ? inner_->runningPart() : nullptr; }
    void stop() override {
        if (innerStarted_) inner_->stop();
        innerStarted_ = false;
        Action::stop();
    }
    float getDuration() const override {
        return times_ < 0 ? std::numeric_limits<float>::infinity() : inner_->getDuration() * float(times_);
    }
    Action* clone() const override { return cloneOf(*this, new RepeatAction(inner_->clone(), times_)); }

  private:
    Action* inner_;
    int times_;
    int count_ = 0;
    bool innerStarted_ = false;
};

class TargetedActionImpl : public Action {
  public:
    TargetedActionImpl(Node* other, Action* inner) : other_(other), inner_(inner) {
        // Retained because the other node is not the one running this action, and could otherwise
        // be destroyed while inner_ still works on it.
        if (other_) other_->retain();
        inner_->retain();
    }
    ~TargetedActionImpl() override {
        inner_->release();
        if (other_) other_->release();
    }
    void startWithTarget(Node* t) override {
        Action::startWithTarget(t);
        // target_ stays the node that runs this action, while the inner action works on other_.
        // Without another node the inner action falls back to t.
        inner_->startWithTarget(other_ ? other_ : t);
    }
    float step(float dt) override {
        float l = inner_->step(dt);
        return target_ ? l : 0;
    }
    bool isDone() const override { return inner_->isDone(); }
    void stop() override {
        inner_->stop();
        Action::stop();
    }
    float getDuration() const override { return inner_->getDuration(); }
    // The copy shares the other node but gets its own inner action, since that one holds running
    // state.
    Action* clone() const override { return cloneOf(*this, new TargetedActionImpl(other_, inner_->clone())); }

  private:
    Node* other_;
    Action* inner_;
};

// ---- easing ----

using Curve = float (*)(float t, float param);

// Fixed-duration actions are eased directly; a composite (a sequence, say) is driven by warping
// its clock, so it still runs its parts in order.
class EaseAction : public ActionInterval {
  public:
    // The duration is read once, here. interval_ is the same object as inner_ seen as an interval,
    // or null for a composite, and it decides which path update takes; it holds no extra
    // reference.
    EaseAction(Action* inner, Curve curve, float param)
        : ActionInterval(inner->getDuration()),
          inner_(inner),
          interval_(dynamic_cast<ActionInterval*>(inner)),
          curve_(curve),
          param_(param) {
        inner_->retain();
    }
    ~EaseAction() override { inner_->release(); }
    void startWithTarget(Node* t) override {
        ActionInterval::startWithTarget(t);
        inner_->startWithTarget(t);
        innerTime_ = 0;
    }
    void update(float t) override {
        // The curve is skipped at the end, so the action finishes on exactly 1 whatever the
        // curve's rounding gives.
        float e = t >= 1 ? 1 : curve_(t, param_);
        if (interval_) {
            // e is passed on unclamped, so back and elastic curves can carry the value below 0 or
            // beyond 1.
            interval_->update(e);
            return;
        }
        // Here the curve sets a point in time. With a duration of 2 and e = 0.25, want is 0.5; if
        // innerTime_ is 0.2, the inner action steps by 0.3.
        float want = clamp01(e) * duration_;
        // The small excess makes sure that the last part ends even if the summed float steps fall
        // slightly short of the duration.
        if (t >= 1) want = duration_ + detail::kTimeEpsilon;
        // Parts cannot run backwards, so when a curve dips or bounces back the composite waits
        // until want passes innerTime_ again.
        if (want > innerTime_) {
            inner_->step(want - innerTime_);
            innerTime_ = want;
        }
    }
    void stop() override {
        inner_->stop();
        ActionInterval::stop();
    }
    Action* clone() const override { return cloneOf(*this, new EaseAction(inner_->clone(), curve_, param_)); }

  private:
    Action* inner_;
    ActionInterval* interval_;
    Curve curve_;
    float param_;
    float innerTime_ = 0;
};

// Curve is a plain function pointer, so the lambdas passed in below cannot capture anything; a
// rate or period travels through param instead. A null action gives a null result.
Action* ease(Action* a, Curve c, float param = 0) {
    return a ? autoreleased(new EaseAction(a, c, param)) : nullptr;
}

}  // namespace

Action* Sequence::create(ActionList actions) {
    return autoreleased(new SequenceAction(retainAll(actions)));
}
Action* Spawn::create(ActionList actions) {
    return autoreleased(new SpawnAction(retainAll(actions)));
}
Action* Repeat::create(Action* a, int times) {
    return a ? autoreleased(new RepeatAction(a, times)) : nullptr;
}
Action* RepeatForever::create(Action* a) {
    return a ? autoreleased(new RepeatAction(a, -1)) : nullptr;
}
Action* TargetedAction::create(Node* target, Action* a) {
    return a ? autoreleased(new TargetedActionImpl(target, a)) : nullptr;
}

Action* EaseIn::create(Action* a, float rate) {
    return ease(
        a, [](float t, float r) { return easing::in(t, r); }, rate);
}
Action* EaseOut::create(Action* a, float rate) {
    return ease(
        a, [](float t, float r) { return easing::out(t, r); }, rate);
}
Action* EaseInOut::create(Action* a, float rate) {
    return ease(
        a, [](float t, float r) { return easing::inOut(t, r); }, rate);
}
Action* EaseSineIn::create(Action* a) {
    return ease(a, [](float t, float) { return easing::sineIn(t); });
}
Action* EaseSineOut::create(Action* a) {
    return ease(a, [](float t, float) { return easing::sineOut(t); });
}
Action* EaseSineInOut::create(Action* a) {
    return ease(a, [](float t, float) { return easing::sineInOut(t); });
}
Action* EaseBackIn::create(Action* a) {
    return ease(a, [](float t, float) { return easing::backIn(t); });
}
Action* EaseBackOut::create(Action* a) {
    return ease(a, [](float t, float) { return easing::backOut(t); });
}
Action* EaseBackInOut::create(Action* a) {
    return ease(a, [](float t, float) { return easing::backInOut(t); });
}
Action* EaseElasticOut::create(Action* a, float period) {
    return ease(
        a, [](float t, float p) { return easing::elasticOut(t, p); }, period);
}
Action* EaseBounceOut::create(Action* a) {
    return ease(a, [](float t, float) { return easing::bounceOut(t); });
}

namespace easing {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;
}  // namespace

float in(float t, float rate) {
    return std::pow(t, rate);
}
// The inverse of in for the same rate: at rate 2, in(0.5) is 0.25 and out(0.25) is 0.5. rate must
// not be zero.
float out(float t, float rate) {
    return std::pow(t, 1.0f / rate);
}
// Two mirrored halves that meet at 0.5. At rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
float inOut(float t, float rate) {
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, rate);
    return 1.0f - 0.5f * std::pow(2 - t, rate);
}
float sineIn(float t) {
    return 1 - std::cos(t * kPi / 2);
}
float sineOut(float t) {
    return std::sin(t * kPi / 2);
}
float sineInOut(float t) {
    return -0.5f * (std::cos(kPi * t) - 1);
}
// Negative until t reaches kBack / (kBack + 1), about 0.63: it pulls back first, for example to
// about -0.088 at t = 0.5.
float backIn(float t) {
    return t * t * ((kBack + 1) * t - kBack);
}
// backIn turned round, so it overshoots before settling: about 1.088 at t = 0.5.
float backOut(float t) {
    t -= 1;
    return t * t * ((kBack + 1) * t + kBack) + 1;
}
float backInOut(float t) {
    constexpr float s = kBack * 1.525f;
    t *= 2;
    if (t < 1) return (t * t * ((s + 1) * t - s)) / 2;
    t -= 2;
    return (t * t * ((s + 1) * t + s)) / 2 + 1;
}
float elasticOut(float t, float period) {
    // The ends are returned exactly, because at t = 1 the decaying wave has not quite died out.
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    // A shift of a quarter period puts the sine at -1 for t = 0, so the curve starts from 0. With
    // period 0.3 it swings up to about 1.35 at t = 0.15.
    float s = period / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * kPi * 2 / period) + 1;
}
float bounceOut(float t) {
    // Four parabolas of equal steepness, each shifted to its own low point and raised so that
    // neighbours meet at 1. The second bottoms out at 0.75 and rises by 0.25 towards both of its
    // edges.
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

}  // namespace easing

}  // namespace engine
