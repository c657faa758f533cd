// Finished-dish popup: the four variants' layout, one press per popup, where each variant's
// button leads, the stars of the level-complete panel, and the photo of variant 4.
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>

#include "common/Hand_Indication.h"
#include "engine/core/Random.h"
#include "engine/platform/Paths.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "screens/PopupEntry.h"
#include "screens/SettingPanel.h"
#include "screens_fixture.h"

using namespace engine;

namespace {

// A plain-colour RGBA picture written as PNG, so the photo can be any size the test needs.
void writePng(const std::string& path, int width, int height) {
    // PNG stores its numbers with the highest byte first, so a width of 40 becomes 00 00 00 28 on
    // any machine.
    auto be32 = [](std::string& out, uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(char((v >> shift) & 0xff));
    };
    // A chunk is length, type, data and checksum. The length counts the data alone while the
    // checksum covers type and data, which is why those two are joined in body first.
    auto chunk = [&](std::string& out, const char* type, const std::string& data) {
        be32(out, uint32_t(data.size()));
        std::string body = std::string(type, 4) + data;
        out += body;
        be32(out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
    };
    std::string header;
    be32(header, uint32_t(width));
    be32(header, uint32_t(height));
    // The explicit length is needed: built from the bare literal, the string would end at the
    // first zero byte.
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, no interlace
    std::string rows;
    for (int y = 0; y < height; ++y) {
        // Each row starts with a filter byte, 0 for none. A 40 x 30 picture therefore has 30 * (1
        // + 40 * 4) = 4830 bytes before packing.
        rows.push_back('\0');
        for (int x = 0; x < width; ++x) rows += std::string("\xf0\x80\x20\xff", 4);
    }
    // compressBound() gives the worst case to reserve; compress() then writes the real size back
    // into packedSize, and the resize cuts off the unused tail.
    uLongf packedSize = compressBound(uLong(rows.size()));
    std::string packed(packedSize, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
             reinterpret_cast<const Bytef*>(rows.data()), uLong(rows.size()));
    packed.resize(packedSize);

    std::string png("\x89PNG\r\n\x1a\n", 8);
    // The order is fixed by the format: header first, then the pixels, then the empty end chunk.
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", "");
    // Binary mode matters, as the signature and packed data contain line-end bytes that text mode
    // could change on some platforms.
    std::ofstream(path, std::ios::binary) << png;
}

// Puts popups over a host scene. show() creates the host once and reuses it, so several popups can
// follow each other in one running game, while popup points to the latest.
class PopupEntryTest : public ScreensTest {
  protected:
    PopupEntry* show(int variant, int level = 3) {
        // The level and the variant travel through globals, since create() takes no arguments;
        // both must be set before it is called.
        whichLevel = level;
        if (!host) host = runHost();
        PopupType = variant;
        popup = PopupEntry::create();
        host->addChild(popup, variant == 4 ? 20 : 101);
        h->step();
        return popup;
    }
    // Taps where the button is drawn at this moment, so it works only after the card has grown.
    void pressGo() { h->tap(centre(popup->goButton)); }
    static std::string photoPath() { return getWritablePath() + PopupEntry::kPhotoFile; }
    bool popupGone() const { return h->findByClass("PopupEntry") == nullptr; }

    // Tests that rebuild the fixture by hand must set this back to null. The same fixture object
    // lives on, and show() would otherwise add the popup to a scene that is gone.
    ScreensHost* host = nullptr;
    PopupEntry* popup = nullptr;
};

TEST_F(PopupEntryTest, EachVariantLaysOutItsCard) {
    struct Case {
        int variant;
        int level;
        const char* card;
        Vec2 cardAt;
        float goScale;
        Vec2 goAt;
        const char* cook;
        bool plate;
    };
    // The two rows for variant 4 differ only in level: the plate shows at level 5 but not at level
    // 7. The unknown variant 9 falls back to the layout of variant 1.
    const Case cases[] = {
        {1, 2, "MakingPopu1.png", {692, 292}, 1.0f, {358, 164}, "DecorationCharecter1.png", false},
        {2, 2, "MakingPopu2.png", {1036, 182}, 0.7f, {194, 78}, "DecorationCharecter1.png", false},
        {3, 5, "Decorate_Popup1.png", {692, 292}, 1.0f, {358, 164}, "DecorationCharecter1.png", false},
        {4, 5, "MakingPopu2.png", {1036, 182}, 0.7f, {194, 78}, "DecorationCharecter2.png", true},
        {4, 7, "MakingPopu2.png", {1036, 182}, 0.7f, {194, 78}, "DecorationCharecter2.png", false},
        {9, 1, "MakingPopu1.png", {692, 292}, 1.0f, {358, 164}, "DecorationCharecter1.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "variant " << c.variant << " level " << c.level);
        TearDown();
        SetUp();
        host = nullptr;
        show(c.variant, c.level);
        EXPECT_TRUE(touchesOn());
        EXPECT_EQ(popup->card->getFileName(), c.card);
        EXPECT_EQ(popup->card->getPosition(), c.cardAt);
        EXPECT_FLOAT_EQ(popup->goButton->getScale(), c.goScale);
        EXPECT_EQ(popup->goButton->getPosition(), c.goAt);
        EXPECT_EQ(popup->cook->getFileName(), c.cook);
        EXPECT_EQ(popup->clothes->getFileName(),
                  "DecorationCharecterCloth" + std::to_string(c.level) + ".png");
        EXPECT_EQ(popup->plate->isVisible(), c.plate);
    }
}

TEST_F(PopupEntryTest, GoButtonAnswersOnceTheCardHasGrownAndOnlyOnce) {
    show(1);
    advanceTo(1.0);
    EXPECT_TRUE(popup->goButton->worldBoundingBox().isEmpty()) << "the card is still at scale 0";
    // With the card at scale 0 every point of it maps to one spot on screen, so this taps exactly
    // where the button has shrunk to.
    h->tap(popup->card->convertToWorldSpace(popup->goButton->getPosition()));
    EXPECT_EQ(countEffect("tap button.mp3"), 0u);

    advanceTo(1.9);
    pressGo();
    pressGo();
    EXPECT_EQ(countEffect("tap button.mp3"), 1u);
    EXPECT_FALSE(popup->goButton->isTouchEnabled());
}

TEST_F(PopupEntryTest, StartVariantsFadeAwayAndLeaveTheScenePlayable) {
    for (int variant : {1, 3}) {
        SCOPED_TRACE(testing::Message() << "variant " << variant);
        TearDown();
        SetUp();
        host = nullptr;
        show(variant);
        // Well away from the button. The host counts the touches that get through to it, so the
        // same tap can be compared before and after the popup goes.
        h->tap({200, 600});
        EXPECT_EQ(host->touchesBegan, 0) << "the blocker keeps touches from the scene";
        advanceTo(1.9);
        pressGo();
        const double pressed = h->time();
        // The fade is caught while under way at 0.6 s; the popup must be gone two frames after 0.7
        // s.
        advanceTo(pressed + 0.6);
        EXPECT_FALSE(popupGone());
        EXPECT_LT(popup->getOpacity(), 255);
        advanceTo(pressed + 0.7 + 2 * Harness::kStep);
        EXPECT_TRUE(popupGone());
        h->tap({200, 600});
        EXPECT_EQ(host->touchesBegan, 1);
    }
}

// A process-wide overlay pointer must not outlive its overlay: a later one may be built at the
// same address and be taken for the one that is gone.
TEST_F(PopupEntryTest, PointersToGoneOverlaysAreCleared) {
    show(3);
    // Set by hand, as show() fills only the fixture's own pointer. The popup has to clear this
    // global when it closes.
    DecorationEntry = popup;
    advanceTo(1.9);
    pressGo();
    advanceTo(h->time() + 0.8);
    ASSERT_TRUE(popupGone());
    EXPECT_EQ(DecorationEntry, nullptr) << "the start card closed itself";

    DecorationSetting = SettingPanel::create();
    host->addChild(DecorationSetting, 100);
    Decoration_Hint = Hand_Indication::create();
    host->addChild(Decoration_Hint, 50);
    // Two globals now hold one panel, so clearing must go through all of them and not stop at the
    // first match.
    SettingBurger = DecorationSetting;  // another scene's pointer to the same panel
    h->step();
    DecorationSetting->removeFromParent();
    Decoration_Hint->removeFromParent();
    h->step();
    EXPECT_EQ(DecorationSetting, nullptr);
    EXPECT_EQ(SettingBurger, nullptr);
    EXPECT_EQ(Decoration_Hint, nullptr);
}

TEST_F(PopupEntryTest, FinishedDishLeadsToDecoration) {
    struct Case {
        bool decorationExists;
        const char* leadsTo;
    };
    for (const Case& c : {Case{true, "ScreensStandIn"}, Case{false, "Level_Screen"}}) {
        SCOPED_TRACE(c.leadsTo);
        TearDown();
        SetUp();
        host = nullptr;
        standInForAllScenes();
        // Without a decoration scene the finished dish leads back to the level select instead.
        if (!c.decorationExists) StationRegistry::overrideDecoration(nullptr);
        show(2, 6);
        advanceTo(1.9);
        pressGo();
        EXPECT_EQ(DecorationViewNo, 6);
        // The popup takes 0.7 s to leave before the transition starts, and the 1.1 s after that
        // outlast the transition.
        h->advance(0.7 + 2 * Harness::kStep);
        EXPECT_TRUE(transitionRunning());
        h->advance(1.1);
        EXPECT_EQ(scene(), c.leadsTo);
    }
}

TEST_F(PopupEntryTest, PhotoVariantOpensTheLevelCompletePanelWithOneToThreeStars) {
    std::set<int> seen;
    // Twelve fixed seeds are tried so that the draws cover one, two and three stars, which the
    // final check on seen demands. Fixed seeds give the same draws in every run.
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        TearDown();
        SetUp();
        host = nullptr;
        show(4);
        advanceTo(1.9);

        seedRandom(seed);
        const int expected = randomInt(1, 3);
        // The first seeding was spent on predicting the draw; seeding again rewinds the generator
        // so the popup draws the same number. Another draw before the popup's own would break the
        // match.
        seedRandom(seed);
        const size_t from = mark();
        pressGo();
        const double pressed = h->time() - Harness::kStep;  // the press ended on the previous frame
        SettingPanel* panel = popup->completePanel;
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(popup->starCount, expected) << "one draw from the shared generator";
        EXPECT_FALSE(panel->menuButton->isVisible());
        EXPECT_EQ(panel->getParent(), popup);
        EXPECT_EQ(panel->getLocalZOrder(), 101);

        advanceTo(pressed + 0.75);
        EXPECT_FLOAT_EQ(panel->completeLayer->getScale(), 1.0f);
        // Late enough for three stars, the last of which starts at 1.4 s.
        advanceTo(pressed + 2.0);
        int grown = 0;
        // The comparison adds 1 for each star at full size, and the stars beyond the drawn number
        // must still be at 0.
        for (Sprite* star : panel->stars) grown += star->getScale() == 1.0f;
        EXPECT_EQ(grown, expected);
        for (int k = expected; k < SettingPanel::kStars; ++k) EXPECT_EQ(panel->stars[k]->getScale(), 0.0f);
        const std::vector<double> chimes = effectTimes("star_animation.mp3", from);
        ASSERT_EQ(chimes.size(), size_t(expected));
        // Chimes follow the stars 0.2 s apart: 1.0, 1.2 and 1.4 s after the press for three of
        // them, give or take two and a half frames.
        for (int k = 0; k < expected; ++k)
            EXPECT_NEAR(chimes[k] - pressed, 1.0 + 0.2 * k, 2.5 * Harness::kStep);
        EXPECT_FALSE(popupGone()) << "the popup stays under the panel";
        seen.insert(expected);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
}

TEST_F(PopupEntryTest, PhotoIsAlwaysTheFileAsItIsNow) {
    struct Step {
        const char* name;
        int width, height;  // 0: no file; -1: a damaged file
    };
    // The two good photos differ in size on purpose: if the second popup reused the first picture,
    // it would report 40 x 30 instead of 64 x 20.
    const Step steps[] = {
        {"first photo", 40, 30},
        {"a new photo under the same name", 64, 20},
        {"damaged file", -1, 0},
        {"no photo", 0, 0},
    };
    // One host serves all steps and the fixture is not rebuilt, so a picture kept from an earlier
    // step would show up in a later one.
    host = runHost();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // Removed before each step, so that the last one really has no file.
        std::filesystem::remove(photoPath());
        if (s.width > 0) writePng(photoPath(), s.width, s.height);
        if (s.width < 0) std::ofstream(photoPath(), std::ios::binary) << "not a picture";
        show(4);
        if (s.width > 0) {
            ASSERT_NE(popup->photo->getTexture(), nullptr);
            EXPECT_FALSE(popup->photo->getTexture()->isPlaceholder());
            EXPECT_EQ(popup->photo->getContentSize(), Size(float(s.width), float(s.height)));
        } else {
            // Either outcome will do: no texture at all, or a sprite of zero size.
            EXPECT_TRUE(popup->photo->getTexture() == nullptr || popup->photo->getContentSize() == Size())
                << "no picture, and never the previous one";
        }
        // The level completes either way.
        advanceTo(h->time() + 1.9);
        // The clock runs on from step to step, hence the wait relative to now before the press.
        pressGo();
        h->advance(0.8);
        ASSERT_NE(popup->completePanel, nullptr);
        EXPECT_FLOAT_EQ(popup->completePanel->completeLayer->getScale(), 1.0f);
        // Taken away so that the next step's popup is not shown together with this one.
        popup->removeFromParent();
        h->step();
    }
}

}  // namespace
