#include "engine/render/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstring>
#include <string>

#include <SDL_opengl.h>

#include "engine/core/Log.h"
#include "engine/render/RendererFactory.h"
#include "engine/render/SdlRenderTarget.h"
#include "engine/render/SoftBlit.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureLifetime.h"

namespace engine {

namespace {

// Far beyond any picture this game makes; keeps a bad size from exhausting memory.
constexpr int kMaxTargetSide = 8192;

SDL_Color toSdl(Color4B c) {
    return {c.r, c.g, c.b, c.a};
}

// SDL's own blend for a draw's; premultiplied alpha has none (custom factors stand in for it
// where the renderer has them), and plain alpha is the nearest.
SDL_BlendMode sdlBlend(BlendMode blend) {
    switch (blend) {
        case BlendMode::Alpha:
        case BlendMode::Premultiplied:
            return SDL_BLENDMODE_BLEND;
        case BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        case BlendMode::None:
            break;
    }
    return SDL_BLENDMODE_NONE;
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::createSoftware(int pixelWidth, int pixelHeight, Size design) {
    pixelWidth = std::clamp(pixelWidth, 1, kMaxTargetSide);
    pixelHeight = std::clamp(pixelHeight, 1, kMaxTargetSide);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, pixelWidth, pixelHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        log("cannot make a %dx%d drawing surface: %s", pixelWidth, pixelHeight, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        log("cannot make the software renderer: %s", SDL_GetError());
        SDL_FreeSurface(s);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, nullptr, s, design));
}

namespace {

// The name of the GL `r` draws with when that GL rasterises on the processor (Mesa's llvmpipe
// or softpipe, as in a virtual machine or under Xvfb, or any GL that calls itself software);
// empty for any other.
std::string softwareGlOf(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0) return {};
    if (!SDL_GL_GetCurrentContext()) return {};
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const GLubyte* name = getString ? getString(GL_RENDERER) : nullptr;
    if (!name) return {};
    std::string gl(reinterpret_cast<const char*>(name)), lower = gl;
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const char* soft : {"llvmpipe", "softpipe", "software"})
        if (lower.find(soft) != std::string::npos) return gl;
    return {};
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window, Size design, bool tryGpu) {
    if (!window) return nullptr;
    // Smooth scaling of the art when the window is not the design size.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // A software renderer draws into the window's own pixels; without this SDL would put a GL
    // texture between them and the screen.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    constexpr Uint32 kGpu = SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE;
    // A renderer named in SDL_RENDER_DRIVER is the user's choice, and SDL opens that one.
    const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool chosen = named && *named;
    SDL_Renderer* r = nullptr;
    if (!tryGpu && !chosen) {
        // No GL is loaded at all: one here would draw on the processor too.
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (r) log("no graphics device: drawing into the window's own pixels");
    }
    if (!r) {
        r = SDL_CreateRenderer(window, -1, kGpu);
        if (const std::string gl = r && !chosen ? softwareGlOf(r) : std::string(); !gl.empty()) {
            // A GL on the processor keeps a copy of every picture it is given and compiles each
            // way of drawing; the own rows draw the same frame straight into the window's pixels
            // from the pictures as decoded.
            SDL_DestroyRenderer(r);
            r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
            if (r)
                log("the window's GL draws on the processor (%s): drawing into the window's own pixels", gl.c_str());
            else
                r = SDL_CreateRenderer(window, -1, kGpu);
        }
    }
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        log("cannot make a renderer for the window: %s", SDL_GetError());
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, window, nullptr, design));
}

SdlRenderer::SdlRenderer(SDL_Renderer* r, SDL_Window* window, SDL_Surface* surface, Size design)
    : renderer_(r), window_(window), surface_(surface), surfacePixels_(surface ? surface->pixels : nullptr),
      design_(design) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    premultiplied_ = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                                SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                                SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    lifetimeListener_ = TextureLifetime::addListener([this](const Texture* t) { textureDied(t); });
    Size px = outputPixelSize();
    useOutput(int(px.width), int(px.height), design_);
}

SdlRenderer::~SdlRenderer() {
    // The surface gets its own pixels back before it is freed.
    while (!targets_.empty()) popTarget();
    TextureLifetime::removeListener(lifetimeListener_);
    for (auto& [tex, up] : uploads_) SDL_DestroyTexture(up.texture);
    uploads_.clear();
    for (SdlRenderTarget* t : liveTargets_) {
        if (t->texture()) SDL_DestroyTexture(t->texture());
        t->detach();
    }
    SDL_DestroyRenderer(renderer_);
    if (surface_ && !window_) SDL_FreeSurface(surface_);
}

void SdlRenderer::setDesignSize(Size design) {
    design_ = design;
    if (targets_.empty()) useOutput(out_.pixelWidth, out_.pixelHeight, design_);
}

Size SdlRenderer::outputPixelSize() const {
    if (!targets_.empty()) return {float(out_.pixelWidth), float(out_.pixelHeight)};
    // A window's surface may have been made anew since the frame: SDL's renderer knows its size.
    if (surface_ && !window_) return {float(surface_->w), float(surface_->h)};
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {float(w), float(h)};
}

