// An animation controller: named boolean flags choose a state, each state plays a clip. A clip moves
// sprites (picture frames, offsets, scale, rotation, colour over time) on objects below the animator and
// calls component operations of the animator's own object by name at authored times (animation events).
// It runs on game time, so it stands still at speed 0.
#pragma once

#include "platform/anim/AnimationClips.h"
#include "platform/anim/AnimationFields.h"
#include "platform/anim/AnimationState.h"
#include "platform/anim/AnimatorFlags.h"
#include "platform/content/AssetNames.h"
#include "platform/content/Binding.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

#include <array>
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
    // An object the animator has posed since it woke, with its pose then: offsets, turns and scales apply
    // to it.
    struct RestPose {
        Ref<GameObject> object;
        Vec3 position;
        float rotation = 0;
        Vec3 scale{1, 1, 1};
    };

    // A track's property, told from its name once when the states are bound.
    using Property = AnimatedProperty;
    // All that a track reads each frame, found when the states are bound.
    struct BoundTrack {
        Property property = Property::kNone;
        bool usable = false;  // every key carries the numbers the property needs
        std::uint32_t componentsSeen = 0;
        SpriteRenderer* sprite = nullptr;
        Image* image = nullptr;  // only looked for on an object without a sprite renderer
        RestPose rest;           // no object when the track's path names none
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
    // Finds the objects and properties of every state's tracks; objects posed before keep their rest poses.
    void BindTracks();
    void BindConditions();
    // The rest pose of the object at path below this one, taken now if it is new; nullptr if there is none.
    const RestPose* RestOf(const std::string& path);
    BoundTrack& TrackAt(std::size_t index) {
        return index < kTracksInside ? tracksInside_[index] : moreTracks_[index - kTracksInside];
    }
    // Looks for the sprite renderer (or, without one, the image) of an object that has gained components.
    static SpriteRenderer* FindSprite(BoundTrack& track, const GameObject& object);

    static constexpr std::uint64_t kNeverBound = ~std::uint64_t{0};
    // Most animators play a single track; it stays inside the animator, so that a frame reads no other
    // memory for it. Every state's tracks in the order of the states, the first kTracksInside here.
    static constexpr std::size_t kTracksInside = 1;

    int current_ = -1;
    float stateTime_ = 0;
    // The states and the flag layout the bindings below were made for.
    std::uint64_t boundStates_ = kNeverBound;
    std::uint64_t boundFlags_ = kNeverBound;
    std::array<BoundTrack, kTracksInside> tracksInside_;
    std::vector<BoundTrack> moreTracks_;
    // Every state's conditions, in the order of the states.
    std::vector<Condition> conditions_;
    std::vector<RestPose> rests_;
    std::string currentName_;
};

}  // namespace engine
