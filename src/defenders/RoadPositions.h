// The world positions of a defender's path points, worked out once per physics step and shared by every
// range's target choice of that step. Path nodes never move, and their objects go only at the end of a
// frame, so within one step a point's position (or its absence) is the same for every range that asks.
#pragma once

#include "defenders/Targeting.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <vector>

namespace game {

class RoadPositions {
public:
    // The positions of the points still there, in their order, worked out again unless they were for the
    // same step and the same points.
    const std::vector<engine::Vec2>& Of(const PathPoints& points, std::uint64_t step);

private:
    bool Same(const PathPoints& points) const;

    std::uint64_t step_ = 0;
    std::vector<engine::ObjectId> ids_;
    std::vector<engine::Vec2> positions_;
};

}  // namespace game
