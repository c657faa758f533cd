// Texture cache: decoding by bare file name, size on replacement, placeholders, purging.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/render/PictureFile.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "output_support.h"

using namespace engine;

namespace {

struct TextureTest : ::testing::Test {
    std::filesystem::path dir;
    std::unique_ptr<Harness> h;
    void SetUp() override {
        // A folder of its own: these tests run in parallel processes that can share a seed.
        std::string tmpl = (std::filesystem::temp_directory_path() / "brimbel-core-tex-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        writePng("a.png", 30, 20, {200, 10, 20, 255});
        writePng("b.png", 50, 40, {0, 0, 255, 128});
        std::ofstream(dir / "broken.png") << "definitely not a picture";
        Harness::Options o;
        o.assetsDir = dir.string();
        h = std::make_unique<Harness>(o);
    }
    void TearDown() override {
        h.reset();
        std::error_code ignored;
        if (!dir.empty()) std::filesystem::remove_all(dir, ignored);
    }
    void writePng(const char* name, int w, int hgt, Color4B c) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, hgt, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
        ASSERT_EQ(IMG_SavePNG(s, (dir / name).c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
    }
    int linesNaming(const std::string& file) const {
        int n = 0;
        for (auto& l : h->logLines()) n += l.find(file) != std::string::npos;
        return n;
    }
};

TEST_F(TextureTest, DecodesPicturesAndReplacementTakesTheNewSize) {
    Sprite* s = Sprite::create("a.png");
    ASSERT_FALSE(s->getTexture()->isPlaceholder());
    EXPECT_EQ(s->getContentSize(), (Size{30, 20}));
    Color4B px = s->getTexture()->pixelAt(3, 3);
    EXPECT_EQ(px, (Color4B{200, 10, 20, 255}));
    s->setTexture("b.png");
    EXPECT_EQ(s->getContentSize(), (Size{50, 40}));
    EXPECT_EQ(s->getFileName(), "b.png");
    EXPECT_EQ(s->getTexture()->pixelAt(0, 0).a, 128);
    // Decoded once, shared after.
    EXPECT_EQ(TextureCache::instance().addImage("b.png"), s->getTexture());
    EXPECT_EQ(linesNaming("a.png") + linesNaming("b.png"), 0);
}

TEST_F(TextureTest, MissingBrokenAndEscapingNamesLogOnceAndGiveAPlaceholder) {
    for (const char* name : {"missing.png", "broken.png", "../a.png", "/etc/passwd"}) {
        SCOPED_TRACE(name);
        Sprite* s1 = Sprite::create(name);
        Sprite* s2 = Sprite::create(name);
        ASSERT_NE(s1->getTexture(), nullptr);
        EXPECT_TRUE(s1->getTexture()->isPlaceholder());
        EXPECT_EQ(s1->getTexture(), s2->getTexture());
        EXPECT_GT(s1->getContentSize().width, 0);  // visible, and touchable like any picture
        EXPECT_EQ(linesNaming(name), 1);
        // Magenta and black: impossible to miss on screen.
        Color4B c = s1->getTexture()->pixelAt(0, 0);
        EXPECT_EQ(c, (Color4B{255, 0, 255, 255}));
    }
}

TEST_F(TextureTest, PurgingUnusedKeepsWhatSpritesStillShow) {
    Sprite* kept = Sprite::create("a.png");
    kept->retain();
    Sprite::create("b.png");
    h->step();  // the b.png sprite is freed at the end of the frame
    auto& cache = TextureCache::instance();
    EXPECT_EQ(cache.size(), 2u);
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_NE(cache.getIfLoaded("a.png"), nullptr);
    EXPECT_EQ(cache.getIfLoaded("b.png"), nullptr);
    cache.removeAllTextures();
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(kept->getContentSize(), (Size{30, 20}));  // its picture lives on with it
    kept->release();
}

}  // namespace

// A picture's header is read before anything is decoded: a file that declares more pixels than
// a picture may have is a bad picture, however small it is, and only PNG and JPEG are read.
TEST_F(TextureTest, OnlyPicturesOfASaneSizeAndFormatAreDecoded) {
    struct Case {
        const char* name;
        std::string bytes;  // empty: written by the case's own writer below
        const char* refusal;  // nullptr: it loads
    };
    const Case cases[] = {
        {"wide.png", output_test::pngOfSize(8193, 1), "larger than a picture may be"},
        {"tall.png", output_test::pngOfSize(1, 8193), "larger than a picture may be"},
        {"many.png", output_test::pngOfSize(4100, 4100), "larger than a picture may be"},
        {"liar.png", output_test::pngOfSize(30000, 30000, false), "larger than a picture may be"},
        {"edge.png", output_test::pngOfSize(8192, 2), nullptr},
        {"bitmap.png", "", "not a PNG or JPEG"},
        // Found by fuzzing: a damaged JPEG that SDL_image's own detection went on to read as
        // an SVG (which it draws at whatever size the SVG names).
        {"polyglot.png", std::string("\xff\xd8\xff\xc3\xff\xfd\x04\x06\x30\x06\xfb\xf3\xff\xd9") +
                             "<svg xmlns='http://www.w3.org/2000/svg' width='30000' height='30000'/>",
         "polyglot.png"},
        {"photo.jpg", "", nullptr},
    };
    SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, 12, 10, 32, SDL_PIXELFORMAT_RGB24);
    ASSERT_EQ(SDL_SaveBMP(small, (dir / "bitmap.png").c_str()), 0);
    ASSERT_EQ(IMG_SaveJPG(small, (dir / "photo.jpg").c_str(), 90), 0);
    SDL_FreeSurface(small);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.bytes.empty()) std::ofstream(dir / c.name, std::ios::binary) << c.bytes;
        Texture* t = TextureCache::instance().addImage(c.name);
        EXPECT_EQ(t->isPlaceholder(), c.refusal != nullptr);
        EXPECT_EQ(linesNaming(c.name), c.refusal ? 1 : 0);
        if (c.refusal) {
            // The saved photo goes through the same door.
            EXPECT_EQ(loadPictureFile((dir / c.name).string()), nullptr);
            EXPECT_TRUE(h->logContains(c.refusal));
        }
    }
    EXPECT_EQ(TextureCache::instance().addImage("photo.jpg")->contentSize(), (Size{12, 10}));
}
