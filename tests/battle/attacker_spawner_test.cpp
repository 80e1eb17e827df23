// AttackerSpawner: the first frame, the spawn times of both paths, when the next wave starts (also
// early, with the older sequence reading the newer wave's values), the per-wave health, the win delay
// and the switch that stops it all.
#include "support/TestSupport.h"

#include "battle/AttackerSpawner.h"
#include "battle/Enemy.h"
#include "level/UIEnvironment.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using json = nlohmann::json;
using testsupport::Field;
using testsupport::Find;
using testsupport::Get;

// Fifty frames make a second of game time, so Step(300) is six seconds.
constexpr float kFrame = 0.02F;

// One wave as a column through the spawner's parallel tables. The short form {"TestStillEnemy", 2,
// 5} means two enemies five seconds apart on the first path and nothing on the second.
struct Wave {
    const char* first;
    int count;
    float interval;
    bool firstPath = true;
    bool secondPath = false;
    const char* second = nullptr;
    int secondCount = 0;
    float secondInterval = 0;
};

// Builds the spawner with one entry per wave in each table. Its two spawn places are children with
// positions relative to (5, 20), so they lie at (6, 22) and (12, 23) in the world.
json SpawnerObject(const std::vector<Wave>& waves, json extra = json::object()) {
    json fields = {{"type", "AttackerSpawner"},
                   {"enemiesPerWave", json::array()},
                   {"countOfEnemyPerWave", json::array()},
                   {"spawnTimes", json::array()},
                   {"isCanSpawnFirstPath", json::array()},
                   {"isCanSpawnSecondPath", json::array()},
                   {"enemiesSecondPerWave", json::array()},
                   {"countOfEnemySecondPerWave", json::array()},
                   {"spawnTimesSecond", json::array()}};
    for (const Wave& wave : waves) {
        fields["enemiesPerWave"].push_back(wave.first);
        fields["countOfEnemyPerWave"].push_back(wave.count);
        fields["spawnTimes"].push_back(wave.interval);
        fields["isCanSpawnFirstPath"].push_back(wave.firstPath);
        fields["isCanSpawnSecondPath"].push_back(wave.secondPath);
        // A wave without a second enemy still adds a null entry, which keeps the tables aligned by
        // wave. The null pointer is caught here because a JSON string cannot be built from it.
        fields["enemiesSecondPerWave"].push_back(wave.second == nullptr ? json(nullptr) : json(wave.second));
        fields["countOfEnemySecondPerWave"].push_back(wave.secondCount);
        fields["spawnTimesSecond"].push_back(wave.secondInterval);
    }
    // Merged last, so a test can add spawner fields or replace a whole table built above.
    fields.update(extra);
    return {{"name", "Spawner"},
            {"position", {5, 20, 0}},
            {"components", {fields}},
            {"children",
             {{{"name", "Spawn0"}, {"position", {1, 2, 0}}, {"rotation", 30}},
              {{"name", "Spawn1"}, {"position", {7, 3, 0}}, {"rotation", -45}}}}};
}

// Two nodes a short walk from the first spawn place (world (6, 22)), so walking enemies reach the base
// quickly.
json PathObject() {
    return {{"name", "Paths"},
            {"tag", "Paths"},
            {"children",
             {{{"name", "P0"}, {"position", {6, 22, 0}}}, {{"name", "P1"}, {"position", {6, 23, 0}}}}}};
}

class AttackerSpawnerTest : public ::testing::Test {
protected:
    // Puts a test's extra objects first, then the path, the HUD and the spawner. The helpers below
    // find the last two by the names "HUD" and "Spawner", so these must stay as they are.
    void Load(json spawner, json more = json::array()) {
        more.push_back(PathObject());
        more.push_back({{"template", "TestHUD"}, {"name", "HUD"}});
        more.push_back(std::move(spawner));
        testsupport::LoadScene(*engine, {{"objects", more}});
    }
    void Step(int frames = 1) { testsupport::Step(*engine, frames, kFrame); }
    std::vector<game::Enemy*> Enemies() { return engine->GetScene().FindAll<game::Enemy>(); }
    game::AttackerSpawner& Spawner() { return Get<game::AttackerSpawner>(*engine, "Spawner"); }
    int SpawnerInt(const std::string& name) { return Field(*engine, Spawner(), name).get<int>(); }
    std::string WaveLabel() { return Get<engine::Text>(*engine, "HUD/TopBar/Wave").GetText(); }
    bool WinShown() { return Find(*engine, "HUD/WinScreen").ActiveInHierarchy(); }
    double Now() { return engine->GetTime().GameTime(); }
    // Deals far more damage than the healths these tests normally use. It runs between frames, and
    // the tests look for the enemies' absence only after the next step.
    void KillAll() {
        for (game::Enemy* enemy : Enemies()) {
            enemy->TakeDamege(1000);
        }
    }

