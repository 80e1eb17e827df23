// Periodic value noise.
#include "Noise.h"

#include <cmath>

namespace {

// Makes smooth pseudo-random values from 0 to 1 that repeat every `period` lattice cells, for
// textures that tile. Coordinates are wrapped and hashed with the seed at a cell's four corners,
// then blended with an eased weight, and fractal sums finer copies.
std::uint32_t hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

float smooth(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

// The % operator keeps the sign, so -1 with period 8 gives -1, then 7; period must be above zero.
int wrap(int v, int period) {
    return ((v % period) + period) % period;
}

}  // namespace

float Noise::lattice(int x, int y, int period) const {
    const auto ix = static_cast<std::uint32_t>(wrap(x, period));
    const auto iy = static_cast<std::uint32_t>(wrap(y, period));
    return static_cast<float>(hash(ix * 73856093U ^ hash(iy * 19349663U ^ seed_)) & 0xFFFFFF) / 16777215.0f;
}

float Noise::value(float x, float y, int period) const {
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    const float tx = smooth(x - fx);
    const float ty = smooth(y - fy);
    const float a = lattice(ix, iy, period);
    const float b = lattice(ix + 1, iy, period);
    const float c = lattice(ix, iy + 1, period);
    const float d = lattice(ix + 1, iy + 1, period);
    const float top = a + (b - a) * tx;
    const float bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

float Noise::fractal(float x, float y, int period, int octaves, float persistence) const {
    float sum = 0.0f;
    float weight = 1.0f;
    float total = 0.0f;
    int p = period;
    float fx = x;
    float fy = y;
    for (int i = 0; i < octaves; ++i) {
        sum += value(fx, fy, p) * weight;
        total += weight;
        weight *= persistence;
        fx *= 2.0f;
        fy *= 2.0f;
        // Doubling the period along with the coordinates makes each octave repeat over the same
        // distance, so the sum still tiles.
        p *= 2;
    }
    return sum / total;
}
