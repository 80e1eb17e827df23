/*
 * Keeps the collider registered with the physics world between OnEnable and OnDisable, and finds
 * the body it belongs to.
 */
#include "platform/physics/Collider2D.h"

#include "platform/physics/ColliderWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Services.h"

namespace engine {

Rigidbody2D* Collider2D::AttachedRigidbody() const {
    // The search starts at the collider's own object, so the nearest rigidbody wins over one
    // higher up.
    for (const GameObject* object = &Object(); object != nullptr; object = object->Parent()) {
        if (auto* rigidbody = object->GetComponent<Rigidbody2D>()) {
            return rigidbody;
        }
    }
    return nullptr;
}

void Collider2D::OnEnable() {
    GetServices().Get<ColliderWorld>().AddCollider(*this);
}

void Collider2D::OnDisable() {
    GetServices().Get<ColliderWorld>().RemoveCollider(*this);
}

}  // namespace engine
