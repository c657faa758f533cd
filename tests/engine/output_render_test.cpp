// Pixels from the SDL software renderer: design-to-pixel mapping, full transforms of nested
// sprites, drawn opacity, blending, clipping, off-screen targets and the upload cache.
#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "engine/core/Ref.h"
#include "engine/render/PictureDecoder.h"
#include "engine/render/RendererFactory.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Transition.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "../support/env_scope.h"
#include "output_support.h"

using engine::Color4B;
using engine::Quad;
using engine::Vec2;
using output_test::LogCatcher;
using output_test::TempDir;

extern char** environ;

namespace {

constexpr float kPi = 3.14159265358979f;

// A picture in four coloured quarters (as stored: y down): the top-left red, top-right green,
// bottom-left blue, bottom-right yellow; so any flip or wrong rotation shows.
engine::Texture* quarters(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool right = x >= w / 2, bottom = y >= h / 2;
            Uint32 c = !bottom ? (right ? SDL_MapRGBA(s->format, 0, 255, 0, 255)
                                        : SDL_MapRGBA(s->format, 255, 0, 0, 255))
                               : (right ? SDL_MapRGBA(s->format, 255, 255, 0, 255)
                                        : SDL_MapRGBA(s->format, 0, 0, 255, 255));
            static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = c;
        }
    return engine::Texture::createFromSurface(s, "quarters");
}

engine::Texture* solid(int w, int h, Color4B c) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    return engine::Texture::createFromSurface(s, "solid");
}

// Reads a pixel of the renderer's last frame (saved and loaded back, the path `shot` takes).
class Frame {
  public:
    explicit Frame(engine::Renderer& r) {
        path_ = dir_.file("frame.png");
        EXPECT_TRUE(r.saveFrame(path_));
        SDL_Surface* loaded = IMG_Load(path_.c_str());
        EXPECT_NE(loaded, nullptr);
        if (loaded) {
            s_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Frame() {
        if (s_) SDL_FreeSurface(s_);
    }
    int width() const { return s_ ? s_->w : 0; }
    int height() const { return s_ ? s_->h : 0; }
    Color4B at(int x, int y) const {
        if (!s_ || x < 0 || y < 0 || x >= s_->w || y >= s_->h) return {0, 0, 0, 0};
        const uint8_t* p = static_cast<const uint8_t*>(s_->pixels) + y * s_->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // A design point (y up) on a design == pixel sized frame.
    Color4B atDesign(Vec2 p) const { return at(int(std::floor(p.x)), height() - 1 - int(std::floor(p.y))); }

  private:
    TempDir dir_;
    std::string path_;
    SDL_Surface* s_ = nullptr;
};

Quad rectQuad(float x0, float y0, float x1, float y1) {
    return {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}, {}};
}

bool near(Color4B a, Color4B b, int tol = 2) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
           std::abs(a.a - b.a) <= tol;
}

::testing::AssertionResult isColor(Color4B got, Color4B want, int tol = 2) {
    if (near(got, want, tol)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b)
                                         << "," << int(got.a) << ") want (" << int(want.r) << ","
                                         << int(want.g) << "," << int(want.b) << "," << int(want.a) << ")";
}

const Color4B kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kYellow{255, 255, 0, 255}, kWhite{255, 255, 255, 255};

struct Released {
    ~Released() { engine::ReleasePool::instance().drain(); }
};

}  // namespace

TEST(OutputRender, DesignSpaceIsStretchedOverThePixelsExactFit) {
    // 1400 x 768 design units on 700 x 1536 pixels: x halves, y doubles, and y turns over.
    auto r = engine::createSoftwareRenderer(700, 1536, {1400, 768});
    EXPECT_EQ(r->outputPixelSize(), engine::Size(700, 1536));
    r->beginFrame(kBlack);
    r->fillQuad(rectQuad(0, 0, 700, 384), kRed);         // bottom-left quarter of the design
    r->fillQuad(rectQuad(700, 384, 1400, 768), kGreen);  // top-right quarter
    r->endFrame();
    Frame f(*r);
    ASSERT_EQ(f.width(), 700);
    ASSERT_EQ(f.height(), 1536);
    EXPECT_TRUE(isColor(f.at(10, 1530), kRed));
    EXPECT_TRUE(isColor(f.at(345, 770), kRed));
    EXPECT_TRUE(isColor(f.at(355, 770), kBlack));
    EXPECT_TRUE(isColor(f.at(345, 765), kBlack));
    EXPECT_TRUE(isColor(f.at(690, 5), kGreen));
    EXPECT_TRUE(isColor(f.at(355, 760), kGreen));
}

