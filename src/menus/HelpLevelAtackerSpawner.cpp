/*
 * Runs the tutorial's waves. While spawning is switched on, Update keeps the enemy holder in place
 * and hands StepWaveStarter a callback that starts one InstantiateEnemy sequence. Each sequence
 * raises currentWave, loads that wave's count, interval and template, and places the enemies one
 * wait apart. Once currentWave has reached maxWave, the next sequence ends the tutorial instead.
 * Switching spawning off holds back new sequences but does not stop one that is running.
 */
#include "menus/HelpLevelAtackerSpawner.h"

#include "battle/Enemy.h"
#include "battle/WaveStarter.h"
#include "game/PrefKeys.h"
#include "level/UIEnvironment.h"
#include "placement/UIManager.h"
#include "platform/content/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

#include <array>
#include <cstddef>

namespace game {

namespace {

// templateIndex counts from 0 into the enemies list authored in the scene.
struct WaveRow {
    int enemyCount;
    float secondsBetweenSpawns;
    std::size_t templateIndex;
};

// Waves 1 to 10; later waves keep the last count and interval with the second template.
constexpr std::array<WaveRow, 10> kWaves = {{
    {1, 1, 1},
    {2, 1, 0},
    {2, 1, 1},
    {3, 1, 2},
    {5, 1, 0},
    {6, 2, 1},
    {7, 1, 0},
    {8, 1, 1},
    {17, 1, 1},
    {20, 2, 0},
}};
constexpr std::size_t kLaterWaveTemplate = 1;
constexpr float kHealthPercentPerWave = 10;

}  // namespace

void HelpLevelAtackerSpawner::Reflect(engine::TypeBuilder<HelpLevelAtackerSpawner>& type) {
    type.Field("enemies", &HelpLevelAtackerSpawner::enemies)
        .State("canSpawnable", &HelpLevelAtackerSpawner::canSpawnable)
        .State("spawnTime", &HelpLevelAtackerSpawner::spawnTime)
        .State("numberOfEnemyPerWave", &HelpLevelAtackerSpawner::numberOfEnemyPerWave)
        .Field("maxWave", &HelpLevelAtackerSpawner::maxWave)
        .State("uiEnvironment", &HelpLevelAtackerSpawner::uiEnvironment)
        .State("enemyHolder", &HelpLevelAtackerSpawner::enemyHolder)
        .State("currentWave", &HelpLevelAtackerSpawner::currentWave)
        .State("canCreateNextWave", &HelpLevelAtackerSpawner::canCreateNextWave);
}

void HelpLevelAtackerSpawner::Start() {
    uiEnvironment = GetScene().FindFirst<UIEnvironment>();
}

void HelpLevelAtackerSpawner::Update() {
    if (!canSpawnable) {
        return;
    }
    // Looked up again in each spawning frame, so a holder that has gone is replaced before the
    // next wave starts. With no templates there is nothing to hold.
    if (!enemies.empty()) {
        CreateEnemyHolder();
    }
    StepWaveStarter(GetScene(), canCreateNextWave, [this] { StartSequence(InstantiateEnemy()); });
}

void HelpLevelAtackerSpawner::CreateEnemyHolder() {
    enemyHolder = &GetScene().FindOrCreateObject(ENEMY_HOLDER_NAME);
}

// A wave past the table leaves the count and interval as they are: after wave 10, wave 11 again
// spawns 20 enemies two seconds apart, but from template 1 instead of 0.
void HelpLevelAtackerSpawner::LoadWave(int wave, engine::TemplateRef& selectedEnemy) {
    std::size_t templateIndex = kLaterWaveTemplate;
    if (wave >= 1 && wave <= static_cast<int>(kWaves.size())) {
        const WaveRow& row = kWaves[static_cast<std::size_t>(wave - 1)];
        numberOfEnemyPerWave = row.enemyCount;
        spawnTime = row.secondsBetweenSpawns;
        templateIndex = row.templateIndex;
    }
    // An index past the authored list gives an empty reference, which the caller takes as a wave
    // without enemies.
    selectedEnemy = templateIndex < enemies.size() ? enemies[templateIndex] : engine::TemplateRef();
}

engine::Sequence HelpLevelAtackerSpawner::InstantiateEnemy() {
    // Checked before the increment: with maxWave 3, three calls start waves 1 to 3 and the fourth
    // completes the tutorial.
    if (currentWave == maxWave) {
        CompleteHelpLevel();
        co_return;
    }
    // The template belongs to this sequence; the count and the interval are the spawner's and are read
    // afresh at every step, so a wave started alongside this one changes them.
    engine::TemplateRef selectedEnemy;
    ++currentWave;
    if (UIEnvironment* ui = uiEnvironment.Get()) {
        ui->SetWaveText(maxWave, currentWave);
    }
    LoadWave(currentWave, selectedEnemy);
    if (!selectedEnemy) {
        co_return;
    }
    for (int spawned = 0; spawned < numberOfEnemyPerWave; ++spawned) {
        const engine::GameObject* spawnPlace = Object().Child(0);
        if (spawnPlace == nullptr) {
            spawnPlace = &Object();
        }
        engine::GameObject& copy =
            GetScene().Instantiate(*selectedEnemy.Get(), spawnPlace->Position(), spawnPlace->Rotation());
        if (auto* enemy = copy.GetComponent<Enemy>()) {
            // Raises the copy's own health, so the rise does not compound from wave to wave: 100
            // becomes 110 in wave 1 and 200 in wave 10. currentHealth must follow, or the enemy
            // would start below its new full health.
            enemy->startHealth *= 1.0F + static_cast<float>(currentWave) * kHealthPercentPerWave / 100.0F;
            enemy->currentHealth = enemy->startHealth;
        }
        if (engine::GameObject* holder = enemyHolder.Get()) {
            copy.SetParent(holder, true);
        }
        co_await engine::Wait{spawnTime};
    }
}

void HelpLevelAtackerSpawner::CompleteHelpLevel() {
    canCreateNextWave = false;
    if (UIEnvironment* ui = uiEnvironment.Get()) {
        ui->CallWinScreen();
        ui->SetAudioMute(true);
    }
    if (auto* uiManager = GetScene().FindFirst<UIManager>()) {
        uiManager->SetHelpLevelPanelIsActive(false);
    }
    // This step comes back every second frame while the win screen stays up; once the completion is on
    // the disk it need not be written and synced again thirty times a second.
    engine::Prefs& prefs = GetEngine().GetPrefs();
    // A failed Save leaves completionSaved false, so the next call tries again; a changed stored
    // value also causes a new write.
    if (!completionSaved || prefs.GetString(HELP_LEVEL_STATE_NAME) != HELP_LEVEL_ISCOMPLETED_NAME) {
        prefs.SetString(HELP_LEVEL_STATE_NAME, HELP_LEVEL_ISCOMPLETED_NAME);
        completionSaved = prefs.Save();
    }
    GetEngine().GetTime().SetTimeScale(0);
}

}  // namespace game
