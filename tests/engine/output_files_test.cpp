// Files in a careless world: a disk with no room left, special files where pictures, particle
// files or the store should be, and a PNG whose chunk lengths lie about the file.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>

#include "engine/core/Ref.h"
#include "engine/particles/EmbeddedImage.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Files.h"
#include "engine/render/PictureDecode.h"
#include "engine/render/PictureDecoder.h"
#include "engine/render/PictureFile.h"
#include "engine/render/SdlRenderTarget.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/testing/Harness.h"
#include "output_support.h"

using output_test::Fifo;
using output_test::TempDir;

namespace {

using Clock = std::chrono::steady_clock;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeAll(const std::string& path, const std::string& data) {
    std::ofstream(path, std::ios::binary) << data;
}

// Noise does not compress: its PNG is about as large as its pixels.
std::vector<uint8_t> noise(int w, int h) {
    std::vector<uint8_t> px(size_t(w) * h * 4);
    std::mt19937 rng(7);
    for (auto& b : px) b = uint8_t(rng());
    return px;
}

// A folder on a file system with `room` bytes left: a small tmpfs where this process may mount
// one (root), else a file-size limit that stops writes at `room` bytes the same way.
class FullFolder {
  public:
    FullFolder(const std::string& dir, const std::string& oldFile, const std::string& oldBytes, size_t room)
        : dir_(dir) {
        ::mkdir(dir.c_str(), 0755);
        const std::string opts = "size=" + std::to_string(oldBytes.size() + 256 * 1024);
        mounted_ = ::geteuid() == 0 && ::mount("tmpfs", dir.c_str(), "tmpfs", 0, opts.c_str()) == 0;
        writeAll(oldFile, oldBytes);
        if (mounted_) {
            // Fill it, then free `room` bytes again.
            const std::string filler = dir + "/filler";
            std::ofstream f(filler, std::ios::binary);
            const std::string block(4096, 'x');
            while (f.write(block.data(), block.size())) {}
            f.close();
            struct stat st {};
            ::stat(filler.c_str(), &st);
            if (::truncate(filler.c_str(), st.st_size > off_t(room) ? st.st_size - off_t(room) : 0) != 0)
                ADD_FAILURE() << "cannot make room in " << dir;
        } else {
            ::getrlimit(RLIMIT_FSIZE, &saved_);
            rlimit small = saved_;
            small.rlim_cur = room;
            ::setrlimit(RLIMIT_FSIZE, &small);
            oldSignal_ = ::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
        }
    }
    ~FullFolder() {
        if (mounted_) {
            ::umount2(dir_.c_str(), MNT_DETACH);
        } else {
            ::setrlimit(RLIMIT_FSIZE, &saved_);
            ::signal(SIGXFSZ, oldSignal_);
        }
    }
    bool mounted() const { return mounted_; }
    // What is in it, less the filler.
    std::vector<std::string> files() const {
        std::vector<std::string> out;
        if (DIR* d = ::opendir(dir_.c_str())) {
            while (dirent* e = ::readdir(d)) {
                std::string n = e->d_name;
                if (n != "." && n != ".." && n != "filler") out.push_back(n);
            }
            ::closedir(d);
        }
        return out;
    }

  private:
    std::string dir_;
    bool mounted_ = false;
    rlimit saved_{};
    sighandler_t oldSignal_ = SIG_DFL;
};

}  // namespace

// The photo on a disk with no room, or too little for it: the write fails with its reason, the
// old photo is still whole, and nothing else is left in the folder.
TEST(OutputFiles, APhotoThatDoesNotFitKeepsTheOldOneAndLeavesNothingBehind) {
    TempDir t;
    const std::vector<uint8_t> old = noise(40, 30), photo = noise(300, 200);
    std::string oldBytes;
    {
        const std::string scratch = t.file("old.png");
        std::string failure;
        ASSERT_TRUE(engine::writeRgbaPngFile(scratch, old.data(), 40, 30, failure)) << failure;
        oldBytes = readAll(scratch);
        ::unlink(scratch.c_str());
    }
    for (size_t room : {size_t(0), size_t(12 * 1024)}) {
        SCOPED_TRACE(testing::Message() << room << " bytes free");
        const std::string dir = t.file("disk-" + std::to_string(room)), path = dir + "/HomeScreen.png";
        FullFolder full(dir, path, oldBytes, room);
        std::string failure;
        EXPECT_FALSE(engine::writeRgbaPngFile(path, photo.data(), 300, 200, failure));
        EXPECT_NE(failure.find("cannot save " + path + ": write: "), std::string::npos) << failure;
        EXPECT_NE(failure.find(full.mounted() ? "No space left" : "File too large"), std::string::npos) << failure;
        EXPECT_EQ(readAll(path), oldBytes) << "the old photo is whole";
        EXPECT_EQ(full.files(), std::vector<std::string>{"HomeScreen.png"}) << "no temporary is left";
    }
}