TEST(OutputRender, NestedRotatedNonUniformlyScaledSpriteLandsWhereTheMathsSays) {
    Released released;
    auto r = engine::createSoftwareRenderer(800, 600, {800, 600});
    engine::Texture* tex = quarters(40, 20);
    engine::Node* root = engine::Node::create();
    engine::Node* parent = engine::Node::create();
    parent->setPosition(400, 300);
    parent->setRotation(30);       // clockwise
    parent->setScale(2.0f, 1.5f);  // non-uniform
    engine::Sprite* child = engine::Sprite::createWithTexture(tex);
    tex->release();
    child->setPosition(40, 20);
    child->setRotation(-75);
    child->setScale(1.5f, 2.0f);
    parent->addChild(child);
    root->addChild(parent);

    r->beginFrame(kBlack);
    root->visit(*r, engine::AffineTransform::identity(), 255);
    r->endFrame();
    Frame f(*r);

    // Independent of the engine's matrices: rotate (clockwise degrees), scale, translate by hand.
    auto place = [](Vec2 p, Vec2 pos, float deg, float sx, float sy) {
        float a = -deg * kPi / 180;
        Vec2 s{p.x * sx, p.y * sy};
        return Vec2{s.x * std::cos(a) - s.y * std::sin(a) + pos.x,
                    s.x * std::sin(a) + s.y * std::cos(a) + pos.y};
    };
    auto world = [&](Vec2 local) {  // local: offset from the child's centre, in picture pixels
        return place(place(local, {40, 20}, -75, 1.5f, 2.0f), {400, 300}, 30, 2.0f, 1.5f);
    };
    // The quarter centres: y up, so the picture's top row is +5.
    EXPECT_TRUE(isColor(f.atDesign(world({-10, 5})), kRed));
    EXPECT_TRUE(isColor(f.atDesign(world({10, 5})), kGreen));
    EXPECT_TRUE(isColor(f.atDesign(world({-10, -5})), kBlue));
    EXPECT_TRUE(isColor(f.atDesign(world({10, -5})), kYellow));
    // Just inside and just outside the far corner.
    EXPECT_FALSE(isColor(f.atDesign(world({18, 8})), kBlack));
    EXPECT_TRUE(isColor(f.atDesign(world({26, 14})), kBlack));
}

TEST(OutputRender, RotatedMirroredAndSkewedPicturesKeepTheirOrientation) {
    // Rectangles (any rotation, mirrored or not) and parallelograms take different drawing
    // paths; the picture must come out the same way round on each.
    struct Case {
        const char* name;
        float parentRotation, parentSx, parentSy, rotation, sx, sy;
        bool flipX, flipY;
    };
    const Case cases[] = {
        {"axis aligned", 0, 1, 1, 0, 2, 3, false, false},
        {"rotated rectangle", 0, 1, 1, 60, 1.5f, 0.75f, false, false},
        {"flipped x", 0, 1, 1, 60, 1.5f, 0.75f, true, false},
        {"flipped y", 0, 1, 1, -20, 2, 2, false, true},
        {"negative scale", 0, 1, 1, 135, -2, 1.5f, false, false},
        {"upside down", 0, 1, 1, 180, 2, 2, false, false},
        {"skewed and flipped", 40, 2.5f, 1, -10, 1.5f, 1.5f, true, true},
    };
    auto place = [](Vec2 p, Vec2 pos, float deg, float sx, float sy) {
        float a = -deg * kPi / 180;
        Vec2 s{p.x * sx, p.y * sy};
        return Vec2{s.x * std::cos(a) - s.y * std::sin(a) + pos.x,
                    s.x * std::sin(a) + s.y * std::cos(a) + pos.y};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Released released;
        auto r = engine::createSoftwareRenderer(600, 600, {600, 600});
        engine::Texture* tex = quarters(40, 24);
        engine::Node* root = engine::Node::create();
        engine::Node* parent = engine::Node::create();
        parent->setPosition(300, 300);
        parent->setRotation(c.parentRotation);
        parent->setScale(c.parentSx, c.parentSy);
        engine::Sprite* s = engine::Sprite::createWithTexture(tex);
        tex->release();
        s->setRotation(c.rotation);
        s->setScale(c.sx, c.sy);
        s->setFlippedX(c.flipX);
        s->setFlippedY(c.flipY);
        parent->addChild(s);
        root->addChild(parent);
        r->beginFrame(kBlack);
        root->visit(*r, engine::AffineTransform::identity(), 255);
        r->endFrame();
        Frame f(*r);
        for (Vec2 local : {Vec2{-10, 6}, Vec2{10, 6}, Vec2{-10, -6}, Vec2{10, -6}}) {
            // Which quarter of the picture shows at this point of the node.
            float px = c.flipX ? -local.x : local.x, py = c.flipY ? -local.y : local.y;
            Color4B want = py > 0 ? (px < 0 ? kRed : kGreen) : (px < 0 ? kBlue : kYellow);
            Vec2 world = place(place(local, {0, 0}, c.rotation, c.sx, c.sy), {300, 300}, c.parentRotation,
                               c.parentSx, c.parentSy);
            EXPECT_TRUE(isColor(f.atDesign(world), want)) << "at local " << local.x << "," << local.y;
        }
    }
}

