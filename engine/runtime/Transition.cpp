#include "engine/runtime/Transition.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Director.h"

namespace engine {

// A negative duration becomes zero. The incoming scene is retained here and released in the
// destructor, so it lives at least as long as the transition.
Transition::Transition(float d, Scene* in) : duration_(d < 0 ? 0 : d), in_(in) {
    if (in_) in_->retain();
    anchor_ = {0, 0};
    setContentSize(Director::instance().getWinSize());
}

Transition::~Transition() {
    if (in_) in_->release();
}

namespace {

Quad rectQuad(const Rect& r) {
    return Quad::of(AffineTransform::identity(), r.getMinX(), r.getMinY(), r.getMaxX(), r.getMaxY());
}

// A null scene draws nothing, which covers a transition started when no scene was running.
void drawScene(Renderer& r, Scene* s, uint8_t opacity = 255) {
    if (s && opacity > 0) s->visit(r, AffineTransform::identity(), opacity);
}

Size screen() {
    return Director::instance().getWinSize();
}

// The scene drawn once into the director's frame-sized snapshot, for the tiles to show in pieces;
// nullptr where the renderer makes none (each tile then draws the scene itself, clipped).
const RenderTarget* snapshotOf(Renderer& r, Scene* s) {
    RenderTarget* shot = Director::instance().transitionSnapshot();
    if (!shot) return nullptr;
    // Cleared as the frame is, so the scene's pixels come out as they would on the frame.
    r.beginTarget(*shot, {0, 0, 0, 255});
    drawScene(r, s);
    r.endTarget(*shot);
    return shot;
}

// One tile of a scene, from its snapshot when there is one.
void drawTile(Renderer& r, const Rect& cell, Scene* s, const RenderTarget* shot, uint8_t opacity = 255) {
    if (shot) {
        r.drawSnapshot(*shot, cell, opacity);
        return;
    }
    r.pushClip(cell);
    drawScene(r, s, opacity);
    r.popClip();
}

// The result is autoreleased, so it must be retained, as replaceScene does, before the pool next
// drains.
template <class T>
Transition* make(T* t) {
    t->autorelease();
    return t;
}

class FadeThrough : public Transition {
  public:
    FadeThrough(float d, Scene* s, Color3B via) : Transition(d, s), via_(via) {}
    const char* engineType() const override { return "TransitionFade"; }
    void drawTransition(Renderer& r, Scene* out, float p) override {
        // First half: the old scene goes dark; second half: the new one comes out of it.
        float cover = p < 0.5f ? p * 2 : (1 - p) * 2;
        // The scenes swap at p = 0.5, where the cover is fully opaque and hides the cut. At p =
        // 0.25 the cover is 0.5, an alpha of 128 over the old scene.
        drawScene(r, p < 0.5f ? out : in_);
        auto a = uint8_t(std::lround(std::clamp(cover, 0.0f, 1.0f) * 255));
        if (a > 0) r.fillQuad(rectQuad({0, 0, screen().width, screen().height}), {via_.r, via_.g, via_.b, a});
    }

  private:
    Color3B via_;
};

// Tiles of the old scene drawn over the new one, each clipped to its cell.
struct Grid {
    int cols, rows;
    Rect cell(int c, int r) const {
        Size s = screen();
        float w = s.width / float(cols), h = s.height / float(rows);
        return {float(c) * w, float(r) * h, w, h};
    }
};

class FadeTiles : public Transition {
  public:
    FadeTiles(float d, Scene* s) : Transition(d, s) {}
    const char* engineType() const override { return "TransitionFadeTR"; }
    void drawTransition(Renderer& r, Scene* out, float p) override {
        const Grid g{12, 7};
        const float span = float(g.cols + g.rows - 2);
        // A wave from the bottom-left corner to the top-right: each tile takes 40% of the time.
        constexpr float kFade = 0.4f;
        auto opacity = [&](int col, int row) {
            float start = float(col + row) / span * (1 - kFade);
            float gone = std::clamp((p - start) / kFade, 0.0f, 1.0f);
            return uint8_t(std::lround((1 - gone) * 255));
        };
        // The old scene's top-right tile is the last to go: while it shows, the snapshot is made
        // before anything is drawn on the frame.
        const RenderTarget* shot = opacity(g.cols - 1, g.rows - 1) > 0 ? snapshotOf(r, out) : nullptr;
        drawScene(r, in_);
        for (int row = 0; row < g.rows; ++row) {
            for (int col = 0; col < g.cols; ++col) {
                const uint8_t o = opacity(col, row);
                if (o > 0) drawTile(r, g.cell(col, row), out, shot, o);
            }
        }
    }
};

class TurnOffTiles : public Transition {
  public:
    TurnOffTiles(float d, Scene* s) : Transition(d, s), order_(size_t(kGrid.cols * kGrid.rows)) {
        // The order is drawn once, from the shared generator, so a seed replays it.
        std::iota(order_.begin(), order_.end(), 0);
        for (size_t i = order_.size() - 1; i > 0; --i)
            std::swap(order_[i], order_[size_t(randomInt(0, int(i)))]);
    }
    const char* engineType() const override { return "TransitionTurnOffTiles"; }
    void drawTransition(Renderer& r, Scene* out, float p) override {
        const size_t total = order_.size();
        auto off = size_t(std::clamp(p, 0.0f, 1.0f) * float(total));
        // Whichever side has fewer tiles showing goes on top, each tile cut from its snapshot.
        const bool inOnTop = off <= total / 2;
        Scene* top = inOnTop ? in_ : out;
        const size_t from = inOnTop ? 0 : off, to = inOnTop ? off : total;
        const RenderTarget* shot = from < to ? snapshotOf(r, top) : nullptr;
        drawScene(r, inOnTop ? out : in_);
        for (size_t i = from; i < to; ++i) drawTile(r, cell(order_[i]), top, shot);
    }
    // Tile k (row-major from the bottom-left) turns off as the k-th of this order.
    const std::vector<int>& order() const { return order_; }

  private:
    static constexpr Grid kGrid{12, 7};
    static Rect cell(int idx) { return kGrid.cell(idx % kGrid.cols, idx / kGrid.cols); }
    std::vector<int> order_;
};

class CentreOut : public Transition {
  public:
    CentreOut(float d, Scene* s) : Transition(d, s) {}
    const char* engineType() const override { return "TransitionProgressInOut"; }
    void drawTransition(Renderer& r, Scene* out, float p) override {
        Size s = screen();
        float w = s.width * p, h = s.height * p;
        const bool uncovered = w > 0 && h > 0;
        const RenderTarget* shot = uncovered ? snapshotOf(r, in_) : nullptr;
        drawScene(r, out);
        if (uncovered) drawTile(r, {(s.width - w) / 2, (s.height - h) / 2, w, h}, in_, shot);
    }
};

}  // namespace

// Without a scene there is no transition; the null returned is ignored by replaceScene, so the
// current scene stays.
Transition* TransitionFade::create(float d, Scene* s, Color3B via) {
    return s ? make(new FadeThrough(d, s, via)) : nullptr;
}
Transition* TransitionFadeTR::create(float d, Scene* s) {
    return s ? make(new FadeTiles(d, s)) : nullptr;
}
Transition* TransitionTurnOffTiles::create(float d, Scene* s) {
    return s ? make(new TurnOffTiles(d, s)) : nullptr;
}
Transition* TransitionProgressInOut::create(float d, Scene* s) {
    return s ? make(new CentreOut(d, s)) : nullptr;
}

}  // namespace engine
