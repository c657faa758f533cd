// The photo of the dressed dish: what "HomeScreen.png" holds, where it goes, and what the last
// popup shows when it could not be written.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "common/Hand_Indication.h"
#include "decoration_play.h"
#include "engine/platform/Paths.h"
#include "engine/render/PictureDecoder.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "screens/PopupEntry.h"
#include "screens/SettingPanel.h"

namespace {

namespace fs = std::filesystem;

// A decoded PNG as RGBA bytes, rows top to bottom.
struct Picture {
    // A width of 0 means the file could not be loaded; the tests check the size before they read
    // pixels.
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    // The coordinates must lie inside the picture. In one 1400 wide, pixel (2, 1) starts at byte
    // (1 * 1400 + 2) * 4 = 5608.
    engine::Color4B at(int x, int y) const {
        const uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

// Returns an empty Picture when the file is missing or cannot be decoded or converted, so a caller
// sees a wrong size, not an error.
Picture load(const std::string& path) {
    Picture pic;
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return pic;
    // RGBA32 names the byte order in memory, so the four bytes are R, G, B, A on any machine, as
    // at() expects.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    // The conversion made a separate surface, so the first one can go before the result is checked
    // and is freed on both paths.
    SDL_FreeSurface(raw);
    if (!s) return pic;
    pic.w = s->w;
    pic.h = s->h;
    pic.rgba.resize(size_t(s->w) * s->h * 4);
    // Copied row by row because a surface's pitch may be larger than its width times 4.
    for (int y = 0; y < s->h; ++y)
        std::memcpy(&pic.rgba[size_t(y) * s->w * 4], static_cast<uint8_t*>(s->pixels) + y * s->pitch,
                    size_t(s->w) * 4);
    SDL_FreeSurface(s);
    return pic;
}

// The world box of everything visible in the dish layer, y up.
engine::Rect dishBounds(engine::Node* dishLayer) {
    // Starts inside out, so the first visible child sets all four edges. With no visible child the
    // box stays inverted, with a negative size.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (auto* n : dishLayer->getChildren()) {
        if (!n->isVisible()) continue;
        engine::Rect r = n->worldBoundingBox();
        x0 = std::min(x0, r.getMinX());
        y0 = std::min(y0, r.getMinY());
        x1 = std::max(x1, r.getMaxX());
        y1 = std::max(y1, r.getMaxY());
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// The start card is a PopupEntry too and is left out by comparing addresses. Returns null when no
// other card is up.
PopupEntry* lastPopup(DecorationView* v) {
    PopupEntry* last = nullptr;
    for (auto* n : v->getChildren())
        if (auto* e = dynamic_cast<PopupEntry*>(n); e && e != DecorationEntry) last = e;
    return last;
}

class DecorationPhoto : public ::testing::Test {
  protected:
    void TearDown() override { engine::PictureDecoder::instance().setPaused(false); }
    // A photo of an earlier level, 40 x 30 and red, where this one will go.
    static void saveOlderPhoto(DecorationPlay& p) {
        std::unique_ptr<engine::RenderTarget> old = p.h->renderer()->createTarget(40, 30);
        p.h->renderer()->beginTarget(*old, {255, 0, 0, 255});
        p.h->renderer()->endTarget(*old);
        ASSERT_TRUE(old->savePng(DecorationView::photoPath()));
    }
    void dressAndSettle(DecorationPlay& p) {
        p.closeStartPopup();
        p.dressAll(2);
        p.h->advance(4.0);  // hops and bursts are over
    }
};

TEST_F(DecorationPhoto, HoldsTheDishAloneOnTransparency) {
    DecorationPlay p(4, true);
    dressAndSettle(p);
    DecorationView* v = p.view;

    // The reference: the same frame as the child sees it, without the particle overlay.
    Decoration_Hint->setVisible(false);
    // Draws one frame with the overlay hidden, so that the screenshot below does not include it.
    p.h->step();
    const std::string shotPath = p.h->dataDir() + "frame.png";
    ASSERT_TRUE(p.h->shot(shotPath));
    // Back on before Done is pressed, so the photo has to leave the overlay out by itself.
    Decoration_Hint->setVisible(true);
    // Measured before Done, while the dish stands as it does in the reference frame.
    const engine::Rect dish = dishBounds(v->dishLayer);

    // With the file gone, a photo left by an earlier run cannot pass for this one.
    fs::remove(DecorationView::photoPath());
    p.pressDone();
    ASSERT_TRUE(v->photoTaken);
    EXPECT_TRUE(p.h->logContains(DecorationView::photoPath()));
    EXPECT_FALSE(v->dishLayer->isVisible());
    // Background and plate are still shown, so their absence from the photo does not come from the
    // scene having hidden them.
    EXPECT_TRUE(v->background->isVisible());
    EXPECT_TRUE(v->plate->isVisible());

    const Picture photo = load(DecorationView::photoPath());
    const Picture frame = load(shotPath);
    // The photo has the full design size, so its pixel (x, y) can be compared directly with the
    // same pixel of the frame.
    ASSERT_EQ(photo.w, 1400);
    ASSERT_EQ(photo.h, 768);
    ASSERT_EQ(frame.w, 1400);

    int opaque = 0, matched = 0, strayOutside = 0;
    for (int y = 0; y < photo.h; ++y) {
        for (int x = 0; x < photo.w; ++x) {
            const engine::Color4B c = photo.at(x, y);
            // Takes the pixel's centre and turns y around, since picture rows run down and design
            // y runs up: pixel (0, 0) is at (0.5, 767.5).
            const engine::Vec2 design{x + 0.5f, 768 - (y + 0.5f)};
            // One unit of slack on each side allows for edge pixels that the box only partly
            // covers.
            const bool inside = design.x >= dish.getMinX() - 1 && design.x <= dish.getMaxX() + 1 &&
                                design.y >= dish.getMinY() - 1 && design.y <= dish.getMaxY() + 1;
            if (!inside) {
                strayOutside += c.a != 0;
                continue;
            }
            // A half-transparent pixel is mixed with the plate or background in the frame, so only
            // fully opaque ones can be compared.
            if (c.a != 255) continue;
            ++opaque;
            const engine::Color4B f = frame.at(x, y);
            // A difference of up to 2 per channel counts as equal, which leaves room for rounding.
            matched += std::abs(c.r - f.r) <= 2 && std::abs(c.g - f.g) <= 2 && std::abs(c.b - f.b) <= 2;
        }
    }
    EXPECT_EQ(strayOutside, 0) << "background, plate and panels are not in the photo";
    // Needed beside the next check: an empty photo would pass that one with 0 equal to 0.
    EXPECT_GT(opaque, 5000) << "the dish itself is in the photo";
    EXPECT_EQ(matched, opaque) << "the photo shows the dish as it was drawn";
}

TEST_F(DecorationPhoto, DonePressedTwiceTakesOnePhotoAndOnePopup) {
    DecorationPlay p(2, true);
    dressAndSettle(p);
    // Only lines written from here on are counted, so earlier mentions of the file do not matter.
    const size_t logsBefore = p.h->logLines().size();
    p.pressDone();
    p.pressDone();
    p.h->advance(0.3);
    // A third press, 0.3 s later, falls in the time between the photo and the last card.
    p.pressDone();
    p.h->advance(1.5);
    int photoLines = 0;
    for (size_t i = logsBefore; i < p.h->logLines().size(); ++i)
        photoLines += p.h->logLines()[i].find(DecorationView::kPhotoFile) != std::string::npos;
    EXPECT_EQ(photoLines, 1);
    int popups = 0;
    // Counts every PopupEntry, so a start card left behind would make this 2.
    for (auto* n : p.view->getChildren()) popups += dynamic_cast<PopupEntry*>(n) != nullptr;
    EXPECT_EQ(popups, 1) << "the start card is gone, one final card";
    // Each panel has moved 400 outwards exactly once, to x = -332 and x = 1724, both outside the
    // 1400 wide design.
    EXPECT_EQ(p.view->leftPanel->getPosition(), engine::Vec2(68 - 400, 328));
    EXPECT_EQ(p.view->rightPanel->getPosition(), engine::Vec2(1324 + 400, 328));
}

// The scene's own menu panel lies above the last card: its Menu button must not open a menu
// over the card or the level-complete panel.
TEST_F(DecorationPhoto, MenuButtonIsGoneWhileTheLastCardAndThePanelAreUp) {
    DecorationPlay p(2);
    dressAndSettle(p);
    SettingPanel* menu = DecorationSetting;
    // Noted while the button is shown; the later taps aim at the same spot after it has been
    // hidden.
    const engine::Vec2 menuAt = DecorationPlay::centre(menu->menuButton);
    p.h->tap(menuAt);
    p.h->advance(0.3);
    ASSERT_TRUE(menu->isMenuOpen()) << "live while the child decorates";
    // The menu has to be closed again before Done can be pressed in the dressed scene.
    p.h->keyBack();
    p.h->advance(0.3);
    ASSERT_FALSE(menu->isMenuOpen());

    p.pressDone();
    p.h->advance(3.2);
    PopupEntry* popup = lastPopup(p.view);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(menu->menuButton->isVisible());
    p.h->tap(menuAt);
    p.h->advance(0.3);
    EXPECT_FALSE(menu->isMenuOpen()) << "over the last card";

    engine::Button* go = DecorationPlay::findButton(*p.h, "Decorate_PopupYesBtn.png");
    ASSERT_NE(go, nullptr);
    p.h->tap(DecorationPlay::centre(go));
    p.h->advance(2.0);
    p.h->tap(menuAt);
    p.h->advance(0.3);
    EXPECT_FALSE(menu->isMenuOpen()) << "over the level-complete panel";
    EXPECT_FALSE(menu->menuButton->isVisible());
}

TEST_F(DecorationPhoto, LastPopupShowsTheNewPhotoNotAnOlderOne) {
    // A photo of an earlier level is already in the folder and in the picture cache.
    DecorationPlay p(3, true);
    ASSERT_NO_FATAL_FAILURE(saveOlderPhoto(p));
    engine::Texture* stale = engine::TextureCache::instance().addImage(DecorationView::photoPath());
    const int staleWidth = stale->pixelWidth();
    ASSERT_NE(staleWidth, 1400);

    dressAndSettle(p);
    p.pressDone();
    p.h->advance(1.2);
    PopupEntry* popup = lastPopup(p.view);
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->photo->getTexture(), nullptr);
    EXPECT_EQ(popup->photo->getTexture()->pixelWidth(), 1400);
}

TEST_F(DecorationPhoto, UnwritableFolderLogsOnceShowsNoPhotoAndTheLevelStillCompletes) {
    DecorationPlay p(5, true);
    // A folder that cannot exist: one of its parents is a plain file.
    const std::string blocker = p.h->dataDir() + "not-a-folder";
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // path below is used.
    std::ofstream(blocker) << "x";
    engine::setWritablePath(blocker + "/photos/");

    dressAndSettle(p);
    const size_t logsBefore = p.h->logLines().size();
    p.pressDone();
    EXPECT_FALSE(p.view->photoTaken);
    int lines = 0;
    std::string said;
    for (size_t i = logsBefore; i < p.h->logLines().size(); ++i) {
        // The scene logs a line with the position of each ended touch, and the tap on Done adds
        // one. Those are not messages about the photo.
        if (p.h->logLines()[i].find("Vec2(") != std::string::npos) continue;  // layout aids
        ++lines;
        said += p.h->logLines()[i] + "\n";
    }
    EXPECT_EQ(lines, 1) << "one line says the photo could not be saved:\n" << said;

    p.h->advance(3.2);
    PopupEntry* popup = lastPopup(p.view);
    ASSERT_NE(popup, nullptr);
    const engine::Texture* shown = popup->photo->getTexture();
    // No texture, an empty one and a placeholder all count as showing no photo.
    EXPECT_TRUE(shown == nullptr || shown->pixelWidth() == 0 || shown->isPlaceholder()) << "no photo";
    engine::Button* go = DecorationPlay::findButton(*p.h, "Decorate_PopupYesBtn.png");
    ASSERT_NE(go, nullptr);
    p.h->tap(DecorationPlay::centre(go));
    p.h->advance(2.0);
    // The scene has a SettingPanel of its own for the menu; asking for the card as parent picks
    // the level-complete one.
    auto* panel = dynamic_cast<SettingPanel*>(p.h->findFirst(
        [&](engine::Node* n) { return dynamic_cast<SettingPanel*>(n) && n->getParent() == popup; }));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->completeLayer->getScale(), 1.0f);
}

// A disk too full for the new photo (here a file-size limit: writes past 4 KB fail as they do
// on a full disk): the older photo stays whole in the folder, no temporary is left, one line
// says why, and the last popup shows no photo rather than the older one.
TEST_F(DecorationPhoto, APhotoThatDoesNotFitKeepsTheOldFileWhole) {
    DecorationPlay p(2, true);
    ASSERT_NO_FATAL_FAILURE(saveOlderPhoto(p));
    auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string oldPhoto = bytes(DecorationView::photoPath());
    ASSERT_LT(oldPhoto.size(), 4096u);
    dressAndSettle(p);
    const size_t logsBefore = p.h->logLines().size();
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    sighandler_t oldSignal = ::signal(SIGXFSZ, SIG_IGN);
    p.pressDone();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldSignal);

