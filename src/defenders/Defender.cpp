// Range contacts drive the behaviours: any collider inside the range (an enemy, a projectile, another
// defender's range) makes the behaviour choose its target afresh from the whole enemy list.
#include "defenders/Defender.h"

#include "battle/Enemy.h"
#include "defenders/RotatebleDefender.h"
#include "defenders/StableDefender.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

#include <cmath>
#include <string>

namespace game {

namespace {

constexpr float kRoadBand = 0.5F;

bool IsFireDefender(const engine::GameObject& object) {
    return object.Name().find("Fire") != std::string::npos;
}

void CollectActive(engine::GameObject& object, std::vector<engine::Ref<engine::GameObject>>& out) {
    out.emplace_back(&object);
    for (engine::GameObject* child : object.Children()) {
        if (child->ActiveInHierarchy()) {
            CollectActive(*child, out);
        }
    }
}

}  // namespace

void Defender::Reflect(engine::TypeBuilder<Defender>& type) {
    type.Field("defenderCost", &Defender::defenderCost);
}

void Defender::OnTriggerStay2D(engine::Collider2D& /*other*/) {
    const std::uint64_t step = PhysicsStepKey(*this);
    if (step == 0 || step != enemiesStep) {
        enemies = GetScene().FindAll<Enemy>();
        enemiesStep = step;
    }
    engine::GameObject& self = Object();
    if (IsFireDefender(self)) {
        if (auto* rotating = self.GetComponent<RotatebleDefender>()) {
            rotating->UpdateTarget(enemies);
        }
        return;
    }
    if (auto* stable = self.GetComponent<StableDefender>()) {
        stable->UpdateTarget(enemies);
    }
}

void Defender::OnTriggerExit2D(engine::Collider2D& /*other*/) {
    engine::GameObject& self = Object();
    if (IsFireDefender(self)) {
        return;
    }
    if (auto* stable = self.GetComponent<StableDefender>()) {
        stable->OutOfBoundEnemy();
    }
}

std::uint64_t Defender::PhysicsStepKey(const engine::Component& component) {
    engine::Engine& engine = component.GetEngine();
    if (!engine.GetTime().InPhysics()) {
        return 0;
    }
    // At most 50 steps run in a frame.
    return component.GetScene().FrameNumber() * 64 +
           static_cast<std::uint64_t>(engine.GetPhysics().StepsRun()) + 1;
}

Enemy* Defender::ChooseTarget(const engine::Component& behaviour, const std::vector<Enemy*>& enemies,
                              const std::vector<engine::Ref<engine::GameObject>>& pathPoints,
                              bool& canSelectNewEnemy, std::uint64_t& choiceStep,
                              engine::Ref<Enemy>& choice) {
    const std::uint64_t step = PhysicsStepKey(behaviour);
    if (step != 0 && step == choiceStep) {
        Enemy* chosen = choice.Get();
        canSelectNewEnemy = chosen == nullptr;
        return chosen;
    }
    Enemy* target = RoadAlignedTarget(InRange(behaviour.Object(), enemies), pathPoints, canSelectNewEnemy);
    choiceStep = step;
    choice = target;
    return target;
}

std::vector<engine::Ref<engine::GameObject>> Defender::PathPointList(const engine::Scene& scene) {
    std::vector<engine::Ref<engine::GameObject>> points;
    if (engine::GameObject* paths = scene.FindWithTag("Paths")) {
        CollectActive(*paths, points);
    }
    return points;
}

std::vector<Enemy*> Defender::InRange(const engine::GameObject& defender,
                                      const std::vector<Enemy*>& enemies) {
    std::vector<Enemy*> inRange(enemies.size(), nullptr);
    const engine::Vec2 centre = defender.Position().XY();
    const auto* circle = defender.GetComponent<engine::CircleCollider2D>();
    const auto* box = circle == nullptr ? defender.GetComponent<engine::BoxCollider2D>() : nullptr;
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        Enemy* enemy = enemies[i];
        if (enemy == nullptr) {
            continue;
        }
        const engine::Vec2 position = enemy->Object().Position().XY();
        // The circle test uses the radius as authored: a scaled defender does not reach further.
        const bool inside = circle != nullptr ? engine::Vec2::Distance(centre, position) < circle->radius
                                              : box != nullptr && box->OverlapPoint(position);
        if (inside) {
            inRange[i] = enemy;
        }
    }
    return inRange;
}

Enemy* Defender::RoadAlignedTarget(const std::vector<Enemy*>& inRange,
                                   const std::vector<engine::Ref<engine::GameObject>>& pathPoints,
                                   bool& canSelectNewEnemy) {
    canSelectNewEnemy = true;
    Enemy* target = nullptr;
    for (std::size_t i = inRange.size(); i-- > 0 && canSelectNewEnemy;) {
        Enemy* enemy = inRange[i];
        if (enemy == nullptr) {
            continue;
        }
        const engine::Vec2 position = enemy->Object().Position().XY();
        for (std::size_t j = pathPoints.size(); j-- > 0;) {
            const engine::GameObject* point = pathPoints[j].Get();
            if (point == nullptr) {
                continue;
            }
            const engine::Vec2 node = point->Position().XY();
            if (std::fabs(position.y - node.y) <= kRoadBand || std::fabs(position.x - node.x) <= kRoadBand) {
                target = enemy;
                canSelectNewEnemy = false;
                break;
            }
        }
    }
    return target;
}

}  // namespace game
