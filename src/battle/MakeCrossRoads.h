// The fork of a level's road: gives every spawned enemy an even chance of either branch.
#pragma once

#include "platform/content/TypeBuilderFwd.h"
#include "platform/scene/Component.h"

#include <vector>

namespace game {

class Enemy;

class MakeCrossRoads final : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<MakeCrossRoads>& type);

    // Draws the branch for one enemy and hands it the crossroad's indices.
    void CrossRoadsAlgorithm(Enemy& enemy);

    // Authored in the level scene.
    int crossRoadStartPoint = 0;
    int crossRoadFirstSectionPoint = 0;
    int crossRoadSecondSectionPoint = 0;
    int crossRoadFirstEndPoint = 0;
    int crossRoadFirstConnectMainWayIndex = 0;

private:
    // The two branch starts, rebuilt at every choice.
    std::vector<int> crossRoadCount;
};

}  // namespace game
