// Sound buffers.
#include "Sound.h"

#include <algorithm>
#include <cmath>

// Keeps a clip as a row of float samples and edits it in place. Times in seconds become sample
// counts through kRate. The length is set at creation, so mix() cuts off or wraps whatever runs
// past it.
Sound::Sound(float seconds) : samples_(static_cast<std::size_t>(std::lround(seconds * kRate)), 0.0f) {}

Sound Sound::ofSamples(std::size_t count) {
    Sound s(0.0f);
    s.samples_.assign(count, 0.0f);
    return s;
}

void Sound::mix(const Sound& other, float at, float gainFactor, bool wrap) {
    const auto start = static_cast<std::size_t>(std::lround(std::max(0.0f, at) * kRate));
    for (std::size_t i = 0; i < other.size(); ++i) {
        std::size_t j = start + i;
        if (j >= samples_.size()) {
            if (!wrap || samples_.empty()) {
                break;
            }
            // In a loop of 44100 samples, a sound starting at 44000 continues at index 0 after 100
            // samples.
            j %= samples_.size();
        }
        samples_[j] += other.samples_[i] * gainFactor;
    }
}

void Sound::gain(float factor) {
    for (float& s : samples_) {
        s *= factor;
    }
}

void Sound::normalize(float peak) {
    float loudest = 0.0f;
    for (const float s : samples_) {
        loudest = std::max(loudest, std::fabs(s));
    }
    // Silence is left alone, as there is no peak to divide by.
    if (loudest > 0.0f) {
        gain(peak / loudest);
    }
}

void Sound::fade(float inSeconds, float outSeconds) {
    // Both lengths are limited to the clip; in a short one the fades can overlap, and their
    // factors multiply.
    const auto in = std::min(samples_.size(), static_cast<std::size_t>(inSeconds * kRate));
    const auto out = std::min(samples_.size(), static_cast<std::size_t>(outSeconds * kRate));
    for (std::size_t i = 0; i < in; ++i) {
        samples_[i] *= 0.5f - 0.5f * std::cos(3.14159265f * static_cast<float>(i) / static_cast<float>(in));
    }
    for (std::size_t i = 0; i < out; ++i) {
        samples_[samples_.size() - 1 - i] *=
            0.5f - 0.5f * std::cos(3.14159265f * static_cast<float>(i) / static_cast<float>(out));
    }
}

void Sound::soften(float drive) {
    // Dividing by this keeps a sample of 1 at 1 while quieter ones rise: with drive 1.8, 0.5
    // becomes about 0.76. A drive of 0 would divide by zero.
    const float norm = std::tanh(drive);
    for (float& s : samples_) {
        s = std::tanh(s * drive) / norm;
    }
}

void Sound::startAtQuietPoint() {
    const std::size_t n = samples_.size();
    if (n < 2) {
        return;
    }
    // Loudness around each sample over about 5 ms, looking across the loop's seam.
    const std::size_t window = 220;
    std::vector<float> energy(n, 0.0f);
    float acc = 0.0f;
    for (std::size_t i = 0; i < window; ++i) {
        acc += samples_[(n - window / 2 + i) % n] * samples_[(n - window / 2 + i) % n];
    }
    // Slides the sum along by adding the sample that enters and taking off the one that leaves,
    // instead of summing the window again.
    for (std::size_t i = 0; i < n; ++i) {
        energy[i] = acc;
        const float leaving = samples_[(i + n - window / 2) % n];
        const float entering = samples_[(i + window / 2) % n];
        acc += entering * entering - leaving * leaving;
    }
    // Stays 0 if there is no upward crossing, and the rotation then changes nothing.
    std::size_t best = 0;
    float bestScore = 1e30f;
    for (std::size_t i = 0; i < n; ++i) {
        const float prev = samples_[(i + n - 1) % n];
        const float cur = samples_[i];
        if (!(prev < 0.0f && cur >= 0.0f)) {
            continue;
        }
        // The heavy weight on the two samples at the crossing favours a gentle crossing over a
        // steep one in equally quiet surroundings.
        const float score = energy[i] + (std::fabs(cur) + std::fabs(prev)) * 100.0f;
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    std::rotate(samples_.begin(), samples_.begin() + static_cast<std::ptrdiff_t>(best), samples_.end());
}
