/*
 * Checks how one sound manager drives a music channel and three effect channels, and how its
 * switches, volumes and delayed cues act on them. Boot loads the start scene, whose builder
 * creates the manager, and the tests then call it through the shared instance and look at the
 * clip, play state, mute and volume of its audio sources. Stored switches and player volumes are
 * read when the manager is created, so a test has to set them before Boot. Cues play on channel
 * one, so a later cue takes the place of an earlier one. Time passes only as the harness steps it,
 * which lets the tests look just before and just after a delay ends.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/settings.h"
#include "services/sound_manager.h"
#include "store/constants.h"
#include "tests/support/harness.h"

using namespace engine;
using quiver::Constants;
using quiver::SoundManager;

namespace {

// Builds a silent clip of a chosen length: at 1000 samples a second, 0.1 s becomes 100 samples.
// Only the length matters, since it decides when a channel stops by itself.
std::shared_ptr<const AudioClip> TestClip(const char* name, float seconds) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->frequency = 1000;
    c->samples.assign(static_cast<size_t>(seconds * 1000), 0.f);
    return c;
}

class SoundManagerTest : public testing::Test {
protected:
    // The builders run when their scene loads, not here. Scene 1 creates a second manager on
    // purpose, to show which of the two survives.
    void SetUp() override {
        h.RegisterScene(0, "Start", [this] { CreateManager("SoundManager"); });
        h.RegisterScene(1, "Main Menu Forest", [this] { second = CreateManager("SecondSoundManager"); });
    }
    SoundManager* CreateManager(const char* name) {
        auto* sm = GameObject::Create(name)->AddComponent<SoundManager>();
        sm->MM = menuMusic;
        sm->buttonClick = click;
        sm->cashAddSoundClip = cash;
        sm->whooshSoundClip = whoosh;
        // Left null for the test of the equip cue, which needs a manager without that clip.
        sm->weaponEquipSoundClip = nullptr;
        return sm;
    }
    // Needs the load and a first frame behind it, because the manager is reached through the
    // shared instance and not through the builder.
    SoundManager& Boot() {
        h.LoadScene(0);
        h.Step();
        return *SoundManager::instance;
    }

    // The lengths are chosen against the waits: the music outlasts every test, the click is over
    // within a few frames, and the cash cue still sounds shortly after its delay ends.
    std::shared_ptr<const AudioClip> menuMusic = TestClip("menu", 30), click = TestClip("click", 0.1f),
                                     cash = TestClip("cash", 0.8f), whoosh = TestClip("whoosh", 0.3f);
    // Reads as false once the object it refers to is destroyed, which is how the test sees the
    // second copy go.
    Ref<SoundManager> second;
    // Declared last, so it is destroyed first, while the clips and `second` that its scene
    // builders use still exist.
    testing_support::Harness h;
};

TEST_F(SoundManagerTest, AFirstStartWithoutStoredSwitchesPlaysMusicAndEffectsOnFourChildren) {
    SoundManager& sm = Boot();
    GameObject* g = sm.gameObject();
    ASSERT_EQ(g->childCount(), 4);
    EXPECT_EQ(g->GetChild(0)->GetComponent<AudioSource>(), sm.MusicAudioSource);
    EXPECT_EQ(g->GetChild(1)->GetComponent<AudioSource>(), sm.SoundAudioSourceOne);
    EXPECT_EQ(g->GetChild(2)->GetComponent<AudioSource>(), sm.SoundAudioSourceTwo);
    EXPECT_EQ(g->GetChild(3)->GetComponent<AudioSource>(), sm.SoundAudioSourceThree);
    EXPECT_TRUE(sm.MusicAudioSource->isPlaying()) << "the music channel plays from creation, silently";
    EXPECT_TRUE(sm.MusicAudioSource->loop);
    for (AudioSource* s : {sm.MusicAudioSource, sm.SoundAudioSourceOne, sm.SoundAudioSourceTwo, sm.SoundAudioSourceThree}) {
        EXPECT_FALSE(s->mute);
        EXPECT_EQ(s->volume, 1.f);
    }
    // Creation starts the channel; the menu clip is put on it by this call.
    sm.playMusic_Sound(sm.MM);
    EXPECT_EQ(sm.MusicAudioSource->clip, menuMusic);
    EXPECT_TRUE(sm.MusicAudioSource->isPlaying());
}

TEST_F(SoundManagerTest, StoredSwitchesMuteTheirChannelsWhichStillPlaySilently) {
    Constants::SetSoundStatus(0);
    Constants::SetMusicStatus(0);
    SoundManager& sm = Boot();
    EXPECT_TRUE(sm.MusicAudioSource->mute);
    for (AudioSource* s : {sm.SoundAudioSourceOne, sm.SoundAudioSourceTwo, sm.SoundAudioSourceThree}) EXPECT_TRUE(s->mute);

    sm.buttonClickSound();
    EXPECT_EQ(sm.SoundAudioSourceOne->clip, click);
    EXPECT_TRUE(sm.SoundAudioSourceOne->isPlaying()) << "a muted channel still plays the click";
    // isPlaying alone cannot tell a sound that went on from one that was restarted; the generation
    // changes with a new play.
    const auto generation = sm.SoundAudioSourceOne->playGeneration();

    sm.SetEffectsVolume(1, false);
    EXPECT_FALSE(sm.SoundAudioSourceOne->mute);
    EXPECT_EQ(sm.SoundAudioSourceOne->playGeneration(), generation) << "unmuting does not replay";
    EXPECT_TRUE(sm.MusicAudioSource->mute) << "the music switch is separate";
}

TEST_F(SoundManagerTest, TwoCuesOnChannelOneInOneFrameLeaveOnlyTheSecond) {
    SoundManager& sm = Boot();
    sm.buttonClickSound();
    sm.WhooshSound();
    EXPECT_EQ(sm.SoundAudioSourceOne->clip, whoosh);
    EXPECT_TRUE(sm.SoundAudioSourceOne->isPlaying());
    // No frame has run since the second cue, so it stands at its beginning and did not take over
    // the click's position.
    EXPECT_EQ(sm.SoundAudioSourceOne->time(), 0.f);

    sm.WhooshSound(true);
    EXPECT_EQ(sm.SoundAudioSourceOne->clip, whoosh);
    EXPECT_FALSE(sm.SoundAudioSourceOne->isPlaying()) << "isMute stops the channel instead";
}

TEST_F(SoundManagerTest, WithoutAnEquipClipTheEquipCueReplaysWhatChannelOneHolds) {
    SoundManager& sm = Boot();
    sm.buttonClickSound();
    // Thirty frames outlast the 0.1 s click, so the channel is idle but still holds the click
    // clip.
    h.Step(30);
    ASSERT_FALSE(sm.SoundAudioSourceOne->isPlaying());
    // With no equip clip to assign, the cue plays the channel as it is, and the click is heard
    // again.
    sm.WeaponEquipSound();
    EXPECT_EQ(sm.SoundAudioSourceOne->clip, click);
    EXPECT_TRUE(sm.SoundAudioSourceOne->isPlaying());
}

TEST_F(SoundManagerTest, ADelayedCueStartsAfterItsDurationInRealTimeAlsoWhilePaused) {
    SoundManager& sm = Boot();
    // Almost stops game time: 1.5 real seconds are about 0.00000015 game seconds, so a delay
    // counted in game time would not end within this test.
    Time::SetTimeScale(0.0000001f);
    sm.CashAddSound(1.5f, false);
    EXPECT_EQ(sm.SoundAudioSourceOne->clip, cash);
    EXPECT_FALSE(sm.SoundAudioSourceOne->isPlaying());
    h.StepRealSeconds(1.4);
    EXPECT_FALSE(sm.SoundAudioSourceOne->isPlaying());
    // Reaches 1.55 s, just past the 1.5 s delay and well inside the 0.8 s clip.
    h.StepRealSeconds(0.15);
    EXPECT_TRUE(sm.SoundAudioSourceOne->isPlaying());
    EXPECT_EQ(sm.SoundAudioSourceOne->clip, cash);
}

TEST_F(SoundManagerTest, AClickDuringTheWaitDoesNotTakeTheDelayedCuesPlace) {
    SoundManager& sm = Boot();
    sm.CashAddSound(1.0f, false);
    h.StepRealSeconds(0.5);
    sm.buttonClickSound();
    // At 1.05 s the click is long over. The channel held the click's clip in between, so the cue
    // must set its own clip again when it starts.
    h.StepRealSeconds(0.55);
    EXPECT_EQ(sm.SoundAudioSourceOne->clip, cash);
    EXPECT_TRUE(sm.SoundAudioSourceOne->isPlaying());
}

TEST_F(SoundManagerTest, AMutedDelayedCueStopsChannelOneAndNeverPlays) {
    SoundManager& sm = Boot();
    sm.buttonClickSound();
    // The muted call acts at once: it stops the click and puts the cash clip on the channel, and
    // nothing starts when the 0.2 s are over.
    sm.CashAddSound(0.2f, true);
    EXPECT_FALSE(sm.SoundAudioSourceOne->isPlaying());
    h.StepRealSeconds(0.5);
    EXPECT_FALSE(sm.SoundAudioSourceOne->isPlaying());
    EXPECT_EQ(sm.SoundAudioSourceOne->clip, cash);
}

TEST_F(SoundManagerTest, TheManagerSurvivesSceneLoadsAndASecondCopyDestroysItself) {
    SoundManager& sm = Boot();
    sm.playMusic_Sound(sm.MM);
    // Started before the load, so its wait has to survive the change of scene along with the
    // manager.
    sm.CashAddSound(0.5f, false);
    SceneManager::LoadScene(1);
    h.Step();
    EXPECT_EQ(SoundManager::instance.get(), &sm);
    // The copy is checked only after a further frame; the first one already shows that it did not
    // take over the shared instance.
    h.Step();
    EXPECT_FALSE(second) << "the copy of the later scene is gone";
    EXPECT_EQ(GameObject::Find("SecondSoundManager"), nullptr);
    EXPECT_TRUE(sm.MusicAudioSource->isPlaying());
    EXPECT_EQ(sm.MusicAudioSource->clip, menuMusic);
    h.StepRealSeconds(0.5);
    EXPECT_TRUE(sm.SoundAudioSourceOne->isPlaying()) << "the delayed cue ran across the load";
}

TEST_F(SoundManagerTest, StoppingAndResumingMusicRestartsItsClip) {
    SoundManager& sm = Boot();
    sm.playMusic_Sound(sm.MM);
    h.StepRealSeconds(2);
    sm.GPStopMusic();
    EXPECT_FALSE(sm.MusicAudioSource->isPlaying());
    sm.gp_Sound_Resume();
    EXPECT_TRUE(sm.MusicAudioSource->isPlaying());
    // Resuming after 2 s of music begins at 0 again and does not continue from where it stopped.
    EXPECT_EQ(sm.MusicAudioSource->time(), 0.f);
}

// The player's volumes scale what each scene asks: the level's quieter music stays quieter.
TEST_F(SoundManagerTest, ThePlayersVolumesScaleWhatTheSceneAsksAndTheSwitchesStillMute) {
    // Stored before Boot, because the manager reads the player's volume when it is created.
    engine::PlayerSettings::SetNumber(SoundManager::kMusicVolumeMember, 0.5);
    SoundManager& sm = Boot();
    EXPECT_FLOAT_EQ(sm.MusicAudioSource->volume, 0.5f) << "read from the player's settings at creation";
    sm.SetMusicVolume(0.4f, false);  // the level's music
    // The player's 0.5 times the scene's 0.4 gives 0.2.
    EXPECT_FLOAT_EQ(sm.MusicAudioSource->volume, 0.2f);
    sm.SetPlayerEffectsVolume(0.25f);
    // The scene asks for full volume and mute together: the volume becomes 1 times 0.25, and the
    // mute is kept apart from it.
    sm.SetEffectsVolume(1, true);
    for (AudioSource* s : {sm.SoundAudioSourceOne, sm.SoundAudioSourceTwo, sm.SoundAudioSourceThree}) {
        EXPECT_FLOAT_EQ(s->volume, 0.25f);
        EXPECT_TRUE(s->mute);
    }
    // 2 is cut to 1, and the scene's earlier 0.4 is still remembered, so the channel returns to 1
    // times 0.4.
    sm.SetPlayerMusicVolume(2);
    EXPECT_FLOAT_EQ(sm.playerMusicVolume(), 1.f) << "volumes stay within 0..1";
    EXPECT_FLOAT_EQ(sm.MusicAudioSource->volume, 0.4f);
}

}  // namespace
