// Every projectile: the fire stream glued to its gun, the toxic cloud above or below its tower, the
// decelerator shell flying to where its target stood, the kamikaze drone. It holds the damage and effect
// values enemies read on contact, deals the stream's and the cloud's continuous damage, moves them, and
// removes projectiles that lost contact or have nothing left to hit. Its kind is told by the kind tag of
// its name.
#pragma once

#include "platform/anim/Animator.h"
#include "platform/content/TypeBuilderFwd.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace game {

class Enemy;

class Projectile final : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<Projectile>& type);

    void attachEnemyToFollow(engine::GameObject* gunPlace);
    void setNeededInfoForToxicProjectile(engine::GameObject* tower, Enemy* target);
    void InformEnemyPositionForDeceProjectile(engine::Vec2 position);
    void setCanDestroyObject(bool state) { canDestroyObject = state; }
    bool getCanDestroyObject() const { return canDestroyObject; }
    void SetProjectileSpeed(float value) { speed = value; }
    float GetProjectileSpeed() const { return speed; }

    float getToxicSmokeDamage() const { return toxicSmokeDamage; }
    float getDeceProjectileDamage() const { return deceleratorDamage; }
    float GetKamikazeProjectileDamage() const { return kamikazeDamage; }
    float getToxicEffectDestroyTime() const { return toxicEffectDestroyTime; }
    float getSlowDownTime() const { return enemySlowDownTime; }
    float getSlowDownRate() const { return enemySlowDownRate; }

    // Called by the shell's explosion animation when it ends.
    void DestroyDeceProjectile();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerStay2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(const engine::TriggerExit2D& exit) override;

    // Authored with the template.
    float fireDamage = 0;
    float toxicSmokeDamage = 0;
    float deceleratorDamage = 0;
    float kamikazeDamage = 0;
    float toxicEffectDestroyTime = 0;
    float enemySlowDownTime = 0;
    float enemySlowDownRate = 0;
    float speed = 8;

private:
    // The four projectiles this component serves.
    enum class Kind { FireStream, ToxicCloud, DeceleratorShell, Drone };

    static Kind KindOf(const engine::GameObject& object);
    void MoveUnstableProjectile();
    void MoveStableProjectile();

    // Working state, with its creation defaults.
    engine::Ref<engine::GameObject> transformHeaderPlace;
    engine::Vec2 enemyPlaceForDeceProjectile;
    engine::Ref<Enemy> detectedEnemy;
    bool canDestroyObject = false;
    bool canStopDeceProjectileMotion = true;
    engine::Ref<engine::Animator> deceProjectileAnimator;
    // The cloud's delayed end has been asked for once.
    bool destructionScheduled = false;
    // Told by the projectile's name when it wakes.
    Kind kind = Kind::Drone;
};

}  // namespace game
