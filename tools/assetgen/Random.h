// A small seeded generator with its own arithmetic, so every run and every machine draws the same numbers
// (the standard library's distributions are allowed to differ between implementations).
#pragma once

#include <cstdint>

class Random {
public:
    explicit Random(std::uint64_t seed);

    std::uint32_t next();
    float uniform();  // [0, 1)
    float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }
    int integer(int lo, int hi);  // [lo, hi]
    float signedUnit() { return range(-1.0f, 1.0f); }

private:
    std::uint64_t state_;
};
