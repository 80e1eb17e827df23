// An enemy: walks the level's path nodes (with an optional jump and crossroad branch), turns towards
// the node it walks to, suffers poison and slow-down from projectiles, shows a health bar once hurt,
// and ends either killed (paying its reward into the coin label) or at the end of its path (costing
// the base one health point).
#pragma once

#include "platform/content/TypeBuilderFwd.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Image.h"

namespace game {

class UIEnvironment;

class Enemy final : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<Enemy>& type);

    void TakeDamege(float damage);
    void AddHealthAsPercent(float rate);
    void SetSpawnPoint(int pathIndex);
    void SetJumpPathsBetweenIndexes(int indexStart, int indexEnd);
    void MakeCrossRoad(int indexStart, int indexSelectedWay, int indexFirstWayEnd,
                       int indexFirstWayToMainWay);
    float getHealth() const { return startHealth; }
    float getSpeed() const { return speed; }

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerStay2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(const engine::TriggerExit2D& exit) override;

    // Authored with the template.
    engine::Ref<engine::Image> healthBackGround;
    engine::Ref<engine::Image> healthBar;
    engine::Ref<engine::ParticleSystem> toxicEffect;
    float speed = 4;
    float angleSpeed = 200;
    float startHealth = 0;
    int coinReward = 5;
    float currentHealth = 0;

private:
    void GetPathNextNode();
    void MoveEnemysTowardPaths();
    void GetEndedNodePath();
    void DestroyEnemy();
    int GetCoinReward() const { return coinReward; }
    void ApplyPoison();
    void ApplySlowDown();

    // Working state, with its creation defaults.
    engine::Ref<engine::GameObject> paths;
    engine::Ref<engine::GameObject> enemyPathTransform;
    engine::Ref<UIEnvironment> uiEnvironment;
    int pathNodeIndex = 0;
    int jumpStartPathIndex = -3;
    int jumpEndPathIndex = -3;
    int crossRoadStartIndex = -4;
    int crossRoadSelectedWayIndex = -4;
    int crossRoadFirstWayEndIdex = -5;
    int crossRoadFirstConnectMainWayIndex = -5;
    float currentSpeed = 0;
    float currentSlowDownTime = 0;
    float slowDownRate = 0;
    float slowDownEffectDestroyTime = 0;
    float currentToxicTimer = 0;
    float toxicEffectDamage = 0;
    float toxicEffectDestroyTime = 0;
    bool canStopToxicEffect = true;
    bool effectOfToxic = false;
    bool effectOfSlowDown = false;
    // Toxic clouds overlapping the enemy now, so that one vanishing does not hide another's smoke.
    int toxicCloudsInside = 0;
};

}  // namespace game
