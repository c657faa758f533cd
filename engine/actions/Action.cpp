// The base classes, instant actions and fixed-duration actions.
#include "engine/actions/Action.h"

#include <cmath>

#include "engine/actions/ActionSupport.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ProgressBar.h"

namespace engine {

using detail::autoreleased;
using detail::clamp01;
using detail::cloneOf;
using detail::kTimeEpsilon;

// ---- ActionInterval ----

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // Clearing both fields lets one action be started again. firstStep_ matters for a zero
    // duration: without it isDone() would be true before update(1) had run even once.
    elapsed_ = 0;
    firstStep_ = true;
}

bool ActionInterval::lend(Tween& out) {
    // Refuses an action that is not started, has not yet taken its first step, or has ended. In
    // these cases out is left untouched.
    if (!target_ || firstStep_ || isDone()) return false;
    // tweenOf writes the end values straight into out; the default version returns None, which
    // keeps the action stepping itself.
    out.kind = tweenOf(out.from, out.to);
    if (out.kind == Tween::Kind::None) return false;
    out.elapsed = elapsed_;
    out.duration = duration_;
    out.invDuration = invDuration_;
    return true;
}

namespace {

// ---- instant ----

class InstantAction : public Action {
  public:
    // Takes no game time, so the whole dt is handed back for whatever follows. Further steps do
    // nothing until the action is started again.
    float step(float dt) override {
        if (!done_) {
            // Set before execute(), so a callback that reaches back to this action finds it done
            // and cannot run it twice.
            done_ = true;
            execute();
        }
        return dt;
    }
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override {
        Action::startWithTarget(target);
        done_ = false;
    }

  protected:
    // Called at most once per start. Subclasses use target_ without a null check, so the action
    // must have been started.
    virtual void execute() = 0;
    bool done_ = false;
};

class ShowAction : public InstantAction {
    void execute() override { target_->setVisible(true); }
    Action* clone() const override { return cloneOf(*this, new ShowAction()); }
};

class HideAction : public InstantAction {
    void execute() override { target_->setVisible(false); }
    Action* clone() const override { return cloneOf(*this, new HideAction()); }
};

// Reads the visibility when it runs, not when it is created, so two toggles in a row cancel out.
class ToggleAction : public InstantAction {
    void execute() override { target_->setVisible(!target_->isVisible()); }
    Action* clone() const override { return cloneOf(*this, new ToggleAction()); }
};

class PlaceAction : public InstantAction {
  public:
    explicit PlaceAction(Vec2 p) : p_(p) {}

  private:
    void execute() override { target_->setPosition(p_); }
    Action* clone() const override { return cloneOf(*this, new PlaceAction(p_)); }
    Vec2 p_;
};

class RemoveSelfAction : public InstantAction {
    // The node stays alive until the frame ends, so the actions around this one are safe.
    void execute() override { target_->removeFromParent(); }
    Action* clone() const override { return cloneOf(*this, new RemoveSelfAction()); }
};

class CallFuncAction : public InstantAction {
  public:
    explicit CallFuncAction(std::function<void()> fn) : fn_(std::move(fn)) {}

  private:
    void execute() override {
        // An empty function is allowed and makes this a no-op; calling an empty std::function
        // would throw.
        if (fn_) fn_();
    }
    // The clone gets a copy of the function, so state captured by value is separate in each clone,
    // while captured pointers and references are shared.
    Action* clone() const override { return cloneOf(*this, new CallFuncAction(fn_)); }
    std::function<void()> fn_;
};

class CallFuncNAction : public InstantAction {
  public:
    explicit CallFuncNAction(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}

