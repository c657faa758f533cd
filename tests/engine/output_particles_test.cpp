// Particle emitters from .plist files: emission follows the rate, durations end, runs repeat
// with the same seed, and no malformed file can crash the game.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cmath>
#include <fstream>

#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/RendererFactory.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "output_support.h"

using engine::ParticleSystem;
using output_test::LogCatcher;
using output_test::TempDir;

namespace {

// The trailing slash lets a test append a bare file name.
const std::string kData = std::string(BRIMBEL_TEST_DATA) + "/particles/";
// One update step, a sixtieth of a second; run() turns seconds into a whole number of these.
constexpr float kStep = 1.0f / 60;

// Holds an emitter for the test's length (create() hands it to the release pool).
struct Emitter {
    // The reference taken here keeps the emitter alive when a pool drain drops the one create()
    // left there. A null result is stored as it is, so a test can check for it.
    explicit Emitter(const std::string& file) : ps(ParticleSystem::create(file)) {
        if (ps) ps->retain();
    }
    // The order gives up this reference first and the pool's second, so the emitter can die inside
    // the test's scope. The pool is shared: the drain also drops whatever else waits there, and
    // another living Emitter survives it through its own retain.
    ~Emitter() {
        if (ps) ps->release();
        engine::ReleasePool::instance().drain();
    }
    // Rounds to the nearest step, since a float quotient just under a whole number would lose one
    // if truncated: 0.25 s is 15 steps, 0.3 s is 18. There is no null check here, so ps must
    // exist.
    void run(float seconds) {
        for (int i = 0, n = int(std::lround(seconds / kStep)); i < n; ++i) ps->update(kStep);
    }
    ParticleSystem* ps;
};

// The body goes in unescaped, as key and value markup, so a test can pass any fragment, well
// formed or not.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + body +
           "</dict>\n</plist>\n";
}

// A working emitter file with one key replaced (or removed when `value` is empty).
std::string withKey(const std::string& key, const std::string& value) {
    struct KV {
        const char* k;
        const char* v;
    };
    // The defaults make an endless emitter (duration -1) of at most 40 particles that live 1 s
    // each, drawn with the dot.png a test must put beside the file.
    const KV base[] = {{"maxParticles", "<real>40</real>"},
                       {"particleLifespan", "<real>1</real>"},
                       {"duration", "<real>-1</real>"},
                       {"emitterType", "<real>0</real>"},
                       {"speed", "<real>100</real>"},
                       {"startParticleSize", "<real>8</real>"},
                       {"finishParticleSize", "<real>2</real>"},
                       {"textureFileName", "<string>dot.png</string>"}};
    std::string body;
    bool replaced = false;
    for (const KV& kv : base) {
        // A replaced key keeps its place among the others. An empty value drops the key and its
        // value together, which is how the "missing" cases are made.
        if (key == kv.k) {
            replaced = true;
            if (!value.empty()) body += "<key>" + key + "</key>" + value + "\n";
        } else {
            body += std::string("<key>") + kv.k + "</key>" + kv.v + "\n";
        }
    }
    // A key the base does not have goes in last, as "later" does for the nesting case; with an
    // empty value nothing is added.
    if (!replaced && !value.empty()) body += "<key>" + key + "</key>" + value + "\n";
    return plist(body);
}

std::string base64(const std::string& bytes) {
    static const char* const kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Three bytes make 24 bits, read out as four 6-bit digits, and missing bytes become '='. The
    // single byte "A" (65) gives v = 0x410000, whose top two digits are 16 and 16, so the result
    // is "QQ==".
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t left = bytes.size() - i;
        // The cast through uint8_t matters where char is signed: a byte over 127 would widen to a
        // negative number, and in the second or third place its high bits would overwrite the
        // bytes before it.
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
        if (left > 1) v |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        if (left > 2) v |= uint8_t(bytes[i + 2]);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += left > 1 ? kAlphabet[(v >> 6) & 63] : '=';
        out += left > 2 ? kAlphabet[v & 63] : '=';
    }
    return out;
}