TEST(OutputRender, DrawnOpacityTintAndBlendModes) {
    Released released;
    auto r = engine::createSoftwareRenderer(200, 100, {200, 100});
    engine::Texture* white = solid(8, 8, kWhite);
    engine::Node* root = engine::Node::create();
    engine::Node* half = engine::Node::create();
    half->setOpacity(128);
    engine::Sprite* s = engine::Sprite::createWithTexture(white);
    s->setOpacity(128);  // drawn: 128 * 128 / 255 = 64
    s->setScale(4);
    s->setPosition(30, 50);
    half->addChild(s);
    root->addChild(half);

    r->beginFrame(kBlack);
    root->visit(*r, engine::AffineTransform::identity(), 255);
    // Tint multiplies the picture's colour.
    r->drawQuad(white, rectQuad(80, 40, 100, 60), {255, 128, 0, 255}, engine::BlendMode::Alpha);
    // Additive: two dim reds add up; alpha blending the same twice does not.
    r->drawQuad(white, rectQuad(120, 40, 140, 60), {100, 0, 0, 255}, engine::BlendMode::Additive);
    r->drawQuad(white, rectQuad(120, 40, 140, 60), {100, 0, 0, 255}, engine::BlendMode::Additive);
    r->drawQuad(white, rectQuad(160, 40, 180, 60), {100, 0, 0, 255}, engine::BlendMode::Alpha);
    r->drawQuad(white, rectQuad(160, 40, 180, 60), {100, 0, 0, 255}, engine::BlendMode::Alpha);
    r->endFrame();
    Frame f(*r);
    EXPECT_EQ(s->getOpacity(), 128);  // the node keeps its own value
    EXPECT_TRUE(isColor(f.atDesign({30, 50}), {64, 64, 64, 255}, 3));
    EXPECT_TRUE(isColor(f.atDesign({90, 50}), {255, 128, 0, 255}, 2));
    EXPECT_TRUE(isColor(f.atDesign({130, 50}), {200, 0, 0, 255}, 2));
    EXPECT_TRUE(isColor(f.atDesign({170, 50}), {100, 0, 0, 255}, 2));

    white->release();
}

// The software renderer's own pixel loops (plain copies and snapshots) against SDL drawing the
// same frame: every pixel the same, whether a picture lies inside the frame, half out of it, at
// a fraction of a pixel, clipped, tinted, faded, added or in a snapshot.
TEST(OutputRender, OwnPixelLoopsDrawWhatSdlDraws) {
    Released released;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 37, 23, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = uint8_t(x * 7);
            p[1] = uint8_t(y * 11);
            p[2] = uint8_t(x * y);
            p[3] = (x + y) % 5 == 0 ? 0 : x % 3 == 0 ? 255 : uint8_t(x * y * 13);
        }
    engine::Texture* pic = engine::Texture::createFromSurface(s, "pattern");
    auto draw = [&](engine::Renderer& r) {
        struct Placed {
            float x, y;
            Color4B tint;
            engine::BlendMode blend;
        };
        const Placed placed[] = {
            {10, 10, kWhite, engine::BlendMode::Alpha},
            {-12.6f, 40.3f, kWhite, engine::BlendMode::Alpha},          // half out, left
            {140.7f, 105.5f, {255, 255, 255, 128}, engine::BlendMode::Alpha},  // out right and top
            {50, -9.2f, {200, 60, 255, 255}, engine::BlendMode::Alpha},  // out at the bottom
            {60.5f, 30, {90, 255, 40, 7}, engine::BlendMode::Alpha},
            {20, 70, {255, 128, 64, 200}, engine::BlendMode::Additive},
            {24, 74, kWhite, engine::BlendMode::Additive},
            {100, 50, kWhite, engine::BlendMode::Premultiplied},
        };
        for (const Placed& p : placed) r.drawQuad(pic, rectQuad(p.x, p.y, p.x + 37, p.y + 23), p.tint, p.blend);
        Quad part = rectQuad(80, 80, 90, 92);
        part.source = engine::Rect(5, 3, 10, 12);
        r.drawQuad(pic, part, kWhite, engine::BlendMode::Alpha);
        // Scaled: inside the frame, shrunk at a fraction of a pixel, tinted, added, half out of
        // the frame (SDL's own way), and under a clip.
        r.drawQuad(pic, rectQuad(0, 0, 74, 46), kWhite, engine::BlendMode::Alpha);
        r.drawQuad(pic, rectQuad(90.3f, 60.8f, 110.1f, 71.5f), {255, 200, 100, 160}, engine::BlendMode::Alpha);
        r.drawQuad(pic, rectQuad(70, 5, 150, 40), {120, 255, 255, 255}, engine::BlendMode::Additive);
        r.drawQuad(pic, rectQuad(130, 90, 190, 140), kWhite, engine::BlendMode::Alpha);
        r.pushClip(engine::Rect(30, 20, 50, 40));
        r.drawQuad(pic, rectQuad(25, 25, 62, 48), {255, 255, 255, 180}, engine::BlendMode::Alpha);
        r.drawQuad(pic, rectQuad(20, 15, 79, 66), kWhite, engine::BlendMode::Alpha);
        r.popClip();
        // Far larger than the frame (cut to it first), at its own size and scaled; and a part of
        // the picture at fractions of a pixel (drawn as triangles, which SDL makes a copy).
        r.drawQuad(pic, rectQuad(130, -20, 330, 100), {255, 255, 255, 200}, engine::BlendMode::Alpha);
        engine::Texture* big = solid(400, 300, {90, 200, 30, 120});
        r.drawQuad(big, rectQuad(-250.5f, 70, 149.5f, 370), kWhite, engine::BlendMode::Alpha);
        big->release();
        Quad frac = rectQuad(100, 20, 120, 30);
        frac.source = engine::Rect(2.5f, 1.5f, 20, 10);
        r.drawQuad(pic, frac, {255, 255, 255, 230}, engine::BlendMode::Alpha);
    };
    auto frame = [&](bool own) {
        auto r = engine::SdlRenderer::createSoftware(160, 120, {160, 120});
        r->useOwnPixelLoops(own);
        auto snapshot = r->createSnapshot();
        auto other = r->createTarget(40, 30);
        r->beginFrame({30, 40, 50, 255});
        r->beginTarget(*snapshot, {0, 0, 0, 0});
        draw(*r);
        r->beginTarget(*other, {0, 0, 0, 0});
        draw(*r);
        r->endTarget(*other);
        r->endTarget(*snapshot);
        draw(*r);
        r->drawSnapshot(*snapshot, engine::Rect(0, 0, 80, 120), 255);
        r->pushClip(engine::Rect(70, 10, 60, 60));
        r->drawSnapshot(*snapshot, engine::Rect(80, 0, 80, 120), 100);
        r->popClip();
        r->endFrame();
        std::vector<Color4B> px;
        Frame f(*r);
        for (int y = 0; y < f.height(); ++y)
            for (int x = 0; x < f.width(); ++x) px.push_back(f.at(x, y));
        return px;
    };
    const std::vector<Color4B> sdl = frame(false), own = frame(true);
    ASSERT_EQ(own.size(), 160u * 120u);
    ASSERT_EQ(sdl.size(), own.size());
    int differ = 0, drawn = 0;
    for (size_t i = 0; i < own.size(); ++i) {
        differ += std::memcmp(&own[i], &sdl[i], sizeof(Color4B)) != 0;
        drawn += !(own[i].r == 30 && own[i].g == 40 && own[i].b == 50);
    }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(drawn, 5000);
    pic->release();
}