  private:
    void execute() override {
        if (fn_) fn_(target_);
    }
    Action* clone() const override { return cloneOf(*this, new CallFuncNAction(fn_)); }
    std::function<void(Node*)> fn_;
};

// ---- interval ----

class DelayAction : public ActionInterval {
  public:
    explicit DelayAction(float d) : ActionInterval(d) {}
    // Nothing to change: the base class's step() counts the time and returns what is left over.
    void update(float) override {}
    Tween::Kind tweenOf(Vec2&, Vec2&) const override { return Tween::Kind::Delay; }
    Action* clone() const override { return cloneOf(*this, new DelayAction(duration_)); }
};

class MoveToAction : public ActionInterval {
  public:
    MoveToAction(float d, Vec2 to) : ActionInterval(d), to_(to) {}
    void startWithTarget(Node* t) override {
        ActionInterval::startWithTarget(t);
        // Read at start and not at creation, so a move later in a chain begins where the node is
        // by then.
        from_ = t->getPosition();
    }
    // Writes an absolute position from the stored end points, so anything else that moves the node
    // meanwhile is overwritten. From x = 100 to 300, t = 0.25 gives 150.
    void update(float t) override { target_->setPosition(Tween::lerp(from_, to_, t)); }
    Tween::Kind tweenOf(Vec2& from, Vec2& to) const override {
        from = from_;
        to = to_;
        return Tween::Kind::Position;
    }
    Action* clone() const override { return cloneOf(*this, new MoveToAction(duration_, to_)); }

  private:
    Vec2 to_, from_;
};

// Relative moves add up: two at once on one node both take effect.
class MoveByAction : public ActionInterval {
  public:
    MoveByAction(float d, Vec2 delta) : ActionInterval(d), delta_(delta) {}
    void startWithTarget(Node* t) override {
        ActionInterval::startWithTarget(t);
        from_ = prev_ = t->getPosition();
    }
    void update(float t) override {
        Vec2 cur = target_->getPosition();
        // Whatever moved the node since the last write is the difference from prev_, and it shifts
        // the starting point. With a delta of 100 from x = 0, t = 0.5 writes 50; if something else
        // then moves the node to 60, from_ becomes 10 and t = 0.75 writes 85. This needs the
        // node's live position, so the class leaves tweenOf at None and is not lent out.
        from_ += cur - prev_;
        prev_ = from_ + delta_ * t;
        target_->setPosition(prev_);
    }
    Action* clone() const override { return cloneOf(*this, new MoveByAction(duration_, delta_)); }

  private:
    Vec2 delta_, from_, prev_;
};

// Serves both ScaleTo and ScaleBy; relative_ tells whether sx_ and sy_ are factors or final
// scales.
class ScaleAction : public ActionInterval {
  public:
    ScaleAction(float d, float sx, float sy, bool relative)
        : ActionInterval(d), sx_(sx), sy_(sy), relative_(relative) {}
    void startWithTarget(Node* t) override {
        ActionInterval::startWithTarget(t);
        fx_ = t->getScaleX();
        fy_ = t->getScaleY();
        // Resolved at start into separate fields, so sx_ and sy_ stay as given for clone(). A
        // relative 1.5 on a node at scale 2 ends at 3.
        tx_ = relative_ ? fx_ * sx_ : sx_;
        ty_ = relative_ ? fy_ * sy_ : sy_;
    }
    void update(float t) override { target_->setScale(Tween::lerp(fx_, tx_, t), Tween::lerp(fy_, ty_, t)); }
    Tween::Kind tweenOf(Vec2& from, Vec2& to) const override {
        from = {fx_, fy_};
        to = {tx_, ty_};
        return Tween::Kind::Scale;
    }
    Action* clone() const override { return cloneOf(*this, new ScaleAction(duration_, sx_, sy_, relative_)); }

  private:
    float sx_, sy_;
    bool relative_;
    float fx_ = 1, fy_ = 1, tx_ = 1, ty_ = 1;
};

class RotateToAction : public ActionInterval {
  public:
    RotateToAction(float d, float deg) : ActionInterval(d), to_(deg) {}
    void startWithTarget(Node* t) override {
        ActionInterval::startWithTarget(t);
        from_ = t->getRotation();
        // The short way round.
        diff_ = std::fmod(to_ - from_, 360.0f);
        // fmod keeps the sign, leaving diff_ between -360 and 360, and one correction brings it
        // within -180 to 180. From 350 to 10 the difference is -340, which becomes 20, so the node
        // ends at 370, the same direction as 10. Exactly half a turn keeps its sign.
        if (diff_ > 180) diff_ -= 360;
        if (diff_ < -180) diff_ += 360;
    }
    void update(float t) override { target_->setRotation(Tween::turn(from_, diff_, t)); }
    Tween::Kind tweenOf(Vec2& from, Vec2& to) const override {
        from = {from_, 0};
        // The second value is the turn to make, not the final angle, to match Tween::turn.
        to = {diff_, 0};
        return Tween::Kind::Rotation;
    }
    Action* clone() const override { return cloneOf(*this, new RotateToAction(duration_, to_)); }

