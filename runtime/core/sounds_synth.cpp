#include "runtime/core/sounds_synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::synth {
namespace {
constexpr double kTwoPi = 6.283185307179586;

long long ToFrame(double seconds) { return std::llround(seconds * kRate); }

// sin(n·p) summed over the first harmonics (odd ones only for the square), by the Chebyshev
// recurrence: one sin and one cos per sample. Harmonics above 12 kHz are left out (no aliasing).
float Harmonics(double phase, float freq, bool oddOnly) {
    const double c2 = 2 * std::cos(phase);
    double prev = 0, cur = std::sin(phase), sum = 0;
    for (int n = 1; n <= 9; ++n) {
        if (freq * static_cast<float>(n) > 12000.f) break;
        if (!oddOnly || n % 2 == 1) sum += cur / n;
        const double next = c2 * cur - prev;
        prev = cur;
        cur = next;
    }
    return static_cast<float>(sum * (oddOnly ? 0.9 : 0.6));
}

// One cycle of each harmonic wave, for notes low enough to keep all nine harmonics.
constexpr int kTableSize = 2048;
struct WaveTables {
    std::array<float, kTableSize + 1> square{}, saw{};
    WaveTables() {
        for (int i = 0; i <= kTableSize; ++i) {
            const double p = kTwoPi * i / kTableSize;
            square[static_cast<size_t>(i)] = Harmonics(p, 0, true);
            saw[static_cast<size_t>(i)] = Harmonics(p, 0, false);
        }
    }
};

float Lookup(const std::array<float, kTableSize + 1>& table, double phase) {
    const double x = phase / kTwoPi * kTableSize;
    const auto i = static_cast<size_t>(x);
    const float frac = static_cast<float>(x - static_cast<double>(i));
    return table[i] + (table[i + 1] - table[i]) * frac;
}

// `phase` is within [0, 2π).
float WaveAt(Wave w, double phase, float freq) {
    switch (w) {
        case Wave::Sine:
            return static_cast<float>(std::sin(phase));
        case Wave::Triangle: {
            const double frac = phase / kTwoPi;
            return static_cast<float>(frac < 0.5 ? 4 * frac - 1 : 3 - 4 * frac);
        }
        case Wave::SoftSquare:
        case Wave::Saw: {
            const bool odd = w == Wave::SoftSquare;
            if (freq * 9 > 12000.f) return Harmonics(phase, freq, odd);
            static const WaveTables tables;
            return Lookup(odd ? tables.square : tables.saw, phase);
        }
    }
    return 0;
}
}  // namespace

Buffer::Buffer(double seconds, bool wraps) : Buffer(static_cast<size_t>(std::max(0LL, ToFrame(seconds))), wraps) {}
Buffer::Buffer(size_t frames, bool wraps) : samples_(frames, 0.f), wraps_(wraps) {}

void Buffer::Add(long long i, float v) {
    const auto n = static_cast<long long>(samples_.size());
    if (n == 0) return;
    if (wraps_) {
        if (i < 0 || i >= n) {
            i %= n;
            if (i < 0) i += n;
        }
    } else if (i < 0 || i >= n) {
        return;
    }
    samples_[static_cast<size_t>(i)] += v;
}

float Noise::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483648.f - 1.f;
}

float Noise::Uniform(float lo, float hi) { return lo + (hi - lo) * (Next() * 0.5f + 0.5f); }

float Envelope::At(float t, float gate) const {
    if (t < 0) return 0;
    const float a = attack > 0 ? std::min(1.f, t / attack) : 1.f;
    const float d = decay > 0 ? std::exp(-decay * t) : 1.f;
    const float r = t <= gate ? 1.f : (release > 0 ? std::max(0.f, 1.f - (t - gate) / release) : 0.f);
    return a * d * r;
}

float MidiToHz(float note) { return 440.f * std::pow(2.f, (note - 69.f) / 12.f); }

