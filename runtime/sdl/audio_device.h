#pragma once
// Plays the audio model through SDL_mixer. Each audio source gets a mixer channel of its own for
// as long as it lives and plays one clip at a time on it: Play (a new play generation) starts the
// clip from the beginning and cuts off whatever the channel had; Stop, or the model reaching the
// end of a clip that does not loop, silences it; a paused source or the listener's global pause
// pauses it; volume, mute and the listener volume set the channel volume (a muted source goes on
// playing silently). Setting another clip without Play silences the source until the next Play.
// Pitch and position in space are not played.
//
// The device mixes in mono, as every clip is: a stereo mix would hold each converted clip twice
// over for the same sound. Clips are converted to the device format on first play and kept while
// any source holds them, until a scene change: then those no channel is playing are given back
// (the menu's music is not kept through a level) and converted again when next played. The mixer
// is brought in line with the model once per frame, after the frame's Play and Stop calls;
// nothing here waits for the sound device.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/engine/audio.h"
#include "runtime/core/engine.h"

struct Mix_Chunk;

namespace engine {

class SdlAudioDevice : public EngineSystem {
public:
    // Opens the default sound device (SDL_AUDIODRIVER picks the driver; "dummy" plays into
    // nothing). Without any device it says so in one log line and plays nothing; the audio model
    // runs on regardless.
    static std::unique_ptr<SdlAudioDevice> Open();
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    void Render() override;
    void SceneUnloaded() override;

    bool hasDevice() const { return open_; }
    // The mixer channel a source plays on, or -1 (tests, tools).
    int ChannelOf(const AudioSource& source) const;
    // The converted clip, or null when it has not been played (tests, tools).
    const Mix_Chunk* ChunkOf(const AudioClip& clip) const;

private:
    SdlAudioDevice() = default;

    struct Voice {
        Ref<AudioSource> source;
        int channel = -1;
        uint64_t generation = 0;
        const AudioClip* clip = nullptr;  // what the channel was started with; null: silent
        int volume = -1;
        bool paused = false;
        uint64_t seen = 0;
    };
    struct Converted {
        std::weak_ptr<const AudioClip> clip;
        std::vector<uint8_t> data;
        Mix_Chunk* chunk = nullptr;
    };

    void Sync(AudioSource& source, Voice& voice);
    void Start(AudioSource& source, Voice& voice);
    void Silence(Voice& voice);
    Mix_Chunk* Chunk(const std::shared_ptr<const AudioClip>& clip);
    int TakeChannel();
    void Sweep();

    bool open_ = false;
    int frequency_ = 0, channels_ = 0;
    uint16_t format_ = 0;
    uint64_t frame_ = 0;
    int allocated_ = 0;
    std::vector<int> freeChannels_;
    std::unordered_map<const AudioSource*, Voice> voices_;
    std::unordered_map<const AudioClip*, Converted> chunks_;
};

}  // namespace engine
