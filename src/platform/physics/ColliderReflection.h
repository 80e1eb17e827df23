// The fields every collider kind shares, declared once for both shapes.
#pragma once

#include "platform/content/TypeBuilderFwd.h"
#include "platform/physics/Collider2D.h"

namespace engine {

template <class T>
void Collider2D::ReflectCollider(TypeBuilder<T>& type) {
    type.EnabledField()
        .Field("offset", &T::offset)
        .Field("isTrigger", &T::isTrigger)
        .Field("layer", &T::layer);
}

}  // namespace engine
