#include "runtime/sdl/audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/app.h"
#include "runtime/sdl/audio_convert.h"
#include "runtime/sdl/library_log.h"

namespace engine {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    RouteLibraryLogs();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::LogWarning(std::string("audio: no sound device (") + SDL_GetError() + "); the game runs silent");
        return device;
    }
    // 1024 frames at 44.1 kHz: about 23 ms of latency, enough to ride out a slow frame. Mono (a
    // device that insists on stereo is taken as it comes: the clips are converted to what it is).
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024) != 0) {
        Debug::LogWarning(std::string("audio: no sound device (") + Mix_GetError() + "); the game runs silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return device;
    }
    Mix_QuerySpec(&device->frequency_, &device->format_, &device->channels_);
    device->open_ = true;
    device->allocated_ = Mix_AllocateChannels(8);
    for (int c = device->allocated_ - 1; c >= 0; --c) device->freeChannels_.push_back(c);
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [clip, c] : chunks_) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudioDevice::ChannelOf(const AudioSource& source) const {
    auto it = voices_.find(&source);
    return it != voices_.end() && it->second.source.get() == &source ? it->second.channel : -1;
}

const Mix_Chunk* SdlAudioDevice::ChunkOf(const AudioClip& clip) const {
    auto it = chunks_.find(&clip);
    return it == chunks_.end() ? nullptr : it->second.chunk;
}

int SdlAudioDevice::TakeChannel() {
    if (freeChannels_.empty()) {
        const int more = allocated_ + 8;
        allocated_ = Mix_AllocateChannels(more);
        for (int c = allocated_ - 1; c >= more - 8; --c) freeChannels_.push_back(c);
        if (freeChannels_.empty()) return -1;
    }
    const int c = freeChannels_.back();
    freeChannels_.pop_back();
    return c;
}

Mix_Chunk* SdlAudioDevice::Chunk(const std::shared_ptr<const AudioClip>& clip) {
    auto it = chunks_.find(clip.get());
    if (it != chunks_.end() && !it->second.clip.expired()) return it->second.chunk;
    Converted c;
    c.clip = clip;
    std::string error;
    if (!ConvertClip(*clip, {frequency_, format_, channels_}, c.data, error)) {
        Debug::LogWarning("audio: " + error);
        return nullptr;
    }
    c.chunk = Mix_QuickLoad_RAW(c.data.data(), static_cast<Uint32>(c.data.size()));
    if (!c.chunk) {
        Debug::LogWarning("audio: cannot load clip \"" + clip->name + "\": " + Mix_GetError());
        return nullptr;
    }
    if (it != chunks_.end()) {
        Mix_FreeChunk(it->second.chunk);  // an earlier clip at the same address, gone since
        it->second = std::move(c);
        return it->second.chunk;
    }
    return chunks_.emplace(clip.get(), std::move(c)).first->second.chunk;
}

void SdlAudioDevice::Silence(Voice& v) {
    if (v.channel >= 0 && v.clip) Mix_HaltChannel(v.channel);
    v.clip = nullptr;
    v.paused = false;
}

void SdlAudioDevice::Start(AudioSource& s, Voice& v) {
    Silence(v);
    if (!s.clip) return;  // playing without a clip: silent until one is given and played
    Mix_Chunk* chunk = Chunk(s.clip);
    if (!chunk) return;
    if (v.channel < 0) v.channel = TakeChannel();
    if (v.channel < 0) return;
    const float gain = s.mute ? 0.f : std::clamp(s.volume, 0.f, 1.f) * std::clamp(AudioListener::volume(), 0.f, 1.f);
    v.volume = static_cast<int>(std::lround(gain * MIX_MAX_VOLUME));
    Mix_Volume(v.channel, v.volume);
    if (Mix_PlayChannel(v.channel, chunk, s.loop ? -1 : 0) < 0) return;
    v.clip = s.clip.get();
}

void SdlAudioDevice::Sync(AudioSource& s, Voice& v) {
    if (s.playGeneration() != v.generation) {
        v.generation = s.playGeneration();
        if (s.isPlaying()) Start(s, v);
        else Silence(v);  // played and stopped again within one frame
    } else if (v.clip) {
        if (s.clip.get() != v.clip) {
            Silence(v);  // another clip put on the source: silent until it is played
        } else if (!s.isPlaying() && s.time() <= 0) {
            Silence(v);  // stopped, or the model reached the end of the clip
        }
    }
    if (!v.clip) return;

    const float gain = s.mute ? 0.f : std::clamp(s.volume, 0.f, 1.f) * std::clamp(AudioListener::volume(), 0.f, 1.f);
    const int volume = static_cast<int>(std::lround(gain * MIX_MAX_VOLUME));
    if (volume != v.volume) {
        v.volume = volume;
        Mix_Volume(v.channel, volume);
    }
    // A source paused part way keeps its place (isPlaying is false, time is not 0).
    const bool paused = AudioListener::pause() || !s.isPlaying();
    if (paused != v.paused) {
        v.paused = paused;
        if (paused)
            Mix_Pause(v.channel);
        else
            Mix_Resume(v.channel);
    }
}

void SdlAudioDevice::Render() {
    if (!open_) return;
    ++frame_;
    for (AudioSource* s : detail::LiveComponentsOfType<AudioSource>()) {
        Voice& v = voices_[s];
        if (v.source.get() != s) {
            // A new source, or a new one where a destroyed one used to be.
            Silence(v);
            const int channel = v.channel;
            v = Voice{};
            v.channel = channel;
            v.source = s;
        }
        v.seen = frame_;
        Sync(*s, v);
    }
    Sweep();
}

void SdlAudioDevice::SceneUnloaded() {
    if (!open_) return;
    // The old scene's sources are gone: their channels stop now rather than at the next frame.
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (it->second.source) {
            ++it;
            continue;
        }
        Silence(it->second);
        if (it->second.channel >= 0) freeChannels_.push_back(it->second.channel);
        it = voices_.erase(it);
    }
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        const bool playing = std::any_of(voices_.begin(), voices_.end(), [&](const auto& v) { return v.second.clip == it->first; });
        if (playing) {
            ++it;
            continue;
        }
        Mix_FreeChunk(it->second.chunk);
        it = chunks_.erase(it);
    }
}

void SdlAudioDevice::Sweep() {
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (it->second.seen == frame_) {
            ++it;
            continue;
        }
        Silence(it->second);  // its source is gone
        if (it->second.channel >= 0) freeChannels_.push_back(it->second.channel);
        it = voices_.erase(it);
    }
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        if (!it->second.clip.expired()) {
            ++it;
            continue;
        }
        Mix_FreeChunk(it->second.chunk);  // no source holds the clip any more
        it = chunks_.erase(it);
    }
}

}  // namespace engine
