// Waves, their spawn sequence and the win delay after the last one.
#include "battle/AttackerSpawner.h"

#include "battle/Enemy.h"
#include "battle/MakeCrossRoads.h"
#include "battle/WaveStarter.h"
#include "level/UIEnvironment.h"
#include "platform/content/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

#include <cstdint>

namespace game {

namespace {

// Compared with a sum of frame times that RunWinDelay adds to once per call. The wave starter
// calls it in every second frame at most, so at a steady frame rate about three seconds of game
// time pass.
constexpr float kWinScreenDelay = 1.5F;

// Entry wave - 1 of a per-wave list, or the fallback when the level's table is too short.
template <class T>
T EntryOf(const std::vector<T>& list, int wave, T fallback) {
    // Waves count from 1, so wave 1 reads entry 0. With three entries, wave 4 gives index 3 and
    // takes the fallback, and so does wave 0 with index -1.
    const int index = wave - 1;
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)]
                                                               : fallback;
}

}  // namespace

void AttackerSpawner::Reflect(engine::TypeBuilder<AttackerSpawner>& type) {
    type.Field("canSpawnable", &AttackerSpawner::canSpawnable)
        .Field("addHealthEnemyAsPercent", &AttackerSpawner::addHealthEnemyAsPercent)
        .Field("enemiesPerWave", &AttackerSpawner::enemiesPerWave)
        .Field("countOfEnemyPerWave", &AttackerSpawner::countOfEnemyPerWave)
        .Field("spawnTimes", &AttackerSpawner::spawnTimes)
        .Field("jumpStartPathIndex", &AttackerSpawner::jumpStartPathIndex)
        .Field("jumpEndPathIndex", &AttackerSpawner::jumpEndPathIndex)
        .Field("isCanSpawnFirstPath", &AttackerSpawner::isCanSpawnFirstPath)
        .Field("isCanSpawnSecondPath", &AttackerSpawner::isCanSpawnSecondPath)
        .Field("enemiesSecondPerWave", &AttackerSpawner::enemiesSecondPerWave)
        .Field("countOfEnemySecondPerWave", &AttackerSpawner::countOfEnemySecondPerWave)
        .Field("spawnTimesSecond", &AttackerSpawner::spawnTimesSecond)
        .Field("spawnPlaceIndex", &AttackerSpawner::spawnPlaceIndex)
        .State("uiEnvironment", &AttackerSpawner::uiEnvironment)
        .State("enemyHolder", &AttackerSpawner::enemyHolder)
        .State("selectedEnemy", &AttackerSpawner::selectedEnemy)
        .State("selectedSecondEnemy", &AttackerSpawner::selectedSecondEnemy)
        .State("currentWave", &AttackerSpawner::currentWave)
        .State("maxWave", &AttackerSpawner::maxWave)
        .State("numberOfEnemyForNowWave", &AttackerSpawner::numberOfEnemyForNowWave)
        .State("numberOfSecondEnemyForNowWave", &AttackerSpawner::numberOfSecondEnemyForNowWave)
        .State("spawnTimeForNowWave", &AttackerSpawner::spawnTimeForNowWave)
        .State("spawnSecondTimeForNowWave", &AttackerSpawner::spawnSecondTimeForNowWave)
        .State("winOrLoseScreenTimer", &AttackerSpawner::winOrLoseScreenTimer)
        .State("canCreateNextWave", &AttackerSpawner::canCreateNextWave)
        .Op("SetCanSpawnable", &AttackerSpawner::SetCanSpawnable);
}

void AttackerSpawner::Start() {
    // The first path's list alone sets the number of waves. If it is empty there are zero waves,
    // and the first sequence goes straight to the win delay, whatever the second path's lists
    // hold.
    maxWave = static_cast<int>(enemiesPerWave.size());
    if (auto* ui = GetScene().FindFirst<UIEnvironment>()) {
        uiEnvironment = &ui->Object();
    }
}

void AttackerSpawner::Update() {
    // Switching the spawner off holds back new waves and the win countdown. A sequence already
    // waiting does not read this flag.
    if (!canSpawnable) {
        return;
    }
    if (!enemiesPerWave.empty()) {
        // The holder has to exist before a sequence runs, because PrepareSpawnedEnemy puts each
        // enemy under it.
        CreateEnemyHolder();
    }
    // The flag goes in by reference: the starter clears it after starting a sequence and sets it
    // again once no active enemy is found.
    StepWaveStarter(GetScene(), canCreateNextWave, [this] { StartSequence(InstantiateEnemy()); });
}

void AttackerSpawner::CreateEnemyHolder() {
    enemyHolder = &GetScene().FindOrCreateObject(ENEMY_HOLDER_NAME);
}

void AttackerSpawner::InstantiateEnemiesAndAttributes(int wave) {
    // The three lists are read separately, so one that is too short affects only its own value: no
    // wait, no enemies, or an empty template for which SpawnEnemy returns nullptr.
    spawnTimeForNowWave = EntryOf(spawnTimes, wave, 0.0F);
    numberOfEnemyForNowWave = EntryOf(countOfEnemyPerWave, wave, 0);
    selectedEnemy = EntryOf(enemiesPerWave, wave, engine::TemplateRef());
}

