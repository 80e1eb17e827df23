// An enemy's walk along the path nodes, its damage, poison and slow-down, and its two endings.
#include "battle/Enemy.h"

#include "defenders/KindTag.h"
#include "defenders/Projectile.h"
#include "level/Road.h"
#include "level/UIEnvironment.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Math.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/TriggerExit2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <string_view>

namespace game {

namespace {}  // namespace

// currentHealth stands with the state although it is a public member, because Start overwrites it
// with startHealth.
void Enemy::Reflect(engine::TypeBuilder<Enemy>& type) {
    type.Field("healthBackGround", &Enemy::healthBackGround)
        .Field("healthBar", &Enemy::healthBar)
        .Field("toxicEffect", &Enemy::toxicEffect)
        .Field("speed", &Enemy::speed)
        .Field("angleSpeed", &Enemy::angleSpeed)
        .Field("startHealth", &Enemy::startHealth)
        .Field("coinReward", &Enemy::coinReward)
        .State("currentHealth", &Enemy::currentHealth)
        .State("paths", &Enemy::paths)
        .State("enemyPathTransform", &Enemy::enemyPathTransform)
        .State("uiEnvironment", &Enemy::uiEnvironment)
        .State("pathNodeIndex", &Enemy::pathNodeIndex)
        .State("jumpStartPathIndex", &Enemy::jumpStartPathIndex)
        .State("jumpEndPathIndex", &Enemy::jumpEndPathIndex)
        .State("crossRoadStartIndex", &Enemy::crossRoadStartIndex)
        .State("crossRoadSelectedWayIndex", &Enemy::crossRoadSelectedWayIndex)
        .State("crossRoadFirstWayEndIdex", &Enemy::crossRoadFirstWayEndIdex)
        .State("crossRoadFirstConnectMainWayIndex", &Enemy::crossRoadFirstConnectMainWayIndex)
        .State("currentSpeed", &Enemy::currentSpeed)
        .State("currentSlowDownTime", &Enemy::currentSlowDownTime)
        .State("slowDownRate", &Enemy::slowDownRate)
        .State("slowDownEffectDestroyTime", &Enemy::slowDownEffectDestroyTime)
        .State("currentToxicTimer", &Enemy::currentToxicTimer)
        .State("toxicEffectDamage", &Enemy::toxicEffectDamage)
        .State("toxicEffectDestroyTime", &Enemy::toxicEffectDestroyTime)
        .State("canStopToxicEffect", &Enemy::canStopToxicEffect)
        .State("effectOfToxic", &Enemy::effectOfToxic)
        .State("effectOfSlowDown", &Enemy::effectOfSlowDown);
}

void Enemy::TakeDamege(float damage) {
    // A dead enemy takes nothing more; its bar keeps the last fill.
    if (currentHealth <= 0) {
        return;
    }
    currentHealth -= damage;
    if (engine::Image* background = healthBackGround.Get()) {
        background->Object().SetActive(true);
    }
    // 30 of 40 health fills the bar to 0.75. The test on startHealth avoids a division by zero.
    // Health is not held at zero, so a hit larger than what is left makes it negative; the death
    // checks therefore test for zero or less.
    if (engine::Image* bar = healthBar.Get(); bar != nullptr && startHealth > 0) {
        bar->SetFillAmount(currentHealth / startHealth);
    }
}

// A rate of 30 turns 50 into 65. A second call works on the raised value, so bonuses compound.
// Start copies startHealth again, which keeps the bonus whether this runs before or after it.
void Enemy::AddHealthAsPercent(float rate) {
    startHealth = startHealth + rate / 100.0F * startHealth;
    currentHealth = startHealth;
}

// Sets the index of the node to fetch next, so it has to be called before the first node is
// fetched to decide where the walk begins.
void Enemy::SetSpawnPoint(int pathIndex) {
    pathNodeIndex = pathIndex;
}

void Enemy::SetJumpPathsBetweenIndexes(int indexStart, int indexEnd) {
    jumpStartPathIndex = indexStart;
    jumpEndPathIndex = indexEnd;
}

void Enemy::MakeCrossRoad(int indexStart, int indexSelectedWay, int indexFirstWayEnd,
                          int indexFirstWayToMainWay) {
    crossRoadStartIndex = indexStart;
    crossRoadSelectedWayIndex = indexSelectedWay;
    crossRoadFirstWayEndIdex = indexFirstWayEnd;
    crossRoadFirstConnectMainWayIndex = indexFirstWayToMainWay;
}

// Has to run before the first Update: currentHealth is 0 by default, and DestroyEnemy would take
// that for a death.
void Enemy::Start() {
    paths = FindPathObject(GetScene());
    currentHealth = startHealth;
    currentSpeed = speed;
    uiEnvironment = GetScene().FindFirst<UIEnvironment>();
}

// The death check comes first, so damage from ApplyPoison further down ends the enemy in its next
// Update. The slow-down comes after the move, so a changed speed counts from the next step.
void Enemy::Update() {
    DestroyEnemy();
    MoveEnemysTowardPaths();
    ApplyPoison();
    ApplySlowDown();
}

void Enemy::DestroyEnemy() {
    if (currentHealth > 0) {
        return;
    }
    // The object goes at the end of the frame, so the reward is paid by exactly one death check.
    if (UIEnvironment* ui = uiEnvironment.Get()) {
        ui->SetCoinText(GetCoinReward());
    }
    GetScene().Destroy(&Object());
}

// Fetches the next node and leaves pathNodeIndex one past it. When nothing is left,
// enemyPathTransform stays empty, and MoveEnemysTowardPaths reads that as the end of the path.
void Enemy::GetPathNextNode() {
    engine::GameObject* pathObject = paths.Get();
    const int nodeCount = pathObject == nullptr ? 0 : static_cast<int>(pathObject->ChildCount());
    if (pathNodeIndex >= nodeCount) {
        return;
    }
    // The index is already one past the node just reached, hence the + 1. With a jump from 3 to 7,
    // the enemy leaves node 3 with index 4 and gets 7. The negative defaults give sums below zero,
    // which no regular node index equals.
    if (pathNodeIndex == jumpStartPathIndex + 1) {
        pathNodeIndex = jumpEndPathIndex;
    }
    // Take a fork after node 2, branches starting at 3 and 6, the first ending at 5 and joining
    // the main way at 9. Index 3 becomes 3 or 6. The first branch later arrives at 6, which is 5 +
    // 1, and goes on to 9. The else matters for the second branch: its fresh 6 would otherwise be
    // taken for the first one's end and sent to 9 at once.
    if (pathNodeIndex == crossRoadStartIndex + 1) {
        pathNodeIndex = crossRoadSelectedWayIndex;
    } else if (pathNodeIndex == crossRoadFirstWayEndIdex + 1) {
        pathNodeIndex = crossRoadFirstConnectMainWayIndex;
    }
    // A redirect that leaves the node list ends the path like running out of nodes does.
    if (pathNodeIndex < 0 || pathNodeIndex >= nodeCount) {
        return;
    }
    enemyPathTransform = pathObject->Child(static_cast<std::size_t>(pathNodeIndex));
    ++pathNodeIndex;
}

void Enemy::MoveEnemysTowardPaths() {
    if (!enemyPathTransform) {
        GetPathNextNode();
        // Still empty after a fetch means the path has ended. The enemy is then destroyed, and the
        // null check below ends this frame's move.
        if (!enemyPathTransform) {
            GetEndedNodePath();
        }
    }
    engine::GameObject* node = enemyPathTransform.Get();
    if (node == nullptr) {
        return;
    }

    const float frameTime = GetTime().DeltaTime();
    const engine::Vec2 here = Object().Position().XY();
    const engine::Vec2 toNode = node->Position().XY() - here;
    const float step = currentSpeed * frameTime;
    // Reaching a node costs the frame: the enemy is not moved onto it and walks on from where it stands.
    if (toNode.Length() <= step) {
        enemyPathTransform = nullptr;
        return;
    }

    const float wanted = engine::math::LookAngle(toNode);
    // The turn is limited per frame: 200 over 0.02 seconds allows 4. It affects only the looks,
    // since the step below follows the straight line to the node and not the rotation.
    Object().SetRotation(
        engine::math::RotateTowardsAngle(Object().Rotation(), wanted, angleSpeed * frameTime));

    // The distance is above zero here, because a zero distance already counted as reached, even
    // with a step of 0.
    const engine::Vec2 heading = toNode.Normalized();
    Object().SetPosition(engine::Vec3(here.x + step * heading.x, here.y + step * heading.y, 0));
}

void Enemy::GetEndedNodePath() {
    if (auto* ui = GetScene().FindFirst<UIEnvironment>()) {
        ui->SetHealthText(1);
    }
    GetScene().Destroy(&Object());
}

// Poison has three states. With canStopToxicEffect set, the smoke is stopped and nothing hurts.
// Inside a cloud both flags are off, so smoke shows without damage. After walking out,
// effectOfToxic is on and damage runs until the timer reaches its limit.
void Enemy::ApplyPoison() {
    if (canStopToxicEffect) {
        if (engine::ParticleSystem* effect = toxicEffect.Get()) {
            effect->Stop();
        }
        return;
    }
    if (!effectOfToxic) {
        return;
    }
    const float frameTime = GetTime().DeltaTime();
    if (currentToxicTimer >= toxicEffectDestroyTime) {
        currentToxicTimer = 0;
        canStopToxicEffect = true;
        effectOfToxic = false;
    } else {
        // Half of toxicEffectDamage is lost per second: a value of 10 over 3 seconds costs about
        // 15 health.
        TakeDamege(toxicEffectDamage * frameTime * 0.5F);
        currentToxicTimer += frameTime;
    }
}

// The slowed speed is worked out from speed and not from currentSpeed, so it does not shrink
// further each frame. A rate of 40 on a speed of 4 gives 2.4 until the time is up.
void Enemy::ApplySlowDown() {
    if (!effectOfSlowDown) {
        return;
    }
    if (currentSlowDownTime >= slowDownEffectDestroyTime) {
        effectOfSlowDown = false;
        currentSpeed = speed;
        currentSlowDownTime = 0;
    } else {
        // A rate above 100 would walk the enemy backwards; it stands still instead.
        currentSpeed = std::max(0.0F, speed + speed * (slowDownRate / -100.0F));
        currentSlowDownTime += GetTime().DeltaTime();
    }
}

void Enemy::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::GameObject& object = other.Object();
    if (HasKindTag(object, kToxicCloudTag)) {
        if (const Projectile* cloud = object.GetComponent<Projectile>()) {
            // The duration is taken on entry, while the damage is taken on leaving, in
            // OnTriggerExit2D.
            toxicEffectDestroyTime = cloud->getToxicEffectDestroyTime();
        }
        canStopToxicEffect = false;
        ++toxicCloudsInside;
        if (engine::ParticleSystem* effect = toxicEffect.Get()) {
            effect->Play();
        }
    }
    if (HasKindTag(object, kDeceleratorBlastTag)) {
        // A new blast restarts the slow-down and replaces its rate and duration; it does not add
        // to the one still running.
        currentSlowDownTime = 0;
        effectOfSlowDown = true;
        if (const Projectile* blast = object.GetComponent<Projectile>()) {
            TakeDamege(blast->getDeceProjectileDamage());
            slowDownEffectDestroyTime = blast->getSlowDownTime();
            slowDownRate = blast->getSlowDownRate();
        }
    }
    if (HasKindTag(object, kKamikazeTag)) {
        if (const Projectile* drone = object.GetComponent<Projectile>()) {
            TakeDamege(drone->GetKamikazeProjectileDamage());
        }
    }
}

