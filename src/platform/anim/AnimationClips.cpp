#include "platform/anim/AnimationClips.h"

#include <atomic>
#include <utility>

namespace engine {

namespace {

// Versions are numbered across every table, so a table read anew never takes the number of one it
// replaced.
std::uint64_t NewVersion() {
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace

AnimationClips::AnimationClips(std::vector<AnimationState> states)
    : states_(std::make_shared<std::vector<AnimationState>>(std::move(states))), version_(NewVersion()) {}

std::vector<AnimationState>& AnimationClips::Edit() {
    if (!states_) {
        states_ = std::make_shared<std::vector<AnimationState>>();
    } else if (states_.use_count() > 1) {
        states_ = std::make_shared<std::vector<AnimationState>>(*states_);
    }
    version_ = NewVersion();
    return *states_;
}

const std::vector<AnimationState>& AnimationClips::Empty() {
    static const std::vector<AnimationState> kNone;
    return kNone;
}

}  // namespace engine
