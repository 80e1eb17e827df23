// A mono sound at 44100 samples per second, with the mixing and finishing steps every clip goes through.
#pragma once

#include <cstddef>
#include <vector>

class Sound {
public:
    static constexpr int kRate = 44100;

    explicit Sound(float seconds);
    static Sound ofSamples(std::size_t count);

    std::size_t size() const { return samples_.size(); }
    float seconds() const { return static_cast<float>(samples_.size()) / kRate; }
    float& operator[](std::size_t i) { return samples_[i]; }
    float operator[](std::size_t i) const { return samples_[i]; }
    const std::vector<float>& samples() const { return samples_; }

    // Adds `other` starting at `at` seconds; with `wrap`, what runs past the end continues at the start
    // (for loops).
    void mix(const Sound& other, float at, float gain = 1.0f, bool wrap = false);
    void gain(float factor);
    // Scales so the loudest sample reaches `peak` (below 1, to leave headroom).
    void normalize(float peak);
    // Raised-cosine fades at both ends, so a clip starts and stops at silence.
    void fade(float inSeconds, float outSeconds);
    // Gentle saturation that rounds off peaks.
    void soften(float drive);
    // For a loop: turns the sound around its period so it starts where it is quietest, at an upward zero
    // crossing; the loop is unchanged, only its first sample moves.
    void startAtQuietPoint();

private:
    std::vector<float> samples_;
};
