// The price of a defender and the turning of its range trigger's contacts into target choices of its
// behaviour. Also the two pieces of target choice the behaviours share: the in-range filter and the
// road-aligned choice.
#pragma once

#include "platform/content/TypeBuilderFwd.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <cstdint>
#include <vector>

namespace game {

class Enemy;

class Defender final : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<Defender>& type);

    int GetDefenderCost() const { return defenderCost; }

    void OnTriggerStay2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(const engine::TriggerExit2D& exit) override;

    // Within 0.5 of the path point on either axis: on one of the road's lines through it.
    static bool AlignedWithPathPoint(engine::Vec2 position, engine::Vec2 pathPoint);
    // The scene object tagged "Paths" and every active object below it, depth first.
    static std::vector<engine::Ref<engine::GameObject>> PathPointList(const engine::Scene& scene);
    // Entry i is enemy i when it is in range of the defender (its circle collider's authored radius,
    // strictly, or its box collider's point test), else null.
    static std::vector<Enemy*> InRange(const engine::GameObject& defender,
                                       const std::vector<Enemy*>& enemies);
    // The last in-range enemy that stands within 0.5 of a path point on either axis; sets the latch
    // the behaviour keeps. Null when none.
    static Enemy* RoadAlignedTarget(const std::vector<Enemy*>& inRange,
                                    const std::vector<engine::Ref<engine::GameObject>>& pathPoints,
                                    bool& canSelectNewEnemy);

    // A behaviour's target choice as made at the first stay contact of a physics step, and what it was
    // made from. Enemies and defenders move only in their frame steps (path nodes never), not while one
    // step's contacts are delivered, so the choice holds for the later contacts of the same step as long
    // as the list is the scene's enemy list, unchanged since (no enemy created, removed, activated or
    // deactivated), and the defender stands where it stood.
    struct TargetChoice {
        std::uint64_t step = 0;  // the physics step number; 0 for none
        std::uint64_t enemiesVersion = 0;
        engine::Vec3 defenderPosition;
        engine::Ref<Enemy> target;
    };
    // The in-range filter and the road-aligned choice for a behaviour (the same result as
    // RoadAlignedTarget(InRange(...))), worked out once per physics step: later contacts of the step
    // get the same target from choice.
    static Enemy* ChooseTarget(const engine::Component& behaviour, const std::vector<Enemy*>& enemies,
                               const std::vector<engine::Ref<engine::GameObject>>& pathPoints,
                               bool& canSelectNewEnemy, TargetChoice& choice);

    int defenderCost = 100;
};

}  // namespace game
