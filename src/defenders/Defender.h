// The price of a defender and the turning of its range trigger's contacts into target choices of its
// behaviour. Also the two pieces of target choice the behaviours share: the in-range filter and the
// road-aligned choice.
#pragma once

#include <cstdint>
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

    // Names the physics step whose contacts are being delivered; 0 outside contact handlers. Enemies
    // neither move nor come and go while one step's contacts are delivered, so the enemy list and a
    // target chosen at the first contact of a step hold for all the other contacts of that step.
    static std::uint64_t PhysicsStepKey(const engine::Component& component);
    // The in-range filter and the road-aligned choice for a behaviour, run once per physics step: later
    // contacts of the same step get the same target (choiceStep and choice keep it).
    static Enemy* ChooseTarget(const engine::Component& behaviour, const std::vector<Enemy*>& enemies,
                               const std::vector<engine::Ref<engine::GameObject>>& pathPoints,
                               bool& canSelectNewEnemy, std::uint64_t& choiceStep, engine::Ref<Enemy>& choice);

    int defenderCost = 100;

private:
    // The scene's enemies as taken at the first contact of a step; only read within that step.
    std::uint64_t enemiesStep = 0;
    std::vector<Enemy*> enemies;
};

}  // namespace game
