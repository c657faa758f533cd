/*
 * Turns picture names, timings and nodes into running actions for the pour stream and the mixer,
 * and carries the turner's food by switching nodes visible and hidden. The one-shot stream is only
 * returned, for the caller to run; the open-ended stream and the mixer start at once and hand back
 * a sound id. The turner's state is the visibility of its nodes plus an arrow flag held by the
 * caller, and putTurnerBack undoes what liftWithTurner did.
 */
#include "stations/frame/KitchenTools.h"

#include <string>

#include "engine/actions/Action.h"
#include "engine/scene/Sprite.h"
#include "stations/frame/StationActions.h"
#include "stations/frame/StationFrame.h"

using namespace engine;

namespace kitchen {

namespace {

Action* frames(std::array<const char*, 2> pictures, float perFrame) {
    Animation anim;
    for (const char* f : pictures) anim.frames.emplace_back(f);
    anim.delayPerFrame = perFrame;
    return Animate::create(anim);
}

}  // namespace

Action* pourStream(std::array<const char*, 2> pictures, int times, float perFrame, float delay) {
    return steps::after(delay, steps::seq({Show::create(), Repeat::create(frames(pictures, perFrame), times),
                                           Hide::create()}));
}

int startStream(Sprite* stream, const char* framePattern, float perFrame, const char* loopingSound) {
    auto picture = [pattern = std::string(framePattern)](int n) {
        const size_t at = pattern.find("%d");
        // A pattern without "%d" comes back as it is for both numbers, so the loop then shows a
        // single picture.
        if (at == std::string::npos) return pattern;
        return pattern.substr(0, at) + std::to_string(n) + pattern.substr(at + 2);
    };
    const std::string first = picture(1), second = picture(2);
    // Ends an earlier run first; otherwise two picture loops would both be setting the texture.
    stream->stopAllActions();
    stream->setTexture(first);
    stream->setVisible(true);
    StationFrame::loopFrames(stream, {first.c_str(), second.c_str()}, perFrame);
    return loopingSound ? StationFrame::playLooping(loopingSound) : 0;
}

void stopStream(Sprite* stream) {
    stream->stopAllActions();
    stream->setVisible(false);
}

int startMixer(Sprite* mixer, const MixerRun& run) {
    // One repeat shows both pictures, so the defaults turn them for 10 x 2 x 0.3 s = 6 s.
    Action* whir = Repeat::create(frames(run.frames, run.perFrame), run.times);
    Action* bob = RepeatForever::create(
        steps::seq({MoveBy::create(run.bobSeconds, run.bob), MoveBy::create(run.bobSeconds, -run.bob)}));
    if (run.bobAtOnce) {
        mixer->runAction(steps::after(run.delay, whir));
        mixer->runAction(bob);
    } else {
        mixer->runAction(steps::after(run.delay, steps::both({whir, bob})));
    }
    return StationFrame::playLooping(run.sound);
}

Rect pressBox(const Node* pin, Size size) {
    Rect box = pin->worldBoundingBox();
    return {box.getMidX(), box.getMidY(), size.width, size.height};
}

bool liftWithTurner(const StationFrame& frame, const TurnerLift& t, uint8_t& arrowShown) {
    t.resting->setVisible(false);
    t.inUse->setVisible(true);
    frame.follow(t.inUse);
    if (StationFrame::overlaps(t.inUse, t.pan)) {
        frame.hideHand();
        t.inPan->setVisible(false);
        t.onTurner->setVisible(true);
        // The flag keeps later moves over the pan from starting the arrow again.
        if (!arrowShown) {
            arrowShown = 1;
            frame.pointArrowAt(t.arrowTo);
        }
    }
    // An empty turner over the target does not count: the food must have been taken up, in this
    // move or an earlier one.
    return StationFrame::overlaps(t.inUse, t.target) && t.onTurner->isVisible();
}

void putTurnerBack(const StationFrame& frame, const TurnerLift& t, uint8_t& arrowShown) {
    arrowShown = 0;
    frame.hideArrow();
    t.resting->setVisible(true);
    t.inUse->setVisible(false);
    t.onTurner->setVisible(false);
    t.inPan->setVisible(true);
}

}  // namespace kitchen
