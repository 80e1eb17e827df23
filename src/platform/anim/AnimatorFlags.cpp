#include "platform/anim/AnimatorFlags.h"

#include <algorithm>
#include <atomic>
#include <numeric>

namespace engine {

namespace {

// Layouts are numbered across every set so that two sets share a number only if one was copied from the
// other (or both are empty).
std::uint64_t NewLayout() {
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace

void AnimatorFlags::Add(std::string_view name, bool value) {
    flags_.push_back({std::string(name), value});
    layout_ = NewLayout();
}

void AnimatorFlags::clear() {
    flags_.clear();
    layout_ = 0;
}

std::vector<std::size_t> AnimatorFlags::ByName() const {
    std::vector<std::size_t> places(flags_.size());
    std::iota(places.begin(), places.end(), std::size_t{0});
    std::sort(places.begin(), places.end(),
              [this](std::size_t a, std::size_t b) { return flags_[a].name < flags_[b].name; });
    return places;
}

}  // namespace engine
