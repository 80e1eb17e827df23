// Menu music. The tempo puts a sixteenth note on a whole number of samples (5400), so the eight bars last
// exactly 128 sixteenths; every note stops before the next begins and the last bar ends on a rest, so the
// loop's seam is silent and the beat runs on across it.
#include "Music.h"

#include "Synth.h"

#include <vector>

namespace music {

namespace {

using synth::Tone;
using synth::Wave;
using Type = Biquad::Type;

constexpr int kSixteenth = 5400;
constexpr int kBars = 8;
constexpr float kStep = static_cast<float>(kSixteenth) / Sound::kRate;

struct Note {
    int pitch;   // MIDI number, 0 for a rest
    int length;  // in sixteenths
};

// Lead melody, one line per bar: C, Am, F, G, C, Am, F, G.
const std::vector<std::vector<Note>> kMelody = {
    {{76, 2}, {79, 2}, {84, 2}, {79, 2}, {76, 2}, {79, 2}, {81, 2}, {79, 2}},
    {{76, 2}, {72, 2}, {76, 2}, {81, 4}, {79, 2}, {76, 2}, {74, 2}},
    {{77, 2}, {81, 2}, {84, 2}, {81, 2}, {79, 2}, {77, 2}, {76, 2}, {74, 2}},
    {{74, 2}, {79, 2}, {83, 2}, {86, 4}, {83, 2}, {81, 2}, {79, 2}},
    {{76, 2}, {79, 2}, {84, 4}, {83, 2}, {84, 2}, {86, 2}, {88, 2}},
    {{84, 4}, {81, 2}, {76, 2}, {81, 2}, {83, 2}, {84, 2}, {81, 2}},
    {{81, 2}, {79, 2}, {77, 2}, {81, 2}, {79, 4}, {76, 2}, {74, 2}},
    {{74, 2}, {76, 2}, {77, 2}, {74, 2}, {79, 6}, {0, 2}},
};

const int kRoots[kBars] = {48, 45, 41, 43, 48, 45, 41, 43};
const int kChords[kBars][4] = {{60, 64, 67, 72}, {57, 60, 64, 69}, {53, 57, 60, 65}, {55, 59, 62, 67},
                               {60, 64, 67, 72}, {57, 60, 64, 69}, {53, 57, 60, 65}, {55, 59, 62, 67}};

float at(int sixteenth) {
    return static_cast<float>(sixteenth) * kStep;
}

Sound kick() {
    Sound s = synth::tone({Wave::Sine, 150.0f, 45.0f, 0.16f, 0.001f, 0.06f, 0.02f, 0, 0, 1.0f});
    return s;
}

Sound snare() {
    Sound s = synth::noise(0.14f, 5);
    synth::filter(s, Type::BandPass, 2200.0f, 0.7f);
    synth::envelope(s, 0.001f, 0.04f);
    s.mix(synth::tone({Wave::Triangle, 220.0f, 160.0f, 0.08f, 0.001f, 0.03f, 0.02f, 0, 0, 0.6f}), 0.0f);
    s.fade(0.0f, 0.03f);
    return s;
}

Sound hat(float decay) {
    Sound s = synth::noise(0.06f, 6);
    synth::filter(s, Type::HighPass, 7000.0f, 0.7f);
    synth::envelope(s, 0.0005f, decay);
    s.fade(0.0f, 0.02f);
    return s;
}

}  // namespace

Sound menuTheme() {
    Sound song = Sound::ofSamples(static_cast<std::size_t>(kSixteenth) * 16 * kBars);

    // Lead: a soft pulse with a touch of vibrato on longer notes.
    int step = 0;
    for (const auto& bar : kMelody) {
        for (const Note& n : bar) {
            if (n.pitch > 0) {
                const float f = synth::midiToHz(n.pitch);
                const float length = at(n.length) * 0.85f;
                song.mix(synth::tone({Wave::Pulse25, f, f, length, 0.005f, 0.0f, 0.03f, 5.0f,
                                      n.length >= 4 ? 0.12f : 0.0f, 1.0f}),
                         at(step), 0.22f);
            }
            step += n.length;
        }
    }

    for (int bar = 0; bar < kBars; ++bar) {
        const int start = bar * 16;
        // Bass: root and octave in eighths.
        for (int k = 0; k < 8; ++k) {
            const float f = synth::midiToHz(kRoots[bar] + (k % 2 == 1 ? 12 : 0));
            song.mix(synth::tone({Wave::Triangle, f, f, at(2) * 0.8f, 0.004f, 0.0f, 0.02f, 0, 0, 1.0f}),
                     at(start + k * 2), 0.34f);
        }
        // Arpeggio: the chord's notes up and down in sixteenths, quiet and thin.
        const int pattern[16] = {0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2, 1, 0, 1, 2, 1};
        for (int k = 0; k < 16; ++k) {
            const float f = synth::midiToHz(kChords[bar][pattern[k]] + 12);
            song.mix(synth::tone({Wave::Pulse12, f, f, at(1) * 0.7f, 0.002f, 0.04f, 0.01f, 0, 0, 1.0f}),
                     at(start + k), 0.07f);
        }
        // Drums: kick on one and three (with a push in odd bars), snare on two and four, hats on eighths.
        for (const int k : {0, 8}) {
            song.mix(kick(), at(start + k), 0.55f);
        }
        if (bar % 2 == 1) {
            song.mix(kick(), at(start + 14), 0.4f);
        }
        for (const int k : {4, 12}) {
            song.mix(snare(), at(start + k), 0.3f);
        }
        for (int k = 0; k < 16; k += 2) {
            song.mix(hat(k % 4 == 2 ? 0.02f : 0.01f), at(start + k), k % 4 == 2 ? 0.12f : 0.06f);
        }
    }
    synth::filter(song, Type::LowPass, 9000.0f);
    song.normalize(0.7f);
    return song;
}

}  // namespace music
