// Biquad filter.
#include "Biquad.h"

#include <algorithm>
#include <cmath>

namespace {
// Runs a second-order filter one sample at a time at a fixed rate of 44100. tune turns a frequency
// and q into five coefficients, and process applies them to the last two inputs and outputs. tune
// leaves that history alone, so a sweep can retune between samples without restarting the filter.
constexpr float kRate = 44100.0f;
constexpr float kTwoPi = 6.28318530718f;
}  // namespace

Biquad::Biquad(Type type, float frequency, float q) : type_(type) {
    tune(frequency, q);
}

void Biquad::tune(float frequency, float q) {
    // The upper limit is 19845, below half the sample rate, so w stays under pi and sin(w) stays
    // positive.
    const float f = std::clamp(frequency, 10.0f, kRate * 0.45f);
    const float w = kTwoPi * f / kRate;
    const float cw = std::cos(w);
    const float alpha = std::sin(w) / (2.0f * q);
    const float a0 = 1.0f + alpha;
    switch (type_) {
        case Type::LowPass:
            b0_ = (1.0f - cw) * 0.5f / a0;
            b1_ = (1.0f - cw) / a0;
            b2_ = b0_;
            break;
        case Type::HighPass:
            b0_ = (1.0f + cw) * 0.5f / a0;
            b1_ = -(1.0f + cw) / a0;
            b2_ = b0_;
            break;
        case Type::BandPass:
            b0_ = alpha / a0;
            b1_ = 0.0f;
            b2_ = -alpha / a0;
            break;
    }
    a1_ = -2.0f * cw / a0;
    a2_ = (1.0f - alpha) / a0;
}

float Biquad::process(float x) {
    const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older value moves first; the other order would lose it.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}
