// The loops: menu and level music (a melody over chords and a bass line) and the day and night
// ambience of the level scene. Every loop lasts a whole number of bars, and notes that ring past
// the end wrap to the start, so the loop point cannot be heard.
#include <cmath>
#include <initializer_list>
#include <tuple>
#include <vector>

#include "platform/engine/sounds.h"
#include "runtime/core/sounds_synth.h"

namespace engine {
using namespace synth;

namespace {
constexpr float kMusicPeak = 0.7f;
constexpr float kAmbiencePeak = 0.5f;

struct Note {
    float beat, beats, midi;
};

// A piece laid out in beats.
class Score {
public:
    Score(float bpm, int bars) : beat_(60.0 / bpm), buffer_(static_cast<size_t>(std::llround(60.0 / bpm * 4 * bars * kLoopRate)), true, kLoopRate) {}
    Buffer& buffer() { return buffer_; }
    double At(float beat) const { return beat * beat_; }
    float Beats(float n) const { return static_cast<float>(n * beat_); }
    void Play(const Note& n, ToneSpec spec) {
        spec.freq = MidiToHz(n.midi);
        Tone(buffer_, At(n.beat), Beats(n.beats), spec);
    }

private:
    double beat_;
    Buffer buffer_;
};

// A chord held for a bar, two slightly detuned voices per note for width.
void Pad(Score& s, int bar, std::initializer_list<float> chord, Wave wave, float amp) {
    for (float n : chord)
        for (float detune : {-0.06f, 0.06f})
            s.Play({static_cast<float>(bar * 4), 3.8f, n + detune}, {.amp = amp, .wave = wave, .env = {0.35f, 0.1f, 0.6f}});
}

Sounds::Clip MakeMenuMusic() {
    // C major, gentle: I - vi - IV - V, twice, the second time with ii in place of IV.
    Score s(96, 8);
    const float chords[8][3] = {{60, 64, 67}, {57, 60, 64}, {57, 60, 65}, {55, 59, 62},
                                {60, 64, 67}, {57, 60, 64}, {57, 62, 65}, {55, 59, 62}};
    const float roots[8] = {48, 45, 41, 43, 48, 45, 38, 43};
    const ToneSpec bass{.amp = 0.35f, .wave = Wave::Triangle, .env = {0.005f, 1.5f, 0.08f}};
    for (int bar = 0; bar < 8; ++bar) {
        Pad(s, bar, {chords[bar][0], chords[bar][1], chords[bar][2]}, Wave::Triangle, 0.05f);
        const float b0 = static_cast<float>(bar * 4), r = roots[bar];
        for (const Note& n : {Note{b0, 1.4f, r}, Note{b0 + 1.5f, 0.45f, r}, Note{b0 + 2, 0.9f, r + 7}, Note{b0 + 3, 0.9f, r + 12}})
            s.Play(n, bass);
    }
    static constexpr Note melody[] = {
        {0, 1, 76},    {1, .5f, 79},   {1.5f, .5f, 81}, {2, 1, 79},      {3, 1, 76},                     // C
        {4, 1, 72},    {5, .5f, 76},   {5.5f, .5f, 74}, {6, 1.5f, 72},   {7.5f, .5f, 69},                // Am
        {8, 1, 72},    {9, .5f, 74},   {9.5f, .5f, 76}, {10, 1, 77},     {11, 1, 81},                    // F
        {12, 1.5f, 79}, {13.5f, .5f, 77}, {14, 1, 76},  {15, 1, 74},                                     // G
        {16, .5f, 76}, {16.5f, .5f, 79}, {17, 1, 84},   {18, .5f, 83},   {18.5f, .5f, 81}, {19, 1, 79},  // C
        {20, 1, 81},   {21, 1, 76},    {22, .5f, 79},   {22.5f, .5f, 76}, {23, 1, 72},                   // Am
        {24, 1, 74},   {25, .5f, 77},  {25.5f, .5f, 81}, {26, 1, 79},    {27, 1, 77},                    // Dm
        {28, 1, 76},   {29, 1, 74},    {30, 1, 71},     {31, 1, 74},                                     // G
    };
    const ToneSpec lead{.amp = 0.22f, .wave = Wave::Triangle, .env = {0.01f, 2.5f, 0.12f}, .vibratoHz = 5, .vibratoDepth = 0.08f};
    const ToneSpec shimmer{.amp = 0.06f, .env = {0.01f, 3.5f, 0.1f}};
    for (const Note& n : melody) {
        s.Play(n, lead);
        s.Play({n.beat, n.beats, n.midi + 12}, shimmer);
    }
    // A soft shaker on the off-beats.
    Noise rng(101);
    for (int i = 0; i < 32; ++i)
        NoiseBurst(s.buffer(), s.At(static_cast<float>(i) + 0.5f), 0.03f,
                   {.amp = 0.05f, .cutoff = 6000, .highPass = true, .env = {0.002f, 40, 0.02f}}, rng);
    return Finish("menu music", std::move(s.buffer()), kMusicPeak);
}

Sounds::Clip MakeLevelMusic() {
    // A minor, driving: i - VI - III - VII, then i - VI - VII - V back to the top.
    Score s(120, 8);
    const float chords[8][3] = {{57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {55, 59, 62},
                                {57, 60, 64}, {53, 57, 60}, {55, 59, 62}, {56, 59, 64}};
    const float roots[8] = {45, 41, 48, 43, 45, 41, 43, 40};
    const ToneSpec bass{.amp = 0.22f, .wave = Wave::Saw, .env = {0.003f, 6, 0.05f}};
    Noise rng(113);
    for (int bar = 0; bar < 8; ++bar) {
        Pad(s, bar, {chords[bar][0], chords[bar][1], chords[bar][2]}, Wave::Saw, 0.03f);
        const float b0 = static_cast<float>(bar * 4);
        for (int e = 0; e < 8; ++e) {
            const bool octave = e == 2 || e == 6;
            s.Play({b0 + 0.5f * static_cast<float>(e), 0.4f, roots[bar] + (octave ? 12.f : 0.f)}, bass);
        }
        for (int beat = 0; beat < 4; ++beat) {
            const double at = s.At(b0 + static_cast<float>(beat));
            if (beat % 2 == 0) {  // kick
                Tone(s.buffer(), at, 0.12f, {.freq = 110, .freqEnd = 40, .amp = 0.6f, .env = {0.001f, 18, 0.04f}});
            } else {  // snare
                NoiseBurst(s.buffer(), at, 0.1f, {.amp = 0.25f, .cutoff = 5000, .env = {0.001f, 25, 0.05f}}, rng);
                Tone(s.buffer(), at, 0.06f, {.freq = 200, .amp = 0.15f, .env = {0.001f, 30, 0.03f}});
            }
            NoiseBurst(s.buffer(), s.At(b0 + static_cast<float>(beat) + 0.5f), 0.02f,
                       {.amp = 0.06f, .cutoff = 7000, .highPass = true, .env = {0.001f, 60, 0.01f}}, rng);
        }
    }
    static constexpr Note melody[] = {
        {0, .5f, 69},  {.5f, .5f, 72},  {1, 1, 76},     {2, .5f, 74},    {2.5f, .5f, 72}, {3, 1, 71},    // Am
        {4, 1.5f, 69}, {5.5f, .5f, 72}, {6, 1, 77},     {7, 1, 76},                                      // F
        {8, .5f, 79},  {8.5f, .5f, 76}, {9, 1, 72},     {10, .5f, 74},   {10.5f, .5f, 76}, {11, 1, 79},  // C
        {12, 2, 74},   {14, 1, 71},     {15, 1, 67},                                                     // G
        {16, .5f, 69}, {16.5f, .5f, 76}, {17, 1, 81},   {18, .5f, 79},   {18.5f, .5f, 76}, {19, 1, 72},  // Am
        {20, 1, 77},   {21, .5f, 76},   {21.5f, .5f, 74}, {22, 1, 72},   {23, 1, 69},                    // F
        {24, .5f, 71}, {24.5f, .5f, 74}, {25, 1, 79},   {26, .5f, 77},   {26.5f, .5f, 74}, {27, 1, 71},  // G
        {28, 1, 68},   {29, 1, 71},     {30, 1.5f, 76},                                                  // E
    };
    const ToneSpec lead{.amp = 0.14f, .wave = Wave::SoftSquare, .env = {0.008f, 1.5f, 0.1f}, .vibratoHz = 5.5f, .vibratoDepth = 0.1f};
    for (const Note& n : melody) s.Play(n, lead);
    return Finish("level music", std::move(s.buffer()), kMusicPeak);
}

// Wind: low-passed noise whose brightness and loudness drift with periods that divide the loop.
// The filtered noise runs on a quarter second past the end and is cross-faded into the start, so
// the loop point continues the noise instead of jumping.
void Wind(Buffer& b, float amp, float cutoffLow, float cutoffHigh, Noise& rng) {
    const size_t n = b.size(), overlap = static_cast<size_t>(b.rate() / 4);
    std::vector<float> w(n + overlap);
    float low = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        const double u = static_cast<double>(i % n) / static_cast<double>(n);
        const float swell = static_cast<float>(0.5 + 0.5 * std::sin(6.283185307 * u));
        const float gust = static_cast<float>(0.5 + 0.5 * std::sin(6.283185307 * 3 * u + 1.3));
        const float cutoff = cutoffLow + (cutoffHigh - cutoffLow) * swell;
        const float k = 1.f - std::exp(-6.2831853f * cutoff / static_cast<float>(b.rate()));
        low += k * (rng.Next() - low);
        w[i] = amp * (0.45f + 0.35f * swell + 0.2f * gust) * low;
    }
    for (size_t i = 0; i < n; ++i) {
        float v = w[i];
        if (i < overlap) {
            const float x = static_cast<float>(i) / static_cast<float>(overlap);
            v = std::sqrt(x) * w[i] + std::sqrt(1 - x) * w[n + i];  // equal power: the two are unrelated
        }
        b.Add(static_cast<long long>(i), v);
    }
}

Sounds::Clip MakeDayAmbience() {
    Buffer b(12.0, true, kLoopRate);
    Noise rng(131);
    Wind(b, 1.0f, 300, 700, rng);
    // Birds: short phrases of rising chirps.
    double t = 0.4;
    while (t < 11.5) {
        const int chirps = 2 + static_cast<int>(rng.Uniform(0, 3));
        const float base = rng.Uniform(2400, 3400);
        for (int c = 0; c < chirps; ++c)
            Tone(b, t + 0.09 * c, 0.06f,
                 {.freq = base, .freqEnd = base * 1.5f, .amp = 0.12f, .env = {0.005f, 0, 0.02f}, .vibratoHz = 30, .vibratoDepth = 0.5f});
        t += rng.Uniform(1.2f, 2.8f);
    }
    return Finish("day ambience", std::move(b), kAmbiencePeak);
}

Sounds::Clip MakeNightAmbience() {
    Buffer b(12.0, true, kLoopRate);
    Noise rng(137);
    Wind(b, 0.7f, 200, 400, rng);
    // Two crickets at their own pitch and pace.
    for (auto [pitch, every, amp] : {std::tuple{4400.f, 0.8, 0.06f}, std::tuple{4900.f, 1.1, 0.045f}}) {
        for (double t = rng.Uniform(0, 0.5f); t < 12.0; t += every) {
            for (int p = 0; p < 5; ++p)
                Tone(b, t + 0.035 * p, 0.018f, {.freq = pitch, .amp = amp, .env = {0.003f, 0, 0.006f}});
        }
    }
    // An owl, twice.
    for (double at : {5.0, 5.9})
        Tone(b, at, 0.45f, {.freq = 400, .freqEnd = 370, .amp = 0.15f, .wave = Wave::Triangle, .env = {0.12f, 0, 0.25f}});
    return Finish("night ambience", std::move(b), kAmbiencePeak);
}
}  // namespace

Sounds::Clip Sounds::MenuMusic() { static const Clip c = MakeMenuMusic(); return c; }
Sounds::Clip Sounds::LevelMusic() { static const Clip c = MakeLevelMusic(); return c; }
Sounds::Clip Sounds::DayAmbience() { static const Clip c = MakeDayAmbience(); return c; }
Sounds::Clip Sounds::NightAmbience() { static const Clip c = MakeNightAmbience(); return c; }

}  // namespace engine
