// What the scene's components reach beyond their objects: the engine's subsystems, each under the type
// a component asks for (often a narrow interface rather than the subsystem itself). A type's slot is a
// number fixed the first time the type is named, so a look-up on the per-frame path is an index.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

namespace detail {
std::uint32_t NextServiceSlot();
[[noreturn]] void MissingService();
}  // namespace detail

template <class T>
std::uint32_t ServiceSlotOf() {
    static const std::uint32_t slot = detail::NextServiceSlot();
    return slot;
}

class Services {
public:
    Services() = default;
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;
    Services(Services&&) = delete;
    Services& operator=(Services&&) = delete;
    ~Services() = default;

    template <class T>
    void Provide(T& service) {
        const std::uint32_t slot = ServiceSlotOf<T>();
        if (slot >= slots_.size()) {
            slots_.resize(slot + 1, nullptr);
        }
        slots_[slot] = &service;
    }
    // Throws std::logic_error when nobody provides T: a wiring mistake, not a game state.
    template <class T>
    T& Get() const {
        const std::uint32_t slot = ServiceSlotOf<T>();
        if (slot >= slots_.size() || slots_[slot] == nullptr) {
            detail::MissingService();
        }
        return *static_cast<T*>(slots_[slot]);
    }

private:
    std::vector<void*> slots_;
};

}  // namespace engine