TEST(OutputRender, NestedClipRectanglesIntersect) {
    auto r = engine::createSoftwareRenderer(200, 200, {100, 100});  // 2 px a unit
    r->beginFrame(kBlack);
    r->pushClip({10, 10, 50, 50});
    r->pushClip({40, 40, 50, 50});  // inner: only 40..60 of both survives
    r->fillQuad(rectQuad(0, 0, 100, 100), kRed);
    r->popClip();
    r->fillQuad(rectQuad(0, 0, 30, 30), kGreen);  // outer clip again: 10..30
    r->pushClip({80, 80, 10, 10});                // no overlap with the outer one: nothing
    r->fillQuad(rectQuad(0, 0, 100, 100), kBlue);
    r->popClip();
    r->popClip();
    r->fillQuad(rectQuad(90, 0, 100, 10), kWhite);  // unclipped
    r->endFrame();
    Frame f(*r);
    auto at = [&](float x, float y) { return f.at(int(x * 2), 199 - int(y * 2)); };
    EXPECT_TRUE(isColor(at(50, 50), kRed));
    EXPECT_TRUE(isColor(at(38, 50), kBlack));
    EXPECT_TRUE(isColor(at(50, 62), kBlack));
    EXPECT_TRUE(isColor(at(20, 20), kGreen));
    EXPECT_TRUE(isColor(at(5, 5), kBlack));
    EXPECT_TRUE(isColor(at(85, 85), kBlack));
    EXPECT_TRUE(isColor(at(95, 5), kWhite));
}

// A quad hundreds of thousands of pixels across (a giant particle, a node scaled up wildly) is
// cut to the target before SDL draws it: whole, SDL's software path would make a scratch
// surface that size for a turned picture, and its triangle filler would overflow.
TEST(OutputRender, QuadsFarLargerThanTheTargetAreCutToIt) {
    auto r = engine::createSoftwareRenderer(200, 100, {200, 100});
    engine::Texture* quads = quarters(1024, 1024);
    auto turned = [](Vec2 c, float half, float degrees) {
        const float a = degrees * kPi / 180, cs = std::cos(a) * half, sn = std::sin(a) * half;
        const Vec2 ex{cs, sn}, ey{-sn, cs};
        return Quad{c - ex - ey, c + ex - ey, c - ex + ey, c + ex + ey, {}};
    };
    // 40,000 pixels a side: whole and turned, a 6 GB scratch surface. (A big picture, so a
    // texel stays within what SDL's triangle filler samples right: ~40 pixels.)
    const float kHuge = 2e4f;
    const float kNaN = std::nanf("");
    r->beginFrame(kBlack);
    // Centred left of the frame, turned a little: the frame lies inside its top-right quarter
    // (green), far from any edge of the picture.
    r->drawQuad(quads, turned({-kHuge / 2, -kHuge / 2}, kHuge, 3), kWhite, engine::BlendMode::Alpha);
    r->fillQuad(rectQuad(150, -1e9f, 1e9f, 1e9f), kBlue);  // the right quarter, filled
    r->drawQuad(quads, turned({5 * kHuge, 0}, 10, 45), kWhite, engine::BlendMode::Alpha);  // far away
    r->drawQuad(quads, Quad{{kNaN, 0}, {1, 0}, {0, 1}, {1, 1}, {}}, kWhite, engine::BlendMode::Alpha);
    r->endFrame();
    Frame f(*r);
    EXPECT_TRUE(isColor(f.atDesign({20, 20}), kGreen));
    EXPECT_TRUE(isColor(f.atDesign({100, 90}), kGreen));
    EXPECT_TRUE(isColor(f.atDesign({160, 50}), kBlue));
    EXPECT_TRUE(isColor(f.atDesign({199, 0}), kBlue));
    quads->release();
}

