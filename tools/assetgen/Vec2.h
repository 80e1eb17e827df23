// A point or direction in picture pixels (x to the right, y down).
#pragma once

#include <cmath>

// Small value type for plane geometry, whose operations return new vectors and leave their
// operands unchanged.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    float length() const { return std::sqrt(x * x + y * y); }
    Vec2 normalized() const {
        const float l = length();
        // A zero-length vector has no direction, so it stays zero instead of dividing by zero.
        return l > 0.0f ? Vec2{x / l, y / l} : Vec2{0.0f, 0.0f};
    }
    // Same quarter turn as rotated(kPi / 2): (1, 0) becomes (0, 1), clockwise on screen.
    Vec2 perpendicular() const { return {-y, x}; }
    Vec2 rotated(float radians) const {
        const float c = std::cos(radians);
        const float s = std::sin(radians);
        return {x * c - y * s, x * s + y * c};
    }
    // Angle 0 points right, kPi / 2 down.
    static Vec2 polar(float radius, float radians) {
        return {radius * std::cos(radians), radius * std::sin(radians)};
    }
};

inline constexpr float kPi = 3.14159265358979f;
