// Showing and hiding objects held by reference: an object that is gone counts as hidden, and showing or
// hiding it does nothing.
#pragma once

#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

#include <initializer_list>

namespace engine {

// Whether the object is there and shown with all its parents.
inline bool IsShown(const Ref<GameObject>& object) {
    const GameObject* target = object.Get();
    return target != nullptr && target->ActiveInHierarchy();
}

inline void SetShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* target = object.Get()) {
        target->SetActive(shown);
    }
}

inline void SetShown(std::initializer_list<const Ref<GameObject>*> objects, bool shown) {
    for (const Ref<GameObject>* object : objects) {
        SetShown(*object, shown);
    }
}

}  // namespace engine
