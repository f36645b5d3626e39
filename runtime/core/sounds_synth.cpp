/*
 * Renders sound by adding samples into a Buffer. Tone, NoiseBurst and BandSweep turn their times
 * into frames, let Frames trim what a non-looping buffer cannot hold, and mix through Buffer::Add,
 * so layers may overlap freely; Bell is built from Tone calls. Noise advances with each number
 * drawn, so the order and length of noise calls change what later ones produce. Finish must come
 * last, because it moves the samples out of the buffer before it scales them.
 */
#include "runtime/core/sounds_synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::synth {
namespace {
constexpr double kTwoPi = 6.283185307179586;

long long ToFrame(double seconds, int rate) { return std::llround(seconds * rate); }

// How many of `count` frames from `first` are worth rendering: all of them in a loop (they wrap),
// only those before the end otherwise.
long long Frames(const Buffer& b, long long first, long long count) {
    // A 0.9 s cue at 44100 Hz has 39690 frames, so a sound starting at frame 3528 gets at most
    // 36162. A start past the end gives 0, and the callers' loops do not run.
    return b.wraps() ? count : std::clamp(static_cast<long long>(b.size()) - first, 0LL, count);
}

// sin(n·p) summed over the first harmonics (odd ones only for the square), by the Chebyshev
// recurrence: one sin and one cos per sample. Harmonics above `limit` Hz are left out (no aliasing).
float Harmonics(double phase, float freq, bool oddOnly, float limit) {
    // The recurrence is sin((n+1)p) = 2cos(p)·sin(np) - sin((n-1)p), started from sin(0) = 0 and
    // sin(p).
    const double c2 = 2 * std::cos(phase);
    double prev = 0, cur = std::sin(phase), sum = 0;
    for (int n = 1; n <= 9; ++n) {
        // Multiples of freq only rise, so the first one over the limit ends the sum. At 2000 Hz
        // with a limit of 12000 Hz, harmonics 1 to 6 remain; a freq above the limit gives silence.
        if (freq * static_cast<float>(n) > limit) break;
        if (!oddOnly || n % 2 == 1) sum += cur / n;
        const double next = c2 * cur - prev;
        prev = cur;
        cur = next;
    }
    return static_cast<float>(sum * (oddOnly ? 0.9 : 0.6));
}

// Below 12 kHz, and well below the rate's Nyquist frequency.
float HarmonicLimit(int rate) { return std::min(12000.f, 0.45f * static_cast<float>(rate)); }

// One cycle of each harmonic wave, for notes low enough to keep all nine harmonics.
constexpr int kTableSize = 2048;
// The extra last entry closes the cycle, so Lookup can read the entry after index 2047 without
// wrapping.
struct WaveTables {
    std::array<float, kTableSize + 1> square{}, saw{};
    WaveTables() {
        for (int i = 0; i <= kTableSize; ++i) {
            const double p = kTwoPi * i / kTableSize;
            // Frequency 0 never exceeds the limit of 1, so all harmonics up to the ninth go into
            // the table.
            square[static_cast<size_t>(i)] = Harmonics(p, 0, true, 1);
            saw[static_cast<size_t>(i)] = Harmonics(p, 0, false, 1);
        }
    }
};

float Lookup(const std::array<float, kTableSize + 1>& table, double cycles) {
    // A phase of 0.1 gives x = 204.8, a point 80% of the way from entry 204 to entry 205. A phase
    // of 1 or more would read past the table.
    const double x = cycles * kTableSize;
    const auto i = static_cast<size_t>(x);
    const float frac = static_cast<float>(x - static_cast<double>(i));
    return table[i] + (table[i + 1] - table[i]) * frac;
}

// `cycles` is the phase as a fraction of a period, within [0, 1).
float WaveAt(Wave w, double cycles, float freq, float limit) {
    switch (w) {
        case Wave::Sine:
            return static_cast<float>(std::sin(kTwoPi * cycles));
        case Wave::Triangle:
            return static_cast<float>(cycles < 0.5 ? 4 * cycles - 1 : 3 - 4 * cycles);
        case Wave::SoftSquare:
        case Wave::Saw: {
            const bool odd = w == Wave::SoftSquare;
            // At 44100 Hz the limit is 12000 Hz, so notes up to about 1333 Hz use the table and
            // higher ones are summed per sample. A gliding tone can change path in mid-note, as
            // both yield the same wave at the crossover.
            if (freq * 9 > limit) return Harmonics(kTwoPi * cycles, freq, odd, limit);
            static const WaveTables tables;
            return Lookup(odd ? tables.square : tables.saw, cycles);
        }
    }
    return 0;
}
}  // namespace

