// The tutorial's wave spawner: the built-in wave table, the health increase, the spawn place and holder,
// sequences that read the wave's count and interval afresh, and the completion with its stored state.
#include "support/TestSupport.h"

#include "battle/Enemy.h"
#include "menus/HelpLevelAtackerSpawner.h"
#include "placement/UIManager.h"
#include "platform/content/ContentLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scenes/SceneManager.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::Field;
using testsupport::SetField;
using testsupport::Step;

// Half a second is exact in binary, so summed frame times stay exact, and the spawn intervals used
// here (0.5, 1 and 2 seconds) come to whole frames: 1, 2 and 4.
constexpr float kFrame = 0.5F;

// Each test gets its own engine and data directory. The tests steer the spawner by writing its
// fields by name, then step whole frames and look at the enemies left in the scene.
class TutorialSpawner : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = testsupport::TempDir("tutorial-spawner");
        engine = testsupport::MakeEngine(testsupport::FixturesDir(), 1, dataDir);
        // No frame is stepped after the load, so a test can still change the spawner's fields
        // before its first frame runs.
        ASSERT_TRUE(engine->GetSceneManager().LoadNow("TutorialWaves"));
    }

    game::HelpLevelAtackerSpawner& Spawner() {
        return testsupport::Get<game::HelpLevelAtackerSpawner>(*engine, "Spawner");
    }
    int SpawnerInt(const std::string& name) { return Field(*engine, Spawner(), name).get<int>(); }

    // Builds a fresh list on each call, so KillAll can destroy objects while walking it. An enemy
    // passed to Destroy is still listed until the next frame has been stepped.
    std::vector<engine::GameObject*> Enemies() {
        std::vector<engine::GameObject*> found;
        for (game::Enemy* enemy : engine->GetScene().FindAll<game::Enemy>()) {
            found.push_back(&enemy->Object());
        }
        return found;
    }
    int CountNamed(const std::string& name) {
        int count = 0;
        for (engine::GameObject* enemy : Enemies()) {
            count += enemy->Name() == name ? 1 : 0;
        }
        return count;
    }
    void KillAll() {
        for (engine::GameObject* enemy : Enemies()) {
            engine->GetScene().Destroy(enemy);
        }
    }
    bool WinShown() { return testsupport::Find(*engine, "HUD/WinScreen").ActiveSelf(); }

    // Steps until every enemy of the wave stands in the scene (earlier waves were cleared) and its
    // sequence has ended, so that no sequence of it is left to spawn into the next wave.
    void StepUntilWaveSpawned(int wave) {
        // The limit is 100 seconds of game time. The slowest wave, 20 enemies two seconds apart,
        // needs 38 seconds after its first spawn.
        for (int frame = 0; frame < 200; ++frame) {
            Step(*engine, 1, kFrame);
            if (SpawnerInt("currentWave") == wave &&
                static_cast<int>(Enemies().size()) == SpawnerInt("numberOfEnemyPerWave")) {
                // The sequence also waits after its last spawn, so that wait is stepped out too:
                // an interval of 2 seconds takes 4 more frames.
                const float lastWait = Field(*engine, Spawner(), "spawnTime").get<float>();
                Step(*engine, static_cast<int>(lastWait / kFrame), kFrame);
                return;
            }
        }
        // A fatal failure only leaves this helper, so the caller has to check HasFatalFailure
        // before going on.
        FAIL() << "wave " << wave << " never spawned all its enemies";
    }

    std::filesystem::path dataDir;
    std::unique_ptr<engine::Engine> engine;
};

