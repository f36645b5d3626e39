// The mixer following the audio model, on SDL's dummy driver (no sound card needed).
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/core/log.h"
#include "runtime/sdl/audio_device.h"
#include "tests/support/harness.h"

using namespace engine;

namespace {

// Atomic because SDL_mixer can run the callback on its audio thread as well as inside a call that
// halts a channel. It is not reset between tests, so they compare differences from a saved value.
std::atomic<int> gFinished{0};
void CountFinished(int) { ++gFinished; }

// A mono sine at half amplitude. Tone(5) holds 5 × 44100 = 220500 samples; 0.06 radians a sample
// comes to about 421 Hz at that rate.
std::shared_ptr<const AudioClip> Tone(float seconds, std::string name = "tone") {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->samples.resize(static_cast<size_t>(seconds * 44100));
    for (size_t i = 0; i < c->samples.size(); ++i) c->samples[i] = 0.5f * std::sin(static_cast<float>(i) * 0.06f);
    return c;
}

class AudioDevice : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads this variable when its audio starts, so it has to be set before Open.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        device = SdlAudioDevice::Open();
        ASSERT_TRUE(device->hasDevice()) << "the dummy driver should always open";
        // As an engine system the device follows the model while the engine steps, which is why
        // the tests call Step between changing a source and looking at its channel.
        h.engine().AddSystem(device.get());
        Mix_ChannelFinished(CountFinished);
        source = GameObject::Create("Channel")->AddComponent<AudioSource>();
    }
    void TearDown() override {
        // The callback goes first, so channels halted during the cleanup are not counted.
        Mix_ChannelFinished(nullptr);
        // The engine was given a raw pointer, and `device` is destroyed before `h` because members
        // go in reverse order. Unregistering here keeps the engine from holding a dangling
        // pointer.
        h.engine().RemoveSystem(device.get());
    }
    int Channel() const { return device->ChannelOf(*source); }
    // The check for -1 comes first because Mix_Playing(-1) counts the playing channels of the
    // whole mixer. Mix_Playing also stays true for a paused channel, hence the separate test for a
    // pause.
    bool Playing() const { return Channel() >= 0 && Mix_Playing(Channel()) && !Mix_Paused(Channel()); }

    testing_support::Harness h;
    std::unique_ptr<SdlAudioDevice> device;
    AudioSource* source = nullptr;
};

TEST_F(AudioDevice, PlayStartsTheClipAndARestartCutsItOff) {
    const auto first = Tone(5, "first"), second = Tone(3, "second");
    source->clip = first;
    source->Play();
    h.Step();
    ASSERT_TRUE(Playing());
    EXPECT_EQ(Mix_GetChunk(Channel()), device->ChunkOf(*first));
    // Converted once to the device's format: 16-bit mono at 44.1 kHz here.
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    EXPECT_EQ(channels, 1) << "the clips are mono: the mix is too";
    // Seconds × rate × channels × bytes per sample: 5 × 44100 × 1 × 16 / 8 = 441000 bytes. The 1%
    // tolerance leaves room for rounding in the conversion.
    const double expectedBytes = 5.0 * freq * channels * SDL_AUDIO_BITSIZE(format) / 8;
    EXPECT_NEAR(device->ChunkOf(*first)->alen, expectedBytes, expectedBytes * 0.01);

    // The finished callback runs once for a clip that is cut off, so the count shows restarts that
    // Mix_Playing alone would hide: 1 after the change of clip, 2 after the replay.
    const int finishedBefore = gFinished;
    source->clip = second;
    source->Play();
    h.Step();
    EXPECT_TRUE(Playing());
    EXPECT_EQ(Mix_GetChunk(Channel()), device->ChunkOf(*second));
    EXPECT_EQ(gFinished - finishedBefore, 1) << "the first clip was cut off";
    source->Play();  // the same clip again: from the start, cutting itself off
    h.Step();
    EXPECT_EQ(gFinished - finishedBefore, 2);
    EXPECT_TRUE(Playing());
}

