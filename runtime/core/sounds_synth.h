#pragma once
// Small synthesizer behind Sounds: tones with envelopes, filtered noise, bells and a note
// sequencer for the loops. Everything renders into a mono float buffer at its own sample rate. Noise comes
// from a private seeded generator so every run produces the same clips.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/audio.h"

namespace engine::synth {

inline constexpr int kRate = 44100;       // the cues
inline constexpr int kLoopRate = 22050;   // the long loops: half the work and memory, nothing lost below 10 kHz

// A clip being rendered. In a looping buffer, sound that runs past the end wraps to the start,
// so the loop point is seamless.
class Buffer {
public:
    Buffer(double seconds, bool wraps, int rate = kRate);
    Buffer(size_t frames, bool wraps, int rate);
    int rate() const { return rate_; }
    size_t size() const { return samples_.size(); }
    double seconds() const { return static_cast<double>(samples_.size()) / rate_; }
    bool wraps() const { return wraps_; }
    void Add(long long i, float value) {
        const auto n = static_cast<long long>(samples_.size());
        if (i < 0 || i >= n) {
            if (!wraps_ || n == 0) return;
            i %= n;
            if (i < 0) i += n;
        }
        samples_[static_cast<size_t>(i)] += value;
    }
    std::vector<float>& samples() { return samples_; }

private:
    std::vector<float> samples_;
    bool wraps_;
    int rate_;
};

// Deterministic noise (xorshift).
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1u) {}
    float Next();                 // -1..1
    float Uniform(float lo, float hi);

private:
    uint32_t state_;
};

// Loudness over a note: linear attack, exponential decay (per second; 0 holds), linear release
// after the gate closes.
struct Envelope {
    float attack = 0.005f;
    float decay = 0;
    float release = 0.05f;
    float At(float t, float gate) const;
};

enum class Wave { Sine, Triangle, SoftSquare, Saw };

struct ToneSpec {
    float freq = 440;
    float freqEnd = 0;       // 0: steady; else glides exponentially to it over the gate
    float amp = 0.5f;
    Wave wave = Wave::Sine;
    Envelope env;
    float vibratoHz = 0, vibratoDepth = 0;  // depth in semitones
};

// A tone starting at `start` seconds, its gate open for `gate` seconds (plus the release).
void Tone(Buffer& b, double start, float gate, const ToneSpec& spec);

struct NoiseSpec {
    float amp = 0.5f;
    float cutoff = 4000, cutoffEnd = 0;  // low-pass (Hz); cutoffEnd 0: steady
    bool highPass = false;               // keep what the low-pass removes instead
    Envelope env;
};
void NoiseBurst(Buffer& b, double start, float gate, const NoiseSpec& spec, Noise& rng);

// Noise through a resonant band-pass whose centre moves from `fromHz` through `peakHz` back to
// `toHz` (a whoosh).
void BandSweep(Buffer& b, double start, float seconds, float fromHz, float peakHz, float toHz, float amp, Noise& rng);

// A struck metal: inharmonic partials, each decaying on its own.
void Bell(Buffer& b, double start, float freq, float amp, float decay);

float MidiToHz(float note);

// Scales to the given peak and wraps the samples as a shared clip.
std::shared_ptr<const AudioClip> Finish(std::string name, Buffer&& b, float peak);

}  // namespace engine::synth