void SdlRenderer::useOutput(int pixelWidth, int pixelHeight, Size design) {
    out_.pixelWidth = std::max(pixelWidth, 1);
    out_.pixelHeight = std::max(pixelHeight, 1);
    // Until the game sets a design size, one unit is one pixel.
    out_.design = (design.width > 0 && design.height > 0)
                      ? design
                      : Size(float(out_.pixelWidth), float(out_.pixelHeight));
}

SDL_FPoint SdlRenderer::toPixels(Vec2 p) const {
    float sx = float(out_.pixelWidth) / out_.design.width;
    float sy = float(out_.pixelHeight) / out_.design.height;
    return {p.x * sx, float(out_.pixelHeight) - p.y * sy};
}

void SdlRenderer::beginFrame(Color4B clear) {
    // A target left open by a caller's early return must not swallow the frame.
    while (!targets_.empty()) popTarget();
    // Straight onto the window (or the headless surface): no second full-frame pass.
    SDL_SetRenderTarget(renderer_, nullptr);
    useWindowPixels();
    Size px = outputPixelSize();
    useOutput(int(px.width), int(px.height), design_);
    out_.clips.clear();
    applyClip();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
}

// The software renderer draws into the window's surface, which SDL makes anew (and frees the
// old) when the window changes size; so it is asked for again before any use outside a pass
// into a target. Where its pixels are laid out as the frame's own (32-bit words, red above green
// above blue) the own rows draw there too; elsewhere SDL draws everything.
void SdlRenderer::useWindowPixels() {
    if (!window_ || !software_ || !targets_.empty()) return;
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    const SDL_PixelFormat* f = s ? s->format : nullptr;
    const bool ours = f && f->BytesPerPixel == 4 && f->Rmask == 0x00FF0000 && f->Gmask == 0x0000FF00 &&
                      f->Bmask == 0x000000FF && (f->Amask == 0 || f->Amask == 0xFF000000);
    surface_ = ours ? s : nullptr;
    surfacePixels_ = surface_ ? surface_->pixels : nullptr;
}

// Without alpha in the window the frame's top byte means nothing; a snapshot of it is opaque.
bool SdlRenderer::frameOpaque() const {
    return surface_ && surface_->format->Amask == 0;
}

void SdlRenderer::endFrame() {
    if (!window_) {
        SDL_RenderFlush(renderer_);
        return;
    }
    SDL_RenderPresent(renderer_);
}

bool SdlRenderer::setBlend(SDL_Texture* t, BlendMode blend) {
    if (blend == BlendMode::Premultiplied && premultipliedOk_) {
        if (SDL_SetTextureBlendMode(t, premultiplied_) == 0) return true;
        // The software renderer has no custom blend factors.
        premultipliedOk_ = false;
    }
    return SDL_SetTextureBlendMode(t, sdlBlend(blend)) == 0;
}

