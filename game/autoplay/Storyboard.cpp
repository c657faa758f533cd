#include "autoplay/Storyboard.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TtfTextRasterizer.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Label.h"

namespace {

constexpr int kGap = 14;         // between thumbnails, and around the sheet
constexpr int kTitleHeight = 56;
constexpr int kLabelHeight = 44;  // two lines under each thumbnail
constexpr const char* kFont = "Arial Rounded MT Bold";
constexpr engine::Color4B kPaper{255, 246, 228, 255};
constexpr engine::Color4B kInk{70, 44, 30, 255};
constexpr engine::Color4B kFaint{140, 104, 80, 255};

// Box filter: every thumbnail pixel is the mean of the screen pixels it covers, so thin lines
// and text stay readable instead of breaking up as they do when every fifth pixel is taken.
SDL_Surface* shrink(const engine::RenderTarget& t, int width) {
    const int w = t.width(), h = t.height();
    if (w <= 0 || h <= 0) return nullptr;
    const int tw = std::min(width, w);
    const int th = std::max(1, int(std::lround(double(h) * tw / w)));
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, tw, th, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    auto* out = static_cast<uint8_t*>(s->pixels);
    for (int y = 0; y < th; ++y) {
        const int y0 = y * h / th, y1 = std::max(y0 + 1, (y + 1) * h / th);
        for (int x = 0; x < tw; ++x) {
            const int x0 = x * w / tw, x1 = std::max(x0 + 1, (x + 1) * w / tw);
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const engine::Color4B c = t.pixelAt(sx, sy);
                    sum[0] += c.r, sum[1] += c.g, sum[2] += c.b, sum[3] += c.a;
                }
            const unsigned n = unsigned((y1 - y0) * (x1 - x0));
            uint8_t* p = out + size_t(y) * size_t(s->pitch) + size_t(x) * 4;
            for (int k = 0; k < 4; ++k) p[k] = uint8_t(sum[k] / n);
        }
    }
    return s;
}

// The rectangle (left, top, width, height) of a sheet measured from its top-left corner, as the
// target's bottom-left-origin design space wants it.
engine::Quad box(int sheetHeight, float left, float top, float width, float height) {
    const float bottom = float(sheetHeight) - top - height;
    return engine::Quad::of(engine::AffineTransform::identity(), left, bottom, left + width, bottom + height);
}

// Text drawn at its own pixel size with its top-left corner at (left, top); textures made are
// kept in `keep` until the target has been drawn.
void text(engine::Renderer& r, std::vector<engine::Texture*>& keep, int sheetHeight, const std::string& s,
          float left, float top, float size, engine::Color4B color, float maxWidth) {
    engine::TextRasterizer* raster = engine::TextRasterizer::current();
    if (!raster || s.empty()) return;
    engine::Texture* t = raster->render(s, kFont, size, true, color);
    if (!t) return;
    keep.push_back(t);
    float w = float(t->pixelWidth()), h = float(t->pixelHeight());
    // Too long for its cell: narrowed to fit rather than cut or spilt into the next cell.
    if (w > maxWidth) {
        h *= maxWidth / w;
        w = maxWidth;
    }
    r.drawQuad(t, box(sheetHeight, left, top, w, h), {255, 255, 255, 255}, engine::BlendMode::Alpha);
}

}  // namespace

Storyboard::Storyboard(std::string dir) : dir_(std::move(dir)) {
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    if (ec || !std::filesystem::is_directory(dir_, ec)) {
        error_ = "cannot make the folder " + dir_ + (ec ? ": " + ec.message() : "");
        return;
    }
    if (dir_.back() != '/') dir_ += '/';
    // Shots show the loading screen's text, and the sheets are labelled.
    engine::installDefaultTextRasterizer();
}

Storyboard::~Storyboard() {
    for (Thumb& t : thumbs_) SDL_FreeSurface(t.pixels);
}

std::string Storyboard::shotName(int level, int number) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "level%d-%03d.png", level, number);
    return buf;
}

