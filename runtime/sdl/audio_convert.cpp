/*
 * Converts a whole clip in one call into bytes ready for the device. For native-endian 16-bit and
 * float output, Resample walks the output frames, interpolating and mapping channels, and Store
 * copies the result into the byte vector. For other formats the samples are copied into the output
 * vector first and SDL converts them there in place.
 */
#include "runtime/sdl/audio_convert.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace engine {
namespace {

// The clip at the device's rate and channel count, -1..1, as T (float, or int16_t at full scale).
template <class T>
std::vector<T> Resample(const AudioClip& clip, const AudioFormat& to) {
    const size_t inChannels = static_cast<size_t>(clip.channels), outChannels = static_cast<size_t>(to.channels);
    const size_t inFrames = clip.samples.size() / inChannels;
    // Input frames per output frame: 22050 Hz to 44100 Hz gives 0.5, so 1000 frames become 2000.
    const double step = static_cast<double>(clip.frequency) / to.frequency;
    const auto outFrames = static_cast<size_t>(static_cast<double>(inFrames) / step);
    std::vector<T> out(outFrames * outChannels);
    const float* in = clip.samples.data();
    // One input channel for each output channel; several mixed into one when the device is mono.
    const bool mixDown = outChannels == 1 && inChannels > 1;
    auto sample = [&](size_t frame, size_t channel) {
        // Interpolation asks for frame i + 1, which lies past the end for the last frames; the
        // clamp repeats the final frame instead of reading outside the clip.
        const float* f = in + std::min(frame, inFrames - 1) * inChannels;
        if (!mixDown) return f[std::min(channel, inChannels - 1)];
        float sum = 0;
        for (size_t c = 0; c < inChannels; ++c) sum += f[c];
        return sum / static_cast<float>(inChannels);
    };
    T* o = out.data();
    for (size_t j = 0; j < outFrames; ++j) {
        const double pos = static_cast<double>(j) * step;
        const auto i = static_cast<size_t>(pos);
        const auto frac = static_cast<float>(pos - static_cast<double>(i));
        for (size_t c = 0; c < outChannels; ++c) {
            const float a = sample(i, c);
            const float v = std::clamp(a + (sample(i + 1, c) - a) * frac, -1.f, 1.f);
            // The cast truncates towards zero, so half a unit is added away from zero to round to
            // nearest: 0.25 scales to 8191.75 and is stored as 8192.
            if constexpr (std::is_same_v<T, float>)
                *o++ = v;
            else
                *o++ = static_cast<T>(v * 32767.f + (v >= 0 ? 0.5f : -0.5f));
        }
    }
    return out;
}

template <class T>
void Store(const std::vector<T>& samples, std::vector<uint8_t>& out) {
    out.resize(samples.size() * sizeof(T));
    std::memcpy(out.data(), samples.data(), out.size());
}

}  // namespace

// The error text is set only on failure. When SDL's conversion itself fails, out already holds
// working data and must not be used.
bool ConvertClip(const AudioClip& clip, const AudioFormat& to, std::vector<uint8_t>& out, std::string& error) {
    if (clip.samples.empty() || clip.channels <= 0 || clip.frequency <= 0 || to.channels <= 0 || to.frequency <= 0) {
        error = "clip \"" + clip.name + "\" has no samples";
        return false;
    }
    if (to.format == AUDIO_S16SYS || to.format == AUDIO_F32SYS) {
        if (to.format == AUDIO_F32SYS)
            Store(Resample<float>(clip, to), out);
        else
            Store(Resample<int16_t>(clip, to), out);
        return true;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, static_cast<Uint8>(clip.channels), clip.frequency, to.format,
                          static_cast<Uint8>(to.channels), to.frequency) < 0) {
        error = std::string("cannot convert clip \"") + clip.name + "\": " + SDL_GetError();
        return false;
    }
    const size_t bytes = clip.samples.size() * sizeof(float);
    // SDL needs room for the largest intermediate stage, which is len_mult times the input size.
    out.resize(bytes * static_cast<size_t>(std::max(1, cvt.len_mult)));
    for (size_t i = 0; i < clip.samples.size(); ++i) {
        const float v = std::clamp(clip.samples[i], -1.f, 1.f);
        std::memcpy(out.data() + i * sizeof v, &v, sizeof v);
    }
    cvt.buf = out.data();
    cvt.len = static_cast<int>(bytes);
    // When no conversion is needed, SDL_ConvertAudio is not called and the input length is the
    // final length. Otherwise len_cvt gives the real size, often smaller than the working buffer,
    // so the excess is released.
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        error = std::string("cannot convert clip \"") + clip.name + "\": " + SDL_GetError();
        return false;
    }
    out.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
    out.shrink_to_fit();
    return true;
}

}  // namespace engine