SDL_Texture* SdlRenderer::textureFor(const Texture* tex) {
    if (tex->pixelWidth() <= 0 || tex->pixelHeight() <= 0) return nullptr;
    auto it = uploads_.find(tex);
    // An up-to-date upload needs no pixels: a GPU copy outlives the texture's CPU one.
    if (it != uploads_.end() && it->second.uid == tex->uniqueId() && it->second.generation == tex->generation() &&
        it->second.width == tex->pixelWidth() && it->second.height == tex->pixelHeight())
        return it->second.texture;
    SDL_Surface* s = tex->surface();
    if (!s || s->w <= 0 || s->h <= 0) return nullptr;
    if (it != uploads_.end()) {
        Upload& up = it->second;
        if (up.uid == tex->uniqueId() && up.width == s->w && up.height == s->h &&
            SDL_UpdateTexture(up.texture, nullptr, s->pixels, s->pitch) == 0) {
            up.generation = tex->generation();
            return up.texture;
        }
        SDL_DestroyTexture(up.texture);
        uploads_.erase(it);
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    if (!t) {
        log("cannot upload picture %s: %s", tex->name().c_str(), SDL_GetError());
        return nullptr;
    }
    // Smooth scaling on the GPU; SDL's software path draws triangles unfiltered anyway, and
    // filtered rotated copies there cost several times more.
    SDL_SetTextureScaleMode(t, software_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    uploads_[tex] = Upload{t, tex->uniqueId(), tex->generation(), s->w, s->h};
    // On a GPU the upload is the copy that is drawn; a picture that can be read again from its
    // file need not keep a second one in memory. The software renderer keeps it: the headless
    // runs' off-screen targets and shots draw from the same textures on other renderers.
    if (!software_) tex->dropPixelsIfReloadable();
    return t;
}

void SdlRenderer::textureDied(const Texture* tex) {
    auto it = uploads_.find(tex);
    if (it == uploads_.end()) return;
    SDL_DestroyTexture(it->second.texture);
    uploads_.erase(it);
}

namespace {

// A quad that is a rotated (maybe mirrored) rectangle can go through SDL_RenderCopyEx, which
// SDL draws several times faster than textured triangles in software. Only true parallelograms
// (non-uniform scale under a rotation) need the triangles.
struct RectPlacement {
    SDL_FRect dst;
    double angle;
    SDL_RendererFlip flip;
};

bool asRotatedRect(SDL_FPoint bl, SDL_FPoint br, SDL_FPoint tl, SDL_FPoint tr, RectPlacement& out) {
    float ux = br.x - bl.x, uy = br.y - bl.y;  // the picture's x axis, in pixels (y down)
    float vx = tl.x - bl.x, vy = tl.y - bl.y;  // its up axis
    float w = std::hypot(ux, uy), h = std::hypot(vx, vy);
    if (w < 1e-3f || h < 1e-3f) return false;
    if (std::fabs(ux * vx + uy * vy) > 1e-4f * w * h) return false;
    if (std::fabs(tr.x - (bl.x + ux + vx)) > 0.01f || std::fabs(tr.y - (bl.y + uy + vy)) > 0.01f)
        return false;
    double a = std::atan2(double(uy), double(ux));
    // Unmirrored, "up" after a clockwise turn by a is (sin a, -cos a) on screen.
    bool mirrored = vx * float(std::sin(a)) - vy * float(std::cos(a)) < 0;
    float cx = bl.x + (ux + vx) / 2, cy = bl.y + (uy + vy) / 2;
    out.dst = {cx - w / 2, cy - h / 2, w, h};
    out.angle = a * 180.0 / 3.14159265358979323846;
    out.flip = mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
    return true;
}

bool integral(float v) {
    return v == std::floor(v);
}

// SDL's software renderer draws two textured triangles that make an upright rectangle of one
// colour as one copy (SDL_RenderGeometry becomes a RenderCopyF of the part of the picture the
// texture coordinates cover). This finds that copy as SDL does, float for float, so the own rows
// can draw it; false when SDL would draw it otherwise (triangles, a mirrored copy, a fill).
bool geometryAsCopy(const SDL_Vertex* v, const int (&idx)[6], int texw, int texh, SDL_Rect& s, SDL_FRect& d,
                    SDL_Color& colour) {
    const int prev[3] = {idx[0], idx[1], idx[2]};
    const int k0 = idx[3], k1 = idx[4], k2 = idx[5];
    int common = 0;
    for (int p : prev) common += p == k0 || p == k1 || p == k2;
    if (common != 2) return false;
    auto x = [&](int k) { return v[k].position.x; };
    auto y = [&](int k) { return v[k].position.y; };
    int a, b;  // top left, bottom right
    if (x(k0) <= x(k1) && y(k0) <= y(k1))
        a = x(k0) <= x(k2) && y(k0) <= y(k2) ? k0 : k2;
    else
        a = x(k1) <= x(k2) && y(k1) <= y(k2) ? k1 : k2;
    if (x(k0) >= x(k1) && y(k0) >= y(k1))
        b = x(k0) >= x(k2) && y(k0) >= y(k2) ? k0 : k2;
    else
        b = x(k1) >= x(k2) && y(k1) >= y(k2) ? k1 : k2;
    const int c = k0 != a && k0 != b ? k0 : k1 != a && k1 != b ? k1 : k2;
    const int c2 = prev[0] != a && prev[0] != b ? prev[0] : prev[1] != a && prev[1] != b ? prev[1] : prev[2];
    auto rectangle = [&](int third) {
        return (x(a) == x(third) && y(b) == y(third)) || (y(a) == y(third) && x(b) == x(third));
    };
    if (!rectangle(c) || !rectangle(c2)) return false;
    auto same = [&](int k) { return std::memcmp(&v[k].color, &v[a].color, sizeof(SDL_Color)) == 0; };
    if (!same(b) || !same(c) || !same(c2)) return false;
    colour = v[k0].color;
    s.x = int(v[a].tex_coord.x * float(texw));
    s.y = int(v[a].tex_coord.y * float(texh));
    s.w = int(v[b].tex_coord.x * float(texw) - float(s.x));
    s.h = int(v[b].tex_coord.y * float(texh) - float(s.y));
    d = {x(a), y(a), x(b) - x(a), y(b) - y(a)};
    return s.w > 0 && s.h > 0;
}

// SDL_BlitScaled's cut of a scaled copy to the clip (source rectangle `from` of a w x h picture
// onto `to`), in its arithmetic: doubles, rounded at the end. False: nothing to draw.
bool scaledCut(const SDL_Rect& from, const SDL_Rect& to, int w, int h, const SDL_Rect& clip, SDL_Rect& fromCut,
               SDL_Rect& toCut) {
    const double sw = double(to.w) / from.w, sh = double(to.h) / from.h;
    double dx0 = to.x, dy0 = to.y, dx1 = dx0 + to.w, dy1 = dy0 + to.h;
    double sx0 = from.x, sy0 = from.y, sx1 = sx0 + from.w, sy1 = sy0 + from.h;
    if (sx0 < 0) dx0 -= sx0 * sw, sx0 = 0;
    if (sx1 > w) dx1 -= (sx1 - w) * sw, sx1 = w;
    if (sy0 < 0) dy0 -= sy0 * sh, sy0 = 0;
    if (sy1 > h) dy1 -= (sy1 - h) * sh, sy1 = h;
    dx0 -= clip.x, dx1 -= clip.x, dy0 -= clip.y, dy1 -= clip.y;
    if (dx0 < 0) sx0 -= dx0 / sw, dx0 = 0;
    if (dx1 > clip.w) sx1 -= (dx1 - clip.w) / sw, dx1 = clip.w;
    if (dy0 < 0) sy0 -= dy0 / sh, dy0 = 0;
    if (dy1 > clip.h) sy1 -= (dy1 - clip.h) / sh, dy1 = clip.h;
    dx0 += clip.x, dx1 += clip.x, dy0 += clip.y, dy1 += clip.y;
    fromCut = {int(std::round(sx0)), int(std::round(sy0)), int(std::round(sx1 - sx0)), int(std::round(sy1 - sy0))};
    toCut = {int(std::round(dx0)), int(std::round(dy0)), int(std::round(dx1 - dx0)), int(std::round(dy1 - dy0))};
    const SDL_Rect whole{0, 0, w, h};
    SDL_IntersectRect(&whole, &fromCut, &fromCut);
    SDL_IntersectRect(&clip, &toCut, &toCut);
    return toCut.w > 0 && toCut.h > 0 && fromCut.w > 0 && fromCut.h > 0;
}

// One edge of the clip window (axis 0: x, 1: y; keep the side where the coordinate is at least
// `edge`, or at most when `below`): keeps that part of a convex polygon, interpolating colour
// and texture coordinates where a side crosses. In double, and with the crossing put exactly on
// the edge: the corners may lie a billion pixels out, where a float step is a hundred pixels.
void clipAgainst(std::vector<SDL_Vertex>& poly, int axis, float edge, bool below) {
    auto coord = [axis](const SDL_Vertex& v) { return double(axis == 0 ? v.position.x : v.position.y); };
    auto inside = [&](const SDL_Vertex& v) { return below ? coord(v) <= edge : coord(v) >= edge; };
    auto mix = [](float from, float to, double t) { return float(double(from) + (double(to) - double(from)) * t); };
    std::vector<SDL_Vertex> out;
    for (size_t i = 0; i < poly.size(); ++i) {
        const SDL_Vertex& a = poly[i];
        const SDL_Vertex& b = poly[(i + 1) % poly.size()];
        const bool ina = inside(a), inb = inside(b);
        if (ina) out.push_back(a);
        if (ina == inb) continue;
        const double t = (double(edge) - coord(a)) / (coord(b) - coord(a));
        SDL_Vertex v = a;
        v.position = {mix(a.position.x, b.position.x, t), mix(a.position.y, b.position.y, t)};
        (axis == 0 ? v.position.x : v.position.y) = edge;
        v.tex_coord = {mix(a.tex_coord.x, b.tex_coord.x, t), mix(a.tex_coord.y, b.tex_coord.y, t)};
        out.push_back(v);
    }
    poly.swap(out);
}

}  // namespace

// A quad much larger than the output (a huge particle, a node scaled up wildly) is cut to the
// visible window before SDL sees it: SDL's software renderer makes a scratch surface as large
// as the destination of a rotated copy, and its triangle filler works in fixed point, so an
// enormous quad exhausts memory or overflows. Returns true when the quad was dealt with here
// (drawn cut, or not visible at all); false leaves it to the usual paths.
bool SdlRenderer::drawClipped(LazyTexture* t, const SDL_Vertex (&quad)[4]) {
    float x0 = 0, y0 = 0, x1 = float(out_.pixelWidth), y1 = float(out_.pixelHeight);
    if (!out_.clips.empty()) {
        const SDL_Rect& c = out_.clips.back();
        x0 = std::max(x0, float(c.x));
        y0 = std::max(y0, float(c.y));
        x1 = std::min(x1, float(c.x + c.w));
        y1 = std::min(y1, float(c.y + c.h));
    }
    float minX = quad[0].position.x, maxX = minX, minY = quad[0].position.y, maxY = minY;
    for (const SDL_Vertex& v : quad) {
        if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y)) return true;  // nowhere to draw
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
    }
    if (maxX <= x0 || minX >= x1 || maxY <= y0 || minY >= y1) return true;  // wholly outside
    const float mx = (x1 - x0) / 2, my = (y1 - y0) / 2;
    if (minX >= x0 - mx && maxX <= x1 + mx && minY >= y0 - my && maxY <= y1 + my) return false;

    // Around the quad in order: bl, br, tr, tl.
    std::vector<SDL_Vertex> poly = {quad[0], quad[1], quad[3], quad[2]};
    clipAgainst(poly, 0, x0, false);
    clipAgainst(poly, 0, x1, true);
    clipAgainst(poly, 1, y0, false);
    clipAgainst(poly, 1, y1, true);
    if (poly.size() < 3) return true;
    std::vector<int> indices;
    for (size_t i = 1; i + 1 < poly.size(); ++i) indices.insert(indices.end(), {0, int(i), int(i + 1)});
    SDL_Texture* st = nullptr;
    if (t) {
        if (poly.size() == 4 && drawAsCopy(*t, poly.data(), {0, 1, 2, 0, 2, 3})) return true;
        if (!(st = t->get())) return true;
        // The vertex colours carry the tint.
        SDL_SetTextureColorMod(st, 255, 255, 255);
        SDL_SetTextureAlphaMod(st, 255);
    }
    SDL_RenderGeometry(renderer_, st, poly.data(), int(poly.size()), indices.data(), int(indices.size()));
    return true;
}

