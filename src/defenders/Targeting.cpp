// The target choices shared by the defenders. During a physics step the towers and the turret look only
// at the enemies filed near their range (EnemyPositions), still from the last in the list, so that a
// crowded level costs each range what stands around it.
#include "defenders/Targeting.h"

#include "battle/Enemy.h"
#include "defenders/EnemyPositions.h"
#include "defenders/RoadPositions.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace {

constexpr float kRoadBand = 0.5F;
constexpr float kTapReach = 1;

// The in-range filter's test for one defender.
class RangeTest {
public:
    // A circle collider takes precedence, and the box is looked up only without one. The centre is
    // read once here, so the test must not outlive a move of the defender.
    explicit RangeTest(const engine::GameObject& defender)
        : centre_(defender.Position().XY()),
          circle_(defender.GetComponent<engine::CircleCollider2D>()),
          box_(circle_ == nullptr ? defender.GetComponent<engine::BoxCollider2D>() : nullptr) {}

    // A rectangle around everything Contains may accept (a little larger, for rounding); false when
    // nothing can be in range.
    bool Bounds(engine::Vec2& low, engine::Vec2& high) const {
        constexpr float kSlack = 1e-3F;
        if (circle_ != nullptr) {
            // The margin is relative plus absolute: a radius of 3 gives 3 * 1.001 + 0.001 = 3.004.
            // It may only let in extra candidates, which Contains then rejects; too small a
            // rectangle would lose enemies in range.
            const float reach = circle_->radius * (1 + kSlack) + kSlack;
            low = {centre_.x - reach, centre_.y - reach};
            high = {centre_.x + reach, centre_.y + reach};
            return true;
        }
        if (box_ == nullptr) {
            return false;
        }
        const engine::GameObject& object = box_->Object();
        const engine::Vec2 half{box_->size.x / 2, box_->size.y / 2};
        // Starts inside out, low at plus infinity and high at minus infinity, so the first corner
        // sets both.
        low = {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
        high = {-low.x, -low.y};
        for (const engine::Vec2 corner : {engine::Vec2{-half.x, -half.y}, engine::Vec2{half.x, -half.y},
                                          engine::Vec2{half.x, half.y}, engine::Vec2{-half.x, half.y}}) {
            // The corners go through the object's transform, so the box counts as placed in the
            // world. An unscaled box with half sides of 1 turned by 45 degrees reaches about 1.41
            // each way, which its untransformed corners would miss.
            const engine::Vec2 world = object.TransformPoint(box_->offset + corner);
            low = {std::min(low.x, world.x), std::min(low.y, world.y)};
            high = {std::max(high.x, world.x), std::max(high.y, world.y)};
        }
        // Grows with the largest coordinate, as float rounding does: a corner at 9 gives 0.001 *
        // 10 = 0.01.
        const float slack =
            kSlack *
            (1 + std::max({std::fabs(low.x), std::fabs(low.y), std::fabs(high.x), std::fabs(high.y)}));
        low = {low.x - slack, low.y - slack};
        high = {high.x + slack, high.y + slack};
        return true;
    }

    // A defender with neither collider has nothing in range.
    bool Contains(engine::Vec2 position) const {
        // The circle test uses the radius as authored: a scaled defender does not reach further.
        return circle_ != nullptr ? engine::Vec2::Distance(centre_, position) < circle_->radius
                                  : box_ != nullptr && box_->OverlapPoint(position);
    }

private:
    engine::Vec2 centre_;
    const engine::CircleCollider2D* circle_;
    const engine::BoxCollider2D* box_;
};

// Aligned with any path point, the path points tried from the last.
bool OnTheRoad(engine::Vec2 position, const PathPoints& pathPoints) {
    // The index is unsigned, so it is tested before it is lowered; an empty list ends at once.
    for (std::size_t j = pathPoints.size(); j-- > 0;) {
        const engine::GameObject* point = pathPoints[j].Get();
        // A path point whose object is gone is passed over rather than ending the search.
        if (point == nullptr) {
            continue;
        }
        if (AlignedWithPathPoint(position, point->Position().XY())) {
            return true;
        }
    }
    return false;
}

// The same test over the path points' positions worked out for the step.
bool OnTheRoad(engine::Vec2 position, const std::vector<engine::Vec2>& road) {
    for (std::size_t j = road.size(); j-- > 0;) {
        if (AlignedWithPathPoint(position, road[j])) {
            return true;
        }
    }
    return false;
}

// The road-aligned choice over count candidates, tried from the last: candidate(i) is enemy i when it may
// be chosen, else null.
template <class Candidate>
Enemy* LastOnTheRoad(std::size_t count, Candidate candidate, const PathPoints& pathPoints,
                     bool& canSelectNewEnemy) {
    // Set first and cleared only together with a returned enemy, so the latch is true exactly when
    // the result is null.
    canSelectNewEnemy = true;
    for (std::size_t i = count; i-- > 0;) {
        Enemy* enemy = candidate(i);
        // The candidate test runs before the walk over the path points, so an enemy it rejects
        // costs no road test.
        if (enemy != nullptr && OnTheRoad(enemy->Object().Position().XY(), pathPoints)) {
            canSelectNewEnemy = false;
            return enemy;
        }
    }
    return nullptr;
}

// RoadAlignedTarget(InRange(...)) in one pass from the end of the list: only the enemies the choice
// reaches need the range test.
Enemy* FirstAlignedInRange(const engine::GameObject& defender, const std::vector<Enemy*>& enemies,
                           const PathPoints& pathPoints, bool& canSelectNewEnemy) {
    const RangeTest range(defender);
    return LastOnTheRoad(
        enemies.size(),
        [&](std::size_t i) -> Enemy* {
            Enemy* enemy = enemies[i];
            return enemy != nullptr && range.Contains(enemy->Object().Position().XY()) ? enemy : nullptr;
        },
        pathPoints, canSelectNewEnemy);
}

// The same choice during a physics step, from the step's filed enemy positions: only the enemies near
// the range are tried, from the last in the list.
Enemy* FirstAlignedInRangeNear(const engine::GameObject& defender, const std::vector<Enemy*>& enemies,
                               EnemyPositions& filed, const std::vector<engine::Vec2>& road,
                               bool& canSelectNewEnemy) {
    canSelectNewEnemy = true;
    const RangeTest range(defender);
    engine::Vec2 low;
    engine::Vec2 high;
    if (!range.Bounds(low, high)) {
        return nullptr;
    }
    const std::vector<engine::Vec2>& positions = filed.Positions();
    const std::int64_t chosen = filed.LastNear(low, high, [&](std::uint32_t i) {
        return enemies[i] != nullptr && range.Contains(positions[i]) && OnTheRoad(positions[i], road);
    });
    if (chosen < 0) {
        return nullptr;
    }
    canSelectNewEnemy = false;
    return enemies[static_cast<std::size_t>(chosen)];
}

// The choice made afresh, out of line so that the far more common reuse costs only its own test.
[[gnu::noinline]] Enemy* ChooseAfresh(const engine::Component& behaviour, const PathPoints& pathPoints,
                                      bool& canSelectNewEnemy, TargetChoice& choice) {
    engine::Engine& engine = behaviour.GetEngine();
    const std::uint64_t step = engine.GetTime().InPhysics() ? engine.GetPhysics().StepNumber() : 0;
    const engine::Scene& scene = behaviour.GetScene();
    const std::uint64_t version = scene.KindVersion(engine::KindOf<Enemy>());
    const engine::Vec3 position = behaviour.Object().Position();
    const std::vector<Enemy*>& enemies = scene.ActiveOf<Enemy>();
    Enemy* target = nullptr;
    if (step != 0) {
        if (choice.filed == nullptr) {
            choice.filed = &engine.Shared<EnemyPositions>();
        }
        if (choice.road == nullptr) {
            choice.road = &engine.Shared<RoadPositions>();
        }
        choice.filed->Refresh(enemies, step, version);
        target = FirstAlignedInRangeNear(behaviour.Object(), enemies, *choice.filed,
                                         choice.road->Of(pathPoints, step), canSelectNewEnemy);
    } else {
        target = FirstAlignedInRange(behaviour.Object(), enemies, pathPoints, canSelectNewEnemy);
    }
    ++choice.made;
    choice.step = step;
    choice.enemiesVersion = version;
    choice.defenderPosition = position;
    choice.target = target;
    choice.scene = step != 0 ? &scene : nullptr;
    choice.time = &engine.GetTime();
    choice.physics = &engine.GetPhysics();
    return target;
}

}  // namespace