void Tone(Buffer& b, double start, float gate, const ToneSpec& s) {
    const long long first = ToFrame(start);
    const long long count = ToFrame(gate + s.env.release);
    const float glide = s.freqEnd > 0 ? s.freqEnd / s.freq : 1.f;
    const float decayStep = std::exp(-s.env.decay / kRate);
    double phase = 0;
    float decay = 1;
    for (long long i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kRate;
        float f = s.freq;
        if (glide != 1.f) f *= std::pow(glide, std::min(1.f, gate > 0 ? t / gate : 1.f));
        if (s.vibratoDepth > 0)
            f *= std::pow(2.f, s.vibratoDepth * std::sin(static_cast<float>(kTwoPi) * s.vibratoHz * t) / 12.f);
        phase += kTwoPi * f / kRate;
        if (phase >= kTwoPi) phase -= kTwoPi;  // small arguments keep sin fast and exact
        // The envelope of Envelope::At, with the decay kept as a running product.
        const float a = s.env.attack > 0 ? std::min(1.f, t / s.env.attack) : 1.f;
        const float r = t <= gate ? 1.f : (s.env.release > 0 ? std::max(0.f, 1.f - (t - gate) / s.env.release) : 0.f);
        b.Add(first + i, s.amp * a * decay * r * WaveAt(s.wave, phase, f));
        decay *= decayStep;
    }
}

void NoiseBurst(Buffer& b, double start, float gate, const NoiseSpec& s, Noise& rng) {
    const long long first = ToFrame(start);
    const long long count = ToFrame(gate + s.env.release);
    float low = 0;
    const float steadyK = 1.f - std::exp(-static_cast<float>(kTwoPi) * s.cutoff / kRate);
    for (long long i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kRate;
        float k = steadyK;
        if (s.cutoffEnd > 0) {
            const float fc = s.cutoff * std::pow(s.cutoffEnd / s.cutoff, std::min(1.f, gate > 0 ? t / gate : 1.f));
            k = 1.f - std::exp(-static_cast<float>(kTwoPi) * fc / kRate);
        }
        const float x = rng.Next();
        low += k * (x - low);
        const float y = s.highPass ? x - low : low;
        b.Add(first + i, s.amp * s.env.At(t, gate) * y);
    }
}

void BandSweep(Buffer& b, double start, float seconds, float fromHz, float peakHz, float toHz, float amp, Noise& rng) {
    const long long first = ToFrame(start);
    const long long count = ToFrame(seconds);
    float low = 0, band = 0;
    const float damping = 0.35f;  // resonance: lower rings more
    for (long long i = 0; i < count; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(count);
        const float centre = u < 0.5f ? fromHz * std::pow(peakHz / fromHz, u * 2) : peakHz * std::pow(toHz / peakHz, u * 2 - 1);
        const float f = 2.f * std::sin(static_cast<float>(kTwoPi / 2) * centre / kRate);
        const float x = rng.Next();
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
        if (s.freq > 16000.f) break;
        s.amp = amp * kAmps[p];
        s.env = {0.002f, decay * (1.f + 0.8f * static_cast<float>(p)), 0.02f};
        // Long enough for the partial to fade below a thousandth.
        const float gate = 6.9f / s.env.decay;
        Tone(b, start, gate, s);
    }
}

std::shared_ptr<const AudioClip> Finish(std::string name, Buffer&& b, float peak) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->frequency = kRate;
    clip->channels = 1;
    clip->samples = std::move(b.samples());
    float maxAbs = 0;
    for (float v : clip->samples) maxAbs = std::max(maxAbs, std::abs(v));
    if (maxAbs > 0) {
        const float scale = peak / maxAbs;
        for (float& v : clip->samples) v *= scale;
    }
    if (!b.wraps()) {
        // Whatever still rings at the end fades out over the last 10 ms instead of clicking.
        const size_t n = clip->samples.size(), fade = std::min<size_t>(n, kRate / 100);
        for (size_t i = 0; i < fade; ++i) clip->samples[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }
    return clip;
}

}  // namespace engine::synth