SDL_Texture* SdlRenderer::LazyTexture::get() {
    if (!tried) {
        tried = true;
        t = owner.textureFor(tex);
        if (t && !owner.setBlend(t, blend)) t = nullptr;
    }
    return t;
}

SDL_BlendMode SdlRenderer::LazyTexture::softwareBlend() const {
    return sdlBlend(blend);
}

void SdlRenderer::drawQuad(const Texture* tex, const Quad& q, Color4B tint, BlendMode blend) {
    if (!tex || clipEmpty_) return;
    if (tint.a == 0 && blend != BlendMode::None) return;
    if (tex->pixelWidth() <= 0 || tex->pixelHeight() <= 0) return;
    // Where the own rows may draw, the picture is uploaded only once a draw needs SDL: they draw
    // from its pixels, so a headless run copies only what SDL itself draws.
    LazyTexture t{*this, tex, blend};
    if (!ownOutput() && !t.get()) return;

    float w = float(tex->pixelWidth()), h = float(tex->pixelHeight());
    bool wholeSource = !(q.source.size.width > 0 && q.source.size.height > 0 && w > 0 && h > 0);
    SDL_FPoint bl = toPixels(q.bl), br = toPixels(q.br), tl = toPixels(q.tl), tr = toPixels(q.tr);
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (!wholeSource) {
        u0 = q.source.getMinX() / w;
        u1 = q.source.getMaxX() / w;
        v0 = q.source.getMinY() / h;
        v1 = q.source.getMaxY() / h;
    }
    SDL_Color c = toSdl(tint);
    // bl, br, tl, tr; the source's top row (v0) is the picture's top.
    SDL_Vertex v[4] = {{bl, c, {u0, v1}}, {br, c, {u1, v1}}, {tl, c, {u0, v0}}, {tr, c, {u1, v0}}};
    if (drawClipped(&t, v)) return;

    RectPlacement rp;
    if ((wholeSource || (integral(q.source.origin.x) && integral(q.source.origin.y) &&
                         integral(q.source.size.width) && integral(q.source.size.height))) &&
        asRotatedRect(bl, br, tl, tr, rp)) {
        SDL_Rect src{int(q.source.origin.x), int(q.source.origin.y), int(q.source.size.width),
                     int(q.source.size.height)};
        const bool upright = rp.angle == 0 && rp.flip == SDL_FLIP_NONE;
        if (upright && blitOwn(t.softwareBlend(), tex, wholeSource ? nullptr : &src, rp.dst, tint)) return;
        SDL_Texture* st = t.get();
        if (!st) return;
        SDL_SetTextureColorMod(st, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(st, tint.a);
        if (upright)
            SDL_RenderCopyF(renderer_, st, wholeSource ? nullptr : &src, &rp.dst);
        else
            SDL_RenderCopyExF(renderer_, st, wholeSource ? nullptr : &src, &rp.dst, rp.angle, nullptr,
                              rp.flip);
        return;
    }

    static const int kIndices[6] = {0, 1, 2, 2, 1, 3};
    if (drawAsCopy(t, v, kIndices)) return;
    SDL_Texture* st = t.get();
    if (!st) return;
    // The vertex colours carry the tint; the texture's own modulation must not add to it.
    SDL_SetTextureColorMod(st, 255, 255, 255);
    SDL_SetTextureAlphaMod(st, 255);
    SDL_RenderGeometry(renderer_, st, v, 4, kIndices, 6);
}

bool SdlRenderer::drawAsCopy(const LazyTexture& t, const SDL_Vertex* v, const int (&indices)[6]) {
    if (!ownOutput()) return false;
    SDL_Rect s;
    SDL_FRect d;
    SDL_Color c;
    if (!geometryAsCopy(v, indices, t.tex->pixelWidth(), t.tex->pixelHeight(), s, d, c)) return false;
    return blitOwn(t.softwareBlend(), t.tex, &s, d, {c.r, c.g, c.b, c.a});
}

SDL_Surface* SdlRenderer::ownOutput() const {
    if (!ownLoops_ || !software_ || !surface_ || SDL_GetRenderTarget(renderer_)) return nullptr;
    return surface_;
}

// The part of `out` SDL's software renderer lets a copy reach: the clip, cut to the surface.
// False: none.
bool SdlRenderer::ownClip(const SDL_Surface& out, SDL_Rect& clip) const {
    clip = {0, 0, out.w, out.h};
    return out_.clips.empty() || SDL_IntersectRect(&out_.clips.back(), &clip, &clip);
}

// SDL_RenderCopyF's unscaled copy, as SDL's software renderer does it (the same rectangles,
// rounding and clipping), with the pixel loop ours. Anything else it leaves to SDL (false).
bool SdlRenderer::blitOwn(SDL_BlendMode blend, const Texture* tex, const SDL_Rect* src, const SDL_FRect& dst,
                          Color4B tint) {
    SDL_Surface* out = ownOutput();
    if (!out || !tex->hasPixelsInMemory()) return false;
    if (blend != SDL_BLENDMODE_BLEND && blend != SDL_BLENDMODE_ADD) return false;
    softblit::Blit b;
    b.mode = blend == SDL_BLENDMODE_ADD ? softblit::Mode::Add : softblit::Mode::Blend;
    b.mod = {tint.r, tint.g, tint.b, tint.a};
    b.source = softblit::Source::Rgba;
    SDL_Surface* s = tex->surface();
    if (!s || s->format->format != SDL_PIXELFORMAT_ABGR8888 || !softblit::supported(b.source, b.mode, b.mod))
        return false;

    SDL_Rect from{0, 0, s->w, s->h};
    if (src && !SDL_IntersectRect(src, &from, &from)) return true;
    const SDL_FRect view{0, 0, float(out->w), float(out->h)};
    if (!SDL_HasIntersectionF(&dst, &view)) return true;
    SDL_Rect to{int(dst.x), int(dst.y), int(dst.w), int(dst.h)};
    SDL_Rect clip;
    if (!ownClip(*out, clip)) return true;
    if (to.w != from.w || to.h != from.h) {
        // Half outside the frame SDL scales into a scratch picture first: left to it.
        if (to.x < 0 || to.y < 0 || to.x + to.w > out->w || to.y + to.h > out->h) return false;
        if (to.w <= 0 || to.h <= 0) return true;  // under a pixel wide: nothing
        SDL_Rect fromCut, toCut;
        if (!scaledCut(from, to, s->w, s->h, clip, fromCut, toCut)) return true;
        b.srcWidth = fromCut.w;
        b.srcHeight = fromCut.h;
        from = fromCut;
        to = toCut;
    } else {
        // The destination cut to the clip, the source cut alike.
        SDL_Rect cut;
        if (!SDL_IntersectRect(&to, &clip, &cut)) return true;
        from = {from.x + cut.x - to.x, from.y + cut.y - to.y, cut.w, cut.h};
        to = cut;
    }

    // What SDL has queued goes first.
    SDL_RenderFlush(renderer_);
    b.src = static_cast<const uint8_t*>(s->pixels) + from.y * s->pitch + from.x * 4;
    b.srcPitch = s->pitch;
    b.dst = static_cast<uint8_t*>(out->pixels) + to.y * out->pitch + to.x * 4;
    b.dstPitch = out->pitch;
    b.width = to.w;
    b.height = to.h;
    return softblit::blit(b);
}

void SdlRenderer::fillQuad(const Quad& q, Color4B color) {
    if (clipEmpty_ || color.a == 0) return;
    SDL_SetRenderDrawBlendMode(renderer_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_Color c = toSdl(color);
    SDL_Vertex v[4] = {{toPixels(q.bl), c, {0, 0}},
                       {toPixels(q.br), c, {0, 0}},
                       {toPixels(q.tl), c, {0, 0}},
                       {toPixels(q.tr), c, {0, 0}}};
    if (drawClipped(nullptr, v)) return;
    static const int kIndices[6] = {0, 1, 2, 2, 1, 3};
    SDL_RenderGeometry(renderer_, nullptr, v, 4, kIndices, 6);
}

void SdlRenderer::pushClip(const Rect& r) {
    SDL_FPoint a = toPixels({r.getMinX(), r.getMaxY()});
    SDL_FPoint b = toPixels({r.getMaxX(), r.getMinY()});
    int x0 = int(std::lround(a.x)), y0 = int(std::lround(a.y));
    int x1 = int(std::lround(b.x)), y1 = int(std::lround(b.y));
    SDL_Rect px{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    if (!out_.clips.empty()) {
        SDL_Rect both{};
        if (!SDL_IntersectRect(&px, &out_.clips.back(), &both)) both = {0, 0, 0, 0};
        px = both;
    }
    out_.clips.push_back(px);
    applyClip();
}

void SdlRenderer::popClip() {
    if (!out_.clips.empty()) out_.clips.pop_back();
    applyClip();
}

void SdlRenderer::applyClip() {
    if (out_.clips.empty()) {
        clipEmpty_ = false;
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const SDL_Rect& c = out_.clips.back();
    clipEmpty_ = c.w <= 0 || c.h <= 0;
    if (!clipEmpty_) SDL_RenderSetClipRect(renderer_, &c);
}

std::unique_ptr<RenderTarget> SdlRenderer::createTarget(int width, int height) {
    return makeTarget(width, height, false);
}

std::unique_ptr<RenderTarget> SdlRenderer::makeTarget(int width, int height, bool snapshot) {
    int w = std::clamp(width, 1, kMaxTargetSide), h = std::clamp(height, 1, kMaxTargetSide);
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t)
        log("cannot make a %dx%d off-screen target: %s", w, h, SDL_GetError());
    else
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    auto target = std::make_unique<SdlRenderTarget>(t ? this : nullptr, t, w, h, snapshot);
    if (t) liveTargets_.push_back(target.get());
    return target;
}

std::unique_ptr<RenderTarget> SdlRenderer::createSnapshot() {
    useWindowPixels();
    // The frame's size, whichever output is current.
    int w = 0, h = 0;
    if (surface_) {
        w = surface_->w;
        h = surface_->h;
    } else {
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    }
    if (surface_ && software_ && ownLoops_ && surface_->pitch == w * 4) {
        auto target = std::make_unique<SdlRenderTarget>(this, nullptr, w, h, true);
        target->setLentPixels(std::make_shared<std::vector<uint8_t>>(size_t(w) * size_t(h) * 4));
        liveTargets_.push_back(target.get());
        return target;
    }
    auto target = makeTarget(w, h, true);
    auto* t = static_cast<SdlRenderTarget*>(target.get());
    if (!t->texture()) return nullptr;
    // Drawn from texel for texel: no filtering, no blending of its own.
    SDL_SetTextureScaleMode(t->texture(), SDL_ScaleModeNearest);
    return target;
}

void SdlRenderer::drawSnapshot(const RenderTarget& rt, const Rect& r, uint8_t opacity) {
    auto* t = dynamic_cast<const SdlRenderTarget*>(&rt);
    if (!t || !t->drawable() || clipEmpty_ || opacity == 0) return;
    // The same pixel rectangle a clip to `r` would give, in the frame and in the snapshot alike.
    SDL_FPoint a = toPixels({r.getMinX(), r.getMaxY()});
    SDL_FPoint b = toPixels({r.getMaxX(), r.getMinY()});
    int x0 = int(std::lround(a.x)), y0 = int(std::lround(a.y));
    int x1 = int(std::lround(b.x)), y1 = int(std::lround(b.y));
    SDL_Rect px{x0, y0, x1 - x0, y1 - y0};
    SDL_Rect whole{0, 0, t->width(), t->height()};
    SDL_Rect part{};
    if (!SDL_IntersectRect(&px, &whole, &part)) return;
    if (t->lentPixels()) {
        drawLentSnapshot(*t, part, opacity);
        return;
    }
    SDL_SetTextureBlendMode(t->texture(), opacity == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(t->texture(), 255, 255, 255);
    SDL_SetTextureAlphaMod(t->texture(), opacity);
    SDL_RenderCopy(renderer_, t->texture(), &part, &part);
}

// What SDL_RenderCopy of a snapshot texture onto the frame gives: the part copied outright, or
// faded over it.
void SdlRenderer::drawLentSnapshot(const SdlRenderTarget& t, const SDL_Rect& part, uint8_t opacity) {
    const std::vector<uint8_t>& pixels = *t.lentPixels();
    const int pitch = t.width() * 4;
    SDL_Surface* out = ownOutput();
    if (!out) {
        // Onto another off-screen target: through SDL, from a texture made for the draw.
        SDL_Texture* tx = SDL_CreateTexture(renderer_, frameOpaque() ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888,
                                            SDL_TEXTUREACCESS_STATIC, t.width(), t.height());
        if (!tx) return;
        SDL_UpdateTexture(tx, nullptr, pixels.data(), pitch);
        SDL_SetTextureBlendMode(tx, opacity == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureAlphaMod(tx, opacity);
        SDL_RenderCopy(renderer_, tx, &part, &part);
        SDL_DestroyTexture(tx);  // after SDL has drawn it
        return;
    }
    SDL_Rect clip, r;
    if (!ownClip(*out, clip) || !SDL_IntersectRect(&part, &clip, &r)) return;
    SDL_RenderFlush(renderer_);
    const uint8_t* from = pixels.data() + size_t(r.y) * pitch + size_t(r.x) * 4;
    uint8_t* to = static_cast<uint8_t*>(out->pixels) + r.y * out->pitch + r.x * 4;
    if (opacity == 255) {
        for (int y = 0; y < r.h; ++y) std::memcpy(to + y * out->pitch, from + y * pitch, size_t(r.w) * 4);
        return;
    }
    softblit::Blit b;
    b.src = from;
    b.srcPitch = pitch;
    b.source = softblit::Source::Argb;
    b.dst = to;
    b.dstPitch = out->pitch;
    b.width = r.w;
    b.height = r.h;
    b.mod.a = opacity;
    if (!frameOpaque()) {
        softblit::blit(b);
        return;
    }
    // A window without alpha leaves the top byte as it was; the snapshot is opaque all over.
    thread_local std::vector<uint32_t> row;
    row.resize(size_t(r.w));
    b.height = 1;
    b.srcPitch = 0;
    b.src = reinterpret_cast<const uint8_t*>(row.data());
    for (int y = 0; y < r.h; ++y, b.dst += out->pitch) {
        std::memcpy(row.data(), from + size_t(y) * pitch, size_t(r.w) * 4);
        for (uint32_t& p : row) p |= 0xFF000000u;
        softblit::blit(b);
    }
}

void SdlRenderer::forgetTarget(SdlRenderTarget* t) {
    liveTargets_.erase(std::remove(liveTargets_.begin(), liveTargets_.end(), t), liveTargets_.end());
    for (auto& f : targets_)
        if (f.target == t) f.target = nullptr;
}

void SdlRenderer::beginTarget(RenderTarget& rt, Color4B clear) {
    auto* t = dynamic_cast<SdlRenderTarget*>(&rt);
    targets_.push_back({t, SDL_GetRenderTarget(renderer_), out_});
    // A snapshot lends its pixels to the frame's surface, so it must be the frame's size (the
    // window's may have changed since it was made).
    const bool lendable = t && t->lentPixels() && surface_ && t->width() == surface_->w && t->height() == surface_->h &&
                          surface_->pitch == t->width() * 4;
    if (!t || !t->drawable() || (t->lentPixels() && !lendable)) {
        // Keep begin/end balanced but draw nowhere.
        out_.clips.assign(1, SDL_Rect{0, 0, 0, 0});
        applyClip();
        return;
    }
    if (t->lentPixels()) {
        // Onto the surface, its pixels swapped for the snapshot's until the pass ends.
        SDL_RenderFlush(renderer_);
        TargetFrame& f = targets_.back();
        f.framePixels = surface_->pixels;
        f.lent = t->lentPixels();
        SDL_SetRenderTarget(renderer_, nullptr);
        surface_->pixels = f.lent->data();
    } else {
        SDL_SetRenderTarget(renderer_, t->texture());
    }
    // A snapshot is drawn as the frame is; any other target in its own pixels.
    useOutput(t->width(), t->height(), t->isSnapshot() ? design_ : Size(float(t->width()), float(t->height())));
    out_.clips.clear();
    applyClip();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::endTarget(RenderTarget& rt) {
    if (targets_.empty()) return;
    auto* t = dynamic_cast<SdlRenderTarget*>(&rt);
    if (t && t == targets_.back().target && t->texture() && !t->isSnapshot()) {
        SDL_RenderFlush(renderer_);
        // As the target holds them: a copy, no conversion on the game thread.
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, t->readBack().data(),
                                 t->width() * 4) != 0)
            log("cannot read the off-screen target back: %s", SDL_GetError());
    }
    popTarget();
}

void SdlRenderer::popTarget() {
    TargetFrame f = targets_.back();
    targets_.pop_back();
    if (f.lent) {
        SDL_RenderFlush(renderer_);
        surface_->pixels = f.framePixels;
    }
    SDL_SetRenderTarget(renderer_, f.previous);
    out_ = f.saved;
    applyClip();
}

bool SdlRenderer::readPixels(std::vector<uint8_t>& rgba, int& w, int& h) {
    useWindowPixels();
    SDL_Texture* current = SDL_GetRenderTarget(renderer_);
    if (window_) {
        // What the window holds: the last frame where the renderer keeps it (software), the
        // back buffer on a GPU.
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    } else {
        SDL_SetRenderTarget(renderer_, nullptr);
        w = surface_->w;
        h = surface_->h;
    }
    rgba.assign(size_t(w) * size_t(h) * 4, 0);
    SDL_RenderFlush(renderer_);
    // The frame's own pixels, even in the middle of a snapshot's pass.
    void* lent = surface_ ? surface_->pixels : nullptr;
    if (surface_) surface_->pixels = surfacePixels_;
    int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4);
    if (surface_) surface_->pixels = lent;
    SDL_SetRenderTarget(renderer_, current);
    applyClip();
    return rc == 0;
}

bool SdlRenderer::saveFrame(const std::string& path) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!readPixels(rgba, w, h)) {
        log("cannot save the frame as %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    return writeRgbaPng(path, rgba.data(), w, h);
}

std::unique_ptr<Renderer> createSoftwareRenderer(int pixelWidth, int pixelHeight, Size designSize) {
    return SdlRenderer::createSoftware(pixelWidth, pixelHeight, designSize);
}

std::unique_ptr<Renderer> createWindowRenderer(SDL_Window* window, Size designSize, bool tryGpu) {
    return SdlRenderer::createForWindow(window, designSize, tryGpu);
}

}  // namespace engine