// A FIFO, a link to one, or a device where a file is read: refused at once with a line naming
// it, by every reader (pictures by name, the photo, a particle file and the picture it names),
// and the game has a placeholder or nothing to show instead.
TEST(OutputFiles, SpecialFilesAreRefusedWithoutWaiting) {
    TempDir t;
    engine::Harness::Options o;
    o.assetsDir = t.path();
    engine::Harness h(o);
    Fifo fifo(t.file("fifo.png")), particles(t.file("fifo.plist")), named(t.file("named.png"));
    ASSERT_TRUE(fifo.ok() && particles.ok() && named.ok());
    ASSERT_EQ(::symlink(t.file("fifo.png").c_str(), t.file("link.png").c_str()), 0);
    ASSERT_EQ(::symlink("/dev/zero", t.file("zero.png").c_str()), 0);
    // A particle file whose picture, beside it, is a FIFO.
    writeAll(t.file("names-a-fifo.plist"),
             "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>maxParticles</key><integer>5</integer>"
             "<key>particleLifespan</key><real>1</real>"
             "<key>textureFileName</key><string>sub/named.png</string></dict></plist>");
    ::mkdir(t.file("sub").c_str(), 0755);
    ASSERT_EQ(::symlink(t.file("named.png").c_str(), t.file("sub/named.png").c_str()), 0);

    struct Case {
        const char* what;
        std::function<bool()> refused;  // true: refused as it should be
        const char* named;              // the log line names it
    };
    const Case cases[] = {
        {"a FIFO by name", [] { return engine::TextureCache::instance().addImage("fifo.png")->isPlaceholder(); },
         "fifo.png"},
        {"a link to a FIFO by name",
         [] { return engine::TextureCache::instance().addImage("link.png")->isPlaceholder(); }, "link.png"},
        {"a device by name", [] { return engine::TextureCache::instance().addImage("zero.png")->isPlaceholder(); },
         "zero.png"},
        {"a FIFO as the photo", [&] { return engine::loadPictureFile(t.file("link.png")) == nullptr; }, "link.png"},
        {"a FIFO's size", [&] {
             int w = 0, hgt = 0;
             return !engine::readPngSize(t.file("fifo.png"), w, hgt);
         }, nullptr},
        {"a FIFO as a particle file",
         [&] {
             engine::ParticleSystem* ps = engine::ParticleSystem::create(t.file("fifo.plist"));
             return ps && !ps->isValid();
         },
         "fifo.plist"},
        {"a particle file's picture",
         [&] { return engine::ParticleSystem::create(t.file("names-a-fifo.plist")) != nullptr; },
         "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = h.logLines().size();
        const auto start = Clock::now();
        EXPECT_TRUE(c.refused());
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(1)) << "it did not wait for a writer";
        if (c.named) {
            bool said = false;
            for (size_t i = before; i < h.logLines().size(); ++i) said |= h.logLines()[i].find(c.named) != std::string::npos;
            EXPECT_TRUE(said);
        }
    }
    engine::ReleasePool::instance().drain();
}

// The stalling picture (a 16 x 16 PNG of 401 bytes whose IDAT chunk claims 0x380000c7 bytes:
// libpng, fed through SDL_image, went on reading past the end of the data and took 17 s over
// it) and its kin are refused from their chunk lengths, before libpng reads any; whole ones
// still decode. As the bytes of a picture, and inside a particle file.
TEST(OutputFiles, APngWhoseChunksOverrunTheFileIsRefusedAtOnce) {
    const std::string stall = readAll(std::string(BRIMBEL_TEST_DATA) + "/pictures/idat_claims_940mb.png");
    ASSERT_EQ(stall.size(), 401u);
    const std::string whole = output_test::pngOfSize(16, 16);
    std::string hugeLength = whole;
    hugeLength[33] = char(0x80);  // the IDAT length's top byte: past a PNG's 2^31
    const std::string noIend = whole.substr(0, whole.size() - 12);
    struct Case {
        const char* name;
        std::string bytes;
        const char* refusal;  // nullptr: it decodes
    };
    const Case cases[] = {
        {"the stalling file", stall, "cut short (its IDAT chunk claims 939524295 bytes; 360 are left"},
        {"a length past 2^31", hugeLength, "impossible length"},
        {"no IEND", noIend, "ends before its IEND chunk"},
        {"cut inside its pixels", output_test::pngOfSize(64, 64, false), "ends before its IEND chunk"},
        {"whole", whole, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto start = Clock::now();
        std::string why;
        SDL_Surface* s = engine::decodePicture(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), &why);
        EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(200));
        EXPECT_EQ(s != nullptr, c.refusal == nullptr) << why;
        if (c.refusal) {
            EXPECT_NE(why.find(c.refusal), std::string::npos) << why;
        }
        if (s) SDL_FreeSurface(s);
    }

    // Embedded in a particle file, base64 as such files carry it.
    static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string b64;
    for (size_t i = 0; i < stall.size(); i += 3) {
        uint32_t v = uint32_t(uint8_t(stall[i])) << 16;
        if (i + 1 < stall.size()) v |= uint32_t(uint8_t(stall[i + 1])) << 8;
        if (i + 2 < stall.size()) v |= uint8_t(stall[i + 2]);
        for (int k = 0; k < 4; ++k) b64 += i * 8 + size_t(k) * 6 < stall.size() * 8 ? kDigits[(v >> (18 - 6 * k)) & 63] : '=';
    }
    std::string why;
    const auto start = Clock::now();
    EXPECT_EQ(engine::decodeEmbeddedImage(b64, "stall", &why), nullptr);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(200));
    EXPECT_NE(why.find("cut short"), std::string::npos) << why;
}
