#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "runtime/sdl/audio_convert.h"

using namespace engine;

namespace {

template <class T>
std::vector<T> As(const std::vector<uint8_t>& bytes) {
    std::vector<T> out(bytes.size() / sizeof(T));
    std::memcpy(out.data(), bytes.data(), out.size() * sizeof(T));
    return out;
}

TEST(AudioConvert, ResamplesSpreadsAndMixesChannels) {
    AudioClip mono{"ramp", 22050, 1, {0.f, 0.5f, 1.f, 0.5f}};
    std::vector<uint8_t> out;
    std::string error;
    // Up to 44.1 kHz stereo, 16 bit: twice the frames, each on both channels, halfway values between.
    ASSERT_TRUE(ConvertClip(mono, {44100, AUDIO_S16SYS, 2}, out, error)) << error;
    const auto s16 = As<int16_t>(out);
    const std::vector<int16_t> expected{0, 0, 8192, 8192, 16384, 16384, 24575, 24575, 32767, 32767, 24575, 24575, 16384, 16384, 16384, 16384};
    ASSERT_EQ(s16.size(), expected.size());
    for (size_t i = 0; i < s16.size(); ++i) EXPECT_NEAR(s16[i], expected[i], 1) << i;

    // Stereo mixed down to mono float at the same rate; samples beyond full scale are clipped.
    AudioClip stereo{"pair", 44100, 2, {1.f, 0.f, 2.f, 2.f, -0.5f, -0.5f}};
    ASSERT_TRUE(ConvertClip(stereo, {44100, AUDIO_F32SYS, 1}, out, error)) << error;
    const auto f32 = As<float>(out);
    ASSERT_EQ(f32.size(), 3u);
    EXPECT_FLOAT_EQ(f32[0], 0.5f);
    EXPECT_FLOAT_EQ(f32[1], 1.f);
    EXPECT_FLOAT_EQ(f32[2], -0.5f);

    // Formats of other kinds go through SDL: 8-bit unsigned, same rate and channels.
    ASSERT_TRUE(ConvertClip(AudioClip{"u8", 44100, 1, {0.f, 0.f}}, {44100, AUDIO_U8, 1}, out, error)) << error;
    EXPECT_EQ(out.size(), 2u);
    EXPECT_NEAR(out[0], 128, 1);

    EXPECT_FALSE(ConvertClip(AudioClip{"empty", 44100, 1, {}}, {44100, AUDIO_S16SYS, 2}, out, error));
    EXPECT_EQ(error, "clip \"empty\" has no samples");
}

}  // namespace
