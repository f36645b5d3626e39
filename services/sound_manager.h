#pragma once
// The game's music and every interface and event sound. One manager for the whole run: the first
// one created registers itself and survives scene loads; a later copy destroys itself. Callers
// reach it through `instance` and skip the call when there is none.
//
// Four channels on four child objects: 0 music (loops), 1..3 effects. A channel holds one clip at a
// time, so every cue cuts off whatever its channel was playing. The stored switches mute channels
// instead of stopping them: a muted channel still plays, silently, so the cues never check them.
#include <memory>

#include "platform/engine.h"

namespace quiver {

class SoundManager : public engine::Component {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    static inline engine::Ref<SoundManager> instance;

    // Channels, created by the manager on its children 0..3.
    engine::AudioSource* MusicAudioSource = nullptr;
    engine::AudioSource* SoundAudioSourceOne = nullptr;
    engine::AudioSource* SoundAudioSourceTwo = nullptr;
    engine::AudioSource* SoundAudioSourceThree = nullptr;

    // Clips, set by the scene that creates the manager.
    Clip MM;  // menu music
    Clip GP;  // level music
    Clip buttonClick, enemyDeath, levelFail, levelComplete, beep, typing, whooshSoundClip, coinAddSoundClip,
        cashAddSoundClip, powerAddSoundClip, weaponUnlockSoundClip, chapterUnlockSoundClip, weaponEquipSoundClip,
        droneDestruction;

    void Awake() override;

    // Volume (0..1) and mute of the three effect channels, and of the music channel. The scene's
    // volume (the level's music is quieter than the menu's) is scaled by the player's below.
    void SetEffectsVolume(float temp, bool isMute);
    void SetMusicVolume(float temp, bool isMute);

    // The player's volumes (0..1) from the settings screen, in force at once over every scene's
    // volume. Read from the player's settings when the manager is created; Keep... writes them there
    // (once a slider is let go, not on every step of its drag).
    static constexpr const char* kMusicVolumeMember = "musicVolume";
    static constexpr const char* kEffectsVolumeMember = "effectsVolume";
    float playerMusicVolume() const { return playerMusic_; }
    float playerEffectsVolume() const { return playerEffects_; }
    void SetPlayerMusicVolume(float volume);
    void SetPlayerEffectsVolume(float volume);
    void KeepPlayerVolumes() const;

    // Music.
    void playMusic_Sound(Clip temp);
    void GPStopMusic();
    void gp_Sound_Resume();  // from the start of the clip

    // Effect cues. `isMute` true puts the clip on its channel and stops the channel instead.
    void buttonClickSound();
    void levelFail_Or_CompleteSound(Clip temp);
    void Stop_levelFail_Or_CompleteSound();
    void beepSound(bool isMute = false);
    void TypingSound(bool isMute = false);
    void DroneDestruction(bool isMute = false);
    void WhooshSound(bool isMute = false);
    // Delayed cues: the clip starts `duration` seconds of real time later (also while paused).
    void CashAddSound(float duration, bool isMute = false);
    void CoinAddSound(float duration, bool isMute = false);
    void PowerAddSound(float duration, bool isMute = false);
    void WeaponUnlockSound(bool isMute = false);
    void ChapterUnlockSound(bool isMute = false);
    void WeaponEquipSound(bool isMute = false);
    void PlayFX(Clip temp);
    void PlayFX_Death();
    void PlayFX_Passed(Clip temp);

private:
    void ApplyEffectsVolume();
    void ApplyMusicVolume();
    void Cue(engine::AudioSource* source, const Clip& clip, bool isMute);
    void DelayedCue(const Clip& clip, float duration, bool isMute);
    engine::Routine EffectDelayed(engine::Ref<engine::AudioSource> source, Clip clip, float duration);

    float sceneMusic_ = 1, sceneEffects_ = 1;    // what the scene asked for
    float playerMusic_ = 1, playerEffects_ = 1;  // the player's settings
};

}  // namespace quiver