void AttackerSpawner::InstantiateSecondEnemiesAndAttributes(int wave) {
    spawnSecondTimeForNowWave = EntryOf(spawnTimesSecond, wave, 0.0F);
    numberOfSecondEnemyForNowWave = EntryOf(countOfEnemySecondPerWave, wave, 0);
    selectedSecondEnemy = EntryOf(enemiesSecondPerWave, wave, engine::TemplateRef());
}

engine::Sequence AttackerSpawner::InstantiateEnemy() {
    // Reached when another wave is asked for after the last one. Such a call spawns nothing and
    // only moves the win countdown one step on.
    if (currentWave == maxWave) {
        RunWinDelay();
        co_return;
    }

    // Raised before the tables are read, since they are looked up by a wave number that starts at
    // 1. The first call turns 0 into 1.
    ++currentWave;
    if (UIEnvironment* ui = FindUIEnvironment()) {
        ui->SetWaveText(maxWave, currentWave);
    }

    InstantiateEnemiesAndAttributes(currentWave);
    // A wave without an entry counts as closed for this path. The explicit char lets the plain 0
    // serve as the fallback.
    if (EntryOf<char>(isCanSpawnFirstPath, currentWave, 0) != 0) {
        for (int i = 0; i < numberOfEnemyForNowWave; ++i) {
            if (Enemy* enemy = SpawnEnemy(selectedEnemy, Object().Child(0))) {
                // Only first-path enemies get the jump; those of the second path keep their own
                // defaults, which match no node. The spawner's default of -2 is just as inert, as
                // -2 + 1 is not a node index.
                enemy->SetJumpPathsBetweenIndexes(jumpStartPathIndex, jumpEndPathIndex);
                PrepareSpawnedEnemy(*enemy);
            }
            // The wait also follows the last enemy. Three enemies at 2 seconds appear at about 0,
            // 2 and 4, and the second path opens at about 6.
            co_await engine::Wait{spawnTimeForNowWave};
        }
    }

    if (EntryOf<char>(isCanSpawnSecondPath, currentWave, 0) == 0) {
        co_return;
    }
    InstantiateSecondEnemiesAndAttributes(currentWave);
    if (!selectedSecondEnemy) {
        co_return;
    }
    for (int i = 0; i < numberOfSecondEnemyForNowWave; ++i) {
        const engine::GameObject* place =
            spawnPlaceIndex >= 0 ? Object().Child(static_cast<std::size_t>(spawnPlaceIndex)) : nullptr;
        if (Enemy* enemy = SpawnEnemy(selectedSecondEnemy, place)) {
            // The same number picks the spawner's child to appear at and the path node to walk to
            // first, so the two orders have to match.
            enemy->SetSpawnPoint(spawnPlaceIndex);
            PrepareSpawnedEnemy(*enemy);
        }
        co_await engine::Wait{spawnSecondTimeForNowWave};
    }
}

void AttackerSpawner::RunWinDelay() {
    // Below the delay a call only adds its frame time; the call that finds the sum at 1.5 or more
    // shows the win screen and stops game time. The sum goes back to zero there, so the screen
    // cannot show again before a full new delay has been counted.
    if (winOrLoseScreenTimer >= kWinScreenDelay) {
        canCreateNextWave = false;
        winOrLoseScreenTimer = 0;
        if (UIEnvironment* ui = FindUIEnvironment()) {
            ui->CallWinScreen();
            ui->SetAudioMute(true);
        }
        GetEngine().GetTime().SetTimeScale(0);
    } else {
        winOrLoseScreenTimer += GetTime().DeltaTime();
    }
}

Enemy* AttackerSpawner::SpawnEnemy(const engine::TemplateRef& enemyTemplate,
                                   const engine::GameObject* place) {
    if (!enemyTemplate) {
        return nullptr;
    }
    // A spawn place missing from the level falls back to the spawner itself.
    const engine::GameObject* first = Object().Child(0);
    const engine::GameObject& at = place != nullptr ? *place : Object();
    // The rotation comes from the first child even when the enemy appears at another place;
    // without children the spawner's own rotation is used.
    const float rotation = first != nullptr ? first->Rotation() : Object().Rotation();
    engine::GameObject& spawned = GetScene().Instantiate(*enemyTemplate.Get(), at.Position(), rotation);
    return spawned.GetComponent<Enemy>();
}

// The bonus grows with the wave reached at the moment of spawning: 10 percent in wave 3 gives 30,
// which raises a start health of 50 to 65. The fork is optional, and without a MakeCrossRoads
// beside the spawner the enemy keeps its inert crossroad defaults.
void AttackerSpawner::PrepareSpawnedEnemy(Enemy& enemy) {
    // Multiplied as whole numbers first, as the wave table's percentage is, wide enough for any of them.
    enemy.AddHealthAsPercent(
        static_cast<float>(static_cast<std::int64_t>(addHealthEnemyAsPercent) * currentWave));
    if (auto* crossRoads = Object().GetComponent<MakeCrossRoads>()) {
        crossRoads->CrossRoadsAlgorithm(enemy);
    }
    enemy.Object().SetParent(enemyHolder.Get(), true);
}

UIEnvironment* AttackerSpawner::FindUIEnvironment() const {
    engine::GameObject* object = uiEnvironment.Get();
    return object != nullptr ? object->GetComponent<UIEnvironment>() : nullptr;
}

}  // namespace game
