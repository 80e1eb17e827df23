// The drone flies along the straight line to its enemy whatever its heading; its turn is only for the
// look. Its speed and its blast damage come from the Projectile beside it.
#include "defenders/KamikazeProjectile.h"

#include "battle/Enemy.h"
#include "defenders/Projectile.h"
#include "platform/anim/Animator.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Math.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

#include <cmath>

namespace game {

namespace {

// Measured on each axis apart, so the reach is a square: gaps of 0.5 and 0.55 count as reached
// though the straight distance is about 0.74.
constexpr float kExplodeReach = 0.6F;
constexpr float kTurnSpeed = 100;  // degrees per second
constexpr float kBlastLifetime = 1.2F;

}  // namespace

void KamikazeProjectile::Reflect(engine::TypeBuilder<KamikazeProjectile>& type) {
    type.State("projectile", &KamikazeProjectile::projectile)
        .State("selectedEnemy", &KamikazeProjectile::selectedEnemy)
        .Op("EnableColliderAndDestroy", &KamikazeProjectile::EnableColliderAndDestroy)
        .Op("DisableCollider", &KamikazeProjectile::DisableCollider);
}

// A null enemy is accepted: both the reach check and the flight then do nothing.
void KamikazeProjectile::AttachAnEnemy(Enemy* enemy) {
    selectedEnemy = enemy;
}

void KamikazeProjectile::EnableColliderAndDestroy() {
    if (auto* blast = Object().GetComponent<engine::CircleCollider2D>()) {
        blast->SetEnabled(true);
    }
    // The delay leaves the blast collider in play for 1.2 seconds unless DisableCollider ends it
    // sooner. The removal is asked for even when there is no collider.
    GetScene().Destroy(&Object(), kBlastLifetime);
}

void KamikazeProjectile::DisableCollider() {
    if (auto* blast = Object().GetComponent<engine::CircleCollider2D>()) {
        blast->SetEnabled(false);
    }
}

void KamikazeProjectile::Start() {
    // Looked up once; without a Projectile on the same object there is no speed, and GoToTarget
    // leaves the drone where it is.
    projectile = Object().GetComponent<Projectile>();
}

void KamikazeProjectile::Update() {
    // The reach is tested on the position left by the previous frame's move. Setting the flag does
    // not stop the flight, so the drone keeps following its enemy while it explodes.
    CheckProjectileReachedToTarget();
    GoToTarget();
}

void KamikazeProjectile::CheckProjectileReachedToTarget() {
    const Enemy* enemy = selectedEnemy.Get();
    if (enemy == nullptr) {
        return;
    }
    const engine::Vec3 target = enemy->Object().Position();
    const engine::Vec3 self = Object().Position();
    if (std::fabs(target.x - self.x) <= kExplodeReach && std::fabs(target.y - self.y) <= kExplodeReach) {
        if (auto* animator = Object().GetComponent<engine::Animator>()) {
            // Set again on every frame within reach, and not cleared in this class.
            animator->SetBool("makeExplosion", true);
        }
    }
}

void KamikazeProjectile::GoToTarget() {
    const Enemy* enemy = selectedEnemy.Get();
    const Projectile* values = projectile.Get();
    if (enemy == nullptr || values == nullptr) {
        return;
    }
    engine::GameObject& self = Object();
    const float deltaTime = GetTime().DeltaTime();
    const float speed = values->GetProjectileSpeed();
    const engine::Vec2 target = enemy->Object().Position().XY();
    // The holder stays at the world origin, so the local position is the world one.
    const engine::Vec2 direction = (target - self.LocalPosition().XY()).Normalized();
    const engine::Vec2 heading = target - self.Position().XY();
    // The turn is limited by time, so a half turn takes 1.8 seconds, during which the drone may
    // fly partly sideways or backwards.
    self.SetRotation(engine::math::RotateTowardsAngle(self.Rotation(), engine::math::LookAngle(heading),
                                                      kTurnSpeed * deltaTime));
    // Speed times frame time makes the pace independent of the frame rate: speed 8 over 0.02
    // seconds moves 0.16. The step is not shortened near the enemy, but the direction is worked
    // out afresh each frame.
    const engine::Vec2 at = self.Position().XY() + direction * (speed * deltaTime);
    self.SetPosition(engine::Vec3(at, 0));
}

}  // namespace game