TEST_F(AudioDevice, VolumeMuteAndListenerVolumeSetTheChannelVolume) {
    source->clip = Tone(5);
    source->volume = 0.5f;
    source->Play();
    h.Step();
    // A volume of -1 asks without setting. SDL_mixer's full volume is 128, so 0.5 gives 64, and
    // the listener's 0.5 on top gives 32.
    EXPECT_EQ(Mix_Volume(Channel(), -1), 64);
    AudioListener::SetVolume(0.5f);
    h.Step();
    EXPECT_EQ(Mix_Volume(Channel(), -1), 32);
    source->mute = true;  // muted: plays on, silently
    h.Step();
    EXPECT_EQ(Mix_Volume(Channel(), -1), 0);
    EXPECT_TRUE(Playing());
    const int finishedBefore = gFinished;
    source->mute = false;  // unmuting does not restart
    h.Step();
    EXPECT_EQ(Mix_Volume(Channel(), -1), 32);
    EXPECT_EQ(gFinished, finishedBefore);
    // The listener volume is static, so it is put back to full rather than left at half for the
    // tests that follow.
    AudioListener::SetVolume(1);
}

TEST_F(AudioDevice, StopPauseAndGlobalPause) {
    source->clip = Tone(5);
    source->Play();
    h.Step();
    ASSERT_TRUE(Playing());

    // The listener's pause and the source's own pause are separate switches in the model; both
    // must show up as a paused channel that can go on, whereas Stop halts it.
    AudioListener::SetPause(true);
    h.Step();
    EXPECT_TRUE(Mix_Paused(Channel()));
    AudioListener::SetPause(false);
    h.Step();
    EXPECT_TRUE(Playing());

    source->Pause();
    h.Step();
    EXPECT_TRUE(Mix_Paused(Channel()));
    source->UnPause();
    h.Step();
    EXPECT_TRUE(Playing());

    source->Stop();
    h.Step();
    EXPECT_FALSE(Mix_Playing(Channel()));
}

TEST_F(AudioDevice, AClipEndsWithTheModelUnlessItLoops) {
    source->clip = Tone(0.5f);
    source->Play();
    h.Step();
    ASSERT_TRUE(Playing());
    // 0.6 s is past the end of the 0.5 s clip, so the model stops the source and the channel has
    // to stop with it.
    h.StepRealSeconds(0.6);  // virtual time: the model has reached the end
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(Mix_Playing(Channel()));

    source->loop = true;
    source->Play();
    // 1.6 s covers the 0.5 s clip three times and part of a fourth, so a loop that ran just once
    // more would be caught.
    h.StepRealSeconds(1.6);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(Playing());
}

TEST_F(AudioDevice, AnotherClipWithoutPlayIsSilentUntilPlayed) {
    // What a delayed cue does: put its clip on the channel now, play it later.
    const auto click = Tone(5, "click"), cash = Tone(5, "cash");
    source->clip = click;
    source->Play();
    h.Step();
    // Changing the clip without Play must halt the old sound; otherwise the channel would go on
    // playing a clip the source no longer holds.
    source->clip = cash;
    h.Step();
    EXPECT_FALSE(Mix_Playing(Channel()));
    source->Play();
    h.Step();
    EXPECT_TRUE(Playing());
    EXPECT_EQ(Mix_GetChunk(Channel()), device->ChunkOf(*cash));
}

TEST_F(AudioDevice, SourcesGetChannelsOfTheirOwnAndGiveThemBack) {
    std::vector<AudioSource*> sources{source};
    // With the fixture's source this makes 12, more than the 8 channels SDL_mixer starts with.
    for (int i = 0; i < 11; ++i) sources.push_back(GameObject::Create("Extra")->AddComponent<AudioSource>());
    const auto clip = Tone(5);
    for (AudioSource* s : sources) {
        s->clip = clip;
        s->Play();
    }
    h.Step();
    std::vector<int> channels;
    for (AudioSource* s : sources) {
        const int c = device->ChannelOf(*s);
        ASSERT_GE(c, 0);
        EXPECT_TRUE(Mix_Playing(c));
        // Looking up the channel among those already collected proves that no two sources share
        // one.
        EXPECT_EQ(std::count(channels.begin(), channels.end(), c), 0);
        channels.push_back(c);
    }
    // The number is saved first, because ChannelOf needs a live source and this one is about to be
    // destroyed.
    const int last = device->ChannelOf(*sources.back());
    Object::Destroy(sources.back()->gameObject());
    h.Step(2);
    EXPECT_FALSE(Mix_Playing(last));
}