  private:
    float to_, from_ = 0, diff_ = 0;
};

class RotateByAction : public ActionInterval {
  public:
    RotateByAction(float d, float deg) : ActionInterval(d), by_(deg) {}
    void startWithTarget(Node* t) override {
        ActionInterval::startWithTarget(t);
        from_ = t->getRotation();
    }
    // by_ is not reduced, so 720 makes two full turns. The angle is computed from the stored
    // start, so other rotation during the action is overwritten.
    void update(float t) override { target_->setRotation(Tween::turn(from_, by_, t)); }
    Tween::Kind tweenOf(Vec2& from, Vec2& to) const override {
        from = {from_, 0};
        to = {by_, 0};
        return Tween::Kind::Rotation;
    }
    Action* clone() const override { return cloneOf(*this, new RotateByAction(duration_, by_)); }

  private:
    float by_, from_ = 0;
};

class FadeToAction : public ActionInterval {
  public:
    FadeToAction(float d, uint8_t to) : ActionInterval(d), to_(to) {}
    void startWithTarget(Node* t) override {
        ActionInterval::startWithTarget(t);
        // Fades from the opacity found at start; FadeIn and FadeOut use this class too, so neither
        // jumps to an opposite extreme first.
        from_ = t->getOpacity();
    }
    void update(float t) override { target_->setOpacity(Tween::opacityAt(float(from_), float(to_), t)); }
    Tween::Kind tweenOf(Vec2& from, Vec2& to) const override {
        from = {float(from_), 0};
        to = {float(to_), 0};
        return Tween::Kind::Opacity;
    }
    Action* clone() const override { return cloneOf(*this, new FadeToAction(duration_, to_)); }

  private:
    uint8_t to_, from_ = 255;
};

// Relative jumps add up like relative moves.
class JumpByAction : public ActionInterval {
  public:
    // When absolute is set, delta is the landing point and not an offset. A count below 1 becomes
    // 1.
    JumpByAction(float d, Vec2 delta, float height, int jumps, bool absolute)
        : ActionInterval(d),
          delta_(delta),
          height_(height),
          jumps_(jumps < 1 ? 1 : jumps),
          absolute_(absolute) {}
    void startWithTarget(Node* t) override {
        ActionInterval::startWithTarget(t);
        from_ = prev_ = t->getPosition();
        // The travel goes into move_ and delta_ is left alone, so a clone or a restart works it
        // out afresh from the node's position at that time.
        if (absolute_)
            move_ = delta_ - from_;
        else
            move_ = delta_;
    }
    void update(float t) override {
        // Progress within the current hop, from 0 up to 1.
        float frac = std::fmod(t * float(jumps_), 1.0f);
        // At the end the node is on the ground line, with no trace of another hop.
        if (t >= 1) frac = 0;
        // 4f(1 - f) is a parabola that is 0 at both ends of a hop and 1 in the middle. With two
        // jumps of height 80, t = 0.125 gives f = 0.25 and a lift of 60; the vertical travel is
        // added on top.
        float y = height_ * 4 * frac * (1 - frac) + move_.y * t;
        Vec2 cur = target_->getPosition();
        // Absorbs movement made by others since the last write, as MoveByAction does.
        from_ += cur - prev_;
        prev_ = from_ + Vec2{move_.x * t, y};
        target_->setPosition(prev_);
    }
    Action* clone() const override {
        return cloneOf(*this, new JumpByAction(duration_, delta_, height_, jumps_, absolute_));
    }