    std::unique_ptr<engine::Engine> engine = testsupport::MakeEngine();
};

TEST_F(AttackerSpawnerTest, TheFirstFrameStartsWaveOneAndSpawnsAtTheFirstPlace) {
    Load(SpawnerObject({{"TestStillEnemy", 2, 5}, {"TestStillEnemy", 1, 1}, {"TestStillEnemy", 1, 1}},
                       {{"jumpStartPathIndex", 3}, {"jumpEndPathIndex", 7}}));
    // The holder is not part of the loaded scene; it must appear with the first spawn.
    EXPECT_EQ(engine->GetScene().FindObjectByName("EnemyHolder"), nullptr);
    Step();
    // The label puts the number of waves before the current one: three waves, now in wave 1.
    EXPECT_EQ(WaveLabel(), "Wave 3/1");
    EXPECT_EQ(SpawnerInt("currentWave"), 1);
    ASSERT_EQ(Enemies().size(), 1U);
    game::Enemy& enemy = *Enemies()[0];
    // The spawner's (5, 20) plus the first place's (1, 2). The turn of 30 degrees comes from that
    // place too.
    EXPECT_EQ(enemy.Object().Position(), engine::Vec3(6, 22, 0));
    EXPECT_FLOAT_EQ(enemy.Object().Rotation(), 30);
    engine::GameObject* holder = engine->GetScene().FindObjectByName("EnemyHolder");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(enemy.Object().Parent(), holder);
    EXPECT_EQ(holder->Position(), engine::Vec3());
    EXPECT_EQ(Field(*engine, enemy, "jumpStartPathIndex"), 3);
    EXPECT_EQ(Field(*engine, enemy, "jumpEndPathIndex"), 7);
    // Unlike the two jump indices above, this one is not set in the scene, so -4 is what an enemy
    // has when nothing configures it.
    EXPECT_EQ(Field(*engine, enemy, "crossRoadStartIndex"), -4);
}

TEST_F(AttackerSpawnerTest, FirstPathThenSecondPathAtTheirOwnIntervals) {
    Wave wave{"TestStillEnemy", 3, 2};
    wave.secondPath = true;
    wave.second = "TestStillEnemy";
    wave.secondCount = 2;
    wave.secondInterval = 1;
    Load(SpawnerObject({wave, {"TestStillEnemy", 1, 1}}, {{"spawnPlaceIndex", 1}}));

    // Each enemy as it was in the frame it appeared, before its own start step.
    struct Spawned {
        double time;
        engine::Vec3 position;
        float rotation;
        int pathNodeIndex;
        int jumpStart;
    };
    std::vector<Spawned> spawned;
    // Twelve seconds, well past the last spawn expected at seven, so that a surplus one would show
    // in the count.
    for (int frame = 0; frame < 600; ++frame) {
        Step();
        const auto now = Enemies();
        // Only enemies beyond those already recorded are new. This relies on the search listing
        // older enemies first and on none of them leaving during the test.
        for (std::size_t i = spawned.size(); i < now.size(); ++i) {
            spawned.push_back({Now(), now[i]->Object().Position(), now[i]->Object().Rotation(),
                               Field(*engine, *now[i], "pathNodeIndex").get<int>(),
                               Field(*engine, *now[i], "jumpStartPathIndex").get<int>()});
        }
    }
    ASSERT_EQ(spawned.size(), 5U);
    // The first path spawns at 0, 2 and 4. Its two-second wait also follows the third enemy, so
    // the second path begins at 6, and its own one-second interval gives 7.
    const double expected[] = {0, 2, 4, 6, 7};
    for (std::size_t i = 0; i < spawned.size(); ++i) {
        EXPECT_NEAR(spawned[i].time - spawned[0].time, expected[i], kFrame + 1e-3) << "spawn " << i;
        // 30 is the first place's turn. The second place's own -45 must not show up, even for the
        // two enemies that appear there.
        EXPECT_FLOAT_EQ(spawned[i].rotation, 30) << "spawn " << i;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(spawned[i].position, engine::Vec3(6, 22, 0));
        EXPECT_EQ(spawned[i].pathNodeIndex, 0);
        EXPECT_EQ(spawned[i].jumpStart, -2);
    }
    for (std::size_t i = 3; i < 5; ++i) {
        // The second path's place with the first place's rotation, its own start node and no jump.
        EXPECT_EQ(spawned[i].position, engine::Vec3(12, 23, 0));
        EXPECT_EQ(spawned[i].pathNodeIndex, 1);
        EXPECT_EQ(spawned[i].jumpStart, -3);
    }
    // The five enemies are still alive, so wave 2 has not begun although wave 1 has spawned
    // everything.
    EXPECT_EQ(SpawnerInt("currentWave"), 1);
}

