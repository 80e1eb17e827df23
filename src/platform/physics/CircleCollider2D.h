// A circle collider; the physics shape scales its radius by the larger of the object's x and y scale.
#pragma once

#include "platform/physics/Collider2D.h"

namespace engine {

class CircleCollider2D final : public Collider2D {
public:
    static void Reflect(TypeBuilder<CircleCollider2D>& type);
    bool OverlapPoint(Vec2 worldPoint) const override;
    Vec2 Extent() const override { return {radius, 0}; }

    float radius = 0.5F;
};

}  // namespace engine
