// A second-order filter (the usual audio cookbook forms), retunable per sample for sweeps.
#pragma once

class Biquad {
public:
    enum class Type { LowPass, HighPass, BandPass };

    Biquad(Type type, float frequency, float q = 0.707f);

    void tune(float frequency, float q);
    float process(float x);

private:
    Type type_;
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};
