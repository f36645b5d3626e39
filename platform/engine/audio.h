#pragma once
// The audio model: clips and sources. Sources advance in real time while playing; the audio device
// plays what the model says.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/object.h"

namespace engine {

struct AudioClip {
    std::string name;
    int frequency = 44100;
    int channels = 1;
    std::vector<float> samples;  // interleaved, -1..1
    float length() const {
        return frequency > 0 && channels > 0 ? static_cast<float>(samples.size()) / static_cast<float>(frequency * channels) : 0.f;
    }
};

class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool mute = false;
    bool loop = false;
    bool playOnAwake = false;

    void Play();    // from the start of the clip
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const { return playing_ && !paused_; }
    float time() const { return time_; }
    // Counts Play() calls, so a device can tell a restart from a sound that goes on.
    uint64_t playGeneration() const { return generation_; }

    void Awake() override;
    void OnDisable() override;
    void AdvanceModel(float realDelta);  // called by the engine once per frame

private:
    bool playing_ = false, paused_ = false;
    float time_ = 0;
    uint64_t generation_ = 0;
};

class AudioListener {
public:
    static bool pause();           // all audio paused
    static void SetPause(bool paused);
    static float volume();
    static void SetVolume(float v);
};

}  // namespace engine
