#include "services/sound_manager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/settings.h"

#include "store/constants.h"

namespace quiver {

using namespace engine;

namespace {
// A stored volume: 0..1; anything else is logged and the full volume stands.
float Volume(std::optional<double> stored, const char* member) {
    if (!stored) return 1;
    if (*stored >= 0 && *stored <= 1) return static_cast<float>(*stored);
    Debug::LogWarning(std::string("settings: member \"") + member + "\" is " + std::to_string(*stored) +
                      ", expected a number from 0 to 1; the full volume is used");
    return 1;
}
}  // namespace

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

    playerMusic_ = Volume(PlayerSettings::GetNumber(kMusicVolumeMember), kMusicVolumeMember);
    playerEffects_ = Volume(PlayerSettings::GetNumber(kEffectsVolumeMember), kEffectsVolumeMember);
    SetEffectsVolume(1, Constants::GetSoundStatus() == 0);
    SetMusicVolume(1, Constants::GetMusicStatus() == 0);
}

void SoundManager::SetEffectsVolume(float temp, bool isMute) {
    sceneEffects_ = temp;
    for (AudioSource* s : {SoundAudioSourceOne, SoundAudioSourceTwo, SoundAudioSourceThree})
        if (s) s->mute = isMute;
    ApplyEffectsVolume();
}

void SoundManager::SetMusicVolume(float temp, bool isMute) {
    sceneMusic_ = temp;
    if (MusicAudioSource) MusicAudioSource->mute = isMute;
    ApplyMusicVolume();
}

void SoundManager::SetPlayerMusicVolume(float volume) {
    playerMusic_ = std::clamp(volume, 0.f, 1.f);
    ApplyMusicVolume();
}

void SoundManager::SetPlayerEffectsVolume(float volume) {
    playerEffects_ = std::clamp(volume, 0.f, 1.f);
    ApplyEffectsVolume();
}

void SoundManager::KeepPlayerVolumes() const {
    if (PlayerSettings::GetNumber(kMusicVolumeMember) != static_cast<double>(playerMusic_))
        PlayerSettings::SetNumber(kMusicVolumeMember, playerMusic_);
    if (PlayerSettings::GetNumber(kEffectsVolumeMember) != static_cast<double>(playerEffects_))
        PlayerSettings::SetNumber(kEffectsVolumeMember, playerEffects_);
}

void SoundManager::ApplyEffectsVolume() {
    for (AudioSource* s : {SoundAudioSourceOne, SoundAudioSourceTwo, SoundAudioSourceThree})
        if (s) s->volume = sceneEffects_ * playerEffects_;
}

void SoundManager::ApplyMusicVolume() {
    if (MusicAudioSource) MusicAudioSource->volume = sceneMusic_ * playerMusic_;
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
