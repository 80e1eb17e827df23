// An animation controller: named boolean flags choose a state, each state plays a clip. A clip moves
// sprites (picture frames, offsets, scale, rotation, colour over time) on objects below the animator and
// calls component operations of the animator's own object by name at authored times (animation events).
// It runs on game time, so it stands still at speed 0.
#pragma once

#include "platform/anim/AnimationClips.h"
#include "platform/anim/AnimationState.h"
#include "platform/content/AssetNames.h"
#include "platform/content/Binding.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

template <class T>
class TypeBuilder;

class Animator final : public Component {
public:
    static void Reflect(TypeBuilder<Animator>& type);

    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    const std::string& CurrentState() const;
    float StateTime() const { return stateTime_; }

    void Awake() override;
    void Update() override;

    std::map<std::string, bool> parameters;
    // Shared with the animator's copies; change it through states.Edit().
    AnimationClips states;

private:
    // An animated object's pose when the animator woke; offsets, turns and scales apply to it.
    struct RestPose {
        Ref<GameObject> target;
        Vec3 position;
        float rotation = 0;
        Vec3 scale{1, 1, 1};
    };

    // A track's property, told from its name once when the state's targets are bound.
    enum class Property : std::uint8_t { kNone, kPosition, kScale, kRotation, kColour, kSprite };
    struct TrackBinding {
        int rest = -1;  // the index of its target in rest_, -1 when the path names no object
        Property property = Property::kNone;
    };

    int ChooseState() const;
    // Properties that the state does not animate keep their last values.
    void Apply(int stateIndex, float time);
    // Calls the events whose times fall in (from, to] of the state's unwrapped timeline; a negative from
    // also takes the events at 0 (the state's first update).
    void FireEvents(const AnimationState& state, double from, double to);
    void BindTargets(int stateIndex);
    int RestIndexOf(const std::string& path);

    int current_ = -1;
    std::string currentName_;
    float stateTime_ = 0;
    std::vector<RestPose> rest_;
    // Per state, per track.
    std::vector<std::vector<TrackBinding>> trackTargets_;
};

}  // namespace engine
