// What a component's header needs to declare its Reflect hook: the builder's name, without the registry
// and the JSON library that its definition brings. Sources that define Reflect include TypeRegistry.h.
#pragma once

#include <vector>

namespace engine {

template <class T>
class TypeBuilder;

// std::vector<bool> has no addressable elements; lists of switches use this instead.
using BoolList = std::vector<char>;

}  // namespace engine
