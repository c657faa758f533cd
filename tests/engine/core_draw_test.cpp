// What the scene graph hands the renderer: quads in design space, tints, clips.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/ui/ProgressBar.h"

using namespace engine;

namespace {

// Records the quads a frame produces instead of drawing them, so tests can check their order,
// corners, texture and tint. DrawTest puts a Recording into the Director in place of the Harness's
// renderer and starts an empty scene. A test then adds nodes, steps a frame and reads the list.
// Clips and render targets are accepted and dropped.
struct Recording : Renderer {
    struct Draw {
        // Null for a plain filled quad, which is how a colour layer is told from a sprite.
        const Texture* tex;
        Quad q;
        Color4B tint;
    };
    // In call order, so a later index was drawn on top of an earlier one.
    std::vector<Draw> draws;
    Size design{1400, 768};
    void setDesignSize(Size d) override { design = d; }
    Size designSize() const override { return design; }
    // Same as the design size, so no scaling between the two comes into play.
    Size outputPixelSize() const override { return design; }
    // Emptying the list here leaves just the latest frame's quads in it after a step.
    void beginFrame(Color4B) override { draws.clear(); }
    void drawQuad(const Texture* tex, const Quad& q, Color4B tint, BlendMode) override {
        draws.push_back({tex, q, tint});
    }
    void fillQuad(const Quad& q, Color4B c) override { draws.push_back({nullptr, q, c}); }
    void pushClip(const Rect&) override {}
    void popClip() override {}
    void endFrame() override {}
    std::unique_ptr<RenderTarget> createTarget(int, int) override { return nullptr; }
    void beginTarget(RenderTarget&, Color4B) override {}
    void endTarget(RenderTarget&) override {}
    bool saveFrame(const std::string&) override { return false; }
};

struct DrawTest : ::testing::Test {
    Harness h;
    Recording rec;
    Scene* scene = nullptr;
    void SetUp() override {
        // The Harness member is already built by now, so this replaces whatever renderer it set
        // up.
        Director::instance().setRenderer(&rec);
        scene = Scene::create();
        Director::instance().runWithScene(scene);
    }
    // Runs before the members are destroyed, so the Director never keeps a pointer to a dead
    // recorder.
    void TearDown() override { Director::instance().setRenderer(nullptr); }
};

TEST_F(DrawTest, BackToFrontWithDrawnOpacityMultipliedDownTheTree) {
    LayerColor* back = LayerColor::create({10, 20, 30, 255}, 100, 100);
    scene->addChild(back, -1);
    Node* group = Node::create();
    // Halves what is below it: 128 * 128 / 255 is about 64, the alpha expected for the sprite.
    group->setOpacity(128);
    scene->addChild(group, 1);
    Sprite* s = Sprite::create("x.png");  // a placeholder is still drawn
    s->setOpacity(128);
    s->setPosition(200, 100);
    group->addChild(s);
    Sprite* hidden = Sprite::create("x.png");
    hidden->setVisible(false);
    group->addChild(hidden);
    h.step();
    // The group has no quad of its own and the hidden sprite gives none, which leaves the layer
    // and one sprite.
    ASSERT_EQ(rec.draws.size(), 2u);
    EXPECT_EQ(rec.draws[0].tex, nullptr);  // the colour layer first
    EXPECT_EQ(rec.draws[0].tint, (Color4B{10, 20, 30, 255}));
    EXPECT_EQ(rec.draws[1].tex, s->getTexture());
    EXPECT_EQ(rec.draws[1].tint.a, 64);
    EXPECT_EQ(s->getOpacity(), 128);  // its own value is untouched
    // Centred on its position, 64 x 64 placeholder.
    EXPECT_FLOAT_EQ(rec.draws[1].q.bl.x, 168);
    // Half of 64 either side of (200, 100): the left edge is 200 - 32 = 168 and the top is 100 +
    // 32 = 132.
    EXPECT_FLOAT_EQ(rec.draws[1].q.tr.y, 132);
}

// A closed popup waits at scale 0: nothing of it is handed to the renderer (which would upload
// its pictures for nothing) until it opens.
TEST_F(DrawTest, NothingUnderANodeScaledToNothingIsDrawn) {
    Sprite* shown = Sprite::create("x.png");
    scene->addChild(shown);
    Node* popup = Node::create();
    popup->setScale(0);
    // The higher order puts the card after the shown sprite, so it is at index 1 once the popup
    // opens.
    scene->addChild(popup, 5);
    Sprite* card = Sprite::create("card.png");
    popup->addChild(card);
    Sprite* flat = Sprite::create("flat.png");
    // One axis at zero is enough to flatten the sprite to no area, so it must be skipped too.
    flat->setScaleY(0);
    scene->addChild(flat);
    h.step();
    ASSERT_EQ(rec.draws.size(), 1u);
    EXPECT_EQ(rec.draws[0].tex, shown->getTexture());

    popup->setScale(0.01f);  // opening: drawn from its first step
    h.step();
    // The flat sprite is still left out; only the card has joined.
    ASSERT_EQ(rec.draws.size(), 2u);
    EXPECT_EQ(rec.draws[1].tex, card->getTexture());
}

TEST_F(DrawTest, ProgressBarRevealsFromItsMidpointAlongItsRate) {
    ProgressBar* bar = ProgressBar::create("bar.png");  // 64 x 64 placeholder
    // With the anchor in the corner and no position set, the recorded corners are the bar's own
    // coordinates, 0 to 64.
    bar->setAnchorPoint({0, 0});
    scene->addChild(bar);
    struct Case {
        // The midpoint is the side the bar grows from and the rate picks the axis; an axis with
        // rate 0 is shown in full. Midpoint x = 1 at 25 percent shows 64 * 0.25 = 16 units, from
        // 48 to 64.
        Vec2 mid, rate;
        float percent;
        float x0, x1, y0, y1;
    };
    const Case cases[] = {
        {{0, 0.5f}, {1, 0}, 25, 0, 16, 0, 64},   // from the left
        {{1, 0.5f}, {1, 0}, 25, 48, 64, 0, 64},  // from the right
        {{0.5f, 0}, {0, 1}, 50, 0, 64, 0, 32},   // upwards
        {{0, 0.5f}, {1, 0}, 100, 0, 64, 0, 64},
    };
    for (const Case& c : cases) {
        bar->setMidpoint(c.mid);
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(c.percent);
        h.step();
        ASSERT_EQ(rec.draws.size(), 1u);
        const Quad& q = rec.draws[0].q;
        EXPECT_FLOAT_EQ(q.bl.x, c.x0);
        EXPECT_FLOAT_EQ(q.tr.x, c.x1);
        EXPECT_FLOAT_EQ(q.bl.y, c.y0);
        EXPECT_FLOAT_EQ(q.tr.y, c.y1);
        // The source shrinks with the quad, so the picture is cut off rather than squeezed.
        EXPECT_FLOAT_EQ(q.source.size.width, c.x1 - c.x0);  // texture pixels match
    }
    // An empty bar hands over no quad at all, not one of zero width.
    bar->setPercentage(0);
    h.step();
    EXPECT_TRUE(rec.draws.empty());
    // Values above 100 are clamped, which can be read back without a frame.
    bar->setPercentage(150);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100);
}

}  // namespace
