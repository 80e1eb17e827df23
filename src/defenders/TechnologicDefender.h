// The drone launcher: unlimited range; every frame it aims its one drone at the enemy the player
// tapped, or at one it picks along the road, and launches a new drone at the pace of its attack
// animation.
#pragma once

#include "defenders/ProjectileHolder.h"
#include "defenders/Targeting.h"
#include "platform/anim/Animator.h"
#include "platform/content/TypeBuilderFwd.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Template.h"

#include <vector>

namespace game {

class Enemy;
class FrameEnemies;

class TechnologicDefender final : public engine::Component {
public:
    static constexpr const char* PROJECTILE_HOLDER_NAME = kProjectileHolderName;

    static void Reflect(engine::TypeBuilder<TechnologicDefender>& type);

    // Called by the attack animation at the launch moment.
    void SetCanCreateProjectile() { canCreateProjectile = true; }
    void DestroyProjectile() { game::DestroyProjectile(GetScene(), projectiles); }

    void Start() override;
    void Update() override;

    // Authored with the template.
    engine::TemplateRef projectile;

private:
    void ManualTargetDetection(const std::vector<Enemy*>& enemies);
    void SelectTappedEnemy(const std::vector<Enemy*>& enemies);
    void AutomaticTargetDetection(const std::vector<Enemy*>& enemies);
    void InstantiateKamikazeProjectile(Enemy* target);
    void CreateProjectileHolder() { game::CreateProjectileHolder(GetScene(), projectileHolder); }

    // Working state, with its creation defaults.
    PathPoints transformPaths;
    engine::Ref<Enemy> detectedEnemy;
    engine::Ref<Enemy> selectedEnemy;
    engine::Ref<engine::GameObject> projectiles;
    engine::Ref<engine::GameObject> projectileHolder;
    engine::Vec2 touchedArea;
    engine::Ref<engine::Animator> animator;
    bool canSelectNewEnemy = true;
    bool canCreateProjectile = false;
    bool canActiveManuelDetection = false;
    // The frame's copy of the enemy list the pads share, found once: the engine keeps it while it runs.
    FrameEnemies* sharedEnemies = nullptr;
};

}  // namespace game
