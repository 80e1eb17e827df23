// The synthesiser's building blocks: band-limited oscillators, noise, envelopes and filter passes.
#pragma once

#include "Biquad.h"
#include "Sound.h"

namespace synth {

enum class Wave { Sine, Triangle, Square, Pulse25, Pulse12, Saw };

struct Tone {
    Wave wave = Wave::Sine;
    float from = 440.0f;  // Hz at the start; the pitch glides exponentially to `to`
    float to = 440.0f;
    float seconds = 0.2f;
    float attack = 0.004f;
    float decay = 0.0f;     // when above zero, the level falls as exp(-t / decay)
    float release = 0.02f;  // fade at the end, so every note stops at silence
    float vibratoHz = 0.0f;
    float vibratoSemitones = 0.0f;
    float volume = 1.0f;
};

float midiToHz(int note);
Sound tone(const Tone& t);
Sound noise(float seconds, unsigned seed);
// Multiplies by a linear attack then an exponential decay.
void envelope(Sound& s, float attack, float decay);
void filter(Sound& s, Biquad::Type type, float frequency, float q = 0.707f);
// A filter whose frequency glides exponentially from f0 to f1 over the sound.
void sweep(Sound& s, Biquad::Type type, float f0, float f1, float q = 0.707f);
// Filters a loop as if it repeated forever: one pass to settle the filter, then the real pass, so the
// end flows into the start.
void filterLoop(Sound& s, Biquad::Type type, float frequency, float q = 0.707f);

}  // namespace synth
