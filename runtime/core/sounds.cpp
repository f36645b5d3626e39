// The interface and event cues. Each is rendered once, on first use.
#include "platform/engine/sounds.h"

#include "runtime/core/sounds_synth.h"

namespace engine {
using namespace synth;

namespace {
// Finish scales a clip's loudest sample to this value, so the amp numbers in a recipe set the
// balance between its layers, not the final loudness. A quieter cue passes a smaller peak: the
// beep uses 0.85 * 0.8 = 0.68.
constexpr float kEffectPeak = 0.85f;

Sounds::Clip MakeClick() {
    Buffer b(0.08, false);
    Tone(b, 0, 0.05f, {.freq = 2200, .amp = 0.6f, .env = {0.001f, 60, 0.01f}});
    Tone(b, 0, 0.05f, {.freq = 1100, .amp = 0.3f, .wave = Wave::Triangle, .env = {0.001f, 45, 0.01f}});
    // The generator is local and has a fixed seed, so the noise in this clip does not depend on
    // which other cues were rendered before it.
    Noise rng(11);
    NoiseBurst(b, 0, 0.01f, {.amp = 0.3f, .cutoff = 3000, .highPass = true, .env = {0.0005f, 300, 0.005f}}, rng);
    return Finish("click", std::move(b), kEffectPeak);
}

Sounds::Clip MakeBeep() {
    Buffer b(0.2, false);
    // A decay of 0 holds the level until the gate closes at 0.14 s. The 0.04 s release then ends
    // at 0.18 s, inside the 0.2 s buffer.
    Tone(b, 0, 0.14f, {.freq = 880, .amp = 0.4f, .wave = Wave::SoftSquare, .env = {0.005f, 0, 0.04f}});
    Tone(b, 0, 0.14f, {.freq = 1760, .amp = 0.15f, .env = {0.005f, 4, 0.04f}});
    return Finish("beep", std::move(b), kEffectPeak * 0.8f);
}

Sounds::Clip MakeTyping() {
    Buffer b(2.4, false);
    Noise rng(23);
    double t = 0.01;
    int stroke = 0;
    // Strokes start before 2.3 s and the longest layer lasts 0.03 + 0.02 s, so the last one has
    // died away by 2.35 s and is not cut at 2.4 s.
    while (t < 2.3) {
        const bool space = stroke % 7 == 6;  // now and then the wider, lower space bar
        // The burst takes one number from rng per rendered frame, and the same stream supplies the
        // pitch and spacing below. Changing its gate or release therefore also shifts the pitch
        // and timing of the strokes that follow.
        NoiseBurst(b, t, 0.012f, {.amp = 0.6f, .cutoff = 2500, .highPass = true, .env = {0.0005f, 200, 0.01f}}, rng);
        Tone(b, t, 0.02f, {.freq = rng.Uniform(1500, 2500), .amp = 0.2f, .env = {0.0005f, 120, 0.01f}});
        Tone(b, t, 0.03f, {.freq = space ? 120.f : 190.f, .amp = space ? 0.45f : 0.3f, .env = {0.001f, 80, 0.02f}});
        t += rng.Uniform(0.07f, 0.13f);
        ++stroke;
    }
    return Finish("typing", std::move(b), kEffectPeak * 0.7f);
}

Sounds::Clip MakeWhoosh() {
    Buffer b(0.5, false);
    Noise rng(31);
    BandSweep(b, 0, 0.5f, 300, 2200, 500, 0.8f, rng);
    // A softer layer under the sweep: it swells for 0.15 s, holds until its gate closes, then
    // fades over 0.15 s. Starting at 0.05 s, it ends exactly with the buffer at 0.5 s.
    NoiseBurst(b, 0.05, 0.3f, {.amp = 0.15f, .cutoff = 800, .cutoffEnd = 300, .env = {0.15f, 0, 0.15f}}, rng);
    return Finish("whoosh", std::move(b), kEffectPeak * 0.8f);
}

Sounds::Clip MakeCoin() {
    Buffer b(0.45, false);
    Tone(b, 0, 0.07f, {.freq = MidiToHz(83), .amp = 0.35f, .wave = Wave::SoftSquare, .env = {0.002f, 0, 0.01f}});
    // The second note enters as the gate of the first closes, five semitones higher (about 988 Hz
    // to 1319 Hz). The quiet sine on the next line doubles it an octave up.
    Tone(b, 0.07, 0.3f, {.freq = MidiToHz(88), .amp = 0.35f, .wave = Wave::SoftSquare, .env = {0.002f, 6, 0.05f}});
    Tone(b, 0.07, 0.3f, {.freq = MidiToHz(100), .amp = 0.08f, .env = {0.002f, 8, 0.05f}});
    return Finish("coin", std::move(b), kEffectPeak);
}

Sounds::Clip MakeCash() {
    Buffer b(0.9, false);
    Noise rng(41);
    NoiseBurst(b, 0, 0.05f, {.amp = 0.5f, .cutoff = 3000, .highPass = true, .env = {0.001f, 40, 0.02f}}, rng);
    NoiseBurst(b, 0.08, 0.08f, {.amp = 0.4f, .cutoff = 4000, .highPass = true, .env = {0.001f, 25, 0.04f}}, rng);
    // With decay 4 the lowest partial would ring for about 1.7 s, longer than the 0.82 s left in
    // the buffer. It is cut there, and the end fade in Finish hides the cut.
    Bell(b, 0.08, MidiToHz(88), 0.5f, 4);
    Bell(b, 0.08, MidiToHz(95), 0.3f, 5);
    // Coins settling in the drawer.
    for (int i = 0; i < 5; ++i) Bell(b, rng.Uniform(0.25f, 0.6f), rng.Uniform(2500, 4200), 0.12f, 14);
    return Finish("cash", std::move(b), kEffectPeak);
}

Sounds::Clip MakePower() {
    Buffer b(0.8, false);
    const Envelope rise{0.02f, 0, 0.2f};
    Tone(b, 0, 0.55f, {.freq = 220, .freqEnd = 880, .amp = 0.3f, .wave = Wave::Saw, .env = rise, .vibratoHz = 6, .vibratoDepth = 0.2f});
    // Both glides multiply their frequency by 4 over the same gate, so this layer stays a fifth
    // above the saw all the way up, apart from the vibrato on the saw.
    Tone(b, 0, 0.55f, {.freq = 330, .freqEnd = 1320, .amp = 0.15f, .wave = Wave::Triangle, .env = rise});
    Bell(b, 0.5, MidiToHz(93), 0.25f, 6);
    return Finish("power", std::move(b), kEffectPeak);
}

Sounds::Clip MakeUnlock() {
    Buffer b(1.0, false);
    const float notes[] = {72, 76, 79, 84};
    // Notes start 0.08 s apart but last 0.1 s plus a 0.3 s release, so they pile up into a chord.
    // The held notes below enter at 0.32 s, which is where a fifth step would fall.
    for (int i = 0; i < 4; ++i) {
        const double at = 0.08 * i;
        Tone(b, at, 0.1f, {.freq = MidiToHz(notes[i]), .amp = 0.35f, .wave = Wave::Triangle, .env = {0.003f, 3, 0.3f}});
        Tone(b, at, 0.1f, {.freq = MidiToHz(notes[i] + 12), .amp = 0.08f, .env = {0.003f, 5, 0.2f}});
    }
    Tone(b, 0.32, 0.35f, {.freq = MidiToHz(84), .amp = 0.2f, .wave = Wave::Triangle, .env = {0.01f, 1.5f, 0.3f}});
    Tone(b, 0.32, 0.35f, {.freq = MidiToHz(88), .amp = 0.16f, .wave = Wave::Triangle, .env = {0.01f, 1.5f, 0.3f}});
    Bell(b, 0.32, MidiToHz(96), 0.12f, 5);
    return Finish("unlock", std::move(b), kEffectPeak);
}

Sounds::Clip MakeEquip() {
    Buffer b(0.4, false);
    Noise rng(53);
    NoiseBurst(b, 0, 0.03f, {.amp = 0.5f, .cutoff = 2000, .highPass = true, .env = {0.0005f, 60, 0.02f}}, rng);
    Bell(b, 0, 520, 0.4f, 14);
    Tone(b, 0, 0.1f, {.freq = 140, .amp = 0.4f, .env = {0.001f, 30, 0.03f}});
    // This starts 50 ms after the hit and has a slower attack, so it is heard as a tail and not as
    // part of the impact. It is over by 0.35 s.
    NoiseBurst(b, 0.05, 0.2f, {.amp = 0.15f, .cutoff = 5000, .highPass = true, .env = {0.01f, 10, 0.1f}}, rng);
    return Finish("equip", std::move(b), kEffectPeak);
}

Sounds::Clip MakeLevelComplete() {
    Buffer b(2.4, false);
    const float run[] = {67, 72, 76, 79};
    for (int i = 0; i < 4; ++i)
        Tone(b, 0.15 * i, 0.12f, {.freq = MidiToHz(run[i]), .amp = 0.25f, .wave = Wave::SoftSquare, .env = {0.005f, 2, 0.05f}});
    // The chord enters at 0.6 s, one 0.15 s step after the last note of the run. Gate plus release
    // is 1.8 s here and for the bass below, so both end exactly at 2.4 s; longer notes need a
    // longer buffer.
    for (float n : {72.f, 76.f, 79.f, 84.f})
        Tone(b, 0.6, 1.2f,
             {.freq = MidiToHz(n), .amp = 0.12f, .wave = Wave::Saw, .env = {0.02f, 0.4f, 0.6f}, .vibratoHz = 5, .vibratoDepth = 0.1f});
    Tone(b, 0.6, 1.4f, {.freq = MidiToHz(48), .amp = 0.3f, .env = {0.02f, 0.5f, 0.4f}});
    Bell(b, 0.6, MidiToHz(96), 0.15f, 3);
    Bell(b, 0.9, MidiToHz(100), 0.1f, 3);
    return Finish("level complete", std::move(b), kEffectPeak);
}

Sounds::Clip MakeLevelFail() {
    Buffer b(2.2, false);
    const float notes[] = {67, 66, 65, 64};
    for (int i = 0; i < 4; ++i) {
        // The first three notes last 0.4 s on a 0.35 s step, so they overlap slightly. The last
        // starts at 1.05 s and would end at 2.45 s, so the buffer cuts its release at 2.2 s and
        // Finish fades what remains.
        const bool last = i == 3;
        Tone(b, 0.35 * i, last ? 1.0f : 0.3f,
             {.freq = MidiToHz(notes[i]), .amp = 0.25f, .wave = Wave::Saw, .env = {0.02f, last ? 1.2f : 0.f, last ? 0.4f : 0.1f},
              .vibratoHz = 5, .vibratoDepth = last ? 0.35f : 0.1f});
    }
    Tone(b, 0, 1.8f, {.freq = MidiToHz(40), .amp = 0.2f, .wave = Wave::Triangle, .env = {0.3f, 0.6f, 0.3f}});
    return Finish("level fail", std::move(b), kEffectPeak);
}

Sounds::Clip MakeDroneExplosion() {
    Buffer b(1.4, false);
    Noise rng(67);
    // The falling cutoff darkens the blast from 3000 Hz to 200 Hz over the gate, while the tone
    // below drops in pitch to give it weight.
    NoiseBurst(b, 0, 1.2f, {.amp = 1.0f, .cutoff = 3000, .cutoffEnd = 200, .env = {0.002f, 3, 0.15f}}, rng);
    Tone(b, 0, 0.5f, {.freq = 90, .freqEnd = 35, .amp = 0.9f, .env = {0.002f, 5, 0.1f}});
    // Crackles land at random times and may overlap, since samples add up. The latest can start
    // just before 0.6 s, well inside the buffer.
    for (int i = 0; i < 8; ++i)
        NoiseBurst(b, rng.Uniform(0.05f, 0.6f), 0.008f,
                   {.amp = 0.25f, .cutoff = 3000, .highPass = true, .env = {0.0005f, 200, 0.005f}}, rng);
    for (int i = 0; i < 4; ++i) Bell(b, rng.Uniform(0.2f, 0.7f), rng.Uniform(800, 2000), 0.05f, 12);
    return Finish("drone explosion", std::move(b), kEffectPeak);
}

Sounds::Clip MakeEnemyDeath() {
    Buffer b(0.8, false);
    Noise rng(71);
    Tone(b, 0, 0.55f,
         {.freq = 240, .freqEnd = 85, .amp = 0.35f, .wave = Wave::Saw, .env = {0.02f, 0, 0.15f}, .vibratoHz = 7, .vibratoDepth = 0.3f});
    // The thud starts at 0.5 s, while the falling voice is still held (its gate closes at 0.55 s),
    // so there is no gap between them.
    Tone(b, 0.5, 0.15f, {.freq = 80, .freqEnd = 40, .amp = 0.6f, .env = {0.001f, 20, 0.05f}});
    NoiseBurst(b, 0.5, 0.1f, {.amp = 0.4f, .cutoff = 400, .env = {0.001f, 30, 0.05f}}, rng);
    return Finish("enemy death", std::move(b), kEffectPeak);
}
}  // namespace

// A function-local static is initialized once, even when several threads make the first call
// together; that call bears the cost of rendering. Later calls return a copy of c, and the same
// pattern serves the accessors below.
Sounds::Clip Sounds::Click() { static const Clip c = MakeClick(); return c; }
Sounds::Clip Sounds::Beep() { static const Clip c = MakeBeep(); return c; }
Sounds::Clip Sounds::Typing() { static const Clip c = MakeTyping(); return c; }
Sounds::Clip Sounds::Whoosh() { static const Clip c = MakeWhoosh(); return c; }
Sounds::Clip Sounds::Coin() { static const Clip c = MakeCoin(); return c; }
Sounds::Clip Sounds::Cash() { static const Clip c = MakeCash(); return c; }
Sounds::Clip Sounds::Power() { static const Clip c = MakePower(); return c; }
Sounds::Clip Sounds::Unlock() { static const Clip c = MakeUnlock(); return c; }
Sounds::Clip Sounds::Equip() { static const Clip c = MakeEquip(); return c; }
Sounds::Clip Sounds::LevelComplete() { static const Clip c = MakeLevelComplete(); return c; }
Sounds::Clip Sounds::LevelFail() { static const Clip c = MakeLevelFail(); return c; }
Sounds::Clip Sounds::DroneExplosion() { static const Clip c = MakeDroneExplosion(); return c; }
Sounds::Clip Sounds::EnemyDeath() { static const Clip c = MakeEnemyDeath(); return c; }

}  // namespace engine
