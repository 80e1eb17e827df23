// What the two collider shapes share: an offset, the trigger flag, a layer and the enabled flag. While
// active and enabled a collider takes part in the physics world; disabling it ends its contacts at once
// (they arrive as exit contacts with the next delivery).
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace engine {

struct PhysicsBody;
template <class T>
class TypeBuilder;
class Rigidbody2D;

class Collider2D : public Component {
public:
    // Objects on this layer are skipped by point queries.
    static constexpr int kIgnoreQueriesLayer = 2;

    Collider2D() = default;
    Collider2D(const Collider2D& other)
        : Component(other), offset(other.offset), isTrigger(other.isTrigger), layer(other.layer) {}

    // The collider's own point test, in world units.
    virtual bool OverlapPoint(Vec2 worldPoint) const = 0;
    // The shape's authored size: (radius, 0) for a circle, the size of a box.
    virtual Vec2 Extent() const = 0;
    // The rigidbody on this object or above it, if any.
    Rigidbody2D* AttachedRigidbody() const;

    Vec2 offset;
    bool isTrigger = true;
    int layer = 0;

protected:
    template <class T>
    static void ReflectCollider(TypeBuilder<T>& type);
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics2D;
    PhysicsBody* body_ = nullptr;
    // The shape as last given to the physics world, to notice changes.
    Vec3 builtScale_;
    // Switched off while its object stands where the physics cannot take it.
    bool parked_ = false;
    Vec2 builtOffset_;
    Vec2 builtExtent_;
};

}  // namespace engine
