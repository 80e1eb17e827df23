// The fire turret: turns its barrel towards the chosen enemy at a limited speed (over the top when the
// enemy crosses above it) and, once aligned, spawns a fire stream glued to the muzzle.
#pragma once

#include "defenders/ProjectileHolder.h"
#include "defenders/Targeting.h"
#include "platform/content/TypeBuilderFwd.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Template.h"

#include <cstdint>
#include <vector>

namespace game {

class Enemy;

class RotatebleDefender final : public engine::Component {
public:
    static constexpr const char* PROJECTILE_HOLDER_NAME = kProjectileHolderName;

    static void Reflect(engine::TypeBuilder<RotatebleDefender>& type);

    // A range contact: choose the target from the scene's enemies and act on it.
    void UpdateTarget();
    void RotationalMove(Enemy* enemy);
    void DestroyProjectile() { game::DestroyProjectile(GetScene(), projectiles); }
    bool GetCanCreateNewProjectile() const { return canCreateNewProjectile; }
    void SetCanCreateNewProjectile(bool state) { canCreateNewProjectile = state; }

    void Start() override;
    void Update() override;

    // Authored with the template.
    engine::Ref<engine::GameObject> gunPlace;
    engine::TemplateRef projectile;
    float angularSpeed = 170;

private:
    void CountingFire();
    void InstantiateStableProjectile(engine::GameObject* gun);
    void CreateProjectileHolder() { game::CreateProjectileHolder(GetScene(), projectileHolder); }

    // Working state, with its creation defaults.
    float oldAngle = 0;
    bool eksiYukseksendenArtiYukseksene = false;
    bool artiYukseksendenEksiYukseksene = false;
    bool canSelectNewEnemy = true;
    bool canCreateNewProjectile = false;
    PathPoints transformPaths;
    engine::Ref<Enemy> detectedEnemy;
    engine::Ref<engine::GameObject> projectiles;
    engine::Ref<engine::GameObject> projectileHolder;
    // The target chosen at the first contact of the current physics step.
    TargetChoice choice;
    // The bearing last worked out and the offsets it was worked out for: every range contact of a step
    // turns the barrel again, towards a target that stands where it stood.
    struct Bearing {
        bool known = false;
        std::uint32_t dxBits = 0;  // the offsets' bits: a zero's sign reaches the angle
        std::uint32_t dyBits = 0;
        float degrees = 0;
    };
    Bearing bearing;
};

}  // namespace game
