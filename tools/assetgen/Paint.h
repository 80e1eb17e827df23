// What a shape is filled with: one colour, or a linear or radial gradient through colour stops.
#pragma once

#include "Color.h"
#include "Vec2.h"

#include <utility>
#include <vector>

class Paint {
public:
    using Stops = std::vector<std::pair<float, Color>>;

    Paint(const Color& color);  // NOLINT: a colour is the common case of a paint
    static Paint linear(Vec2 from, Vec2 to, Stops stops);
    // A two-stop vertical gradient over [top, bottom], the painters' usual "lit from above" shading.
    static Paint vertical(float top, float bottom, const Color& upper, const Color& lower);
    static Paint radial(Vec2 centre, float radius, Stops stops);

    Color at(float x, float y) const;
    Paint shifted(Vec2 offset) const;

private:
    enum class Kind { Solid, Linear, Radial };

    Paint() = default;
    Color stopsAt(float t) const;

    Kind kind_ = Kind::Solid;
    Color color_;
    Vec2 from_;
    Vec2 to_;
    float radius_ = 1.0f;
    Stops stops_;
};
