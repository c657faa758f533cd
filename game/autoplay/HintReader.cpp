/*
 * Turns the overlay's two pictures into one hint per frame by comparing each frame with the one
 * before. observe() finds the pictures, tracks the arrow and the hand separately, then publishes
 * the hand's hint or, failing that, the arrow's. Since hints come from movement, a gap in the
 * calls could make ordinary motion look like a jump.
 */
#include "autoplay/HintReader.h"

#include <cmath>
#include <cstdio>

#include "autoplay/SceneProbe.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Node.h"

namespace {

// The overlay parks its pictures far outside the design area.
bool parked(engine::Vec2 p) {
    return std::fabs(p.x) > 4000 || std::fabs(p.y) > 4000;
}

float dist(engine::Vec2 a, engine::Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

engine::Vec2 worldPos(const engine::Node* n) {
    const engine::Node* parent = n->getParent();
    return parent ? parent->convertToWorldSpace(n->getPosition()) : n->getPosition();
}

}  // namespace

void HintReader::observe() {
    engine::Node* overlay =
        SceneProbe::findFirst([](engine::Node* n) { return n->gameClass() == "Hand_Indication"; });
    found_ = overlay != nullptr;
    engine::Node* hand = nullptr;
    engine::Node* arrow = nullptr;
    if (overlay)
        for (engine::Node* c : overlay->getChildren()) {
            const std::string pic = SceneProbe::pictureOf(c);
            if (pic == "Hand_Indication.png" && !hand)
                hand = c;
            else if (pic == "arrow.png" && !arrow)
                arrow = c;
        }
    // Without an overlay both pictures are null here, which switches the arrow off and clears the
    // hand's hint.
    observeArrow(arrow);
    observeHand(hand);
    Hint next = hand_;
    // The hand's hint wins over an arrow shown at the same time.
    if (next.kind == Kind::None && arrowOn_) {
        next.kind = Kind::Arrow;
        next.to = arrowBase_;
    }
    setCurrent(next);
}

void HintReader::observeArrow(engine::Node* arrow) {
    arrowOn_ = arrow && SceneProbe::isVisibleInTree(arrow) && !parked(arrow->getPosition()) &&
               arrow->getScaleX() > 0;
    if (arrowOn_) {
        const engine::Vec2 p = worldPos(arrow);
        // It bounces straight up from its base: a lower point or a sideways step is a new base.
        const bool newSpot = !arrowPrev_ || dist(p, arrowBase_) > 30;
        // The count goes up when the arrow appears or lands more than 30 from its base. With the
        // base at y 200, a bounce to 215 changes nothing, a dip to 198 just lowers the base, and a
        // hop 50 sideways counts as a new spot.
        if (newSpot) ++arrowSpots_;
        if (newSpot || std::fabs(p.x - arrowBase_.x) > 2 || p.y < arrowBase_.y) arrowBase_ = p;
    }
    arrowPrev_ = arrowOn_;
}

void HintReader::observeHand(engine::Node* hand) {
    if (!hand || parked(hand->getPosition()) || !SceneProbe::isVisibleInTree(hand)) {
        // A hidden or parked hand ends its hint and its tracking, so the next time it appears
        // counts as a new show.
        handPrev_ = false;
        sliding_ = false;
        haveFrom_ = false;
        hand_ = {};
        return;
    }
    const engine::Vec2 p = worldPos(hand);
    const int op = hand->getOpacity();
    const float sc = hand->getScaleX();
    if (!handPrev_) {
        ++handShows_;
        sliding_ = false;
        haveFrom_ = false;
    }
    const float step = handPrev_ ? dist(p, handPrevPos_) : 0;
    const bool moved = step > 0.01f;
    // A slide from (100, 100) to (300, 100) goes through these branches in turn: invisible at 100
    // sets the start, opaque and moving sets sliding_, and fading while still at 300 makes the
    // hint. When the hand is back at 100, invisible, the hint stays because that is within 5 of
    // its start.
    if (op == 0) {
        // Waiting at the start of a slide, or just faded out at its end.
        if (hand_.kind == Kind::Slide && dist(p, hand_.from) > 5 && dist(p, hand_.to) > 5) hand_ = {};
        if (hand_.kind == Kind::Press && dist(p, hand_.to) > 5) hand_ = {};
        slideFrom_ = p;
        haveFrom_ = true;
        sliding_ = false;
    } else if (op == 255 && moved) {
        // A jump back to the start (the slide repeating) or the first step of a slide.
        if (step > 40)
            slideFrom_ = p;
        else if (!haveFrom_)
            slideFrom_ = handPrevPos_;
        haveFrom_ = true;
        sliding_ = true;
    } else if (op < 255 && sliding_ && !moved) {
        // Fading where the slide ended: that is the target.
        hand_.kind = Kind::Slide;
        hand_.from = slideFrom_;
        hand_.to = p;
        sliding_ = false;
    } else if (op == 255 && !moved && handPrev_ && sc > 0 && std::fabs(sc - handPrevScale_) > 1e-4f) {
        // Opaque, still, and changing size since the last frame: that is a press. The first frame
        // after a show has no earlier scale to compare with, so it cannot count.
        hand_.kind = Kind::Press;
        hand_.to = p;
    }
    handPrev_ = true;
    handPrevPos_ = p;
    handPrevScale_ = sc;
    handPrevOpacity_ = op;
}

void HintReader::setCurrent(const Hint& h) {
    current_ = h;
    if (h.kind != Kind::None) {
        last_ = h;
        lastSeen_ = engine::Director::instance().getTotalTime();
    }
}

std::string HintReader::describe(const Hint& h) {
    char buf[160];
    switch (h.kind) {
        case Kind::None:
            return "none";
        case Kind::Slide:
            std::snprintf(buf, sizeof buf, "hand slide (%.0f, %.0f) -> (%.0f, %.0f)", h.from.x, h.from.y,
                          h.to.x, h.to.y);
            return buf;
        case Kind::Press:
            std::snprintf(buf, sizeof buf, "hand press at (%.0f, %.0f)", h.to.x, h.to.y);
            return buf;
        case Kind::Arrow:
            std::snprintf(buf, sizeof buf, "arrow at (%.0f, %.0f)", h.to.x, h.to.y);
            return buf;
    }
    return "?";
}
