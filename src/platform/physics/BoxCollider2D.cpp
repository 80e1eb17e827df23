#include "platform/physics/BoxCollider2D.h"

#include "platform/content/TypeRegistry.h"
#include "platform/physics/ColliderReflection.h"

#include <cmath>

namespace engine {

void BoxCollider2D::Reflect(TypeBuilder<BoxCollider2D>& type) {
    ReflectCollider(type);
    type.Field("size", &BoxCollider2D::size);
}

bool BoxCollider2D::OverlapPoint(Vec2 worldPoint) const {
    // In the object's own frame the box is axis-aligned around the offset; the scale is undone by the
    // inverse transform, so compare against the unscaled half size.
    const Vec2 local = Object().InverseTransformPoint(worldPoint) - offset;
    return std::fabs(local.x) <= size.x / 2 && std::fabs(local.y) <= size.y / 2;
}

}  // namespace engine
