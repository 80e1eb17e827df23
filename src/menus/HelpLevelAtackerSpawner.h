// The tutorial's wave spawner: ten waves built in, one spawn place (the first child), a fixed 10 % more
// health per wave number, and on completion the win screen at once with the tutorial stored as done.
// The help pages switch it on and off to open their short spawning windows.
#pragma once

#include "platform/content/TypeBuilderFwd.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Template.h"
#include "platform/time/Sequence.h"

#include <vector>

namespace game {

class UIEnvironment;

class HelpLevelAtackerSpawner final : public engine::Component {
public:
    static constexpr const char* ENEMY_HOLDER_NAME = "EnemyHolder";

    static void Reflect(engine::TypeBuilder<HelpLevelAtackerSpawner>& type);

    void SetCanSpawnable(bool state) { canSpawnable = state; }
    bool GetCanSpawnable() const { return canSpawnable; }

    void Start() override;
    void Update() override;

    // Authored in the tutorial scene; elements 0, 1 and 2 are used.
    std::vector<engine::TemplateRef> enemies;
    int maxWave = 0;

private:
    void CreateEnemyHolder();
    engine::Sequence InstantiateEnemy();
    // The count, interval and template of a wave from the built-in table.
    void LoadWave(int wave, engine::TemplateRef& selectedEnemy);
    void CompleteHelpLevel();

    // Working state, with its creation defaults.
    bool canSpawnable = true;
    float spawnTime = 0;
    int numberOfEnemyPerWave = 0;
    engine::Ref<UIEnvironment> uiEnvironment;
    engine::Ref<engine::GameObject> enemyHolder;
    int currentWave = 0;
    bool canCreateNextWave = true;
    bool completionSaved = false;
};

}  // namespace game
