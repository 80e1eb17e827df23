#include "defenders/RoadPositions.h"

#include "platform/scene/GameObject.h"

#include <limits>

namespace game {

const std::vector<engine::Vec2>& RoadPositions::Of(const PathPoints& points, std::uint64_t step) {
    if (step != 0 && step == step_ && Same(points)) {
        return positions_;
    }
    step_ = step;
    ids_.resize(points.size());
    const float notANumber = std::numeric_limits<float>::quiet_NaN();
    positions_.resize(points.size());
    for (std::size_t j = 0; j < points.size(); ++j) {
        ids_[j] = points[j].Handle().Id();
        const engine::GameObject* point = points[j].Get();
        positions_[j] = point != nullptr ? point->Position().XY() : engine::Vec2{notANumber, notANumber};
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