// One row of expected values for a wave. The health factor multiplies the health authored in the
// template and grows by 0.1 per wave: 1.1 for wave 1, 2.0 for wave 10.
struct WaveCase {
    int wave;
    int enemies;
    float secondsBetweenSpawns;
    const char* enemyTemplate;
    float healthFactor;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// WaveCase; without it a failing row would be printed as raw bytes.
void PrintTo(const WaveCase& row, std::ostream* out) {
    *out << "wave " << row.wave;
}

class TutorialWaveTable : public TutorialSpawner, public ::testing::WithParamInterface<WaveCase> {};

TEST_P(TutorialWaveTable, SpawnsTheWaveOfTheBuiltInTable) {
    const WaveCase& row = GetParam();
    const engine::Template* templ = engine->Content().GetTemplate(row.enemyTemplate);
    ASSERT_NE(templ, nullptr);
    // Read from the template before anything spawns, as the baseline for the health check below.
    const float authoredHealth = templ->Root()->GetComponent<game::Enemy>()->startHealth;
    // The scene's own total is 10, which would end the game before the row for wave 11 could
    // start.
    SetField(*engine, Spawner(), "maxWave", 20);
    // The spawner moves on to the next number when it starts a wave, so the row's wave is the
    // first to run.
    SetField(*engine, Spawner(), "currentWave", row.wave - 1);
    // What the wave before left behind: waves past the table keep it.
    SetField(*engine, Spawner(), "numberOfEnemyPerWave", 3);
    SetField(*engine, Spawner(), "spawnTime", 0.5);

    std::vector<double> spawnTimes;
    // Runs 60 seconds, well past the longest wave, so surplus spawns would be counted too. Nobody
    // is killed, so the scene never empties and no further wave starts.
    for (int frame = 0; frame < 120; ++frame) {
        Step(*engine, 1, kFrame);
        // Adds one time stamp per new enemy. Two enemies appearing in the same frame would get
        // equal stamps and fail the interval check.
        while (spawnTimes.size() < Enemies().size()) {
            spawnTimes.push_back(engine->GetTime().GameTime());
        }
    }

    EXPECT_EQ(SpawnerInt("currentWave"), row.wave);
    ASSERT_EQ(static_cast<int>(spawnTimes.size()), row.enemies);
    for (std::size_t i = 1; i < spawnTimes.size(); ++i) {
        EXPECT_DOUBLE_EQ(spawnTimes[i] - spawnTimes[i - 1], row.secondsBetweenSpawns) << "after spawn " << i;
    }
    for (engine::GameObject* enemy : Enemies()) {
        EXPECT_EQ(enemy->Name(), row.enemyTemplate);
        const auto* spawned = enemy->GetComponent<game::Enemy>();
        // Every row jumps straight to its wave, so the factor has to follow from the wave number
        // and cannot build up over the waves before it.
        EXPECT_FLOAT_EQ(spawned->startHealth, authoredHealth * row.healthFactor);
        // Current health has to be raised along with the starting health, or the enemy would enter
        // the scene already damaged.
        EXPECT_FLOAT_EQ(spawned->currentHealth, spawned->startHealth);
    }
}

// The row for wave 11 lies past the table: its 3 enemies and 0.5 seconds are the values the test
// body put in the spawner beforehand, while its health factor still grows. The suffixes built from
// the wave number must stay unique.
INSTANTIATE_TEST_SUITE_P(
    EveryWave, TutorialWaveTable,
    ::testing::Values(WaveCase{1, 1, 1, "TutorialRunner", 1.1F}, WaveCase{2, 2, 1, "TutorialGrunt", 1.2F},
                      WaveCase{3, 2, 1, "TutorialRunner", 1.3F}, WaveCase{4, 3, 1, "TutorialTank", 1.4F},
                      WaveCase{5, 5, 1, "TutorialGrunt", 1.5F}, WaveCase{6, 6, 2, "TutorialRunner", 1.6F},
                      WaveCase{7, 7, 1, "TutorialGrunt", 1.7F}, WaveCase{8, 8, 1, "TutorialRunner", 1.8F},
                      WaveCase{9, 17, 1, "TutorialRunner", 1.9F}, WaveCase{10, 20, 2, "TutorialGrunt", 2.0F},
                      WaveCase{11, 3, 0.5F, "TutorialRunner", 2.1F}),
    [](const ::testing::TestParamInfo<WaveCase>& info) { return "Wave" + std::to_string(info.param.wave); });

TEST_F(TutorialSpawner, FirstFrameStartsWaveOneAtTheFirstChildUnderTheHolder) {
    Step(*engine, 1, kFrame);

    const std::vector<engine::GameObject*> enemies = Enemies();
    ASSERT_EQ(enemies.size(), 1U);
    engine::GameObject* holder = engine->GetScene().FindObjectByName("EnemyHolder");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(enemies[0]->Parent(), holder);
    EXPECT_FLOAT_EQ(enemies[0]->Position().x, 6);
    EXPECT_FLOAT_EQ(enemies[0]->Position().y, 2);
    EXPECT_FLOAT_EQ(enemies[0]->Rotation(), 90);
    // The total comes first in the wave label.
    EXPECT_EQ(testsupport::Get<engine::Text>(*engine, "HUD/Wave").GetText(), "Wave 10/1");
}

TEST_F(TutorialSpawner, UsesAnExistingHolder) {
    // Created before the first frame, so it is already there when the spawner needs a holder.
    engine::GameObject& existing = engine->GetScene().CreateObject("EnemyHolder");
    Step(*engine, 1, kFrame);

    ASSERT_EQ(Enemies().size(), 1U);
    EXPECT_EQ(Enemies()[0]->Parent(), &existing);
    EXPECT_EQ(engine->GetScene().FindAllByName("EnemyHolder").size(), 1U);
}

TEST_F(TutorialSpawner, SwitchedOffItStartsNothing) {
    Spawner().SetCanSpawnable(false);
    EXPECT_FALSE(Spawner().GetCanSpawnable());
    Step(*engine, 20, kFrame);

    EXPECT_TRUE(Enemies().empty());
    EXPECT_EQ(SpawnerInt("currentWave"), 0);
    // The scene has no holder of its own; it appears only once a wave starts.
    EXPECT_EQ(engine->GetScene().FindObjectByName("EnemyHolder"), nullptr);
}

TEST_F(TutorialSpawner, NextWaveStartsOneFrameAfterTheSceneEmpties) {
    Step(*engine, 1, kFrame);
    KillAll();
    Step(*engine, 1, kFrame);  // the kill takes effect at the end of this frame
    Step(*engine, 1, kFrame);  // no enemy: the next wave is armed
    EXPECT_EQ(SpawnerInt("currentWave"), 1);
    Step(*engine, 1, kFrame);
    EXPECT_EQ(SpawnerInt("currentWave"), 2);
    // Wave 2 has two grunts, and the first comes in the very frame the wave starts; the second is
    // still a second away.
    EXPECT_EQ(CountNamed("TutorialGrunt"), 1);
}

TEST_F(TutorialSpawner, AnEarlierWaveGoesOnWithTheNewWavesCountAndIntervalButItsOwnTemplate) {
    // Wave 6: six runners two seconds apart. Killing the first lets wave 7 (seven grunts, one second
    // apart) start alongside it.
    SetField(*engine, Spawner(), "currentWave", 5);
    Step(*engine, 1, kFrame);
    ASSERT_EQ(CountNamed("TutorialRunner"), 1);
    KillAll();
    // These three frames remove the runner, arm the next wave and start wave 7. That takes 1.5
    // seconds, less than the 2 seconds the wave 6 sequence is waiting, so it wakes with wave 7
    // already current.
    Step(*engine, 3, kFrame);
    ASSERT_EQ(SpawnerInt("currentWave"), 7);

    Step(*engine, 60, kFrame);

    EXPECT_EQ(CountNamed("TutorialGrunt"), 7);
    // The wave 6 sequence spawned one runner, then six more under wave 7's count.
    EXPECT_EQ(CountNamed("TutorialRunner"), 6);
    // Enemies remain standing throughout, so no wave 8 begins.
    EXPECT_EQ(SpawnerInt("currentWave"), 7);
}

TEST_F(TutorialSpawner, ClearingTheLastWaveShowsTheWinAtOnceStoresCompletionAndStopsTheGame) {
    auto& placement = testsupport::Get<game::UIManager>(*engine, "Cursor");
    // Switched on first, so that finding it off after the win shows that the completion changed
    // it.
    placement.SetHelpLevelPanelIsActive(true);
    for (int wave = 1; wave <= 10; ++wave) {
        StepUntilWaveSpawned(wave);
        ASSERT_FALSE(HasFatalFailure());
        // Checked before the kill, so in wave 10 too it shows that spawning the last enemy is not
        // enough to win.
        ASSERT_FALSE(WinShown()) << "wave " << wave;
        KillAll();
    }
    // One frame removes the last enemies and one arms the next start; the completion comes in the
    // third, where a further wave would have begun.
    Step(*engine, 2, kFrame);
    EXPECT_FALSE(WinShown());
    Step(*engine, 1, kFrame);

    EXPECT_TRUE(WinShown());
    EXPECT_EQ(engine->GetTime().TimeScale(), 0);
    EXPECT_FALSE(placement.getHelpUIisActive());
    EXPECT_EQ(SpawnerInt("currentWave"), 10);
    // A second Prefs opened on the same directory reads what was really stored, while the engine
    // is still running, so the state cannot have been left for shutdown to write.
    const engine::Prefs saved(dataDir, [](const std::string&) {});
    EXPECT_EQ(saved.GetString("HelpLevelState"), "HelpLevelIsComp");

    // The completion comes back while the win screen is up and leaves the same state.
    Step(*engine, 10, kFrame);
    EXPECT_TRUE(WinShown());
    EXPECT_TRUE(Enemies().empty());
    EXPECT_EQ(engine->GetTime().TimeScale(), 0);
    EXPECT_EQ(engine->GetPrefs().GetString("HelpLevelState"), "HelpLevelIsComp");
}

TEST_F(TutorialSpawner, WithNoWavesTheFirstStartCompletes) {
    SetField(*engine, Spawner(), "maxWave", 0);
    // The very first start needs no arming frame, so a single step reaches the completion, with
    // wave 0 already equal to the total of 0.
    Step(*engine, 1, kFrame);

    EXPECT_TRUE(WinShown());
    EXPECT_TRUE(Enemies().empty());
    EXPECT_EQ(engine->GetTime().TimeScale(), 0);
    EXPECT_EQ(engine->GetPrefs().GetString("HelpLevelState"), "HelpLevelIsComp");
}

}  // namespace
