// How the defenders choose what to shoot at. The towers and the turret take the last enemy of the scene's
// list that is in range and stands on one of the road's lines; the drone pad takes one anywhere along the
// road, or the one the player tapped. Shots leave from the defender's launch point.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Ref.h"

#include <cstdint>
#include <vector>

namespace engine {
class Component;
class GameObject;
class Physics2D;
class Scene;
class Time;
}  // namespace engine

namespace game {

class Enemy;
class EnemyPositions;
class RoadPositions;

// The points a defender aims along, as RoadPoints gives them.
using PathPoints = std::vector<engine::Ref<engine::GameObject>>;

// Within 0.5 of the path point on either axis: on one of the road's lines through it.
bool AlignedWithPathPoint(engine::Vec2 position, engine::Vec2 pathPoint);

// Entry i is enemy i when it is in range of the defender (its circle collider's authored radius,
// strictly, or its box collider's point test), else null.
std::vector<Enemy*> InRange(const engine::GameObject& defender, const std::vector<Enemy*>& enemies);

// The last in-range enemy that stands within 0.5 of a path point on either axis; sets the latch the
// behaviour keeps. Null when none.
Enemy* RoadAlignedTarget(const std::vector<Enemy*>& inRange, const PathPoints& pathPoints,
                         bool& canSelectNewEnemy);

// A behaviour's target choice as made at the first stay contact of a physics step, and what it was made
// from. Enemies and defenders move only in their frame steps (path nodes never), not while one step's
// contacts are delivered, so the choice holds for the later contacts of the same step as long as the
// scene's enemy list is unchanged since (no enemy created, removed, activated or deactivated) and the
// defender stands where it stood.
struct TargetChoice {
    std::uint64_t step = 0;  // the physics step number; 0 for none
    // How many choices were worked out afresh: the same count means the same choice, so what a
    // behaviour did for it still holds.
    std::uint64_t made = 0;
    std::uint64_t enemiesVersion = 0;
    engine::Vec3 defenderPosition;
    engine::Ref<Enemy> target;
    // The scene whose enemy list the choice was made from, and its engine's clock and physics world, which
    // tell a later contact of the same step without asking the engine for them.
    const engine::Scene* scene = nullptr;
    const engine::Time* time = nullptr;
    const engine::Physics2D* physics = nullptr;
    // The step's filed enemy positions, found once: the engine keeps them for as long as it runs.
    EnemyPositions* filed = nullptr;
    // The step's path point positions, likewise.
    RoadPositions* road = nullptr;
};

// The in-range filter and the road-aligned choice for a behaviour over the scene's enemy list (the same
// result as RoadAlignedTarget(InRange(...))), worked out once per physics step: later contacts of the
// step get the same target from choice without asking the scene for its list.
Enemy* ChooseTarget(const engine::Component& behaviour, const PathPoints& pathPoints, bool& canSelectNewEnemy,
                    TargetChoice& choice);

// The drone pad's choice, with no range: the path points tried from the last, and for each the enemies
// from the last, so the latest path point with any enemy on its lines decides. Sets the latch; null when
// no enemy stands on the road.
Enemy* AlignedAnywhere(const std::vector<Enemy*>& enemies, const PathPoints& pathPoints,
                       bool& canSelectNewEnemy);

// The last enemy of the list within 1 of the tapped world point on both axes, or null.
Enemy* TappedEnemy(const std::vector<Enemy*>& enemies, engine::Vec2 tapped);

// Where a defender's shots leave from: its second child, or the defender itself when it has none.
engine::Vec3 LaunchPoint(const engine::GameObject& defender);

}  // namespace game
