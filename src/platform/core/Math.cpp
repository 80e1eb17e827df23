/*
 * Does the vector, colour and angle arithmetic that is not inline in the header; the angle
 * functions work in degrees and share NormalizeAngle for wrapping.
 */
#include "platform/core/Math.h"

#include <algorithm>

namespace engine {

Vec2 Vec2::Normalized() const {
    const float length = Length();
    if (length <= 1e-5F) {
        return {0, 0};
    }
    return {x / length, y / length};
}

Vec2 Vec2::MoveTowards(Vec2 current, Vec2 target, float maxDistanceDelta) {
    const Vec2 delta = target - current;
    const float distance = delta.Length();
    // The zero test matters when maxDistanceDelta is negative, where it prevents a division by
    // zero.
    if (distance <= maxDistanceDelta || distance == 0.0F) {
        return target;
    }
    return current + delta / distance * maxDistanceDelta;
}

Color Color::Lerp(Color a, Color b, float t) {
    t = std::clamp(t, 0.0F, 1.0F);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

int Color::ToByte(float channel) {
    return static_cast<int>(std::lround(std::clamp(channel, 0.0F, 1.0F) * 255.0F));
}

namespace math {

float NormalizeAngle(float degrees) {
    // fmod keeps the sign and leaves less than a full turn, so one correction is enough: 270
    // becomes -90, and -180 becomes 180.
    float wrapped = std::fmod(degrees, 360.0F);
    if (wrapped <= -180.0F) {
        wrapped += 360.0F;
    } else if (wrapped > 180.0F) {
        wrapped -= 360.0F;
    }
    return wrapped;
}

float DeltaAngle(float current, float target) {
    return NormalizeAngle(target - current);
}

float RotateTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (std::fabs(delta) <= maxDelta) {
        // The result is not wrapped: from 350 towards 10 the delta is 20, giving 370.
        return current + delta;
    }
    return current + (delta > 0 ? maxDelta : -maxDelta);
}

float LookAngle(Vec2 direction) {
    return std::atan2(direction.y, direction.x) * kRad2Deg;
}

}  // namespace math

}  // namespace engine
