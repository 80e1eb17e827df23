// The price of a defender and the turning of its range trigger's contacts into target choices of its
// behaviour. Also the two pieces of target choice the behaviours share: the in-range filter and the
// road-aligned choice.
#pragma once

#include <vector>

#include "platform/content/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace game {

class Enemy;

class Defender : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<Defender>& type);

    int GetDefenderCost() const { return defenderCost; }

    void OnTriggerStay2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

    // The scene object tagged "Paths" and every active object below it, depth first.
    static std::vector<engine::Ref<engine::GameObject>> PathPointList(const engine::Scene& scene);
    // Entry i is enemy i when it is in range of the defender (its circle collider's authored radius,
    // strictly, or its box collider's point test), else null.
    static std::vector<Enemy*> InRange(const engine::GameObject& defender, const std::vector<Enemy*>& enemies);
    // The last in-range enemy that stands within 0.5 of a path point on either axis; sets the latch
    // the behaviour keeps. Null when none.
    static Enemy* RoadAlignedTarget(const std::vector<Enemy*>& inRange,
                                    const std::vector<engine::Ref<engine::GameObject>>& pathPoints,
                                    bool& canSelectNewEnemy);

    int defenderCost = 100;
};

}  // namespace game
