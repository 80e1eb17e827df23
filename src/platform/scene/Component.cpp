/*
 * Numbers component classes together with the hooks they override, and carries out a component's
 * enabling and its sequences. NextKindId stores the hooks under a new number and HooksOfKind reads
 * them back; enabling calls OnEnable or OnDisable only when the active state flips, and a started
 * sequence goes to the object's owner.
 */
#include "platform/scene/Component.h"

#include "platform/scene/ObjectCore.h"
#include "platform/scene/ObjectOwner.h"
#include "platform/scene/Services.h"
#include "platform/time/Sequence.h"
#include "platform/time/Time.h"

#include <array>
#include <atomic>

namespace engine {

namespace {

// Kinds are numbered from 1 as the program first meets their classes; a few hundred exist.
constexpr std::size_t kMostKinds = 4096;
std::array<std::atomic<Hooks>, kMostKinds>& HooksTable() {
    static std::array<std::atomic<Hooks>, kMostKinds> table{};
    return table;
}

}  // namespace

namespace detail {
// Counting starts at 1 because 0 is kNoKind. Numbers from 4096 up are still given out but have no
// table entry, so HooksOfKind answers kAllHooks for them.
KindId NextKindId(Hooks hooks) {
    static std::atomic<KindId> next{1};
    const KindId id = next++;
    if (id < kMostKinds) {
        HooksTable()[id].store(hooks, std::memory_order_relaxed);
    }
    return id;
}
}  // namespace detail

Hooks HooksOfKind(KindId kind) {
    return kind != kNoKind && kind < kMostKinds ? HooksTable()[kind].load(std::memory_order_relaxed)
                                                : kAllHooks;
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && core_ != nullptr && core_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    const bool wasActive = IsActiveAndEnabled() && enableCalled_;
    enabled_ = enabled;
    if (core_ == nullptr || core_->IsTemplate() || !awoken_) {
        return;
    }
    if (wasActive && !enabled) {
        // Cleared before the hook, so a SetEnabled call inside it sees the new state.
        enableCalled_ = false;
        OnDisable();
    } else if (!wasActive && IsActiveAndEnabled()) {
        enableCalled_ = true;
        OnEnable();
    }
}

void Component::StartSequence(Sequence sequence) {
    auto handle = sequence.Release();
    if (!handle) {
        return;
    }
    // Release passed ownership here, so a coroutine that is not handed on must be destroyed.
    if (handle.done() || core_ == nullptr || core_->IsTemplate()) {
        handle.destroy();
        return;
    }
    hasSequences_ = true;
    core_->owner_->AddSequence(*this, handle, GetTime().GameTime() + handle.promise().pendingWait);
}

void Component::StopAllSequences() {
    if (hasSequences_) {
        core_->owner_->RemoveSequencesOf(*this);
        hasSequences_ = false;
    }
}

}  // namespace engine
