#pragma once
// What every station's play fixture does the same way: aim at the middle of a node's box, and
// send the opening card away.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/scene/Node.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"

namespace station_play {

inline engine::Vec2 centre(const engine::Node* n) {
    engine::Rect r = n->worldBoundingBox();
    return {r.getMidX(), r.getMidY()};
}

// The popup card's go button, once it has grown in.
inline engine::Button* goButton(engine::Harness& h) {
    return dynamic_cast<engine::Button*>(h.findFirst([](engine::Node* n) {
        auto* b = dynamic_cast<engine::Button*>(n);
        return b && b->getNormalFile() == "Decorate_PopupYesBtn.png" && b->worldBoundingBox().size.width > 0;
    }));
}

// The opening card grows in at 1.5 s; its go button fades it away.
inline void closeOpeningPopup(engine::Harness& h) {
    h.advance(1.9);
    engine::Button* go = goButton(h);
    ASSERT_NE(go, nullptr);
    h.tap(centre(go));
    h.advance(1.0);
}

// Puts the finger down on `start`, then makes `moves` moves, one a frame, wiggling on `spot`:
// rubbing, kneading, stirring.
inline void wiggle(engine::Harness& h, engine::Vec2 start, engine::Vec2 spot, int moves, bool lift = true) {
    h.touchDown(start);
    h.step();
    for (int k = 0; k < moves; ++k) {
        h.touchMove(spot + engine::Vec2{float(k % 2 ? 6 : -6), 0});
        h.step();
    }
    if (lift) {
        h.touchUp(spot);
        h.step();
    }
}

struct Candidate {
    std::string name;
    const engine::Node* node;
};

// What a touch on each candidate picks up right now, probed by real touches: `dragging` names
// what a touch holds. Items out of reach (off screen or at scale 0) are not touched.
inline std::set<std::string> pickable(engine::Harness& h, const std::vector<Candidate>& candidates,
                                      const std::function<std::vector<std::string>()>& dragging) {
    std::set<std::string> picked;
    for (const Candidate& c : candidates) {
        engine::Rect box = c.node->worldBoundingBox();
        engine::Vec2 p = centre(c.node);
        if (box.isEmpty() || p.x < 0 || p.x > 1400 || p.y < 0 || p.y > 768) continue;
        h.touchDown(p);
        h.step();
        std::vector<std::string> now = dragging();
        h.touchUp(p);
        h.step();
        picked.insert(now.begin(), now.end());
    }
    return picked;
}

}  // namespace station_play
