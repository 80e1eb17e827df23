#include "platform/anim/AnimationClips.h"

#include <utility>

namespace engine {

AnimationClips::AnimationClips(std::vector<AnimationState> states)
    : states_(std::make_shared<std::vector<AnimationState>>(std::move(states))) {}

std::vector<AnimationState>& AnimationClips::Edit() {
    if (!states_) {
        states_ = std::make_shared<std::vector<AnimationState>>();
    } else if (states_.use_count() > 1) {
        states_ = std::make_shared<std::vector<AnimationState>>(*states_);
    }
    return *states_;
}

const std::vector<AnimationState>& AnimationClips::Empty() {
    static const std::vector<AnimationState> kNone;
    return kNone;
}

}  // namespace engine
