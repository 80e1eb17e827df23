// MakeCrossRoads: an even, seeded choice between the two branches, and every spawned enemy on either
// path gets its own choice (none without the component).
#include "support/TestSupport.h"

#include "battle/Enemy.h"
#include "battle/MakeCrossRoads.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using json = nlohmann::json;
using testsupport::Field;
using testsupport::Get;

// The crossroad forks at node 2 into branches starting at 3 and 6; the first ends at 5 and joins
// the main way at 9. Both tests below expect exactly these numbers in the enemy.
const json kCrossRoads = {{"type", "MakeCrossRoads"},        {"crossRoadStartPoint", 2},
                          {"crossRoadFirstSectionPoint", 3}, {"crossRoadSecondSectionPoint", 6},
                          {"crossRoadFirstEndPoint", 5},     {"crossRoadFirstConnectMainWayIndex", 9}};

json PathObject() {
    // Two far nodes: the second path starts at node 1, and nobody arrives while the test looks.
    return {{"name", "Paths"},
            {"tag", "Paths"},
            {"children",
             {{{"name", "P0"}, {"position", {0, 50, 0}}}, {{"name", "P1"}, {"position", {0, 60, 0}}}}}};
}

class MakeCrossRoadsSeedTest : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(MakeCrossRoadsSeedTest, BothBranchesComeUpAboutEvenly) {
    // The seed goes into the engine, so each case draws the same sequence on every run and the
    // result does not vary by chance.
    auto engine = testsupport::MakeEngine(testsupport::FixturesDir(), GetParam());
    testsupport::LoadScene(*engine, {{"objects",
                                      {PathObject(),
                                       {{"name", "Spawner"}, {"components", {kCrossRoads}}},
                                       {{"template", "TestStillEnemy"}, {"name", "Enemy"}}}}});
    auto& crossRoads = Get<game::MakeCrossRoads>(*engine, "Spawner");
    auto& enemy = Get<game::Enemy>(*engine, "Enemy");

    constexpr int kDraws = 2000;
    int first = 0;
    int second = 0;
    for (int i = 0; i < kDraws; ++i) {
        // Each call overwrites the choice made before, so one enemy is enough for all the draws
        // and its fields are read back after each one.
        crossRoads.CrossRoadsAlgorithm(enemy);
        const int way = Field(*engine, enemy, "crossRoadSelectedWayIndex").get<int>();
        // A value other than 3 or 6 adds to neither counter and shows up below as a sum short of
        // 2000.
        first += way == 3 ? 1 : 0;
        second += way == 6 ? 1 : 0;
        ASSERT_EQ(Field(*engine, enemy, "crossRoadStartIndex"), 2);
        ASSERT_EQ(Field(*engine, enemy, "crossRoadFirstWayEndIdex"), 5);
        ASSERT_EQ(Field(*engine, enemy, "crossRoadFirstConnectMainWayIndex"), 9);
    }
    // With the sum fixed at 2000, the limit on the first branch below also limits the second: 888
    // draws of one leave 1112 for the other.
    EXPECT_EQ(first + second, kDraws);
    // Five standard deviations of a fair coin over 2000 draws is about 112.
    EXPECT_NEAR(first, kDraws / 2, 112);
    // Despite its name this field holds the start nodes of the two branches. After 2000 calls it
    // must still have just two entries, so repeated draws must not make the list grow.
    EXPECT_EQ(Field(*engine, crossRoads, "crossRoadCount"), json::array({3, 6}));
}

INSTANTIATE_TEST_SUITE_P(Seeds, MakeCrossRoadsSeedTest, ::testing::Values(1U, 7U, 20240601U));

class MakeCrossRoadsSpawnerTest : public ::testing::TestWithParam<bool> {};

TEST_P(MakeCrossRoadsSpawnerTest, EverySpawnedEnemyOnEitherPathGetsACrossroadOnlyWithTheComponent) {
    const bool withCrossRoads = GetParam();
    // One wave on each of the two paths, with three enemies apiece at intervals of 0.1 s.
    json components = {{{"type", "AttackerSpawner"},
                        {"enemiesPerWave", {"TestStillEnemy"}},
                        {"countOfEnemyPerWave", {3}},
                        {"spawnTimes", {0.1}},
                        {"isCanSpawnFirstPath", {true}},
                        {"isCanSpawnSecondPath", {true}},
                        {"enemiesSecondPerWave", {"TestStillEnemy"}},
                        {"countOfEnemySecondPerWave", {3}},
                        {"spawnTimesSecond", {0.1}},
                        {"spawnPlaceIndex", 1}}};
    // The component sits on the same object as the spawner. Leaving it out is the only difference
    // between the two cases.
    if (withCrossRoads) {
        components.push_back(kCrossRoads);
    }
    auto engine = testsupport::MakeEngine();
    testsupport::LoadScene(*engine, {{"objects",
                                      {PathObject(),
                                       {{"template", "TestHUD"}, {"name", "HUD"}},
                                       {{"name", "Spawner"},
                                        {"components", components},
                                        {"children", {{{"name", "Spawn0"}}, {{"name", "Spawn1"}}}}}}}});
    // 60 frames of 0.02 s make 1.2 s, enough for three spawns 0.1 s apart on each path.
    testsupport::Step(*engine, 60, 0.02F);
    const auto enemies = engine->GetScene().FindAll<game::Enemy>();
    // 3 + 3 enemies. The count has to be right before the loop, which would pass without checking
    // anything if the list were empty.
    ASSERT_EQ(enemies.size(), 6U);
    for (game::Enemy* enemy : enemies) {
        const int start = Field(*engine, *enemy, "crossRoadStartIndex").get<int>();
        const int way = Field(*engine, *enemy, "crossRoadSelectedWayIndex").get<int>();
        if (withCrossRoads) {
            EXPECT_EQ(start, 2);
            // Either branch is accepted because the draw is random; that both come up is the
            // business of the seed test above.
            EXPECT_TRUE(way == 3 || way == 6) << way;
        } else {
            // Without the component the enemy keeps -4 in both fields, the mark of a crossroad
            // that was never set.
            EXPECT_EQ(start, -4);
            EXPECT_EQ(way, -4);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(WithAndWithout, MakeCrossRoadsSpawnerTest, ::testing::Bool());

}  // namespace