  private:
    Vec2 delta_, move_, from_, prev_;
    float height_;
    int jumps_;
    bool absolute_;
};

class BlinkAction : public ActionInterval {
  public:
    BlinkAction(float d, int times) : ActionInterval(d), times_(times < 1 ? 1 : times) {}
    void startWithTarget(Node* t) override {
        ActionInterval::startWithTarget(t);
        wasVisible_ = t->isVisible();
    }
    void update(float t) override {
        float slice = 1.0f / float(times_);
        float m = std::fmod(t, slice);
        // Each slice starts hidden and ends visible: with two blinks the node is hidden up to t =
        // 0.25, visible up to 0.5, then the same again. At t = 1 the remainder may be 0, which
        // hides the node, so stop() has to put the visibility back.
        target_->setVisible(m > slice / 2);
    }
    void stop() override {
        // Has to come before the base call, which clears target_. The check covers a stop without
        // a start and a second stop.
        if (target_) target_->setVisible(wasVisible_);
        ActionInterval::stop();
    }
    Action* clone() const override { return cloneOf(*this, new BlinkAction(duration_, times_)); }

  private:
    int times_;
    bool wasVisible_ = true;
};

class TintToAction : public ActionInterval {
  public:
    TintToAction(float d, Color3B to) : ActionInterval(d), to_(to) {}
    void startWithTarget(Node* t) override {
        ActionInterval::startWithTarget(t);
        from_ = t->getColor();
    }
    void update(float t) override {
        // Works in float so that a channel can fall as well as rise, and rounds to nearest: 10 to
        // 255 at t = 0.5 is 132.5, stored as 133. For t in [0, 1] the result stays between the two
        // ends, so it fits the byte.
        auto mix = [t](uint8_t a, uint8_t b) {
            return uint8_t(std::lround(float(a) + (float(b) - float(a)) * t));
        };
        target_->setColor({mix(from_.r, to_.r), mix(from_.g, to_.g), mix(from_.b, to_.b)});
    }
    Action* clone() const override { return cloneOf(*this, new TintToAction(duration_, to_)); }

  private:
    Color3B to_, from_;
};

class ProgressToAction : public ActionInterval {
  public:
    ProgressToAction(float d, float p) : ActionInterval(d), to_(p) {}
    void startWithTarget(Node* t) override {
        ActionInterval::startWithTarget(t);
        // On a node that is not a ProgressBar this is null; the action then runs its full duration
        // without changing anything.
        bar_ = dynamic_cast<ProgressBar*>(t);
        from_ = bar_ ? bar_->getPercentage() : 0;
    }
    void update(float t) override {
        if (bar_) bar_->setPercentage(from_ + (to_ - from_) * t);
    }
    void stop() override {
        // Drops the pointer along with the target, since the action holds no reference on the bar.
        bar_ = nullptr;
        ActionInterval::stop();
    }
    Action* clone() const override { return cloneOf(*this, new ProgressToAction(duration_, to_)); }

  private:
    float to_, from_ = 0;
    ProgressBar* bar_ = nullptr;
};

// Total seconds for all the loops, with 0 loops counted as 1: 5 frames of 0.1 s looped twice take
// 1 s. An empty frame list gives 0.
float animationDuration(const Animation& a) {
    return float(a.frames.size()) * a.delayPerFrame * float(a.loops == 0 ? 1 : a.loops);
}

class AnimateAction : public ActionInterval {
  public:
    explicit AnimateAction(const Animation& a) : ActionInterval(animationDuration(a)), anim_(a) {
        // Matches animationDuration and keeps the frame total in update() above zero.
        if (anim_.loops == 0) anim_.loops = 1;
    }
    ~AnimateAction() override {
        // stop() does not give up this reference; it is held until the next start or until the
        // action is destroyed.
        if (original_) original_->release();
    }
    void startWithTarget(Node* t) override {
        ActionInterval::startWithTarget(t);
        sprite_ = dynamic_cast<Sprite*>(t);
        // A restart first drops the texture kept by the previous run, so each retain is paired
        // with one release.
        if (original_) original_->release();
        original_ = sprite_ ? sprite_->getTexture() : nullptr;
        // The sprite is about to be given other textures, so the action holds its own reference to
        // be able to restore this one.
        if (original_) original_->retain();
        // Matches no frame index, so the first update sets a texture even when it is frame 0.
        shown_ = -1;
    }
    void update(float t) override {
        if (!sprite_ || anim_.frames.empty()) return;
        size_t n = anim_.frames.size(), total = n * anim_.loops;
        auto idx = size_t(t * float(total));
        // t = 1 lands one past the end. With 4 frames and 2 loops the total is 8: t = 0.7 gives
        // index 5, frame 1, while t = 1 gives 8, clamped to 7, the last frame.
        if (idx >= total) idx = total - 1;
        auto frame = long(idx % n);
        if (frame == shown_) return;  // no texture look-up while the frame stays
        shown_ = frame;
        sprite_->setTexture(anim_.frames[size_t(frame)]);
    }
    void stop() override {
        // Runs before the base call because it tests target_. Without restoreOriginalFrame the
        // sprite keeps the last frame shown.
        if (sprite_ && anim_.restoreOriginalFrame && original_ && target_) sprite_->setTexture(original_);
        sprite_ = nullptr;
        ActionInterval::stop();
    }
    Action* clone() const override { return cloneOf(*this, new AnimateAction(anim_)); }

