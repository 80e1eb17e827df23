// The level's wave spawner: holds the wave table, releases the waves one after another (each by a timed
// sequence that spawns the first path's enemies, then the second path's), starts the next wave as soon
// as no enemy is left, and after the last wave shows the win screen.
#pragma once

#include "platform/content/TypeBuilderFwd.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Template.h"
#include "platform/time/Sequence.h"

#include <vector>

namespace game {

class Enemy;
class UIEnvironment;

class AttackerSpawner final : public engine::Component {
public:
    static constexpr const char* ENEMY_HOLDER_NAME = "EnemyHolder";

    static void Reflect(engine::TypeBuilder<AttackerSpawner>& type);

    void SetCanSpawnable(bool state) { canSpawnable = state; }
    int GetSpawnPlaceIndex() const { return spawnPlaceIndex; }

    void Start() override;
    void Update() override;

    // Authored in the level scene.
    bool canSpawnable = true;
    int addHealthEnemyAsPercent = 0;
    std::vector<engine::TemplateRef> enemiesPerWave;
    std::vector<int> countOfEnemyPerWave;
    std::vector<float> spawnTimes;
    int jumpStartPathIndex = -2;
    int jumpEndPathIndex = -2;
    engine::BoolList isCanSpawnFirstPath;
    engine::BoolList isCanSpawnSecondPath;
    std::vector<engine::TemplateRef> enemiesSecondPerWave;
    std::vector<int> countOfEnemySecondPerWave;
    std::vector<float> spawnTimesSecond;
    int spawnPlaceIndex = -1;

private:
    void CreateEnemyHolder();
    // The spawn sequence: it reads the spawner's per-wave fields afresh at every step, so a newer wave
    // started while it waits changes what it spawns next.
    engine::Sequence InstantiateEnemy();
    void InstantiateEnemiesAndAttributes(int wave);
    void InstantiateSecondEnemiesAndAttributes(int wave);
    void RunWinDelay();
    // Spawns one enemy at place with the rotation of the first spawn place; nullptr when it cannot.
    Enemy* SpawnEnemy(const engine::TemplateRef& enemyTemplate, const engine::GameObject* place);
    void PrepareSpawnedEnemy(Enemy& enemy);
    UIEnvironment* FindUIEnvironment() const;

    // Working state, with its creation defaults.
    engine::Ref<engine::GameObject> uiEnvironment;
    engine::Ref<engine::GameObject> enemyHolder;
    engine::TemplateRef selectedEnemy;
    engine::TemplateRef selectedSecondEnemy;
    int currentWave = 0;
    int maxWave = 0;
    int numberOfEnemyForNowWave = 0;
    int numberOfSecondEnemyForNowWave = 0;
    float spawnTimeForNowWave = 0;
    float spawnSecondTimeForNowWave = 0;
    float winOrLoseScreenTimer = 0;
    bool canCreateNextWave = true;
};

}  // namespace game
