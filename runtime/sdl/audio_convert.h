#pragma once
// Turns a clip's float samples into the sound device's format: its rate (linear interpolation),
// its channel count (mono spread to every channel, several mixed down to one) and its sample type.
// 16-bit and float devices are converted here directly, which is several times quicker than SDL's
// general converter; other formats go through SDL.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/audio.h"

namespace engine {

struct AudioFormat {
    int frequency = 44100;
    uint16_t format = 0;  // SDL_AudioFormat
    int channels = 2;
};

// False (with the reason) when the clip is empty or SDL cannot convert to the format.
bool ConvertClip(const AudioClip& clip, const AudioFormat& to, std::vector<uint8_t>& out, std::string& error);

}  // namespace engine