void Enemy::OnTriggerStay2D(engine::Collider2D& other) {
    if (HasKindTag(other.Object(), kToxicCloudTag)) {
        // Contact with a cloud holds the countdown at zero, so a poisoning still running from an
        // earlier cloud lasts until its full time has passed outside.
        currentToxicTimer = 0;
    }
}

void Enemy::OnTriggerExit2D(const engine::TriggerExit2D& exit) {
    // Matched by the name carried in the exit record, because the cloud's object may already be
    // gone.
    if (exit.name.find(kToxicCloudTag) == std::string_view::npos) {
        return;
    }
    if (toxicCloudsInside > 0) {
        --toxicCloudsInside;
    }
    // Only walking out of a cloud poisons. A cloud that vanished around the enemy poisons nothing; its
    // smoke shown on the enemy goes with it, unless another cloud still holds the enemy or an earlier
    // poisoning is still running.
    const engine::GameObject* cloud = exit.Object();
    if (cloud == nullptr || cloud->IsDestroying()) {
        if (toxicCloudsInside == 0 && !effectOfToxic) {
            canStopToxicEffect = true;
        }
        return;
    }
    effectOfToxic = true;
    if (const Projectile* projectile = cloud->GetComponent<Projectile>()) {
        toxicEffectDamage = projectile->getToxicSmokeDamage();
    }
}

}  // namespace game