// The clamp comes before the cast to size_t, which would turn a negative length into a huge one. A
// negative length gives an empty buffer instead.
Buffer::Buffer(double seconds, bool wraps, int rate) : Buffer(static_cast<size_t>(std::max(0LL, ToFrame(seconds, rate))), wraps, rate) {}
Buffer::Buffer(size_t frames, bool wraps, int rate) : samples_(frames, 0.f), wraps_(wraps), rate_(rate) {}

float Noise::Next() {
    // Zero would map to itself forever, which is why the constructor replaces a zero seed with 1.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483648.f - 1.f;
}

float Noise::Uniform(float lo, float hi) { return lo + (hi - lo) * (Next() * 0.5f + 0.5f); }

float Envelope::At(float t, float gate) const {
    if (t < 0) return 0;
    const float a = attack > 0 ? std::min(1.f, t / attack) : 1.f;
    // Decay runs from the start of the note, not from the end of the attack. With attack 0.003,
    // decay 3, release 0.3 and gate 0.1, t = 0.25 gives 1 * 0.47 * 0.5, about 0.24.
    const float d = decay > 0 ? std::exp(-decay * t) : 1.f;
    const float r = t <= gate ? 1.f : (release > 0 ? std::max(0.f, 1.f - (t - gate) / release) : 0.f);
    return a * d * r;
}

float MidiToHz(float note) { return 440.f * std::pow(2.f, (note - 69.f) / 12.f); }

void Tone(Buffer& b, double start, float gate, const ToneSpec& s) {
    const long long first = ToFrame(start, b.rate());
    const long long count = Frames(b, first, ToFrame(gate + s.env.release, b.rate()));
    // The glide is a ratio raised to the elapsed fraction of the gate, so pitch moves evenly in
    // semitones: 220 to 880 Hz has ratio 4 and passes 440 Hz halfway. It needs a nonzero freq.
    const float glide = s.freqEnd > 0 ? s.freqEnd / s.freq : 1.f;
    const float decayStep = std::exp(-s.env.decay / static_cast<float>(b.rate()));
    const float dt = 1.f / static_cast<float>(b.rate());
    const float harmonicLimit = HarmonicLimit(b.rate());
    const float invAttack = s.env.attack > 0 ? 1.f / s.env.attack : 0.f;
    // A release of 0 is harmless here: the frame count then covers the gate alone, so the release
    // branch is not reached.
    const float invRelease = s.env.release > 0 ? 1.f / s.env.release : 0.f;
    const float invGate = gate > 0 ? 1.f / gate : 0.f;
    double cycles = 0;
    float decay = 1;
    for (long long i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) * dt;
        float f = s.freq;
        if (glide != 1.f) f *= std::pow(glide, gate > 0 ? std::min(1.f, t * invGate) : 1.f);
        if (s.vibratoDepth > 0)
            f *= std::exp2(s.vibratoDepth * std::sin(static_cast<float>(kTwoPi) * s.vibratoHz * t) * (1.f / 12.f));
        // Phase is accumulated, not computed from t, so glide and vibrato bend the pitch without
        // jumps in the wave. One subtraction keeps it within [0, 1) as long as f stays below the
        // sample rate.
        cycles += static_cast<double>(f) * dt;
        if (cycles >= 1) cycles -= 1;
        // The envelope of Envelope::At, with the decay kept as a running product.
        const float a = s.env.attack > 0 ? std::min(1.f, t * invAttack) : 1.f;
        const float r = t <= gate ? 1.f : std::max(0.f, 1.f - (t - gate) * invRelease);
        b.Add(first + i, s.amp * a * decay * r * WaveAt(s.wave, cycles, f, harmonicLimit));
        decay *= decayStep;
    }
}

