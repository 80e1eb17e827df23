#include "defenders/RoadPositions.h"

#include "platform/scene/GameObject.h"

namespace game {

const std::vector<engine::Vec2>& RoadPositions::Of(const PathPoints& points, std::uint64_t step) {
    if (step != 0 && step == step_ && Same(points)) {
        return positions_;
    }
    step_ = step;
    ids_.resize(points.size());
    positions_.clear();
    for (std::size_t j = 0; j < points.size(); ++j) {
        ids_[j] = points[j].Handle().Id();
        if (const engine::GameObject* point = points[j].Get()) {
            positions_.push_back(point->Position().XY());
        }
    }
    return positions_;
}

bool RoadPositions::Same(const PathPoints& points) const {
    // The defenders keep copies of the same list, so a list is told by its objects, not its address; an
    // object's id is never given to another in the same run.
    if (points.size() != ids_.size()) {
        return false;
    }
    for (std::size_t j = 0; j < points.size(); ++j) {
        if (points[j].Handle().Id() != ids_[j]) {
            return false;
        }
    }
    return true;
}

}  // namespace game