// The tags balance, so depth is the only thing a reader can object to: nestedArrays(2) is
// "<array><array></array></array>".
std::string nestedArrays(int depth) {
    std::string x;
    for (int i = 0; i < depth; ++i) x += "<array>";
    for (int i = 0; i < depth; ++i) x += "</array>";
    return x;
}

std::string zlibbed(const std::string& bytes) {
    // Starts as the room available, zlib's worst case for this input; compress2 overwrites it with
    // the length really used.
    uLongf n = compressBound(uLong(bytes.size()));
    std::string out(n, '\0');
    ::compress2(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(bytes.data()),
                uLong(bytes.size()), 9);
    // Without this cut the unused zero bytes at the end would be encoded into the picture data
    // too.
    out.resize(n);
    return out;
}

}  // namespace

TEST(OutputParticles, EmissionCountFollowsTheRate) {
    // Seeding comes before the emitter exists, so every random draw of the test starts from a
    // known state.
    engine::seedRandom(1);
    Emitter e(kData + "gravity_endless.plist");
    ASSERT_TRUE(e.ps->isValid());
    EXPECT_FLOAT_EQ(e.ps->getEmissionRate(), 100.0f);  // maxParticles / particleLifespan
    EXPECT_TRUE(e.ps->isActive());
    // 30 steps at 100/60 particles each make 50; the check below allows one either way for the
    // fraction carried between steps.
    e.run(0.5f);
    // 100 a second for half a second; none has lived its 0.8 s minimum yet.
    EXPECT_NEAR(double(e.ps->getParticleCount()), 50.0, 1.0);
    e.run(3.0f);
    // Endless: births and deaths balance below the cap.
    EXPECT_TRUE(e.ps->isActive());
    EXPECT_GT(e.ps->getParticleCount(), 80u);
    EXPECT_LE(e.ps->getParticleCount(), 100u);
    EXPECT_EQ(e.ps->getBlendMode(), engine::BlendMode::Additive);
    // An ASSERT, because the next line reads through the pointer.
    ASSERT_NE(e.ps->getTexture(), nullptr);  // decoded from the embedded gzip'd PNG
    EXPECT_EQ(e.ps->getTexture()->pixelWidth(), 16);
}

TEST(OutputParticles, FiniteDurationEndsAndStartRestarts) {
    engine::seedRandom(2);
    Emitter e(kData + "radial_burst.plist");
    ASSERT_TRUE(e.ps->isValid());
    EXPECT_FLOAT_EQ(e.ps->getDuration(), 0.5f);
    EXPECT_EQ(e.ps->getBlendMode(), engine::BlendMode::Alpha);
    e.run(0.25f);
    EXPECT_TRUE(e.ps->isActive());
    EXPECT_GT(e.ps->getParticleCount(), 0u);
    // With the run above this makes 15 + 18 steps, 0.55 s, just past the 0.5 s duration. Emission
    // is over, though particles born late may still be alive.
    e.run(0.3f);
    EXPECT_FALSE(e.ps->isActive());
    e.run(1.0f);  // every particle outlives its 0.5 +- 0.2 s
    EXPECT_EQ(e.ps->getParticleCount(), 0u);

    // Restarting has to set the elapsed time back: with 1.55 s still on the clock, a 0.5 s
    // duration would be over at once.
    e.ps->start();
    EXPECT_TRUE(e.ps->isActive());
    e.run(0.1f);
    size_t afterRestart = e.ps->getParticleCount();
    EXPECT_GT(afterRestart, 0u);
    e.ps->stopSystem();
    e.run(0.1f);
    // Lives last at least 0.3 s and the oldest particle is about 0.2 s old, so none need have
    // died; the bound rules out births.
    EXPECT_LE(e.ps->getParticleCount(), afterRestart);  // no new ones
    e.ps->setDuration(-1);
    // Must clear the living particles at once and also undo the stop above. Two seconds later,
    // four times the old duration, only the new endless setting keeps the emitter active.
    e.ps->resetSystem();
    EXPECT_EQ(e.ps->getParticleCount(), 0u);
    e.run(2.0f);
    EXPECT_TRUE(e.ps->isActive());
}

