#pragma once
// What playing any station by touch in the harness needs: the opening card closed, drags that
// tell when the item was taken, and the effects played so far.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/EventLog.h"
#include "engine/scene/Node.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"

namespace station_play {

inline engine::Vec2 centre(const engine::Node* n) {
    engine::Rect r = n->worldBoundingBox();
    return {r.getMidX(), r.getMidY()};
}

// The opening card grows in at 1.5 s; its go button fades it away. False when there is no card.
inline bool closeOpeningPopup(engine::Harness& h) {
    h.advance(1.9);
    auto* go = h.findFirst([](engine::Node* n) {
        auto* b = dynamic_cast<engine::Button*>(n);
        return b && b->getNormalFile() == "Decorate_PopupYesBtn.png";
    });
    if (!go) return false;
    h.tap(centre(go));
    h.advance(1.0);
    return true;
}

// Drags with one move a frame, ending on `to`. Returns the game time of the frame in which the
// item was taken (`holding` turned false while the finger was down), or -1 when it never was.
inline double dragFromTo(engine::Harness& h, engine::Vec2 from, engine::Vec2 to,
                         const std::function<bool()>& holding, int moves = 8) {
    double taken = -1;
    h.touchDown(from);
    h.step();
    bool held = holding();
    for (int k = 1; k <= moves; ++k) {
        h.touchMove(from + (to - from) * (float(k) / float(moves)));
        h.step();
        if (held && taken < 0 && !holding()) taken = h.time();
    }
    h.touchUp(to);
    h.step();
    return taken;
}

struct Played {
    double t;
    std::string file;
};
inline std::vector<Played> effects() {
    std::vector<Played> out;
    for (const auto& e : engine::EventLog::instance().events())
        if (e.type == "effect" && e.fields.contains("file"))
            out.push_back({e.t, e.fields["file"].get<std::string>()});
    return out;
}
inline int timesPlayed(const std::string& file) {
    int n = 0;
    for (const Played& p : effects()) n += p.file == file;
    return n;
}

}  // namespace station_play
