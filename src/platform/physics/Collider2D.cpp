#include "platform/physics/Collider2D.h"

#include "platform/engine/Engine.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"

namespace engine {

Rigidbody2D* Collider2D::AttachedRigidbody() const {
    for (const GameObject* object = &Object(); object != nullptr; object = object->Parent()) {
        if (auto* rigidbody = object->GetComponent<Rigidbody2D>()) {
            return rigidbody;
        }
    }
    return nullptr;
}

void Collider2D::OnEnable() {
    GetEngine().GetPhysics().AddCollider(*this);
}

void Collider2D::OnDisable() {
    GetEngine().GetPhysics().RemoveCollider(*this);
}

}  // namespace engine