struct EndingCase {
    const char* name;
    const char* enemy;
    // True when the test kills the enemies, false when they walk the path and leave the scene by
    // themselves.
    bool kill;
};

class AttackerSpawnerNextWaveTest : public AttackerSpawnerTest,
                                    public ::testing::WithParamInterface<EndingCase> {};

TEST_P(AttackerSpawnerNextWaveTest, TheNextWaveStartsOnlyOnceNoEnemyIsLeft) {
    Load(SpawnerObject({{GetParam().enemy, 2, 0.3F}, {"TestStillEnemy", 1, 1}, {"TestStillEnemy", 1, 1}}));
    int framesWithoutEnemies = 0;
    for (int frame = 0; frame < 500 && SpawnerInt("currentWave") < 2; ++frame) {
        // Frame 60 is at 1.2 seconds. Wave 1's two enemies came at about 0 and 0.3, so the kill
        // leaves none of them still to spawn.
        if (GetParam().kill && frame == 60) {
            KillAll();
        }
        Step();
        if (Enemies().empty()) {
            ++framesWithoutEnemies;
        } else if (SpawnerInt("currentWave") == 1) {
            // Once the scene is empty it must stay so until wave 2. An enemy that came back
            // earlier would mean that the count of empty frames below covers two separate gaps.
            ASSERT_EQ(framesWithoutEnemies, 0) << "enemies came back within wave 1";
        }
    }
    EXPECT_EQ(SpawnerInt("currentWave"), 2);
    EXPECT_EQ(WaveLabel(), "Wave 3/2");
    // The frame that removes the last enemy, the frame that re-arms the spawner, then the wave and its
    // first spawn.
    EXPECT_EQ(framesWithoutEnemies, 2);
    // The loop ends in the very frame in which the wave number changes, so the first enemy of wave
    // 2 must come in that same frame.
    EXPECT_EQ(Enemies().size(), 1U);
}

