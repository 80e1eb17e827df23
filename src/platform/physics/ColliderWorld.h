// What a collider tells the physics world when it starts and stops taking part: the world keeps a body
// for every active, enabled collider.
#pragma once

namespace engine {

class Collider2D;

class ColliderWorld {
public:
    ColliderWorld() = default;
    ColliderWorld(const ColliderWorld&) = delete;
    ColliderWorld& operator=(const ColliderWorld&) = delete;
    ColliderWorld(ColliderWorld&&) = delete;
    ColliderWorld& operator=(ColliderWorld&&) = delete;
    virtual ~ColliderWorld() = default;

    virtual void AddCollider(Collider2D& collider) = 0;
    virtual void RemoveCollider(Collider2D& collider) = 0;
};

}  // namespace engine
