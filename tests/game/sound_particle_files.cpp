// The six generated particle files, loaded through the engine as the game loads them: each has
// its own texture, and each behaves as its place in the game needs (bursts end, pours and
// frying keep going until stopped, salt falls, confetti rises and falls, stars fly out).
#include <gtest/gtest.h>

#ifndef BRIMBEL_PARTICLE_TESTS

TEST(ParticleFiles, NeedGeneratedAssets) {
    GTEST_SKIP() << "this build does not generate the particle files";
}

#else

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

using engine::ParticleSystem;

namespace {

constexpr float kStep = 1.0f / 60;

struct ParticleCase {
    const char* file;
    float duration;   // -1: runs until the game stops it
    size_t minShown;  // particles alive at the busiest moment
};

constexpr ParticleCase kFiles[] = {
    {"SaltParticle.plist", 3.0f, 20},
    {"pourSuger.plist", -1.0f, 40},
    {"FrieParticle.plist", -1.0f, 20},
    {"toolComplete.plist", 0.2f, 30},
    {"Full_Phase_Complete_Particle.plist", 1.0f, 100},
    {"PlayParticle.plist", 0.2f, 25},
};

class ParticleFile : public testing::TestWithParam<ParticleCase> {
  protected:
    void SetUp() override {
        saved_ = engine::TextureCache::instance().searchPath();
        engine::TextureCache::instance().setSearchPath(BRIMBEL_ASSET_DIR);
        engine::seedRandom(7);
        ps_ = ParticleSystem::create(GetParam().file);
        ASSERT_NE(ps_, nullptr);
        ps_->retain();
    }
    void TearDown() override {
        if (ps_) ps_->release();
        engine::ReleasePool::instance().drain();
        engine::TextureCache::instance().setSearchPath(saved_);
    }
    // Runs for `seconds` and returns the most particles alive at once.
    size_t run(float seconds) {
        size_t most = 0;
        for (int i = 0, n = int(std::lround(seconds / kStep)); i < n; ++i) {
            ps_->update(kStep);
            most = std::max(most, ps_->getParticleCount());
        }
        return most;
    }
    ParticleSystem* ps_ = nullptr;
    std::string saved_;
};

TEST_P(ParticleFile, LoadsWithItsOwnTextureAndEmitsAsItsUseNeeds) {
    const ParticleCase& pc = GetParam();
    ASSERT_TRUE(ps_->isValid()) << pc.file;
    ASSERT_NE(ps_->getTexture(), nullptr);
    EXPECT_FALSE(ps_->getTexture()->isPlaceholder()) << pc.file << " lost its texture";
    EXPECT_FLOAT_EQ(ps_->getDuration(), pc.duration) << pc.file;

    ps_->start();
    const size_t most = run(pc.duration > 0 ? pc.duration + 0.1f : 2.0f);
    EXPECT_GE(most, pc.minShown) << pc.file << " is too sparse to see";
    if (pc.duration > 0) {
        EXPECT_FALSE(ps_->isActive()) << pc.file << " should have stopped emitting";
        run(4.0f);
        EXPECT_EQ(ps_->getParticleCount(), 0u) << pc.file << " leaves particles behind";
    } else {
        EXPECT_TRUE(ps_->isActive()) << pc.file << " stopped on its own";
        ps_->stopSystem();
        run(3.0f);
        EXPECT_EQ(ps_->getParticleCount(), 0u) << pc.file << " keeps particles after stopping";
    }
}

std::string testName(const testing::TestParamInfo<ParticleCase>& info) {
    std::string n = info.param.file;
    return n.substr(0, n.find('.'));
}

INSTANTIATE_TEST_SUITE_P(All, ParticleFile, testing::ValuesIn(kFiles), testName);

// Where the particles go, a moment after starting: salt and sugar fall, confetti climbs before
// it falls, the play stars spread out all round.
TEST(ParticleFiles, ParticlesMoveTheWayTheirMaterialDoes) {
    engine::TextureCache::instance().setSearchPath(BRIMBEL_ASSET_DIR);
    struct Case {
        const char* file;
        float after;
        float minDy, maxDy;  // mean height change of the live particles
        float minSpread;     // largest distance from the emitter
    };
    const Case cases[] = {
        {"SaltParticle.plist", 0.6f, -1000, -20, 10},
        {"pourSuger.plist", 0.6f, -1000, -40, 10},
        {"Full_Phase_Complete_Particle.plist", 0.5f, 40, 1000, 100},
        {"PlayParticle.plist", 0.4f, -60, 60, 100},
        {"toolComplete.plist", 0.3f, -60, 60, 30},
    };
    for (const Case& c : cases) {
        engine::seedRandom(3);
        ParticleSystem* ps = ParticleSystem::create(c.file);
        ASSERT_NE(ps, nullptr);
        ps->retain();
        ps->start();
        for (int i = 0; i < int(std::lround(c.after / kStep)); ++i) ps->update(kStep);
        const auto points = ps->particlePositions();
        ASSERT_FALSE(points.empty()) << c.file;
        float dy = 0, spread = 0;
        for (const auto& p : points) {
            dy += p.y;
            spread = std::max(spread, std::hypot(p.x, p.y));
        }
        dy /= float(points.size());
        EXPECT_GE(dy, c.minDy) << c.file;
        EXPECT_LE(dy, c.maxDy) << c.file;
        EXPECT_GE(spread, c.minSpread) << c.file;
        ps->release();
        engine::ReleasePool::instance().drain();
    }
    engine::TextureCache::instance().setSearchPath("assets");
}

TEST(ParticleFiles, EachHasATextureOfItsOwn) {
    engine::TextureCache::instance().setSearchPath(BRIMBEL_ASSET_DIR);
    std::set<std::string> textures;
    for (const auto& pc : kFiles) {
        ParticleSystem* ps = ParticleSystem::create(pc.file);
        ASSERT_NE(ps, nullptr);
        ps->retain();
        ASSERT_NE(ps->getTexture(), nullptr) << pc.file;
        textures.insert(ps->getTexture()->name());
        ps->release();
    }
    engine::ReleasePool::instance().drain();
    EXPECT_EQ(textures.size(), std::size(kFiles));
    engine::TextureCache::instance().setSearchPath("assets");
}

}  // namespace

#endif