Enemy* ChooseTarget(const engine::Component& behaviour, const PathPoints& pathPoints, bool& canSelectNewEnemy,
                    TargetChoice& choice) {
    // Every stay contact comes here. A choice made in a physics step names its scene, and with it the
    // engine whose clock and world it noted: the same scene, step, enemy list and defender position mean
    // the same choice.
    const engine::Scene& scene = behaviour.GetScene();
    if (&scene == choice.scene && choice.time->InPhysics() && choice.physics->StepNumber() == choice.step &&
        scene.KindVersion(engine::KindOf<Enemy>()) == choice.enemiesVersion &&
        behaviour.Object().Position() == choice.defenderPosition) {
        Enemy* chosen = choice.target.Get();
        canSelectNewEnemy = chosen == nullptr;
        return chosen;
    }
    return ChooseAfresh(behaviour, pathPoints, canSelectNewEnemy, choice);
}

// One axis is enough, however far apart the other is: with a path point at (4, 2), a position of
// (9, 2.5) is aligned because the heights differ by exactly 0.5, and the limit is included.
bool AlignedWithPathPoint(engine::Vec2 position, engine::Vec2 pathPoint) {
    return std::fabs(position.y - pathPoint.y) <= kRoadBand ||
           std::fabs(position.x - pathPoint.x) <= kRoadBand;
}

