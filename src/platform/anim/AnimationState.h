// What an animation controller's content describes: its states, each with the flags that choose it, the
// tracks of its clip and the operations it calls at authored times.
#pragma once

#include "platform/content/AssetNames.h"
#include "platform/content/Binding.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

struct AnimationKey {
    float time = 0;
    std::vector<float> value;  // one number (rotation), two (offset, scale) or four (colour bytes)
};

struct AnimationTrack {
    std::string target;    // path below the animator's object; empty for the object itself
    std::string property;  // "position", "scale", "rotation", "colour" or "sprite"
    std::vector<AnimationKey> keys;
    std::vector<PictureName> frames;  // "sprite": one picture per key
};

// As for Binding: the implicit default constructor makes a null json argument, which cannot throw.
struct AnimationEvent {  // NOLINT(bugprone-exception-escape)
    float time = 0;
    Binding call;  // called on the animator's own object
};

struct AnimationState {
    std::string name;
    // Flags that must all hold for this state; the first state whose conditions hold plays.
    std::map<std::string, bool> when;
    float length = 1;
    bool loop = true;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;
};

}  // namespace engine