// Three clips stand for the three cases at a scene change: a kept source still playing, a kept
// source that was stopped, and a source that goes away with its scene. The converted chunk
// survives in the first case alone.
TEST_F(AudioDevice, ASceneChangeGivesBackTheClipsNoChannelPlays) {
    h.RegisterScene(1, "Next", [] {});
    const auto music = Tone(5, "music"), jingle = Tone(1, "jingle"), scene = Tone(5, "scene");
    auto* kept = GameObject::Create("Sound manager");
    Object::DontDestroyOnLoad(kept);
    auto* musicSource = kept->AddComponent<AudioSource>();
    auto* jingleSource = kept->AddComponent<AudioSource>();
    musicSource->clip = music;
    jingleSource->clip = jingle;
    source->clip = scene;
    for (AudioSource* s : {musicSource, jingleSource, source}) s->Play();
    h.Step();
    jingleSource->Stop();
    h.Step();
    // Channel() reads through `source`, which the load destroys, so its number is taken
    // beforehand.
    const int sceneChannel = Channel();
    ASSERT_TRUE(Mix_Playing(sceneChannel));
    // Stopping does not drop the chunk; it is still there until the scene changes.
    ASSERT_TRUE(device->ChunkOf(*jingle));

    ASSERT_TRUE(h.LoadScene(1));
    EXPECT_FALSE(Mix_Playing(sceneChannel)) << "the old scene's source is gone";
    EXPECT_EQ(device->ChunkOf(*scene), nullptr);
    EXPECT_EQ(device->ChunkOf(*jingle), nullptr) << "held by a kept source, but not playing";
    ASSERT_NE(device->ChunkOf(*music), nullptr) << "still playing";
    EXPECT_TRUE(Mix_Playing(device->ChannelOf(*musicSource)));
    EXPECT_EQ(Mix_GetChunk(device->ChannelOf(*musicSource)), device->ChunkOf(*music));

    jingleSource->Play();
    h.Step();
    ASSERT_NE(device->ChunkOf(*jingle), nullptr) << "converted again when played";
    EXPECT_TRUE(Mix_Playing(device->ChannelOf(*jingleSource)));
}

TEST(AudioDeviceAbsent, SaysSoOnceAndTheModelRunsOn) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::vector<std::string> lines;
    // The sink is in place before Open so that it catches the message. It writes to the local
    // `lines`, so it is removed before the test goes on.
    Log::SetSink([&](LogLevel, std::string_view m) { lines.emplace_back(m); });
    testing_support::Harness h;
    auto device = SdlAudioDevice::Open();
    Log::SetSink({});
    // The environment belongs to the whole process, so the working driver is named again for later
    // tests.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_FALSE(device->hasDevice());
    ASSERT_EQ(lines.size(), 1u);
    // rfind with position 0 is a test for a prefix; the text inside the parentheses is left open.
    EXPECT_EQ(lines[0].rfind("audio: no sound device (", 0), 0u) << lines[0];
    h.engine().AddSystem(device.get());
    auto* source = GameObject::Create("Channel")->AddComponent<AudioSource>();
    source->clip = Tone(0.5f);
    source->Play();
    h.Step();
    // Without a device a source gets no channel, yet its playback still starts and ends on the
    // model's clock.
    EXPECT_EQ(device->ChannelOf(*source), -1);
    EXPECT_TRUE(source->isPlaying());
    h.StepRealSeconds(0.6);
    EXPECT_FALSE(source->isPlaying());
    h.engine().RemoveSystem(device.get());
}

}  // namespace