std::vector<Enemy*> InRange(const engine::GameObject& defender, const std::vector<Enemy*>& enemies) {
    // Enemies out of range leave a null instead of being removed, which keeps the list's order and
    // indices for the choice from the end.
    std::vector<Enemy*> inRange(enemies.size(), nullptr);
    const RangeTest range(defender);
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        Enemy* enemy = enemies[i];
        if (enemy != nullptr && range.Contains(enemy->Object().Position().XY())) {
            inRange[i] = enemy;
        }
    }
    return inRange;
}

// Takes the list as already filtered and does no range test of its own; null entries are skipped.
Enemy* RoadAlignedTarget(const std::vector<Enemy*>& inRange, const PathPoints& pathPoints,
                         bool& canSelectNewEnemy) {
    return LastOnTheRoad(
        inRange.size(), [&](std::size_t i) { return inRange[i]; }, pathPoints, canSelectNewEnemy);
}

Enemy* AlignedAnywhere(const std::vector<Enemy*>& enemies, const PathPoints& pathPoints,
                       bool& canSelectNewEnemy) {
    canSelectNewEnemy = true;
    // The path points form the outer loop, so they outrank the list order. If enemy 0 stands by
    // the last path point only and enemy 1 by the first only, this returns enemy 0, where
    // RoadAlignedTarget would return enemy 1.
    for (std::size_t j = pathPoints.size(); j-- > 0;) {
        const engine::GameObject* point = pathPoints[j].Get();
        if (point == nullptr) {
            continue;
        }
        const engine::Vec2 node = point->Position().XY();
        for (std::size_t i = enemies.size(); i-- > 0;) {
            Enemy* enemy = enemies[i];
            if (enemy != nullptr && AlignedWithPathPoint(enemy->Object().Position().XY(), node)) {
                canSelectNewEnemy = false;
                return enemy;
            }
        }
    }
    return nullptr;
}

Enemy* TappedEnemy(const std::vector<Enemy*>& enemies, engine::Vec2 tapped) {
    for (std::size_t i = enemies.size(); i-- > 0;) {
        Enemy* enemy = enemies[i];
        if (enemy == nullptr) {
            continue;
        }
        const engine::Vec2 position = enemy->Object().Position().XY();
        // A square, not a circle: an enemy 0.9 away on both axes is hit although it is about 1.27
        // away in a straight line. Where several overlap, the last in the list wins.
        if (std::fabs(position.x - tapped.x) <= kTapReach && std::fabs(position.y - tapped.y) <= kTapReach) {
            return enemy;
        }
    }
    return nullptr;
}

engine::Vec3 LaunchPoint(const engine::GameObject& defender) {
    // Goes by child order, so rearranging the defender's children moves the point its shots leave
    // from.
    const engine::GameObject* launchPoint = defender.Child(1);
    return launchPoint != nullptr ? launchPoint->Position() : defender.Position();
}

}  // namespace game