  private:
    Animation anim_;
    Sprite* sprite_ = nullptr;
    Texture* original_ = nullptr;
    long shown_ = -1;
};

}  // namespace

// The factories return the base type, so the concrete classes can stay private to this file.
Action* Show::create() {
    return autoreleased(new ShowAction());
}
Action* Hide::create() {
    return autoreleased(new HideAction());
}
Action* ToggleVisibility::create() {
    return autoreleased(new ToggleAction());
}
Action* Place::create(Vec2 p) {
    return autoreleased(new PlaceAction(p));
}
Action* RemoveSelf::create() {
    return autoreleased(new RemoveSelfAction());
}
Action* CallFunc::create(std::function<void()> fn) {
    // The function is taken by value and moved along, so its captured state is not copied again on
    // the way in.
    return autoreleased(new CallFuncAction(std::move(fn)));
}
Action* CallFuncN::create(std::function<void(Node*)> fn) {
    return autoreleased(new CallFuncNAction(std::move(fn)));
}

Action* DelayTime::create(float d) {
    return autoreleased(new DelayAction(d));
}
Action* MoveTo::create(float d, Vec2 p) {
    return autoreleased(new MoveToAction(d, p));
}
Action* MoveBy::create(float d, Vec2 delta) {
    return autoreleased(new MoveByAction(d, delta));
}
Action* ScaleTo::create(float d, float s) {
    return autoreleased(new ScaleAction(d, s, s, false));
}
Action* ScaleTo::create(float d, float sx, float sy) {
    return autoreleased(new ScaleAction(d, sx, sy, false));
}
// The factor applies to each axis's scale at start, so a node stretched unevenly keeps its
// proportions.
Action* ScaleBy::create(float d, float s) {
    return autoreleased(new ScaleAction(d, s, s, true));
}
Action* ScaleBy::create(float d, float sx, float sy) {
    return autoreleased(new ScaleAction(d, sx, sy, true));
}
Action* RotateTo::create(float d, float degrees) {
    return autoreleased(new RotateToAction(d, degrees));
}
Action* RotateBy::create(float d, float degrees) {
    return autoreleased(new RotateByAction(d, degrees));
}
Action* FadeTo::create(float d, uint8_t opacity) {
    return autoreleased(new FadeToAction(d, opacity));
}
// Starts from the current opacity: a node already at 255 shows no change unless it is made
// transparent first.
Action* FadeIn::create(float d) {
    return autoreleased(new FadeToAction(d, 255));
}
Action* FadeOut::create(float d) {
    return autoreleased(new FadeToAction(d, 0));
}
// Shares JumpByAction with JumpBy; the flag makes p the landing point, measured from where the
// node stands at start.
Action* JumpTo::create(float d, Vec2 p, float height, int jumps) {
    return autoreleased(new JumpByAction(d, p, height, jumps, true));
}
Action* JumpBy::create(float d, Vec2 delta, float height, int jumps) {
    return autoreleased(new JumpByAction(d, delta, height, jumps, false));
}
Action* Blink::create(float d, int times) {
    return autoreleased(new BlinkAction(d, times));
}
Action* TintTo::create(float d, Color3B c) {
    return autoreleased(new TintToAction(d, c));
}
Action* ProgressTo::create(float d, float percent) {
    return autoreleased(new ProgressToAction(d, percent));
}
// The action keeps its own copy of the description, so the caller may change or discard anim
// afterwards.
Action* Animate::create(const Animation& anim) {
    return autoreleased(new AnimateAction(anim));
}

}  // namespace engine
