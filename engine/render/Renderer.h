#pragma once
// What the scene graph needs to be drawn. Positions handed in are in design units (y up); the
// renderer owns the design-to-pixel mapping (exact fit). The SDL backend draws textured
// triangles (GPU in a window, software on a surface headless); the null backend draws no
// frames, only off-screen targets.
#include <memory>
#include <string>

#include "engine/core/Geometry.h"

namespace engine {

class Texture;

enum class BlendMode { Alpha, Additive, Premultiplied, None };

struct Quad {
    // Corners in design space: bottom-left, bottom-right, top-left, top-right of the picture.
    Vec2 bl, br, tl, tr;
    // Source rectangle in texture pixels, y down (whole texture when size is zero).
    Rect source;

    // The rectangle from (x0, y0) to (x1, y1) of a node's space, carried into design space; a
    // mirrored picture passes x0 > x1 or y0 > y1.
    static Quad of(const AffineTransform& toWorld, float x0, float y0, float x1, float y1) {
        Quad q;
        q.bl = toWorld.apply({x0, y0});
        q.br = toWorld.apply({x1, y0});
        q.tl = toWorld.apply({x0, y1});
        q.tr = toWorld.apply({x1, y1});
        return q;
    }
};

class PngWriteJob;
class RenderTarget;

class Renderer {
  public:
    virtual ~Renderer() = default;

    // Design space size that fills the current output (window or target).
    virtual void setDesignSize(Size design) = 0;
    virtual Size designSize() const = 0;
    virtual Size outputPixelSize() const = 0;

    virtual void beginFrame(Color4B clear) = 0;
    virtual void drawQuad(const Texture* tex, const Quad& q, Color4B tint, BlendMode blend) = 0;
    // Solid colour (tex == nullptr semantics) for fades and colour layers.
    virtual void fillQuad(const Quad& q, Color4B color) = 0;
    // Nested clip rectangles in design space (scroll views).
    virtual void pushClip(const Rect& designRect) = 0;
    virtual void popClip() = 0;
    virtual void endFrame() = 0;  // presents in a window; nothing headless

    // Off-screen drawing: between begin and end, draws go into the target; its design space is
    // its own pixel size (1 unit = 1 pixel), origin bottom-left.
    virtual std::unique_ptr<RenderTarget> createTarget(int width, int height) = 0;
    virtual void beginTarget(RenderTarget& t, Color4B clear) = 0;
    virtual void endTarget(RenderTarget& t) = 0;

    // A picture of the whole frame, for effects that draw a scene once and show it in pieces
    // (transitions): drawn into between beginTarget and endTarget in the frame's own design
    // space, then drawn from with drawSnapshot, within the frame; never read back. The frame's
    // pixel size when made (a target whose size no longer matches is made again). nullptr where
    // the renderer draws no frames: the caller draws the scene itself.
    virtual std::unique_ptr<RenderTarget> createSnapshot() { return nullptr; }
    // Draws the part of the snapshot under `designRect` at the same place, `opacity` over what is
    // there (255: replaces it).
    virtual void drawSnapshot(const RenderTarget& snapshot, const Rect& designRect, uint8_t opacity) {}

    // The last finished frame as PNG; false (and one log line) when it cannot be written. A GPU
    // window keeps no copy of its frames: there it is what the back buffer holds.
    virtual bool saveFrame(const std::string& path) = 0;

    virtual bool isNull() const { return false; }
};

class RenderTarget {
  public:
    virtual ~RenderTarget() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual Color4B pixelAt(int x, int y) const = 0;  // y down
    // PNG with alpha; false (and one log line) on failure.
    virtual bool savePng(const std::string& path) const = 0;
    // The same PNG compressed and written on a picture worker, which takes the pixels with it
    // (no copy on the game thread: the target keeps none until it is drawn into again, and may
    // go at once): the job (a PngWriteJob) says when the file is in place, or why it is not,
    // and logs nothing. nullptr (and the one line savePng would log) when there is nothing to
    // write.
    virtual std::shared_ptr<PngWriteJob> writePngBehind(const std::string& path) = 0;
};

}  // namespace engine
