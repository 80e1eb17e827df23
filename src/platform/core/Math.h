// Vector, colour and rectangle arithmetic shared by the engine and the game.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

inline constexpr float kRad2Deg = 57.29578F;
inline constexpr float kDeg2Rad = 0.017453292F;
inline constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();

struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr bool operator==(const Vec2&) const = default;

    float Length() const { return std::sqrt(x * x + y * y); }
    constexpr float SquaredLength() const { return x * x + y * y; }
    Vec2 Normalized() const;
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    static Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDistanceDelta);
};

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float xValue, float yValue, float zValue = 0) : x(xValue), y(yValue), z(zValue) {}
    constexpr explicit Vec3(Vec2 v, float zValue = 0) : x(v.x), y(v.y), z(zValue) {}

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;

    constexpr Vec2 XY() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SquaredLength() const { return x * x + y * y + z * z; }
};

// Channels from 0 to 1; authored and compared as bytes (0-255) divided by 255.
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
        return {static_cast<float>(r) / 255.0F, static_cast<float>(g) / 255.0F,
                static_cast<float>(b) / 255.0F, static_cast<float>(a) / 255.0F};
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    constexpr bool operator==(const Color&) const = default;
    Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    static Color Lerp(Color a, Color b, float t);
    int RedByte() const { return ToByte(r); }
    int GreenByte() const { return ToByte(g); }
    int BlueByte() const { return ToByte(b); }
    int AlphaByte() const { return ToByte(a); }
    static int ToByte(float channel);
};

// (x, y, width, height); contains its lower and left edges, not its upper and right ones.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    constexpr float XMin() const { return x; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMin() const { return y; }
    constexpr float YMax() const { return y + height; }
    constexpr bool operator==(const Rect&) const = default;

    constexpr bool Contains(Vec2 p) const {
        return p.x >= XMin() && p.x < XMax() && p.y >= YMin() && p.y < YMax();
    }
    // Strict: rectangles that only touch along an edge do not overlap.
    constexpr bool Overlaps(const Rect& o) const {
        return o.XMax() > XMin() && o.XMin() < XMax() && o.YMax() > YMin() && o.YMin() < YMax();
    }
};

namespace math {

// Smallest signed difference target - current, in (-180, 180].
float DeltaAngle(float current, float target);
// Turns current towards target by at most maxDelta degrees, along the shorter way.
float RotateTowardsAngle(float current, float target, float maxDelta);
// The z rotation whose local +x axis points along direction (the 2D look rotation).
float LookAngle(Vec2 direction);
// Wraps into (-180, 180].
float NormalizeAngle(float degrees);
// Turns v about the origin by degrees counter-clockwise. Inline: every world position of a child goes
// through it.
inline Vec2 Rotate(Vec2 v, float degrees) {
    const float radians = degrees * kDeg2Rad;
    // Most objects are not turned: cos(+-0) is 1 and sin(+-0) is +-0 exactly, so this is the same result
    // without the library calls.
    const float c = radians == 0 ? 1.0F : std::cos(radians);
    const float s = radians == 0 ? radians : std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace math

}  // namespace engine
