/*
 * Drives a rub or stir by counting moves through a counter held elsewhere. Registered callbacks
 * run for each new count: the per-move one, then matching stages, then the finishing one.
 */
#include "stations/frame/CountedMotion.h"

#include "common/ParentSettings.h"
#include "engine/scene/Sprite.h"

CountedMotion& CountedMotion::at(int count, std::function<void()> run) {
    stages_.push_back({count, std::move(run)});
    return *this;
}

CountedMotion& CountedMotion::at(int count, engine::Sprite* sprite, const char* picture) {
    return at(count, [sprite, picture] { sprite->setTexture(picture); });
}

CountedMotion& CountedMotion::last(int count, std::function<void()> done) {
    last_ = count;
    done_ = std::move(done);
    return *this;
}

CountedMotion& CountedMotion::each(std::function<void(int)> run) {
    each_ = std::move(run);
    return *this;
}

bool CountedMotion::count() {
    // Easy touch: every move counts twice, so half the moves get there through the same stages.
    if (step()) return true;
    return ParentSettings::instance().easyTouch() && step();
}

bool CountedMotion::step() {
    if (finished()) return false;
    ++count_;
    if (each_) each_(count_);
    for (const Stage& s : stages_)
        if (s.count == count_) s.run();
    if (count_ == last_) {
        if (done_) done_();
        return true;
    }
    return false;
}
