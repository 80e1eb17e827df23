// An animation controller: named boolean flags choose a state, each state plays a clip. A clip moves
// sprites (picture frames, offsets, scale, rotation, colour over time) on objects below the animator and
// calls component operations of the animator's own object by name at authored times (animation events).
// It runs on game time, so it stands still at speed 0.
#pragma once

#include "platform/anim/AnimationClips.h"
#include "platform/anim/AnimationState.h"
#include "platform/anim/AnimatorFlags.h"
#include "platform/content/AssetNames.h"
#include "platform/content/Binding.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Image;
class SpriteRenderer;
template <class T>
class TypeBuilder;

class Animator final : public Component {
public:
    static void Reflect(TypeBuilder<Animator>& type);

    void SetBool(std::string_view name, bool value) { parameters.Set(name, value); }
    bool GetBool(std::string_view name) const { return parameters.Get(name); }
    const std::string& CurrentState() const;
    float StateTime() const { return stateTime_; }

    void Awake() override;
    void Update() override;

    AnimatorFlags parameters;
    // Shared with the animator's copies; change it through states.Edit().
    AnimationClips states;

private:
    // An animated object, found once, with its pose when the animator woke (offsets, turns and scales
    // apply to it) and the renderer that colour and sprite tracks change.
    struct Target {
        Ref<GameObject> object;
        SpriteRenderer* sprite = nullptr;
        Image* image = nullptr;  // only looked for on an object without a sprite renderer
        std::size_t componentsSeen = 0;
        Vec3 position;
        float rotation = 0;
        Vec3 scale{1, 1, 1};
    };

    // A track's property, told from its name once when the state's targets are bound.
    enum class Property : std::uint8_t { kNone, kPosition, kScale, kRotation, kColour, kSprite };
    struct TrackBinding {
        std::int32_t target = -1;  // the index in targets_, -1 when the path names no object
        Property property = Property::kNone;
        bool usable = false;  // every key carries the numbers the property needs
    };
    // One of a state's flags, by its place in parameters.
    struct Condition {
        std::int32_t place = AnimatorFlags::kUnset;
        bool value = false;
    };

    int ChooseState() const;
    // Properties that the state does not animate keep their last values.
    void Apply(const AnimationState& state, std::size_t firstTrack, float time);
    // Calls the events whose times fall in (from, to] of the state's unwrapped timeline; a negative from
    // also takes the events at 0 (the state's first update).
    void FireEvents(const AnimationState& state, double from, double to);
    // Finds the objects and properties of every state's tracks; targets found before keep their poses.
    void BindTracks();
    void BindConditions();
    int TargetIndexOf(const std::string& path);
    // The target's sprite renderer when it has none yet, and its image.
    static SpriteRenderer* FindSprite(Target& target, const GameObject& object);

    int current_ = -1;
    std::string currentName_;
    float stateTime_ = 0;
    std::vector<Target> targets_;
    // Every state's tracks and every state's conditions, each in the order of the states.
    std::vector<TrackBinding> tracks_;
    std::vector<Condition> conditions_;
    // The states and the flag layout the bindings above were made for.
    std::uint64_t boundStates_ = kNeverBound;
    std::uint64_t boundFlags_ = kNeverBound;
    static constexpr std::uint64_t kNeverBound = ~std::uint64_t{0};
};

}  // namespace engine
