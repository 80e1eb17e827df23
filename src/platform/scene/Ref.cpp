#include "platform/scene/Ref.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace engine {

ObjectHandle::ObjectHandle(const GameObject* object) {
    if (object != nullptr) {
        scene_ = &object->GetScene();
        slot_ = object->slot_;
        id_ = object->Id();
    }
}

GameObject* ObjectHandle::Resolve() const { return id_ == 0 ? nullptr : scene_->Resolve(slot_, id_); }

}  // namespace engine
