// The kind of a defender or a projectile is told by a case-sensitive part of its object's name, never by
// its type; a template's name carries its own kind's tags and no other kind's.
#pragma once

#include "platform/scene/GameObject.h"

#include <string>
#include <string_view>

namespace game {

inline bool HasKindTag(const engine::GameObject& object, std::string_view tag) {
    return object.Name().find(tag) != std::string::npos;
}

}  // namespace game
