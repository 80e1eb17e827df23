// What an exit contact tells a handler about the other side, which may be gone by the time the exit is
// delivered (destroyed, or its collider disabled): its object's handle, null once the object is
// destroyed, the name the object had when the contact ended, and the collider while it is still part
// of the physics world.
#pragma once

#include "platform/scene/Ref.h"

#include <string_view>

namespace engine {

class Collider2D;

struct TriggerExit2D {
    ObjectHandle object;
    std::string_view name;
    Collider2D* collider = nullptr;

    GameObject* Object() const { return object.Resolve(); }
};

}  // namespace engine
