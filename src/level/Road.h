// The road of a level, as every part of the game sees it: the path object (tagged "Paths") whose
// children are the nodes in order, the two-unit bands drawn between consecutive nodes, and the points
// that defenders aim along.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Ref.h"

#include <vector>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

inline constexpr const char* kPathsTag = "Paths";

// The level's path object, or null when the scene has none.
engine::GameObject* FindPathObject(const engine::Scene& scene);

// The positions of the path object's children, in order, active or not.
std::vector<engine::Vec2> RoadNodes(const engine::GameObject& paths);

// A band for each pair of consecutive nodes, one entry per node: the last is always empty.
std::vector<engine::Rect> RoadBands(const std::vector<engine::Vec2>& nodes);

// Whether a point lies on one of the bands.
bool OnRoad(const std::vector<engine::Rect>& bands, engine::Vec2 point);

// The points the defenders aim along: the path object and every active object below it, depth first.
std::vector<engine::Ref<engine::GameObject>> RoadPoints(const engine::Scene& scene);

}  // namespace game
