// A box collider: its size and offset scale and turn with its object.
#pragma once

#include "platform/physics/Collider2D.h"

namespace engine {

class BoxCollider2D final : public Collider2D {
public:
    static void Reflect(TypeBuilder<BoxCollider2D>& type);
    // Whether the box (offset, size and the object's scale and rotation) contains the point; edges count.
    bool OverlapPoint(Vec2 worldPoint) const override;
    Vec2 Extent() const override { return size; }

    Vec2 size{1, 1};
};

}  // namespace engine