void NoiseBurst(Buffer& b, double start, float gate, const NoiseSpec& s, Noise& rng) {
    const long long first = ToFrame(start, b.rate());
    const long long count = Frames(b, first, ToFrame(gate + s.env.release, b.rate()));
    float low = 0;
    const float rate = static_cast<float>(b.rate());
    const float steadyK = 1.f - std::exp(-static_cast<float>(kTwoPi) * s.cutoff / rate);
    for (long long i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / rate;
        float k = steadyK;
        if (s.cutoffEnd > 0) {
            // The cutoff glides by ratio too: from 3000 to 200 Hz it passes about 775 Hz at half
            // the gate, then stays at the end value through the release.
            const float fc = s.cutoff * std::pow(s.cutoffEnd / s.cutoff, std::min(1.f, gate > 0 ? t / gate : 1.f));
            k = 1.f - std::exp(-static_cast<float>(kTwoPi) * fc / rate);
        }
        const float x = rng.Next();
        // A one-pole low-pass: low moves a fraction k towards each new sample, about 0.35 for a
        // 3000 Hz cutoff at 44100 Hz. The high-pass output is what this leaves over.
        low += k * (x - low);
        const float y = s.highPass ? x - low : low;
        b.Add(first + i, s.amp * s.env.At(t, gate) * y);
    }
}

void BandSweep(Buffer& b, double start, float seconds, float fromHz, float peakHz, float toHz, float amp, Noise& rng) {
    const long long first = ToFrame(start, b.rate());
    const long long count = Frames(b, first, ToFrame(seconds, b.rate()));
    float low = 0, band = 0;
    const float damping = 0.35f;  // resonance: lower rings more
    for (long long i = 0; i < count; ++i) {
        // Progress is measured against the trimmed count, so a sweep too long for a non-looping
        // buffer is squeezed into the space left, not cut off.
        const float u = static_cast<float>(i) / static_cast<float>(count);
        const float centre = u < 0.5f ? fromHz * std::pow(peakHz / fromHz, u * 2) : peakHz * std::pow(toHz / peakHz, u * 2 - 1);
        const float f = 2.f * std::sin(static_cast<float>(kTwoPi / 2) * centre / static_cast<float>(b.rate()));
        const float x = rng.Next();
        // The order matters: low uses the previous band, high uses the new low, and band is then
        // updated from high. The filter state carries over from frame to frame.
        low += f * band;
        const float high = x - low - damping * band;
        band += f * high;
        const float env = std::pow(std::sin(static_cast<float>(kTwoPi / 2) * u), 1.5f);
        b.Add(first + i, amp * env * band);
    }
}

void Bell(Buffer& b, double start, float freq, float amp, float decay) {
    static constexpr float kRatios[] = {1.f, 2.76f, 5.40f, 8.93f};
    static constexpr float kAmps[] = {1.f, 0.5f, 0.25f, 0.12f};
    for (int p = 0; p < 4; ++p) {
        ToneSpec s;
        s.freq = freq * kRatios[p];
        // The ratios ascend, so once one partial is too high the rest are as well. Note 96 (2093
        // Hz) loses its fourth partial, at about 18700 Hz.
        if (s.freq > 16000.f) break;
        s.amp = amp * kAmps[p];
        // Higher partials die faster: decay 4 becomes 4, 7.2, 10.4 and 13.6, giving gates from
        // about 1.7 s down to 0.5 s. The decay must be positive, as the gate divides by it.
        s.env = {0.002f, decay * (1.f + 0.8f * static_cast<float>(p)), 0.02f};
        // Long enough for the partial to fade below a thousandth.
        const float gate = 6.9f / s.env.decay;
        Tone(b, start, gate, s);
    }
}

std::shared_ptr<const AudioClip> Finish(std::string name, Buffer&& b, float peak) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->frequency = b.rate();
    clip->channels = 1;
    clip->samples = std::move(b.samples());
    float maxAbs = 0;
    for (float v : clip->samples) maxAbs = std::max(maxAbs, std::abs(v));
    // A silent or empty clip is left as it is, which avoids dividing by zero.
    if (maxAbs > 0) {
        const float scale = peak / maxAbs;
        for (float& v : clip->samples) v *= scale;
    }
    if (!b.wraps()) {
        // Whatever still rings at the end fades out over the last 10 ms instead of clicking.
        const size_t n = clip->samples.size(), fade = std::min<size_t>(n, static_cast<size_t>(b.rate() / 100));
        // Counts back from the end: the last sample is multiplied by 0, and the gain rises to
        // almost 1 at the start of the fade, 441 frames earlier at 44100 Hz.
        for (size_t i = 0; i < fade; ++i) clip->samples[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }
    return clip;
}

}  // namespace engine::synth
