// Sound effects. One-shots start and end at silence; loops are built from whole cycles over their length
// and filtered as loops, so their end runs into their start without a seam.
#include "SoundBank.h"

#include "Music.h"
#include "Random.h"
#include "Synth.h"

#include <cmath>

namespace sound_bank {

namespace {

using synth::Tone;
using synth::Wave;
using Type = Biquad::Type;

// Peak level of every clip: about -3 dB, leaving room for the mixer to add several at once.
constexpr float kPeak = 0.7f;

// Builds the sound effects and hands their samples, along with the menu music, to the asset
// writer. Each builder fills a clip of fixed length by mixing in tones and filtered noise.
// One-shots end here, where the level is set before the fades. Loops set their level and then move
// their first sample instead, because a fade would leave a dip at each repeat. Seeds are
// constants, so the noise and the random placement are not left to chance between runs.
Sound finished(Sound s, float fadeIn = 0.002f, float fadeOut = 0.01f) {
    s.normalize(kPeak);
    s.fade(fadeIn, fadeOut);
    return s;
}

// A short decaying burst of filtered noise: the grain of crackles, clicks and snares.
Sound burst(float seconds, float decay, Type type, float frequency, float q, unsigned seed) {
    // The envelope comes after the filter, so the filter cannot smear the sharp start.
    Sound s = synth::noise(seconds, seed);
    synth::filter(s, type, frequency, q);
    synth::envelope(s, 0.0005f, decay);
    return s;
}

Sound fireLoop() {
    Sound s(1.0f);
    // Roar: low noise, breathing at whole-number rates so it repeats each second.
    Sound roar = synth::noise(1.0f, 1);
    // Two low-pass filters in a row cut the highs more steeply than one.
    synth::filterLoop(roar, Type::LowPass, 380.0f, 0.8f);
    synth::filterLoop(roar, Type::LowPass, 500.0f, 0.7f);
    for (std::size_t i = 0; i < roar.size(); ++i) {
        const float t = static_cast<float>(i) / Sound::kRate;
        // Three and five full swings fit into the second, so both return to their starting phase
        // at the seam. The factor stays within 0.5 to 1.1, so the roar thins out but does not
        // stop.
        roar[i] *= 0.8f + 0.2f * std::sin(2.0f * 3.14159265f * 3.0f * t) +
                   0.1f * std::sin(2.0f * 3.14159265f * 5.0f * t + 1.0f);
    }
    s.mix(roar, 0.0f, 1.6f);
    // Hiss of the flame.
    Sound hiss = synth::noise(1.0f, 2);
    synth::filterLoop(hiss, Type::BandPass, 2600.0f, 0.6f);
    s.mix(hiss, 0.0f, 0.12f);
    // Crackles of different sizes, wrapping around the loop's seam.
    Random rng(3);
    for (int i = 0; i < 38; ++i) {
        const float size = rng.range(0.2f, 1.0f);
        Sound pop = burst(0.03f, rng.range(0.002f, 0.007f), Type::BandPass, rng.range(900.0f, 2600.0f), 0.9f,
                          100 + static_cast<unsigned>(i));
        // Brings the grain to silence at its end; a hard cut would add a click inside the loop.
        pop.fade(0.0005f, 0.01f);
        // Squaring the size widens the spread of levels: size 1 is mixed at 0.9 but size 0.5 at
        // only 0.225, so a few pops stand out above many faint ones.
        s.mix(pop, rng.range(0.0f, 1.0f), 0.9f * size * size, true);
    }
    s.normalize(kPeak);
    // Has to follow the last mix, since a quiet point in one layer may be loud in the sum.
    s.startAtQuietPoint();
    return s;
}

Sound electricLoop() {
    Sound s(1.0f);
    // A hum at 100 Hz with a rough edge: whole cycles in one second.
    Sound buzz = synth::tone({Wave::Saw, 100.0f, 100.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0, 0, 1.0f});
    const Sound upper = synth::tone({Wave::Square, 200.0f, 200.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0, 0, 0.35f});
    buzz.mix(upper, 0.0f);
    synth::filterLoop(buzz, Type::LowPass, 2400.0f, 1.2f);
    for (std::size_t i = 0; i < buzz.size(); ++i) {
        const float t = static_cast<float>(i) / Sound::kRate;
        // Eight whole swings per second, between 0.5 and 1, so the flutter also meets itself at
        // the seam.
        buzz[i] *= 0.75f + 0.25f * std::sin(2.0f * 3.14159265f * 8.0f * t);
    }
    s.mix(buzz, 0.0f, 0.5f);
    // Arcs: bursts of bright noise at random moments.
    Random rng(9);
    for (int i = 0; i < 16; ++i) {
        const float length = rng.range(0.02f, 0.07f);
        Sound arc = synth::noise(length, 200 + static_cast<unsigned>(i));
        synth::filter(arc, Type::BandPass, rng.range(2500.0f, 5000.0f), 1.2f);
        // The fade-out covers 60% of the arc, so one of 50 ms dies away over its last 30 ms.
        arc.fade(0.003f, length * 0.6f);
        // Wrapping lets an arc that starts late finish at the head of the loop instead of being
        // cut off.
        s.mix(arc, rng.range(0.0f, 1.0f), rng.range(0.3f, 0.8f), true);
    }
    s.normalize(kPeak);
    s.startAtQuietPoint();
    return s;
}

Sound explosion() {
    Sound s(1.3f);
    Sound boom = synth::noise(1.3f, 11);
    // The filter closes from 3500 to 120 Hz, so the blast opens bright and sinks into a rumble,
    // over a sine that falls from 90 to 32 Hz.
    synth::sweep(boom, Type::LowPass, 3500.0f, 120.0f, 0.9f);
    synth::envelope(boom, 0.004f, 0.32f);
    s.mix(boom, 0.0f, 1.0f);
    s.mix(synth::tone({Wave::Sine, 90.0f, 32.0f, 0.7f, 0.002f, 0.22f, 0.05f, 0, 0, 1.0f}), 0.0f, 0.9f);
    // Applied to the whole mix, so noise and tone are squashed together, and before finished(),
    // because it changes the peak that is normalized there.
    s.soften(1.8f);
    return finished(s, 0.001f, 0.15f);
}

Sound frostBlast() {
    Sound s(1.0f);
    Sound whoosh = synth::noise(1.0f, 21);
    synth::sweep(whoosh, Type::BandPass, 4000.0f, 700.0f, 0.9f);
    synth::envelope(whoosh, 0.01f, 0.25f);
    s.mix(whoosh, 0.0f, 0.9f);
    s.mix(synth::tone({Wave::Sine, 240.0f, 110.0f, 0.35f, 0.002f, 0.1f, 0.05f, 0, 0, 1.0f}), 0.0f, 0.5f);
    // Ice crystals ringing.
    Random rng(22);
    for (int i = 0; i < 10; ++i) {
        const float f = rng.range(2200.0f, 5200.0f);
        // Each chime droops by 2% and starts within the first 0.45 s, so even the latest can ring
        // for its 0.3 s inside the clip.
        s.mix(synth::tone({Wave::Sine, f, f * 0.98f, 0.3f, 0.001f, 0.08f, 0.05f, 0, 0, 1.0f}),
              rng.range(0.0f, 0.45f), rng.range(0.12f, 0.25f));
    }
    return finished(s, 0.002f, 0.1f);
}

Sound droneLaunch() {
    Sound s(0.9f);
    Sound whine = synth::tone({Wave::Saw, 160.0f, 640.0f, 0.9f, 0.05f, 0.0f, 0.25f, 0, 0, 1.0f});
    synth::filter(whine, Type::LowPass, 1800.0f, 0.9f);
    // The rotors chop the sound.
    for (std::size_t i = 0; i < whine.size(); ++i) {
        const float t = static_cast<float>(i) / Sound::kRate;
        // The chopping rate is the derivative of (30 + 40t) * t, which is 30 + 80t: it climbs from
        // 30 Hz at the start to 102 Hz at 0.9 s. Writing the phase this way makes the rate rise
        // twice as fast as the 40 suggests.
        whine[i] *= 0.7f + 0.3f * std::sin(2.0f * 3.14159265f * (30.0f + 40.0f * t) * t);
    }
    s.mix(whine, 0.0f, 0.8f);
    Sound air = synth::noise(0.9f, 31);
    synth::sweep(air, Type::BandPass, 600.0f, 2500.0f, 0.8f);
    // The long fades make the air swell and die away behind the whine, so it needs no envelope.
    air.fade(0.15f, 0.4f);
    s.mix(air, 0.0f, 0.5f);
    return finished(s, 0.01f, 0.2f);
}

Sound enemyDeath() {
    Sound s(0.22f);
    s.mix(synth::tone({Wave::Sine, 720.0f, 110.0f, 0.2f, 0.001f, 0.06f, 0.03f, 0, 0, 1.0f}), 0.0f);
    // The noise gives the falling tone a sharp front.
    s.mix(burst(0.05f, 0.012f, Type::BandPass, 1800.0f, 0.8f, 41), 0.0f, 0.8f);
    return finished(s, 0.001f, 0.03f);
}

Sound baseHit() {
    Sound s(0.6f);
    s.mix(synth::tone({Wave::Sine, 110.0f, 38.0f, 0.55f, 0.002f, 0.18f, 0.05f, 0, 0, 1.0f}), 0.0f);
    Sound crunch = synth::noise(0.4f, 51);
    synth::filter(crunch, Type::LowPass, 1400.0f, 0.7f);
    synth::envelope(crunch, 0.002f, 0.09f);
    s.mix(crunch, 0.0f, 0.8f);
    Sound alarm = synth::tone({Wave::Square, 220.0f, 180.0f, 0.25f, 0.005f, 0.12f, 0.05f, 0, 0, 1.0f});
    synth::filter(alarm, Type::LowPass, 1200.0f);
    // Enters 20 ms late, so the thud is heard first.
    s.mix(alarm, 0.02f, 0.3f);
    s.soften(1.5f);
    return finished(s, 0.001f, 0.08f);
}

Sound coin() {
    Sound s(0.4f);
    s.mix(synth::tone({Wave::Pulse25, 987.77f, 987.77f, 0.08f, 0.002f, 0.0f, 0.01f, 0, 0, 1.0f}), 0.0f);
    // Starts 10 ms before the first note's 0.08 s are over, so no gap opens between them. The
    // pitches are B5 and E6, a fourth apart.
    s.mix(synth::tone({Wave::Pulse25, 1318.5f, 1318.5f, 0.3f, 0.002f, 0.1f, 0.05f, 0, 0, 1.0f}), 0.07f);
    synth::filter(s, Type::LowPass, 6000.0f);
    return finished(s);
}

Sound build() {
    Sound s(0.5f);
    // Two knocks of a mallet on wood, then a small chime.
    for (const float at : {0.0f, 0.13f}) {
        s.mix(synth::tone({Wave::Sine, 240.0f, 150.0f, 0.12f, 0.001f, 0.035f, 0.02f, 0, 0, 1.0f}), at);
        // Both knocks share one seed and the same settings, so they sound alike.
        s.mix(burst(0.06f, 0.01f, Type::BandPass, 1100.0f, 1.5f, 61), at, 0.9f);
    }
    const int notes[] = {84, 88, 91};
    for (int i = 0; i < 3; ++i) {
        // A rising C major chord at 0.26, 0.31 and 0.36 s. The last note would run to 0.56 s;
        // mix() drops what lies past the clip's 0.5 s, and the closing fade smooths the cut.
        s.mix(synth::tone({Wave::Triangle, synth::midiToHz(notes[i]), synth::midiToHz(notes[i]), 0.2f, 0.002f,
                           0.07f, 0.03f, 0, 0, 1.0f}),
              0.26f + 0.05f * static_cast<float>(i), 0.3f);
    }
    return finished(s);
}

Sound sell() {
    Sound s(0.5f);
    const int notes[] = {91, 88, 84, 79};
    for (int i = 0; i < 4; ++i) {
        // Falls through the same chord as the chime in build(), with a lower G added. Notes start
        // 70 ms apart and last 140 ms, so each overlaps the next by half.
        s.mix(synth::tone({Wave::Pulse25, synth::midiToHz(notes[i]), synth::midiToHz(notes[i]), 0.14f, 0.002f,
                           0.06f, 0.03f, 0, 0, 1.0f}),
              0.07f * static_cast<float>(i), 0.6f);
    }
    Sound shimmer = synth::noise(0.3f, 71);
    synth::filter(shimmer, Type::HighPass, 6000.0f);
    synth::envelope(shimmer, 0.002f, 0.06f);
    s.mix(shimmer, 0.0f, 0.15f);
    synth::filter(s, Type::LowPass, 7000.0f);
    return finished(s);
}

Sound buttonClick() {
    Sound s(0.06f);
    s.mix(synth::tone({Wave::Sine, 1700.0f, 900.0f, 0.05f, 0.0005f, 0.012f, 0.01f, 0, 0, 1.0f}), 0.0f);
    s.mix(burst(0.02f, 0.003f, Type::HighPass, 3000.0f, 0.7f, 81), 0.0f, 0.5f);
    // A shorter fade-in than the default 2 ms, which would blunt a click whose noise lasts only 20
    // ms.
    return finished(s, 0.0005f, 0.01f);
}

Sound win() {
    Sound s(1.6f);
    const int run[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        const float f = synth::midiToHz(run[i]);
        // C, E, G and the C above start 0.11 s apart, so the chord at 0.44 s falls exactly where a
        // fifth note would.
        s.mix(synth::tone({Wave::Pulse25, f, f, 0.14f, 0.003f, 0.0f, 0.03f, 0, 0, 1.0f}),
              0.11f * static_cast<float>(i), 0.5f);
    }
    // The closing chord, with a little vibrato on top.
    for (const int note : {84, 88, 91}) {
        const float f = synth::midiToHz(note);
        // Only the top note, 91, gets the pulse wave and the vibrato. It is mixed a little lower
        // than the other two so that its brighter tone does not cover them.
        s.mix(synth::tone({note == 91 ? Wave::Pulse25 : Wave::Triangle, f, f, 1.1f, 0.005f, 0.5f, 0.2f, 5.5f,
                           note == 91 ? 0.15f : 0.0f, 1.0f}),
              0.44f, note == 91 ? 0.35f : 0.45f);
    }
    // The chord's root, three octaves below its lowest note.
    const float bass = synth::midiToHz(48);
    s.mix(synth::tone({Wave::Triangle, bass, bass, 1.1f, 0.005f, 0.5f, 0.2f, 0, 0, 1.0f}), 0.44f, 0.6f);
    synth::filter(s, Type::LowPass, 7000.0f);
    return finished(s, 0.002f, 0.05f);
}

// One earned star: a bright bell stroke with a quick upward sparkle above it.
Sound star() {
    Sound s(0.45f);
    const float bell = synth::midiToHz(88);
    s.mix(synth::tone({Wave::Sine, bell, bell, 0.45f, 0.002f, 0.14f, 0.05f, 0, 0, 1.0f}), 0.0f, 0.7f);
    // An octave above the bell and shorter, so the stroke begins bright and settles on the lower
    // note.
    s.mix(synth::tone({Wave::Triangle, bell * 2.0f, bell * 2.0f, 0.3f, 0.002f, 0.08f, 0.04f, 0, 0, 1.0f}),
          0.0f, 0.25f);
    s.mix(synth::tone({Wave::Pulse25, synth::midiToHz(96), synth::midiToHz(103), 0.12f, 0.002f, 0.04f, 0.03f,
                       0, 0, 1.0f}),
          0.05f, 0.12f);
    synth::filter(s, Type::LowPass, 8000.0f);
    return finished(s);
}

Sound lose() {
    Sound s(1.9f);
    const int notes[] = {67, 66, 65};
    for (int i = 0; i < 3; ++i) {
        const float f = synth::midiToHz(notes[i]);
        // The notes step down by semitones, each starting as the one before ends. A triangle an
        // octave lower (f / 2) gives the thin square some body.
        s.mix(synth::tone({Wave::Square, f, f, 0.3f, 0.004f, 0.0f, 0.05f, 0, 0, 1.0f}),
              0.3f * static_cast<float>(i), 0.35f);
        s.mix(synth::tone({Wave::Triangle, f / 2, f / 2, 0.3f, 0.004f, 0.0f, 0.05f, 0, 0, 1.0f}),
              0.3f * static_cast<float>(i), 0.5f);
    }
    // The last note sags and wobbles away.
    const float last = synth::midiToHz(64);
    // A factor of 0.94 is about one semitone down. Both layers fall by the same factor, which
    // keeps them an octave apart; only the square wobbles.
    s.mix(synth::tone({Wave::Square, last, last * 0.94f, 0.95f, 0.004f, 0.45f, 0.3f, 6.0f, 0.3f, 1.0f}), 0.9f,
          0.35f);
    s.mix(synth::tone({Wave::Triangle, last / 2, last / 2 * 0.94f, 0.95f, 0.004f, 0.45f, 0.3f, 0, 0, 1.0f}),
          0.9f, 0.5f);
    synth::filter(s, Type::LowPass, 3500.0f);
    return finished(s, 0.002f, 0.1f);
}

}  // namespace

void write(AssetWriter& out) {
    // samples() refers into a temporary Sound that is gone after the statement, so the writer has
    // to be finished with the samples, or have copied them, when sound() returns.
    out.sound("fire_loop", fireLoop().samples());
    out.sound("electric_loop", electricLoop().samples());
    out.sound("explosion", explosion().samples());
    out.sound("frost_blast", frostBlast().samples());
    out.sound("drone_launch", droneLaunch().samples());
    out.sound("enemy_death", enemyDeath().samples());
    out.sound("base_hit", baseHit().samples());
    out.sound("coin", coin().samples());
    out.sound("build", build().samples());
    out.sound("sell", sell().samples());
    out.sound("button_click", buttonClick().samples());
    out.sound("win", win().samples());
    out.sound("star", star().samples());
    out.sound("lose", lose().samples());
    out.sound("menu_music", music::menuTheme().samples());
}

}  // namespace sound_bank