TEST(OutputParticles, SameSeedGivesTheSameParticles) {
    // Each call seeds, builds a new emitter and returns the positions by value, so the result
    // outlives the emitter and the seed is the only thing that differs between calls.
    auto runWith = [](uint64_t seed) {
        engine::seedRandom(seed);
        Emitter e(kData + "gravity_endless.plist");
        e.ps->setPosition(300, 200);
        e.run(0.75f);
        return e.ps->particlePositions();
    };
    auto a = runWith(42), b = runWith(42), c = runWith(43);
    // Stops on a mismatch, since the loop below indexes b with a's range.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << i;
    // Shows that the seed matters; without it, an emitter with no randomness at all would pass the
    // comparison above.
    EXPECT_NE(a, c);
}

TEST(OutputParticles, GravityAndRadialMotion) {
    engine::seedRandom(3);
    Emitter g(kData + "gravity_endless.plist");
    // Even the flattest launch, 60 degrees at 160 units/s, climbs at about 139 units/s, and
    // gravity must not have used that up after 18 steps.
    g.run(0.3f);
    // Launched upwards (angle 90 +- 30) at 160-240 units/s: everything is above the source.
    for (auto p : g.ps->particlePositions()) EXPECT_GT(p.y, 0.0f);

    Emitter r(kData + "radial_burst.plist");
    // Three steps only. The bounds leave 20 units of inward travel from the smallest birth radius
    // and 1 unit of slack above the largest.
    r.run(0.05f);
    // Born on the 110-130 radius circle, shrinking towards the centre.
    for (auto p : r.ps->particlePositions()) {
        EXPECT_GT(p.length(), 90.0f);
        EXPECT_LT(p.length(), 131.0f);
    }
}

