// Smooth value noise that repeats with a chosen period, so tiles built from it wrap without a seam.
#pragma once

#include <cstdint>

class Noise {
public:
    explicit Noise(std::uint32_t seed) : seed_(seed) {}

    // Noise in [0, 1] at (x, y) on a lattice of `period` cells per repeat.
    float value(float x, float y, int period) const;
    // Several octaves, each twice as fine; `period` is the coarsest octave's lattice period.
    float fractal(float x, float y, int period, int octaves, float persistence = 0.5f) const;

private:
    float lattice(int x, int y, int period) const;

    std::uint32_t seed_;
};
