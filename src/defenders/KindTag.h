// The kind of a defender or a projectile is told by a case-sensitive part of its object's name, never by
// its type; a template's name carries its own kind's tags and no other kind's.
#pragma once

#include "platform/scene/GameObject.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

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

// The kind of the first tag in the table that the name carries, tried in the table's order.
template <typename Kind, std::size_t N>
Kind KindFromTags(const engine::GameObject& object,
                  const std::array<std::pair<std::string_view, Kind>, N>& table, Kind untagged) {
    for (const auto& [tag, kind] : table) {
        if (HasKindTag(object, tag)) {
            return kind;
        }
    }
    return untagged;
}

}  // namespace game