TEST(OutputParticles, MalformedFilesLogOnceAndEmitNothing) {
    TempDir dir;
    // The picture the good cases name sits beside the file.
    {
        std::ifstream in(kData + "dot.png", std::ios::binary);
        // The temporary stream is closed at the end of this statement, so the picture is complete
        // on disk before an emitter looks for it.
        std::ofstream(dir.file("dot.png"), std::ios::binary) << in.rdbuf();
    }
    struct Case {
        const char* name;
        std::string content;
        // What isValid() must answer. Emitting nothing does not make a file invalid: a count of -5
        // or a lifespan of 0 still loads.
        bool valid;
    };
    // The "cut off" case keeps 120 characters, which end right after "<key>particle", inside the
    // second key's name, so neither the key nor the dict is closed.
    const Case cases[] = {
        {"not a plist", "hello, particles", false},
        {"empty file", "", false},
        {"array at the root", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>", false},
        {"cut off", withKey("speed", "<real>100</real>").substr(0, 120), false},
        {"maxParticles is text", withKey("maxParticles", "<string>many</string>"), false},
        {"maxParticles is a dict", withKey("maxParticles", "<dict/>"), false},
        {"maxParticles missing", withKey("maxParticles", ""), false},
        {"lifespan missing", withKey("particleLifespan", ""), false},
        {"speed is not a number", withKey("speed", "<string>nan</string>"), false},
        {"speed is absurd", withKey("speed", "<real>1e300</real>"), false},
        {"unknown emitter type", withKey("emitterType", "<real>7</real>"), false},
        {"texture name is a number", withKey("textureFileName", "<integer>5</integer>"), false},
        {"no picture at all", withKey("textureFileName", ""), false},
        {"numbers as text still work", withKey("maxParticles", "<string>40</string>"), true},
        {"negative count emits nothing", withKey("maxParticles", "<real>-5</real>"), true},
        {"hugely negative count emits nothing", withKey("maxParticles", "<real>-1e30</real>"), true},
        {"zero lifespan emits nothing", withKey("particleLifespan", "<real>0</real>"), true},
        // Refused before parsing: deep nesting, and shared references libplist would copy out
        // to 8^12 values.
        {"nested 1,000 deep", withKey("later", nestedArrays(1000)), false},
        {"binary, shared references", output_test::binaryChain(12, 8), false},
    };
    // Writes one file, loads, runs and draws it. Each case overwrites the same path, and the trace
    // names the case that failed.
    auto run = [&](const std::string& name, const std::string& content, bool valid) {
        SCOPED_TRACE(name);
        std::string file = dir.file("case.plist");
        std::ofstream(file, std::ios::binary) << content;
        // Set up before the emitter so that it hears what loading logs, and still there while the
        // emitter is destroyed.
        LogCatcher logs;
        Emitter e(file);
        // Leaves only this lambda on failure; the remaining cases still run.
        ASSERT_NE(e.ps, nullptr);
        EXPECT_EQ(e.ps->isValid(), valid);
        e.run(1.0f);
        if (!valid) {
            EXPECT_EQ(e.ps->getParticleCount(), 0u);
            // Counted after a full second of updates, so a broken emitter must not complain again
            // on each step. Together with the next check, the one line has to name the file.
            EXPECT_EQ(logs.lines.size(), 1u);
            EXPECT_EQ(logs.countContaining("case.plist"), 1u);
        }
        // Drawing must be safe too.
        auto r = engine::createSoftwareRenderer(64, 64, {64, 64});
        r->beginFrame({0, 0, 0, 255});
        e.ps->draw(*r, engine::AffineTransform::identity(), 255);
        r->endFrame();
    };
    for (const Case& c : cases) run(c.name, c.content, c.valid);

    // Embedded pictures that are not pictures.
    const std::pair<const char*, const char*> images[] = {
        {"bad base64", "@@@not base64@@@"},
        {"data after padding", "aGVsbG8=aGVsbG8="},
        {"base64 of plain text", "aGVsbG8gd29ybGQ="},
        {"gzip header then garbage", "H4sIAAAAAAAAA2dhcmJhZ2U="},
        {"truncated gzip", "H4sIAAAAAAAA"},
    };
    auto embedding = [](const std::string& data) {
        // The file name points at a picture that does not exist, so the embedded data is the only
        // possible source and a bad one cannot be hidden by a file.
        std::string body = withKey("textureFileName", "<string>nowhere.png</string>");
        body.insert(body.find("</dict>"), "<key>textureImageData</key><string>" + data + "</string>\n");
        return body;
    };
    for (auto& [name, data] : images) run(name, embedding(data), false);
    // Pictures too large to decode, however small the data: refused from their header.
    run("a picture 8193 wide", embedding(base64(zlibbed(output_test::pngOfSize(8193, 1)))), false);
    run("a picture claiming 30000 x 30000", embedding(base64(zlibbed(output_test::pngOfSize(30000, 30000, false)))),
        false);
    // The counterpart to the two refusals above: the same wrapping around a 16 x 16 picture loads,
    // so those fail for their size and not for how the data was packed.
    run("a small embedded picture works", embedding(base64(zlibbed(output_test::pngOfSize(16, 16)))), true);

    // An absurd count (clamped, still usable) and a file that does not exist.
    {
        LogCatcher logs;
        std::string file = dir.file("huge.plist");
        std::ofstream(file) << withKey("maxParticles", "<real>1000000000</real>");
        Emitter e(file);
        EXPECT_TRUE(e.ps->isValid());
        EXPECT_EQ(e.ps->getTotalParticles(), 5000);
        // Clamping is reported but does not reject the file.
        EXPECT_EQ(logs.countContaining("huge.plist"), 1u);
        e.run(0.5f);
        EXPECT_LE(e.ps->getParticleCount(), 5000u);
    }
    {
        LogCatcher logs;
        Emitter e(dir.file("does-not-exist.plist"));
        EXPECT_FALSE(e.ps->isValid());
        EXPECT_EQ(logs.lines.size(), 1u);
    }
}

// A scene lists the picture a particle file draws with only when the cache would load it: a
// name in the assets folder; nothing for a broken file or a picture found elsewhere.
TEST(OutputParticles, PictureOfNamesOnlyWhatTheCacheWouldLoad) {
    TempDir dir;
    {
        std::ifstream in(kData + "dot.png", std::ios::binary);
        std::ofstream(dir.file("dot.png"), std::ios::binary) << in.rdbuf();
    }
    engine::TextureCache& cache = engine::TextureCache::instance();
    // A copy, because the cache is shared by the whole process and its path is changed on the next
    // line.
    const std::string searched = cache.searchPath();
    cache.setSearchPath(dir.path());
    const struct {
        const char* name;
        std::string content;
        // The expected answer; empty means that the scene lists no picture.
        const char* picture;
    } cases[] = {
        {"in the assets folder", withKey("speed", "<real>100</real>"), "dot.png"},
        {"not in the folder", withKey("textureFileName", "<string>nowhere.png</string>"), ""},
        {"climbing out", withKey("textureFileName", "<string>../dot.png</string>"), ""},
        {"a number", withKey("textureFileName", "<integer>5</integer>"), ""},
        {"not a plist", "hello, particles", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same path is rewritten for each case, so an answer remembered by file name would
        // fail from the second case on.
        const std::string file = dir.file("case.plist");
        std::ofstream(file, std::ios::binary) << c.content;
        EXPECT_EQ(ParticleSystem::pictureOf(file), c.picture);
    }
    EXPECT_EQ(ParticleSystem::pictureOf("does-not-exist.plist"), "");
    // Puts the shared path back for later tests. The checks above are EXPECTs, which carry on
    // after a failure and so still reach this line.
    cache.setSearchPath(searched);
}

// Sizes and rates far beyond any emitter's are brought back into range (one line), and what
// is left draws quickly on a software target.
TEST(OutputParticles, AbsurdSizesAndRatesAreClampedAndStillDraw) {
    TempDir dir;
    {
        std::ifstream in(kData + "dot.png", std::ios::binary);
        std::ofstream(dir.file("dot.png"), std::ios::binary) << in.rdbuf();
    }
    std::string body = withKey("startParticleSize", "<real>10000000</real>");
    // The only value of 2 in the base file belongs to finishParticleSize, and 14 is the length of
    // the text replaced.
    body.replace(body.find("<real>2</real>"), 14, "<real>-1e7</real>");  // the finish size
    body.insert(body.find("</dict>"),
                "<key>startParticleSizeVariance</key><real>5000</real>\n"
                "<key>emissionRate</key><real>9000000</real>\n<key>rotationStartVariance</key><real>90</real>\n");
    std::string file = dir.file("giant.plist");
    std::ofstream(file, std::ios::binary) << body;
    LogCatcher logs;
    engine::seedRandom(3);
    Emitter e(file);
    ASSERT_TRUE(e.ps->isValid());
    // At least three values are out of range here, the two sizes and the rate, yet they must share
    // one line.
    EXPECT_EQ(logs.lines.size(), 1u);
    EXPECT_EQ(logs.countContaining("out of range"), 1u);
    EXPECT_EQ(e.ps->getStartSize(), ParticleSystem::kMaxParticleSize);
    // The limit applies to the magnitude: -1e7 comes back as the negative maximum, not as zero.
    EXPECT_EQ(e.ps->getEndSize(), -ParticleSystem::kMaxParticleSize);
    EXPECT_EQ(e.ps->getEmissionRate(), ParticleSystem::kMaxEmissionRate);
    e.run(0.25f);
    // The base rate of 40 a second would give only 10 in this time, so a full 40 shows that the
    // emissionRate key took over.
    EXPECT_EQ(e.ps->getParticleCount(), 40u);  // the cap of the file, reached at once

    auto r = engine::createSoftwareRenderer(1400, 768, {1400, 768});
    engine::AffineTransform at = engine::AffineTransform::identity();
    // Moves the source to the middle of the 1400 x 768 frame, so the giant particles cover the
    // target.
    at.tx = 700;
    at.ty = 384;
    for (int frame = 0; frame < 3; ++frame) {
        r->beginFrame({0, 0, 0, 255});
        e.ps->draw(*r, at, 255);
        r->endFrame();
    }
}
