// The crossroad choice: a uniform draw from [0, 1], the second branch from one half upwards.
#include "battle/MakeCrossRoads.h"

#include "battle/Enemy.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"

namespace game {

void MakeCrossRoads::Reflect(engine::TypeBuilder<MakeCrossRoads>& type) {
    type.Field("crossRoadStartPoint", &MakeCrossRoads::crossRoadStartPoint)
        .Field("crossRoadFirstSectionPoint", &MakeCrossRoads::crossRoadFirstSectionPoint)
        .Field("crossRoadSecondSectionPoint", &MakeCrossRoads::crossRoadSecondSectionPoint)
        .Field("crossRoadFirstEndPoint", &MakeCrossRoads::crossRoadFirstEndPoint)
        .Field("crossRoadFirstConnectMainWayIndex", &MakeCrossRoads::crossRoadFirstConnectMainWayIndex)
        .State("crossRoadCount", &MakeCrossRoads::crossRoadCount);
}

// The enemy gets the first branch's end and joining index whichever branch is drawn, and tests
// them itself as it walks.
void MakeCrossRoads::CrossRoadsAlgorithm(Enemy& enemy) {
    // Position 0 is the first branch and 1 the second, matching the values branch can take below.
    crossRoadCount = {crossRoadFirstSectionPoint, crossRoadSecondSectionPoint};
    const float draw = GetEngine().GetRandom().Value();
    // With sections 3 and 6, a draw of 0.7 gives branch 1 and sends the enemy to node 6, while
    // 0.49 gives node 3.
    const int branch = draw >= 0.5F ? 1 : 0;
    enemy.MakeCrossRoad(crossRoadStartPoint, crossRoadCount[static_cast<std::size_t>(branch)],
                        crossRoadFirstEndPoint, crossRoadFirstConnectMainWayIndex);
}

}  // namespace game
