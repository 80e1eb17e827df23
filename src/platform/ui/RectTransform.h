// The size of a user-interface element, centred on its object: canvas units on a screen canvas, world
// units on a world canvas; the object's scale multiplies it.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

class RectTransform : public Component {
public:
    static void Reflect(TypeBuilder<RectTransform>& type);

    Vec2 size{100, 100};
};

}  // namespace engine
