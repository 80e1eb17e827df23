// How animation controllers are written in content: flag tables, states, tracks, keys and events, each
// read with its problems reported at its JSON pointer.
#pragma once

#include "platform/anim/AnimationClips.h"
#include "platform/anim/AnimationState.h"
#include "platform/anim/AnimatorFlags.h"
#include "platform/content/TypeRegistry.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace engine {

// {"isAttack": false, "makeExplosion": false}
template <>
struct FieldTraits<std::map<std::string, bool>> {
    static bool Load(std::map<std::string, bool>& out, const json& in, FieldReader& reader);
    static json Save(const std::map<std::string, bool>& value, const FieldWriter& writer);
    static void Hash(const std::map<std::string, bool>& value, StateHasher& out);
};

// An animator's flags, written as the table above.
template <>
struct FieldTraits<AnimatorFlags> {
    static bool Load(AnimatorFlags& out, const json& in, FieldReader& reader);
    static json Save(const AnimatorFlags& value, const FieldWriter& writer);
    static void Hash(const AnimatorFlags& value, StateHasher& out);
};

// {"time": 0.4, "value": [10]}
template <>
struct FieldTraits<AnimationKey> {
    static bool Load(AnimationKey& out, const json& in, FieldReader& reader);
    static json Save(const AnimationKey& value, const FieldWriter& writer);
    static void Hash(const AnimationKey& value, StateHasher& out);
};

// {"target": "Barrel", "property": "rotation", "keys": [...], "frames": [...]}
template <>
struct FieldTraits<AnimationTrack> {
    static bool Load(AnimationTrack& out, const json& in, FieldReader& reader);
    static json Save(const AnimationTrack& value, const FieldWriter& writer);
    static void Hash(const AnimationTrack& value, StateHasher& out);
};

// {"time": 0.5, "call": "Kind.Operation", "arg": optional}
template <>
struct FieldTraits<AnimationEvent> {
    static bool Load(AnimationEvent& out, const json& in, FieldReader& reader);
    static json Save(const AnimationEvent& value, const FieldWriter& writer);
    static void Hash(const AnimationEvent& value, StateHasher& out);
};

// {"name": "Attack", "when": {...}, "length": 0.8, "loop": true, "tracks": [...], "events": [...]}
template <>
struct FieldTraits<AnimationState> {
    static bool Load(AnimationState& out, const json& in, FieldReader& reader);
    static json Save(const AnimationState& value, const FieldWriter& writer);
    static void Hash(const AnimationState& value, StateHasher& out);
};

// A list of states, read whole into a new table: copies that shared the old one keep it.
template <>
struct FieldTraits<AnimationClips> {
    static bool Load(AnimationClips& out, const json& in, FieldReader& reader);
    static json Save(const AnimationClips& value, const FieldWriter& writer);
    static void Hash(const AnimationClips& value, StateHasher& out);
};

// What a track animates, by the name content gives it, and the numbers each of its keys carries (0 for
// a sprite, whose keys only carry times).
enum class AnimatedProperty : std::uint8_t { kNone, kPosition, kScale, kRotation, kColour, kSprite };
struct AnimatedPropertyName {
    const char* name;
    AnimatedProperty property;
    int values;
};
inline constexpr std::array<AnimatedPropertyName, 5> kAnimatedProperties{{
    {"position", AnimatedProperty::kPosition, 2},
    {"scale", AnimatedProperty::kScale, 2},
    {"rotation", AnimatedProperty::kRotation, 1},
    {"colour", AnimatedProperty::kColour, 4},
    {"sprite", AnimatedProperty::kSprite, 0},
}};
// The entry of the name, or kNone with -1 values if unknown.
AnimatedPropertyName AnimatedPropertyNamed(const std::string& property);

// Numbers per key of a track property; -1 if unknown.
inline int AnimatedValueCount(const std::string& property) {
    return AnimatedPropertyNamed(property).values;
}

}  // namespace engine
