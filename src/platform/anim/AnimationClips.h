// An animator's states as one table shared by every copy of the object it was read for. Copies of a
// template (enemies, projectiles) play the same clips, so they point at the same tracks and keys instead of
// each carrying its own; what each animator is doing stays in the animator.
#pragma once

#include "platform/anim/AnimationState.h"

#include <cstddef>
#include <cstdint>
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
    // other copies keep theirs. Each change calls it afresh, since that is what tells the animator to
    // look at its states again.
    std::vector<AnimationState>& Edit();
    // Changes with every new table and every Edit(); a copy carries it, so two tables with the same
    // version hold the same states.
    std::uint64_t Version() const { return version_; }
    bool SharesWith(const AnimationClips& other) const {
        return states_ != nullptr && states_ == other.states_;
    }

private:
    static const std::vector<AnimationState>& Empty();

    std::shared_ptr<std::vector<AnimationState>> states_;
    std::uint64_t version_ = 0;  // that of every empty table never edited
};

}  // namespace engine
