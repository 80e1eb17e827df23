// The seeded random source. The mapping from generator output to values is our own, so that a seed gives
// the same run with every standard library (the standard distributions differ between them).
#include "platform/core/Random.h"

#include <algorithm>
#include <limits>

namespace engine {

float Random::Value() {
    const auto bits = static_cast<std::uint32_t>(generator_() >> 32);
    // Dividing by 2^32 - 1 rather than 2^32 makes 1 reachable as well as 0.
    return static_cast<float>(static_cast<double>(bits) / 4294967295.0);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Draws in the incomplete last block of span values are redrawn, so no result is favoured.
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    const std::uint64_t limit = kMax - kMax % span;
    std::uint64_t draw = generator_();
    while (draw >= limit) {
        draw = generator_();
    }
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(draw % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    const double t = Value();
    const double value = minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * t;
    // Rounding to float could step just past an end; the ends themselves are part of the range.
    const auto [low, high] = std::minmax(minInclusive, maxInclusive);
    return std::clamp(static_cast<float>(value), low, high);
}

}  // namespace engine
