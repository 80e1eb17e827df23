// A polyline through world positions; shown while enabled (the electric beam).
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

#include <vector>

namespace engine {

template <class T>
class TypeBuilder;

class LineRenderer final : public Component {
public:
    static void Reflect(TypeBuilder<LineRenderer>& type);

    void SetPosition(std::size_t index, Vec3 position);
    Vec3 GetPosition(std::size_t index) const;

    std::vector<Vec3> positions{{0, 0, 0}, {0, 0, 0}};
    float width = 0.1F;  // world units
    Color colour;
    int sortingOrder = 0;
    // A flicker of the width over time, for beams; 0 draws a steady line.
    float jitter = 0;
};

}  // namespace engine
