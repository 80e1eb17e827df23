// A straight-alpha RGBA colour in 0..1, with the mixing helpers the painters use.
#pragma once

#include <cstdint>

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    static Color hex(std::uint32_t rgb, float alpha = 1.0f);

    Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    Color mix(const Color& other, float t) const;
    // Towards white (amount > 0) or towards the palette's ink (amount < 0), so shades stay in the palette's
    // hue.
    Color shade(float amount) const;
};
