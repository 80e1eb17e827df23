// Colour helpers.
#include "Color.h"

#include <algorithm>

Color Color::hex(std::uint32_t rgb, float alpha) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

Color Color::mix(const Color& other, float t) const {
    return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t, a + (other.a - a) * t};
}

Color Color::shade(float amount) const {
    // The dark end is the outline ink rather than black, which keeps shadows warm and soft.
    const Color light{1.0f, 0.99f, 0.96f, a};
    const Color dark{0.165f, 0.133f, 0.22f, a};
    const float t = std::clamp(amount, -1.0f, 1.0f);
    return t >= 0.0f ? mix(light, t) : mix(dark, -t);
}