std::string Storyboard::sheetName(int level) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "level%d-sheet.png", level);
    return buf;
}

bool Storyboard::shot(int level, int number, const std::string& what, double gameTime) {
    if (!ok()) return false;
    engine::Director& d = engine::Director::instance();
    engine::Renderer* r = d.getRenderer();
    engine::Scene* scene = d.getRunningScene();
    const engine::Size win = d.getWinSize();
    if (!r || !scene) return false;
    std::unique_ptr<engine::RenderTarget> target = r->createTarget(int(win.width), int(win.height));
    if (!target) return false;
    // What the last frame showed: the running scene on black, as Director draws it.
    r->beginTarget(*target, {0, 0, 0, 255});
    scene->visit(*r, engine::AffineTransform::identity(), 255);
    r->endTarget(*target);
    const std::string path = dir_ + shotName(level, number);
    const bool saved = target->savePng(path);  // logs its own line when it fails
    if (SDL_Surface* small = shrink(*target, kThumbWidth))
        thumbs_.push_back({level, number, what, gameTime, small});
    return saved;
}

bool Storyboard::writeSheet(int level, const std::string& title) {
    if (!ok()) return false;
    std::vector<Thumb> mine;
    auto split = std::stable_partition(thumbs_.begin(), thumbs_.end(), [&](const Thumb& t) { return t.level != level; });
    mine.assign(split, thumbs_.end());
    thumbs_.erase(split, thumbs_.end());
    struct Free {
        std::vector<Thumb>& v;
        ~Free() {
            for (Thumb& t : v) SDL_FreeSurface(t.pixels);
        }
    } freeThem{mine};

    engine::Renderer* r = engine::Director::instance().getRenderer();
    if (!r || mine.empty()) return false;
    int thumbH = 0;
    for (const Thumb& t : mine) thumbH = std::max(thumbH, t.pixels->h);
    const int columns = std::min<int>(kColumns, int(mine.size()));
    const int rows = (int(mine.size()) + columns - 1) / columns;
    const int cellW = kThumbWidth, cellH = thumbH + kLabelHeight;
    const int width = kGap + columns * (cellW + kGap);
    const int height = kTitleHeight + rows * (cellH + kGap) + kGap;
    std::unique_ptr<engine::RenderTarget> sheet = r->createTarget(width, height);
    if (!sheet) return false;

    std::vector<engine::Texture*> keep;
    r->beginTarget(*sheet, kPaper);
    text(*r, keep, height, title, kGap, 12, 30, kInk, float(width - 2 * kGap));
    for (size_t i = 0; i < mine.size(); ++i) {
        const Thumb& t = mine[i];
        const float left = float(kGap + int(i) % columns * (cellW + kGap));
        const float top = float(kTitleHeight + int(i) / columns * (cellH + kGap));
        r->fillQuad(box(height, left - 2, top - 2, float(t.pixels->w + 4), float(t.pixels->h + 4)), kFaint);
        SDL_Surface* copy = SDL_DuplicateSurface(t.pixels);
        if (engine::Texture* tex = copy ? engine::Texture::createFromSurface(copy, "sheet:" + t.what) : nullptr) {
            keep.push_back(tex);
            r->drawQuad(tex, box(height, left, top, float(t.pixels->w), float(t.pixels->h)), {255, 255, 255, 255},
                        engine::BlendMode::Alpha);
        }
        char head[48];
        std::snprintf(head, sizeof head, "%d   %.1f s", t.number, t.time);
        const float below = top + float(t.pixels->h) + 4;
        text(*r, keep, height, head, left, below, 17, kInk, float(cellW));
        text(*r, keep, height, t.what, left, below + 21, 14, kFaint, float(cellW));
    }
    r->endTarget(*sheet);
    for (engine::Texture* t : keep) t->release();
    const std::string path = dir_ + sheetName(level);
    if (!sheet->savePng(path)) return false;
    engine::log("storyboard: %s (%zu steps)", path.c_str(), mine.size());
    return true;
}
