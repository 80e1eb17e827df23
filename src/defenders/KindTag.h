// The kind of a defender or a projectile is told by a case-sensitive part of its object's name, never by
// its type; a template's name carries its own kind's tags and no other kind's.
#pragma once

#include "platform/scene/GameObject.h"

#include <string>
#include <string_view>

namespace game {

// The defenders' tags.
inline constexpr std::string_view kFireTag = "Fire";
inline constexpr std::string_view kElectricTag = "Electric";
inline constexpr std::string_view kDeceTag = "Dece";
inline constexpr std::string_view kToxicTag = "Toxic";
inline constexpr std::string_view kKamikazeTag = "Kami";
// The projectiles' tags: a projectile also carries its defender's tag ("ToxicPro" contains "Toxic").
inline constexpr std::string_view kToxicCloudTag = "ToxicPro";
inline constexpr std::string_view kDeceleratorBlastTag = "DeceleratorPro";

inline bool HasKindTag(const engine::GameObject& object, std::string_view tag) {
    return object.Name().find(tag) != std::string::npos;
}

}  // namespace game
