#include "services/sound_manager.h"

#include <utility>

#include "store/constants.h"

namespace quiver {

using namespace engine;

void SoundManager::Awake() {
    if (instance && instance.get() != this) {
        // The first manager keeps playing; this copy takes no part.
        Object::Destroy(gameObject());
        return;
    }
    instance = this;
    Object::DontDestroyOnLoad(gameObject());

    static constexpr const char* names[] = {"Music", "Effects One", "Effects Two", "Effects Three"};
    AudioSource* channels[4];
    for (int i = 0; i < 4; ++i) channels[i] = GameObject::Create(names[i], gameObject())->AddComponent<AudioSource>();
    MusicAudioSource = channels[0];
    SoundAudioSourceOne = channels[1];
    SoundAudioSourceTwo = channels[2];
    SoundAudioSourceThree = channels[3];
    // The music channel plays from the start and loops; it is silent until a clip arrives.
    MusicAudioSource->loop = true;
    MusicAudioSource->Play();

    SetEffectsVolume(1, Constants::GetSoundStatus() == 0);
    SetMusicVolume(1, Constants::GetMusicStatus() == 0);
}

void SoundManager::SetEffectsVolume(float temp, bool isMute) {
    for (AudioSource* s : {SoundAudioSourceOne, SoundAudioSourceTwo, SoundAudioSourceThree}) {
        if (!s) continue;
        s->mute = isMute;
        s->volume = temp;
    }
}

void SoundManager::SetMusicVolume(float temp, bool isMute) {
    if (!MusicAudioSource) return;
    MusicAudioSource->mute = isMute;
    MusicAudioSource->volume = temp;
}

void SoundManager::playMusic_Sound(Clip temp) { Cue(MusicAudioSource, temp, false); }

void SoundManager::GPStopMusic() {
    if (MusicAudioSource) MusicAudioSource->Stop();
}

void SoundManager::gp_Sound_Resume() {
    if (MusicAudioSource) MusicAudioSource->Play();
}

void SoundManager::Cue(AudioSource* source, const Clip& clip, bool isMute) {
    if (!source) return;
    source->clip = clip;
    if (isMute)
        source->Stop();
    else
        source->Play();
}

void SoundManager::buttonClickSound() { Cue(SoundAudioSourceOne, buttonClick, false); }
void SoundManager::levelFail_Or_CompleteSound(Clip temp) { Cue(SoundAudioSourceTwo, temp, false); }
void SoundManager::Stop_levelFail_Or_CompleteSound() {
    if (SoundAudioSourceTwo) SoundAudioSourceTwo->Stop();
}
void SoundManager::beepSound(bool isMute) { Cue(SoundAudioSourceOne, beep, isMute); }
void SoundManager::TypingSound(bool isMute) { Cue(SoundAudioSourceOne, typing, isMute); }
void SoundManager::DroneDestruction(bool isMute) { Cue(SoundAudioSourceOne, droneDestruction, isMute); }
// Channel one, like the click that usually comes just before it: the whoosh takes its place. On
// channel two it would cut off the weapon-unlock cue that every purchase plays before its panel
// slides in.
void SoundManager::WhooshSound(bool isMute) { Cue(SoundAudioSourceOne, whooshSoundClip, isMute); }
void SoundManager::WeaponUnlockSound(bool isMute) { Cue(SoundAudioSourceTwo, weaponUnlockSoundClip, isMute); }
void SoundManager::ChapterUnlockSound(bool isMute) { Cue(SoundAudioSourceOne, chapterUnlockSoundClip, isMute); }

void SoundManager::WeaponEquipSound(bool isMute) {
    // Without an equip clip the channel replays (or stops) what it already holds.
    Cue(SoundAudioSourceOne, weaponEquipSoundClip ? weaponEquipSoundClip : (SoundAudioSourceOne ? SoundAudioSourceOne->clip : nullptr),
        isMute);
}

void SoundManager::PlayFX(Clip temp) { Cue(SoundAudioSourceThree, temp, false); }
void SoundManager::PlayFX_Death() { Cue(SoundAudioSourceThree, enemyDeath, false); }
void SoundManager::PlayFX_Passed(Clip temp) { Cue(SoundAudioSourceThree, temp, false); }

void SoundManager::CashAddSound(float duration, bool isMute) { DelayedCue(cashAddSoundClip, duration, isMute); }
void SoundManager::CoinAddSound(float duration, bool isMute) { DelayedCue(coinAddSoundClip, duration, isMute); }
void SoundManager::PowerAddSound(float duration, bool isMute) { DelayedCue(powerAddSoundClip, duration, isMute); }

void SoundManager::DelayedCue(const Clip& clip, float duration, bool isMute) {
    AudioSource* one = SoundAudioSourceOne;
    if (!one) return;
    one->clip = clip;
    if (isMute) {
        one->Stop();
        return;
    }
    StartRoutine(EffectDelayed(one, clip, duration));
}

Routine SoundManager::EffectDelayed(Ref<AudioSource> source, Clip clip, float duration) {
    co_await WaitForSecondsRealtime(duration);
    AudioSource* channel = source.get();
    if (!channel) co_return;
    // The sound belongs to the effect that asked for it: a click on this channel during the wait
    // must not be what plays when the effect ends.
    channel->clip = clip;
    channel->Play();
}

}  // namespace quiver