TEST(OutputRender, OffscreenTargetKeepsItsAlphaThroughPng) {
    Released released;
    TempDir dir;
    auto r = engine::createSoftwareRenderer(300, 200, {1400, 768});
    engine::Texture* red = solid(4, 4, kRed);
    auto target = r->createTarget(64, 32);
    ASSERT_EQ(target->width(), 64);
    ASSERT_EQ(target->height(), 32);

    r->beginFrame(kBlack);
    r->beginTarget(*target, {0, 0, 0, 0});
    // The target's own space: one unit a pixel, origin bottom-left.
    r->drawQuad(red, rectQuad(0, 0, 32, 16), kRed, engine::BlendMode::Alpha);                // opaque
    r->drawQuad(red, rectQuad(32, 16, 64, 32), {255, 0, 0, 128}, engine::BlendMode::Alpha);  // half
    r->endTarget(*target);
    r->fillQuad(rectQuad(0, 0, 1400, 768), kGreen);  // the frame's mapping is back
    r->endFrame();

    EXPECT_TRUE(isColor(target->pixelAt(5, 28), kRed));                 // bottom-left (y down)
    // Half covered: half alpha, and still red (not red darkened by its own alpha).
    EXPECT_TRUE(isColor(target->pixelAt(60, 3), {255, 0, 0, 128}, 3));
    EXPECT_EQ(target->pixelAt(60, 28).a, 0);                            // still transparent
    EXPECT_EQ(target->pixelAt(5, 3).a, 0);

    std::string png = dir.file("HomeScreen.png");
    ASSERT_TRUE(target->savePng(png));
    SDL_Surface* loaded = IMG_Load(png.c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_EQ(rgba->w, 64);
    auto px = [&](int x, int y) {
        const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return Color4B{p[0], p[1], p[2], p[3]};
    };
    EXPECT_TRUE(isColor(px(5, 28), kRed));
    EXPECT_EQ(px(60, 3).a, target->pixelAt(60, 3).a);
    EXPECT_TRUE(isColor(px(60, 3), {255, 0, 0, 128}, 3));
    EXPECT_EQ(px(60, 28).a, 0);
    SDL_FreeSurface(rgba);

    Frame f(*r);
    EXPECT_TRUE(isColor(f.at(150, 100), kGreen));

    LogCatcher logs;
    EXPECT_FALSE(target->savePng(dir.file("no/such/folder/x.png")));
    EXPECT_EQ(logs.lines.size(), 1u);

    // Written behind, the worker takes the pixels and writes the same file; the target has none
    // left to write again until it is drawn into again.
    const std::string behind = dir.file("behind.png");
    auto job = target->writePngBehind(behind);
    ASSERT_NE(job, nullptr);
    engine::PictureDecoder::instance().finish(*job);
    ASSERT_TRUE(job->ok()) << job->error();
    auto bytes = [](const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    };
    EXPECT_EQ(bytes(behind), bytes(png));
    logs.lines.clear();
    EXPECT_EQ(target->writePngBehind(dir.file("again.png")), nullptr);
    EXPECT_FALSE(target->savePng(dir.file("again.png")));
    EXPECT_EQ(logs.lines.size(), 2u);
    r->beginFrame(kBlack);
    r->beginTarget(*target, {0, 0, 0, 0});
    r->drawQuad(red, rectQuad(0, 0, 32, 16), kRed, engine::BlendMode::Alpha);
    r->endTarget(*target);
    r->endFrame();
    EXPECT_TRUE(isColor(target->pixelAt(5, 28), kRed));
    EXPECT_TRUE(target->savePng(dir.file("again.png")));
    red->release();
}

// Headless runs draw no frames, but a picture rendered into a file is drawn for real.
TEST(OutputRender, NullRendererDrawsTargetsButNoFrames) {
    Released released;
    TempDir dir;
    auto r = engine::createNullRenderer({1400, 768});
    engine::Texture* red = solid(4, 4, kRed);
    auto target = r->createTarget(64, 32);

    r->beginFrame(kBlack);
    r->drawQuad(red, rectQuad(0, 0, 1400, 768), kRed, engine::BlendMode::Alpha);  // the frame
    r->beginTarget(*target, {0, 0, 0, 0});
    r->pushClip({0, 0, 48, 32});
    r->drawQuad(red, rectQuad(0, 0, 64, 16), kRed, engine::BlendMode::Alpha);
    r->popClip();
    r->endTarget(*target);
    r->endFrame();

    EXPECT_TRUE(isColor(target->pixelAt(5, 28), kRed));
    EXPECT_EQ(target->pixelAt(60, 28).a, 0) << "clipped";
    EXPECT_EQ(target->pixelAt(5, 3).a, 0) << "the frame's own draw stays out";
    const std::string png = dir.file("HomeScreen.png");
    ASSERT_TRUE(target->savePng(png));
    SDL_Surface* loaded = IMG_Load(png.c_str());
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(SDL_ISPIXELFORMAT_ALPHA(loaded->format->format));
    SDL_FreeSurface(loaded);

    LogCatcher logs;
    EXPECT_FALSE(r->saveFrame(dir.file("frame.png"))) << "no frame is kept";
    EXPECT_EQ(logs.lines.size(), 1u);

    // A target left open must not swallow the frames that follow, nor a target begun later.
    auto second = r->createTarget(8, 8);
    r->beginTarget(*second, {0, 0, 0, 0});
    r->beginFrame(kBlack);
    r->endFrame();
    r->beginTarget(*target, {0, 0, 255, 255});
    r->endTarget(*target);
    EXPECT_TRUE(isColor(target->pixelAt(5, 28), kBlue));
    red->release();
}

TEST(OutputRender, UploadsFollowTheTexturesLifeAndPixels) {
    Released released;
    auto sw = engine::SdlRenderer::createSoftware(16, 16, {16, 16});
    engine::Texture* t = solid(4, 4, kRed);
    // The own rows draw a plain copy from the picture's own pixels: nothing is uploaded.
    sw->beginFrame(kBlack);
    sw->drawQuad(t, rectQuad(0, 0, 16, 16), kWhite, engine::BlendMode::Alpha);
    sw->endFrame();
    EXPECT_EQ(sw->uploadCount(), 0u);
    EXPECT_TRUE(isColor(Frame(*sw).at(8, 8), kRed));
    // A turned picture is SDL's to draw: uploaded once, however often it is drawn.
    const Quad turned{{8, 0}, {16, 8}, {0, 8}, {8, 16}, {}};
    sw->beginFrame(kBlack);
    sw->drawQuad(t, turned, kWhite, engine::BlendMode::Alpha);
    sw->drawQuad(t, turned, kWhite, engine::BlendMode::Alpha);
    sw->endFrame();
    EXPECT_EQ(sw->uploadCount(), 1u);
    EXPECT_TRUE(isColor(Frame(*sw).at(8, 8), kRed));

    // Pixels changed: the next draw shows them.
    SDL_FillRect(t->surface(), nullptr, SDL_MapRGBA(t->surface()->format, 0, 0, 255, 255));
    t->markDirty();
    sw->beginFrame(kBlack);
    sw->drawQuad(t, rectQuad(0, 0, 16, 16), kWhite, engine::BlendMode::Alpha);
    sw->endFrame();
    EXPECT_TRUE(isColor(Frame(*sw).at(8, 8), kBlue));
    sw->beginFrame(kBlack);
    sw->drawQuad(t, turned, kWhite, engine::BlendMode::Alpha);
    sw->endFrame();
    EXPECT_TRUE(isColor(Frame(*sw).at(8, 8), kBlue));

    t->release();  // the texture dies: its upload goes with it
    EXPECT_EQ(sw->uploadCount(), 0u);
}

TEST(OutputRender, WindowRendererDrawsTheSamePictureAsHeadless) {
    // Under the dummy video driver a window exists without a screen; its renderer is SDL's
    // software one too, so a window frame and a headless frame must match pixel for pixel.
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* w = SDL_CreateWindow("test", 0, 0, 320, 180, SDL_WINDOW_HIDDEN);
    ASSERT_NE(w, nullptr) << SDL_GetError();
    {
        Released released;
        auto win = engine::createWindowRenderer(w, {1400, 768});
        auto head = engine::createSoftwareRenderer(320, 180, {1400, 768});
        ASSERT_NE(win, nullptr);
        engine::Texture* tex = quarters(64, 48);
        engine::Node* root = engine::Node::create();
        for (int i = 0; i < 5; ++i) {
            engine::Sprite* s = engine::Sprite::createWithTexture(tex);
            s->setPosition(200.0f + i * 250, 150.0f + i * 100);
            s->setRotation(i * 37.0f);
            s->setScale(1.0f + i * 0.5f, 2.0f - i * 0.3f);
            s->setOpacity(uint8_t(255 - i * 40));
            root->addChild(s);
        }
        for (engine::Renderer* r : {win.get(), head.get()}) {
            r->beginFrame({20, 40, 60, 255});
            root->visit(*r, engine::AffineTransform::identity(), 255);
            r->pushClip({300, 100, 700, 500});
            r->fillQuad(rectQuad(0, 0, 1400, 768), {255, 255, 255, 60});
            r->popClip();
            r->endFrame();
        }
        Frame a(*win), b(*head);
        ASSERT_EQ(a.width(), b.width());
        ASSERT_EQ(a.height(), b.height());
        int differing = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (!near(a.at(x, y), b.at(x, y), 0)) ++differing;
        EXPECT_EQ(differing, 0);

        tex->release();
    }
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

namespace {

// Counts how often the scene it is in was drawn.
struct DrawCounter : engine::Node {
    int* count;
    explicit DrawCounter(int* c) : count(c) { autorelease(); }
    void draw(engine::Renderer&, const engine::AffineTransform&, uint8_t) override { ++*count; }
};

// A scene that fills the frame: a colour, a picture turned and stretched across it, and a
// half-transparent one over that, so tiles, blending and edges all show in the pixels.
engine::Scene* sceneOf(Color4B back, engine::Texture* tex, float turn, int* draws) {
    engine::Scene* s = engine::Scene::create();
    s->addChild(engine::LayerColor::create(back));
    engine::Sprite* big = engine::Sprite::createWithTexture(tex);
    big->setPosition(700, 384);
    big->setRotation(turn);
    big->setScale(9, 7);
    s->addChild(big);
    engine::Sprite* ghost = engine::Sprite::createWithTexture(tex);
    ghost->setPosition(400, 300);
    ghost->setScale(5);
    ghost->setOpacity(120);
    s->addChild(ghost);
    s->addChild(new DrawCounter(draws));
    return s;
}

std::vector<Color4B> pixelsOf(engine::Renderer& r) {
    Frame f(r);
    std::vector<Color4B> px;
    for (int y = 0; y < f.height(); y += 2)
        for (int x = 0; x < f.width(); x += 2) px.push_back(f.at(x, y));
    return px;
}

bool between(uint8_t v, uint8_t a, uint8_t b) {
    return v + 1 >= std::min(a, b) && v <= std::max(a, b) + 1;  // +-1: blending rounds
}

}  // namespace

TEST(OutputRender, TransitionsDrawEachSceneOnceAFrameFromTheStillScenesPixels) {
    // How a transition frame's pixel comes from the two still scenes' pixels there.
    enum class Mix { Either, Between, ThroughBlack };
    struct Case {
        const char* name;
        std::function<engine::Transition*(engine::Scene*)> make;
        Mix mix;
    };
    const Case cases[] = {
        {"turn off tiles", [](engine::Scene* s) { return engine::TransitionTurnOffTiles::create(1, s); }, Mix::Either},
        {"fade tiles", [](engine::Scene* s) { return engine::TransitionFadeTR::create(1, s); }, Mix::Between},
        {"fade", [](engine::Scene* s) { return engine::TransitionFade::create(1, s); }, Mix::ThroughBlack},
        {"centre out", [](engine::Scene* s) { return engine::TransitionProgressInOut::create(1, s); }, Mix::Either},
    };
    // Drawn by SDL's pixel loops first, then by the renderer's own: the frames must agree.
    std::vector<std::vector<Color4B>> bySdl;
    for (const Case& c : cases) for (bool own : {false, true}) {
        SCOPED_TRACE(testing::Message() << c.name << (own ? ", own pixel loops" : ", SDL's pixel loops"));
        engine::Harness h;
        engine::Director& d = engine::Director::instance();
        auto r = engine::SdlRenderer::createSoftware(1400, 768, {1400, 768});
        r->useOwnPixelLoops(own);
        d.setRenderer(r.get());
        engine::Texture* tex = quarters(64, 48);
        int outDraws = 0, inDraws = 0;
        d.runWithScene(sceneOf({30, 60, 90, 255}, tex, 20, &outDraws));
        engine::Scene* in = sceneOf({200, 120, 40, 255}, tex, -35, &inDraws);
        in->retain();
        h.step();
        const std::vector<Color4B> outStill = pixelsOf(*r);
        d.replaceScene(c.make(in));
        std::vector<std::vector<Color4B>> frames;
        int mostDraws = 0;
        for (int i = 1; i <= 55; ++i) {
            outDraws = inDraws = 0;
            h.step();
            ASSERT_TRUE(d.isTransitionRunning());
            mostDraws = std::max({mostDraws, outDraws, inDraws});
            if (i % 10 == 5) frames.push_back(pixelsOf(*r));
        }
        h.step(10);
        ASSERT_EQ(d.getRunningScene(), in);
        const std::vector<Color4B> inStill = pixelsOf(*r);
        EXPECT_EQ(mostDraws, 1);

        int fromOut = 0, fromIn = 0;
        for (size_t f = 0; f < frames.size(); ++f) {
            ASSERT_EQ(frames[f].size(), outStill.size());
            int wrong = 0;
            for (size_t i = 0; i < outStill.size(); ++i) {
                const Color4B p = frames[f][i], o = outStill[i], n = inStill[i];
                bool ok = false;
                switch (c.mix) {
                    case Mix::Either:
                        ok = near(p, o, 0) || near(p, n, 0);
                        break;
                    case Mix::Between:
                        ok = between(p.r, o.r, n.r) && between(p.g, o.g, n.g) && between(p.b, o.b, n.b);
                        break;
                    case Mix::ThroughBlack: {
                        const Color4B x = f < frames.size() / 2 ? o : n;
                        ok = between(p.r, 0, x.r) && between(p.g, 0, x.g) && between(p.b, 0, x.b);
                        break;
                    }
                }
                wrong += !ok;
                if (!near(o, n, 0)) {
                    fromOut += near(p, o, 0);
                    fromIn += near(p, n, 0);
                }
            }
            EXPECT_EQ(wrong, 0) << "frame " << f;
        }
        // The effect shows: both scenes are seen on the way, wherever they differ.
        if (c.mix != Mix::ThroughBlack) {
            EXPECT_GT(fromOut, 0);
            EXPECT_GT(fromIn, 0);
        }
        if (!own) {
            bySdl = frames;
        } else {
            ASSERT_EQ(frames.size(), bySdl.size());
            for (size_t f = 0; f < frames.size(); ++f)
                EXPECT_EQ(std::memcmp(frames[f].data(), bySdl[f].data(), frames[f].size() * sizeof(Color4B)), 0)
                    << "frame " << f;
        }
        d.setRenderer(nullptr);
        in->release();
        tex->release();
    }
}

TEST(OutputRender, ASoftwareWindowDrawsIntoItsOwnPixelsWhatHeadlessDraws) {
    // Under the dummy video driver the window's renderer is SDL's software one, drawing into the
    // window's surface, which has no alpha. The own rows draw there from the pictures as decoded
    // (nothing is uploaded), and a transition's faded tiles come out as on a headless frame.
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* w = SDL_CreateWindow("test", 0, 0, 700, 384, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    ASSERT_NE(w, nullptr) << SDL_GetError();
    std::vector<std::vector<Color4B>> frames[2];
    for (int inWindow : {1, 0}) {
        SCOPED_TRACE(inWindow ? "in the window" : "headless");
        engine::Harness h;
        engine::Director& d = engine::Director::instance();
        auto r = inWindow ? engine::SdlRenderer::createForWindow(w, {1400, 768})
                          : engine::SdlRenderer::createSoftware(700, 384, {1400, 768});
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(r->isSoftware());
        d.setRenderer(r.get());
        engine::Texture* tex = quarters(64, 48);
        int outDraws = 0, inDraws = 0;
        d.runWithScene(sceneOf({30, 60, 90, 255}, tex, 0, &outDraws));
        engine::Scene* in = sceneOf({200, 120, 40, 255}, tex, 0, &inDraws);
        in->retain();
        h.step();
        frames[inWindow].push_back(pixelsOf(*r));
        d.replaceScene(engine::TransitionFadeTR::create(1, in));
        for (int i = 1; i <= 55; ++i) {
            h.step();
            if (i % 10 == 5) frames[inWindow].push_back(pixelsOf(*r));
        }
        h.step(10);
        frames[inWindow].push_back(pixelsOf(*r));
        EXPECT_EQ(r->uploadCount(), 0u);
        d.setRenderer(nullptr);
        in->release();
        tex->release();
    }
    ASSERT_EQ(frames[0].size(), frames[1].size());
    for (size_t f = 0; f < frames[0].size(); ++f) {
        ASSERT_EQ(frames[0][f].size(), frames[1][f].size());
        EXPECT_EQ(std::memcmp(frames[0][f].data(), frames[1][f].data(), frames[0][f].size() * sizeof(Color4B)), 0)
            << "frame " << f;
    }

    // Resized, the window gets a new surface: the next frame has its size, and a snapshot made
    // at the old size, no longer the frame's, is not drawn into (its pixels would not hold it).
    {
        Released released;
        auto win = engine::SdlRenderer::createForWindow(w, {1400, 768});
        ASSERT_NE(win, nullptr);
        win->beginFrame({0, 0, 0, 255});
        std::unique_ptr<engine::RenderTarget> old = win->createSnapshot();
        ASSERT_NE(old, nullptr);
        win->beginTarget(*old, {0, 0, 255, 255});
        win->endTarget(*old);
        win->endFrame();
        SDL_SetWindowSize(w, 840, 480);
        engine::Texture* tex = solid(64, 48, {0, 255, 0, 255});
        engine::Sprite* s = engine::Sprite::createWithTexture(tex);
        s->setPosition(1300, 100);
        win->beginFrame({20, 40, 60, 255});
        win->beginTarget(*old, {255, 0, 0, 255});
        s->visit(*win, engine::AffineTransform::identity(), 255);
        win->endTarget(*old);
        win->drawSnapshot(*old, {0, 0, 1400, 768}, 255);
        s->visit(*win, engine::AffineTransform::identity(), 255);
        win->endFrame();
        EXPECT_EQ(win->outputPixelSize(), engine::Size(840, 480));
        Frame f(*win);
        ASSERT_EQ(f.width(), 840);
        EXPECT_TRUE(isColor(f.at(10, 10), {0, 0, 255, 255}));      // the snapshot as it was
        EXPECT_TRUE(isColor(f.at(830, 10), {20, 40, 60, 255}));    // the frame past its edge
        EXPECT_TRUE(isColor(f.at(780, 420), {0, 255, 0, 255}));    // the picture, at the new scale
        tex->release();
    }
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

namespace {

// An X server of this test's own: Xvfb, whose only GL is Mesa's, drawing on the processor. No
// display where there is no Xvfb.
class OwnXvfb {
  public:
    OwnXvfb() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", "700x384x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        // The server writes its display's number once it takes clients.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (pid_ > 0 && ::poll(&p, 1, 10000) == 1 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~OwnXvfb() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    const std::string& display() const { return display_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace

TEST(OutputRender, AWindowWhoseGlDrawsOnTheProcessorDrawsAsHeadless) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "Mesa's GL is not built for the sanitizers";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    GTEST_SKIP() << "Mesa's GL is not built for the sanitizers";
#endif
#endif
    OwnXvfb x;
    if (x.display().empty()) GTEST_SKIP() << "no Xvfb";
    EnvScope env;
    env.set("DISPLAY", x.display());
    ASSERT_EQ(SDL_VideoInit("x11"), 0) << SDL_GetError();
    SDL_Window* w = SDL_CreateWindow("test", 0, 0, 700, 384, SDL_WINDOW_SHOWN);
    ASSERT_NE(w, nullptr) << SDL_GetError();
    // With SDL_RENDER_DRIVER naming the GL, it is the user's choice and stays.
    struct Case {
        const char* driver;
        bool software;
    };
    for (const Case& c : {Case{nullptr, true}, Case{"opengl", false}}) {
        SCOPED_TRACE(c.driver ? c.driver : "no renderer named");
        if (c.driver)
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, c.driver);
        else
            SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
        Released released;
        LogCatcher log;
        auto win = engine::SdlRenderer::createForWindow(w, {1400, 768}, /*tryGpu=*/true);
        ASSERT_NE(win, nullptr);
        EXPECT_EQ(win->isSoftware(), c.software);
        EXPECT_EQ(log.countContaining("the window's GL draws on the processor ("), c.software ? 1u : 0u);
        if (!c.software) continue;
        auto head = engine::SdlRenderer::createSoftware(700, 384, {1400, 768});
        engine::Texture* tex = quarters(64, 48);
        int draws = 0;
        engine::Scene* scene = sceneOf({30, 60, 90, 255}, tex, 0, &draws);
        scene->retain();
        for (engine::SdlRenderer* r : {win.get(), head.get()}) {
            r->beginFrame({0, 0, 0, 255});
            scene->visit(*r, engine::AffineTransform::identity(), 255);
            r->endFrame();
        }
        EXPECT_EQ(win->uploadCount(), 0u);
        const std::vector<Color4B> a = pixelsOf(*win), b = pixelsOf(*head);
        ASSERT_EQ(a.size(), b.size());
        EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(Color4B)), 0);
        scene->release();
        tex->release();
    }
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    SDL_DestroyWindow(w);
    SDL_VideoQuit();
}
