// Marks an object's colliders as moving ones. Trigger contacts need at least one collider with a
// rigidbody; two colliders without one never touch.
#pragma once

#include "platform/scene/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

enum class BodyType { Dynamic, Kinematic, Static };

class Rigidbody2D final : public Component {
public:
    static void Reflect(TypeBuilder<Rigidbody2D>& type);

    BodyType bodyType = BodyType::Kinematic;
};

}  // namespace engine
