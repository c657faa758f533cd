// Scene picture lists, decoded ahead of the scene: every name is a file of the game, and playing
// every level through shows no picture a listed scene did not list (or show from the start).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "autoplay/AutoPlayer.h"
#include "autoplay/HeadlessGame.h"
#include "decoration/DecorationView.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "stations/StationRegistry.h"

namespace {

void shownPictures(engine::Node* n, std::set<std::string>& out) {
    if (auto* s = dynamic_cast<engine::Sprite*>(n); s && !s->getFileName().empty() && s->getFileName()[0] != '/')
        out.insert(s->getFileName());
    for (engine::Node* c : n->getChildren()) shownPictures(c, out);
}

std::vector<int> levelsWithLists() {
    std::vector<int> levels;
    for (int level = 1; level <= StationRegistry::kLevels; ++level)
        if (StationRegistry::hasStation(level) && !StationRegistry::pictures(level).empty()) levels.push_back(level);
    return levels;
}

TEST(ScenePictures, EveryListedNameIsAPictureOfTheGame) {
    ASSERT_FALSE(levelsWithLists().empty());
    std::map<std::string, std::vector<std::string>> lists;
    for (int level : levelsWithLists()) {
        lists["station " + std::to_string(level)] = StationRegistry::pictures(level);
        lists["decoration " + std::to_string(level)] = DecorationView::pictures(level);
    }
    for (const auto& [owner, files] : lists)
        for (const std::string& f : files)
            EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(BRIMBEL_ASSET_DIR) / f))
                << owner << " lists " << f;
}

TEST(ScenePictures, StationsWithoutAListOrAStandInHaveNone) {
    for (int level = 1; level <= StationRegistry::kLevels; ++level)
        if (!StationRegistry::hasStation(level)) {
            EXPECT_TRUE(StationRegistry::pictures(level).empty()) << level;
        }
    StationRegistry::overrideStation(1, [] { return engine::Scene::create(); });
    EXPECT_TRUE(StationRegistry::pictures(1).empty());
    StationRegistry::clearOverrides();
    EXPECT_FALSE(StationRegistry::pictures(1).empty());
}

// Plays every level with a list from the title screen to the level-complete panel, sampling
// every frame what each listed scene shows; a picture it shows that is neither in its list nor
// on show in its first frame is one the list misses (it would decode as the child plays). The
// cache's unplanned decodes also catch what no sprite shows (a particle's picture).
TEST(ScenePictures, PlayingEveryLevelThroughShowsNoPictureOffTheLists) {
    engine::Harness::Options o;
    o.assetsDir = BRIMBEL_ASSET_DIR;
    HeadlessGame game(o);
    const std::vector<int> levels = levelsWithLists();
    AutoPlayer player(levels);
    game.setAfterFrame([&player] { player.tick(); });

    struct Watch {
        std::string name;
        std::set<std::string> allowed;
        std::set<std::string> offList;
    };
    std::vector<Watch> watched;
    engine::TextureCache& cache = engine::TextureCache::instance();
    engine::Scene* current = nullptr;
    engine::Director& director = engine::Director::instance();
    while (!player.finished() && game.harness().time() < 600 * double(levels.size())) {
        game.harness().step();
        engine::Scene* s = director.getRunningScene();
        if (director.isTransitionRunning() || !s || s->pictures().empty()) {
            current = nullptr;
            continue;
        }
        std::set<std::string> shown;
        shownPictures(s, shown);
        if (s != current) {
            current = s;
            watched.push_back({engine::Director::sceneName(s), shown, {}});
            watched.back().allowed.insert(s->pictures().begin(), s->pictures().end());
            cache.clearUnplanned();  // what the build asked for is decoded during the change
            continue;
        }
        for (const std::string& f : shown)
            if (!watched.back().allowed.count(f)) watched.back().offList.insert(f);
        for (const std::string& f : cache.unplanned()) watched.back().offList.insert(f);
        cache.clearUnplanned();
    }
    EXPECT_EQ(player.exitCode(), 0) << player.report();
    // A station and its decoration scene for each level.
    EXPECT_EQ(watched.size(), 2 * levels.size());
    for (const Watch& w : watched)
        for (const std::string& f : w.offList) ADD_FAILURE() << w.name << " showed or decoded " << f << " mid-play, which it does not list";
}

}  // namespace
