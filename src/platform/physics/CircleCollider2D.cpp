/*
 * Registers the circle's fields and tests points against its scaled radius, rim included.
 */
#include "platform/physics/CircleCollider2D.h"

#include "platform/content/TypeRegistry.h"
#include "platform/physics/ColliderReflection.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CircleCollider2D::Reflect(TypeBuilder<CircleCollider2D>& type) {
    ReflectCollider(type);
    type.Field("radius", &CircleCollider2D::radius);
}

bool CircleCollider2D::OverlapPoint(Vec2 worldPoint) const {
    const Vec3 scale = Object().LossyScale();
    // Scales of 2 and -3 give a factor of 3, so radius 0.5 reaches 1.5 units; fabs keeps mirrored
    // objects from getting a negative radius.
    const float factor = std::max(std::fabs(scale.x), std::fabs(scale.y));
    const Vec2 centre = Object().TransformPoint(offset);
    return Vec2::Distance(centre, worldPoint) <= radius * factor;
}

}  // namespace engine