INSTANTIATE_TEST_SUITE_P(Endings, AttackerSpawnerNextWaveTest,
                         ::testing::Values(EndingCase{"Killed", "TestStillEnemy", true},
                                           EndingCase{"ReachedTheBase", "TestEnemy", false}),
                         [](const ::testing::TestParamInfo<EndingCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(AttackerSpawnerTest, AnEarlyClearStartsTheNextWaveAndTheOlderSequenceGoesOnWithItsValues) {
    // Wave 1 wants three enemies two seconds apart, wave 2 five enemies one second apart. The
    // differing counts and intervals show whose values the older sequence uses.
    Load(SpawnerObject({{"TestStillEnemy", 3, 2}, {"TestStillEnemy", 5, 1}},
                       {{"addHealthEnemyAsPercent", 10}}));
    // At half a second only wave 1's first enemy exists, and its sequence is still waiting for the
    // second when the scene is cleared.
    testsupport::StepSeconds(*engine, 0.5F, kFrame);
    KillAll();
    Step(3);
    ASSERT_EQ(SpawnerInt("currentWave"), 2);
    EXPECT_EQ(WaveLabel(), "Wave 2/2");

    // The newer sequence spawned at 0.56 and 1.56; the older one wakes at 2.0 and spawns as wave 2 does.
    testsupport::StepSeconds(*engine, 2.1F - static_cast<float>(Now()), kFrame);
    // Two from the newer sequence and one from the older.
    EXPECT_EQ(Enemies().size(), 3U);
    // From then on it waits wave 2's interval, not its own wave's.
    testsupport::StepSeconds(*engine, 3.1F - static_cast<float>(Now()), kFrame);
    // The newer sequence adds one at about 2.56 and the older one at about 3.0. With wave 1's
    // two-second interval the older one would not spawn before 4.
    EXPECT_EQ(Enemies().size(), 5U);
    // It keeps spawning while its count stays below wave 2's five: four more after the kill in all.
    testsupport::StepSeconds(*engine, 8.0F - static_cast<float>(Now()), kFrame);
    // Five from the newer sequence, at about 0.56 to 4.56, and four from the older, at about 2, 3,
    // 4 and 5.
    EXPECT_EQ(Enemies().size(), 9U);
    for (game::Enemy* enemy : Enemies()) {
        // The template's 10 plus ten percent for each of two waves. The older sequence's enemies
        // get wave 2's raise as well.
        EXPECT_FLOAT_EQ(enemy->getHealth(), 12.0F);
    }
}

struct HealthCase {
    const char* name;
    int percent;
    // Health in wave 3, which is 10 * (1 + 3 * percent / 100). Seven percent gives 12.1, and a
    // billion gives about 3.0e8, although three billion is beyond a 32-bit int.
    float expected;
};

class AttackerSpawnerHealthTest : public AttackerSpawnerTest,
                                  public ::testing::WithParamInterface<HealthCase> {};

TEST_P(AttackerSpawnerHealthTest, EachWaveRaisesTheTemplatesHealthByItsPercentage) {
    // Waves 1 and 2 spawn nothing, so wave 3 follows at once.
    Wave empty{"TestStillEnemy", 1, 1};
    // The second path is off by default, so this leaves the wave with no path at all.
    empty.firstPath = false;
    Load(SpawnerObject({empty, empty, {"TestStillEnemy", 1, 1}},
                       {{"addHealthEnemyAsPercent", GetParam().percent}}));
    // Ten frames are 0.2 seconds, so the test also shows that an empty wave does not wait out its
    // one-second interval.
    Step(10);
    EXPECT_EQ(SpawnerInt("currentWave"), 3);
    ASSERT_EQ(Enemies().size(), 1U);
    EXPECT_FLOAT_EQ(Enemies()[0]->getHealth(), GetParam().expected);
    // The raised health must also hold as the current health once the enemy has had a further
    // frame to run.
    Step();
    EXPECT_FLOAT_EQ(Enemies()[0]->currentHealth, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Percentages, AttackerSpawnerHealthTest,
    ::testing::Values(HealthCase{"None", 0, 10}, HealthCase{"TenPerWave", 10, 13},
                      HealthCase{"SevenPerWave", 7, 12.1F},
                      // Times the wave number it no longer fits an int.
                      HealthCase{"BeyondTheIntRangeTimesTheWave", 1'000'000'000, 3.0e8F}),
    [](const ::testing::TestParamInfo<HealthCase>& info) { return std::string(info.param.name); });

class AttackerSpawnerWinTest : public AttackerSpawnerTest, public ::testing::WithParamInterface<float> {};

// The delay must depend on game time and not on the number of frames. At 0.02 a frame, 1.5 seconds
// take 75 counted frames, which is 150 frames or 3 seconds; at 0.01 they take 150 counted out of
// 300, again 3 seconds.
TEST_P(AttackerSpawnerWinTest, TheWinScreenComesAboutThreeSecondsAfterTheLastEnemy) {
    const float frame = GetParam();
    Load(SpawnerObject({{"TestStillEnemy", 1, 0.1F}, {"TestStillEnemy", 1, 0.1F}}),
         json::array({{{"name", "Music"}, {"components", {{{"type", "AudioSource"}}}}}}));
    testsupport::Step(*engine, 10, frame);
    KillAll();
    // Clearing wave 1 brings on wave 2 within these frames. Its single enemy is then killed, so
    // nothing is left to spawn and the win delay can begin.
    testsupport::Step(*engine, 10, frame);
    ASSERT_EQ(SpawnerInt("currentWave"), 2);
    KillAll();

    // Negative means not seen yet. Both moments are taken in game time, at the first frame that
    // shows the change.
    double goneAt = -1;
    double shownAt = -1;
    for (int i = 0; i < 2000 && shownAt < 0; ++i) {
        testsupport::Step(*engine, 1, frame);
        if (goneAt < 0 && Enemies().empty()) {
            goneAt = Now();
        }
        if (WinShown()) {
            shownAt = Now();
        }
    }
    ASSERT_GE(shownAt, 0) << "no win screen";
    // Only every second frame starts a sequence, and only those frames count towards the 1.5 s.
    EXPECT_NEAR(shownAt - goneAt, 3.0, 0.1);
    EXPECT_EQ(engine->GetTime().TimeScale(), 0);
    EXPECT_TRUE(Get<engine::AudioSource>(*engine, "Music").GetMute());

    // The time scale is now zero. Further frames must neither hide the win screen nor add to the
    // timer, which has to read zero after the win.
    testsupport::Step(*engine, 200, frame);
    EXPECT_TRUE(WinShown());
    EXPECT_FLOAT_EQ(Field(*engine, Spawner(), "winOrLoseScreenTimer").get<float>(), 0.0F);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, AttackerSpawnerWinTest, ::testing::Values(0.02F, 0.01F));

TEST_F(AttackerSpawnerTest, SwitchedOffItSpawnsNothingAndNeverWins) {
    Load(SpawnerObject({{"TestStillEnemy", 1, 1}}, {{"canSpawnable", false}}));
    // Six seconds, about twice the win delay, so a spawner that still counted would have shown the
    // win screen by now.
    Step(300);
    EXPECT_TRUE(Enemies().empty());
    // Without a number, since no wave has started to write one.
    EXPECT_EQ(WaveLabel(), "Wave");
    EXPECT_FALSE(WinShown());
    EXPECT_EQ(engine->GetScene().FindObjectByName("EnemyHolder"), nullptr);

    // Switched off after its last wave, the win delay stops too.
    Spawner().SetCanSpawnable(true);
    Step(2);
    KillAll();
    // 0.4 seconds without enemies after the only wave, so the delay is under way but far from over
    // when the switch goes off.
    Step(20);
    Spawner().SetCanSpawnable(false);
    Step(300);
    EXPECT_FALSE(WinShown());
    // Winning sets the time scale to zero, so 1 confirms that no win took place.
    EXPECT_EQ(engine->GetTime().TimeScale(), 1);
}

TEST_F(AttackerSpawnerTest, AWaveMissingFromAShortTableSpawnsNothing) {
    json spawner = SpawnerObject({{"TestStillEnemy", 1, 1}, {"TestStillEnemy", 1, 1}});
    auto& fields = spawner["components"][0];
    // These two tables keep an entry for wave 1 only, while the others still have two. Wave 2 must
    // still be counted, but as one without enemies.
    fields["countOfEnemyPerWave"] = {1};
    fields["isCanSpawnFirstPath"] = {true};
    Load(spawner);
    Step(2);
    KillAll();
    Step(5);
    EXPECT_EQ(SpawnerInt("currentWave"), 2);
    EXPECT_TRUE(Enemies().empty());
    // Four seconds, enough for the delay of about three, so the incomplete wave does not hold up
    // the win.
    Step(200);
    EXPECT_TRUE(WinShown());
}

TEST_F(AttackerSpawnerTest, NoWavesAtAllGoStraightToTheWinDelay) {
    // All the tables are empty, so no enemy ever has to be killed before the delay starts.
    Load(SpawnerObject({}));
    Step(200);
    EXPECT_TRUE(WinShown());
    EXPECT_EQ(SpawnerInt("maxWave"), 0);
}

}  // namespace
