// Oscillators and shaping.
#include "Synth.h"

#include "Random.h"

#include <cmath>

namespace synth {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Smooths the jump of a square or saw wave over one sample, which keeps high notes from aliasing.
double polyBlep(double t, double dt) {
    // Just after the wrap the correction rises from -1 to 0, and just before the wrap, in the
    // branch below, from 0 to 1. Added to a wave that jumps from -1 to 1, both sides meet at zero.
    // The phase must lie in 0 to 1.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double pulse(double phase, double dt, double duty) {
    double v = phase < duty ? 1.0 : -1.0;
    v += polyBlep(phase, dt);
    // Shifting the phase puts the falling edge, at phase == duty, on the wrap point that polyBlep
    // smooths. It is subtracted because this jump goes down.
    v -= polyBlep(std::fmod(phase + 1.0 - duty, 1.0), dt);
    // Remove the offset a narrow pulse carries, so it sits around zero like the others.
    return v - (2.0 * duty - 1.0);
}

double oscillate(Wave w, double phase, double dt) {
    switch (w) {
        case Wave::Sine:
            return std::sin(kTwoPi * phase);
        case Wave::Triangle:
            return 1.0 - 4.0 * std::fabs(phase - 0.5);
        case Wave::Square:
            return pulse(phase, dt, 0.5);
        case Wave::Pulse25:
            return pulse(phase, dt, 0.25);
        case Wave::Pulse12:
            return pulse(phase, dt, 0.125);
        case Wave::Saw:
            // The saw falls from 1 to -1 at the wrap, so its correction has the opposite sign to
            // the pulse's rising edge.
            return 2.0 * phase - 1.0 - polyBlep(phase, dt);
    }
    return 0.0;
}

}  // namespace

float midiToHz(int note) {
    // Note 69 is 440 Hz and twelve notes make an octave, so note 57 gives 220 Hz.
    return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

Sound tone(const Tone& t) {
    Sound s(t.seconds);
    const std::size_t n = s.size();
    double phase = 0.0;
    const std::size_t releaseSamples = static_cast<std::size_t>(t.release * Sound::kRate);
    for (std::size_t i = 0; i < n; ++i) {
        const double time = static_cast<double>(i) / Sound::kRate;
        const double u = static_cast<double>(i) / static_cast<double>(n);
        // Equal times cover equal musical intervals: a glide from 220 to 880 Hz passes 440
        // halfway. Both frequencies must be above zero.
        double f = t.from * std::pow(static_cast<double>(t.to) / t.from, u);
        if (t.vibratoSemitones > 0.0f) {
            f *= std::pow(2.0, t.vibratoSemitones / 12.0 * std::sin(kTwoPi * t.vibratoHz * time));
        }
        const double dt = f / Sound::kRate;
        double level = t.volume;
        if (t.attack > 0.0f) {
            level *= std::min(1.0, time / t.attack);
        }
        if (t.decay > 0.0f) {
            level *= std::exp(-time / t.decay);
        }
        const std::size_t left = n - i;
        // The fade follows half a cosine down to nearly zero at the last sample, where left is 1.
        // A release longer than the note means it starts partly faded.
        if (left < releaseSamples) {
            level *= 0.5 - 0.5 * std::cos(3.14159265 * static_cast<double>(left) /
                                          static_cast<double>(releaseSamples));
        }
        s[i] = static_cast<float>(oscillate(t.wave, phase, dt) * level);
        // Adding up the phase step by step keeps the wave continuous while the pitch moves.
        // Computing it from time and the current frequency would make it jump.
        phase += dt;
        // Wrapping keeps the phase in the 0 to 1 range that oscillate and polyBlep rely on.
        phase -= std::floor(phase);
    }
    return s;
}

Sound noise(float seconds, unsigned seed) {
    Sound s(seconds);
    Random rng(seed);
    for (std::size_t i = 0; i < s.size(); ++i) {
        s[i] = rng.signedUnit();
    }
    return s;
}

void envelope(Sound& s, float attack, float decay) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float time = static_cast<float>(i) / Sound::kRate;
        // The decay runs from time zero, so it already lowers the level during the attack. A zero
        // for either value switches that stage off.
        float level = attack > 0.0f ? std::min(1.0f, time / attack) : 1.0f;
        if (decay > 0.0f) {
            level *= std::exp(-time / decay);
        }
        s[i] *= level;
    }
}

void filter(Sound& s, Biquad::Type type, float frequency, float q) {
    Biquad f(type, frequency, q);
    for (std::size_t i = 0; i < s.size(); ++i) {
        s[i] = f.process(s[i]);
    }
}

void sweep(Sound& s, Biquad::Type type, float f0, float f1, float q) {
    Biquad f(type, f0, q);
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Retuning every 16 samples is fine enough for a smooth glide and avoids a power
        // calculation per sample. Both frequencies must be above zero.
        if (i % 16 == 0) {
            const float u = static_cast<float>(i) / static_cast<float>(s.size());
            f.tune(f0 * std::pow(f1 / f0, u), q);
        }
        s[i] = f.process(s[i]);
    }
}

void filterLoop(Sound& s, Biquad::Type type, float frequency, float q) {
    Biquad f(type, frequency, q);
    for (std::size_t i = 0; i < s.size(); ++i) {
        // The output is dropped and the sound left untouched; only the filter's memory matters
        // here. The second loop must use the same filter object to start from that settled state.
        f.process(s[i]);
    }
    for (std::size_t i = 0; i < s.size(); ++i) {
        s[i] = f.process(s[i]);
    }
}

}  // namespace synth
