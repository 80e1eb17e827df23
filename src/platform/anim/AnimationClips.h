// An animator's states as one table shared by every copy of the object it was read for. Copies of a
// template (enemies, projectiles) play the same clips, so they point at the same tracks and keys instead of
// each carrying its own; what each animator is doing stays in the animator.
#pragma once

#include "platform/anim/AnimationState.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class AnimationClips {
public:
    AnimationClips() = default;
    explicit AnimationClips(std::vector<AnimationState> states);

    const std::vector<AnimationState>& States() const { return states_ ? *states_ : Empty(); }
    std::size_t size() const { return States().size(); }
    bool empty() const { return States().empty(); }
    const AnimationState& operator[](std::size_t index) const { return States()[index]; }
    auto begin() const { return States().begin(); }
    auto end() const { return States().end(); }

    // The table to change: a copy that still shares it takes its own first, so the template and the
    // other copies keep theirs.
    std::vector<AnimationState>& Edit();
    bool SharesWith(const AnimationClips& other) const {
        return states_ != nullptr && states_ == other.states_;
    }

private:
    static const std::vector<AnimationState>& Empty();

    std::shared_ptr<std::vector<AnimationState>> states_;
};

}  // namespace engine
