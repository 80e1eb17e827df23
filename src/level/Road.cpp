/*
 * Derives the road from the children of the tagged path object. RoadNodes reads their positions,
 * RoadBands turns these into rectangles, and OnRoad tests a point against the rectangles.
 * RoadPoints stands apart: it gathers objects instead of positions and leaves out inactive
 * children.
 */
#include "level/Road.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Adds the given object without checking whether it is active; an inactive child is left out with
// everything below it.
void CollectActive(engine::GameObject& object, std::vector<engine::Ref<engine::GameObject>>& out) {
    out.emplace_back(&object);
    for (engine::GameObject* child : object.Children()) {
        if (child->ActiveInHierarchy()) {
            CollectActive(*child, out);
        }
    }
}

}  // namespace

engine::GameObject* FindPathObject(const engine::Scene& scene) {
    return scene.FindWithTag(kPathsTag);
}

std::vector<engine::Vec2> RoadNodes(const engine::GameObject& paths) {
    std::vector<engine::Vec2> nodes;
    nodes.reserve(paths.Children().size());
    for (const engine::GameObject* node : paths.Children()) {
        nodes.push_back(node->Position().XY());
    }
    return nodes;
}

std::vector<engine::Rect> RoadBands(const std::vector<engine::Vec2>& nodes) {
    std::vector<engine::Rect> bands(nodes.size());
    // Written as i + 1 < size because size - 1 would wrap round on an empty list.
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i) {
        const engine::Vec2 a = nodes[i];
        const engine::Vec2 b = nodes[i + 1];
        const float xd = std::trunc(std::fabs(a.x - b.x));
        const float yd = std::trunc(std::fabs(a.y - b.y));
        // Less than a unit of height difference makes a level band; anything more a standing one, on
        // the lower node.
        if (yd == 0) {
            // The band starts at the left node and reaches one unit past both ends, so bands join
            // at corners: (2, 3) to (6, 3) gives {1, 2, 6, 2}.
            const engine::Vec2 origin = std::trunc(a.x - b.x) < 0 ? a : b;
            bands[i] = {origin.x - 1, origin.y - 1, xd + 2, 2};
        } else {
            const engine::Vec2 origin = std::trunc(a.y - b.y) < 0 ? a : b;
            bands[i] = {origin.x - 1, origin.y - 1, 2, yd + 2};
        }
    }
    return bands;
}

bool OnRoad(const std::vector<engine::Rect>& bands, engine::Vec2 point) {
    return std::any_of(bands.begin(), bands.end(),
                       [point](const engine::Rect& band) { return band.Contains(point); });
}

std::vector<engine::Ref<engine::GameObject>> RoadPoints(const engine::Scene& scene) {
    std::vector<engine::Ref<engine::GameObject>> points;
    if (engine::GameObject* paths = FindPathObject(scene)) {
        CollectActive(*paths, points);
    }
    return points;
}

}  // namespace game
