// The drone's flight: every frame it turns its nose towards its enemy and flies straight at it, and
// close to the enemy it starts its explosion, whose animation switches the blast area on and removes
// the drone.
#pragma once

#include "platform/content/TypeBuilderFwd.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace game {

class Enemy;
class Projectile;

class KamikazeProjectile final : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<KamikazeProjectile>& type);

    void AttachAnEnemy(Enemy* enemy);
    // Called by the explosion animation.
    void EnableColliderAndDestroy();
    void DisableCollider();

    void Start() override;
    void Update() override;

private:
    void CheckProjectileReachedToTarget();
    void GoToTarget();

    // Working state, with its creation defaults.
    engine::Ref<Projectile> projectile;
    engine::Ref<Enemy> selectedEnemy;
};

}  // namespace game
