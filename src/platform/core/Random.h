// The seeded uniform random source of the run.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) : generator_(seed) {}

    void Seed(std::uint64_t seed) { generator_.seed(seed); }
    // Uniform in [0, 1], both ends included.
    float Value();
    // Uniform whole number in [minInclusive, maxExclusive).
    int Range(int minInclusive, int maxExclusive);
    // Uniform in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);

private:
    std::mt19937_64 generator_;
};

}  // namespace engine
