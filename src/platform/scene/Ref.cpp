/*
 * Captures the object's slot, id and scene table, which Resolve later compares; a null object
 * leaves everything unset.
 */
#include "platform/scene/Ref.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace engine {

ObjectHandle::ObjectHandle(const GameObject* object) {
    if (object != nullptr) {
        table_ = &object->GetScene().table_;
        slot_ = object->slot_;
        id_ = object->Id();
    }
}

}  // namespace engine
