/*
 * Models the playback position of sound sources: AdvanceModel moves a source's time by the real
 * delta scaled by pitch, then wraps or ends it at the clip's length. Pause and volume for the
 * whole game sit in two file-level variables behind AudioListener; the pause freezes every
 * source's time here, while the volume is only stored.
 */
#include "platform/engine/audio.h"

namespace engine {
namespace {
bool gPause = false;
float gVolume = 1;
}  // namespace

void AudioSource::Play() {
    playing_ = true;
    paused_ = false;
    time_ = 0;
    // Counts starts, so a restart can be told from playback that simply went on, although playing_
    // is true in both cases.
    ++generation_;
}
void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0;
}
void AudioSource::Pause() {
    if (playing_) paused_ = true;
}
void AudioSource::UnPause() { paused_ = false; }

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::AdvanceModel(float realDelta) {
    if (!playing_ || paused_ || gPause) return;
    const float len = clip ? clip->length() : 0.f;
    // A source without a clip plays silently forever (a music channel waiting for its clip).
    if (len <= 0) return;
    time_ += realDelta * pitch;
    if (time_ >= len) {
        if (loop) {
            while (time_ >= len) time_ -= len;
        } else {
            playing_ = false;
            time_ = 0;
        }
    }
}

bool AudioListener::pause() { return gPause; }
void AudioListener::SetPause(bool p) { gPause = p; }
float AudioListener::volume() { return gVolume; }
void AudioListener::SetVolume(float v) { gVolume = v; }

}  // namespace engine