    EXPECT_FALSE(p.view->photoTaken);
    EXPECT_EQ(bytes(DecorationView::photoPath()), oldPhoto) << "the older photo is whole";
    for (const auto& e : fs::directory_iterator(engine::getWritablePath()))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
    int lines = 0;
    for (size_t i = logsBefore; i < p.h->logLines().size(); ++i)
        lines += p.h->logLines()[i].find("cannot save " + DecorationView::photoPath() + ": write: ") == 0;
    EXPECT_EQ(lines, 1);
    p.h->advance(3.2);
    PopupEntry* popup = lastPopup(p.view);
    ASSERT_NE(popup, nullptr);
    const engine::Texture* shown = popup->photo->getTexture();
    EXPECT_TRUE(shown == nullptr || shown->pixelWidth() == 0) << "the older photo is not shown";
}

// When this dish's photo cannot be made, an older photo in the folder must not stand in for it.
TEST_F(DecorationPhoto, FailedPhotoNeverShowsAnOlderOne) {
    DecorationPlay p(6, true);
    ASSERT_NO_FATAL_FAILURE(saveOlderPhoto(p));
    dressAndSettle(p);
    engine::Renderer* renderer = engine::Director::instance().getRenderer();
    engine::Director::instance().setRenderer(nullptr);  // nothing to draw the photo with
    p.pressDone();
    engine::Director::instance().setRenderer(renderer);
    EXPECT_FALSE(p.view->photoTaken);
    p.h->advance(3.2);
    PopupEntry* popup = lastPopup(p.view);
    ASSERT_NE(popup, nullptr);
    const engine::Texture* shown = popup->photo->getTexture();
    EXPECT_TRUE(shown == nullptr || shown->pixelWidth() == 0) << "the older photo is not shown";
}

// In a window the frame that takes the photo does not wait for its PNG: the write is on the
// (here held) picture workers, and its line, the file and photoTaken come on a later frame.
TEST_F(DecorationPhoto, InAWindowThePhotoIsWrittenBehindTheFrames) {
    DecorationPlay p(1, true);
    dressAndSettle(p);
    fs::remove(DecorationView::photoPath());
    // Switches the write to the workers. Without real time, as in the tests above, the photo is
    // finished by the time pressDone() returns.
    engine::Director::instance().setRealTime(true);
    engine::PictureDecoder& workers = engine::PictureDecoder::instance();
    // Holding the workers makes "not written yet" certain for the checks below, whatever the speed
    // of the disk.
    workers.setPaused(true);
    p.pressDone();
    EXPECT_FALSE(p.view->photoTaken);
    EXPECT_FALSE(p.h->logContains(DecorationView::photoPath()));
    EXPECT_FALSE(fs::exists(DecorationView::photoPath()));
    // The scene moves on at once: the dish is hidden although the write is still held.
    EXPECT_FALSE(p.view->dishLayer->isVisible());

    workers.setPaused(false);
    // Steps are needed as well as waiting, because the finished write is picked up on a frame. The
    // limit of 3000 rounds of at least 1 ms turns a lost write into a failure, not a hang.
    for (int i = 0; i < 3000 && !p.view->photoTaken; ++i) {
        SDL_Delay(1);
        p.h->step();
    }
    ASSERT_TRUE(p.view->photoTaken);
    int lines = 0;
    // Compares the whole line with the path, so each report of the photo counts once and other
    // lines that mention it do not.
    for (const std::string& l : p.h->logLines()) lines += l == DecorationView::photoPath();
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(load(DecorationView::photoPath()).w, 1400);
    p.h->advance(1.2);
    PopupEntry* popup = lastPopup(p.view);
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->photo->getTexture(), nullptr);
    EXPECT_EQ(popup->photo->getTexture()->pixelWidth(), 1400);
}

// A write not done when the last popup comes (a slow disk) is finished then: the card shows it.
TEST_F(DecorationPhoto, InAWindowAPhotoStillBeingWrittenIsWaitedForByTheLastPopup) {
    DecorationPlay p(2, true);
    dressAndSettle(p);
    engine::Director::instance().setRealTime(true);
    engine::PictureDecoder::instance().setPaused(true);
    p.pressDone();
    ASSERT_FALSE(p.view->photoTaken);
    p.h->advance(1.2);
    engine::PictureDecoder::instance().setPaused(false);
    // No step follows the release of the workers, so the photo must have been finished during the
    // 1.2 s above, while they were still held.
    EXPECT_TRUE(p.view->photoTaken);
    EXPECT_TRUE(p.h->logContains(DecorationView::photoPath()));
    PopupEntry* popup = lastPopup(p.view);
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->photo->getTexture(), nullptr);
    EXPECT_EQ(popup->photo->getTexture()->pixelWidth(), 1400);
}

}  // namespace
