/*
 * Hands out consecutive slot numbers from an atomic counter, starting at 0, and throws for failed
 * service look-ups.
 */
#include "platform/scene/Services.h"

#include <atomic>
#include <stdexcept>

namespace engine::detail {

std::uint32_t NextServiceSlot() {
    static std::atomic<std::uint32_t> next{0};
    return next++;
}

void MissingService() {
    throw std::logic_error("a component asked for a service that the engine does not provide");
}

}  // namespace engine::detail
