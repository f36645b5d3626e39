/*
 * Checks the generated sound clips as plain sample data, with no audio device. The first test runs
 * a table of generators and compares name, rate and length, then measures loudness and peak. The
 * second looks at the ends of the samples: one-shots must finish on silence, and loops must join
 * their start without a click. The generators hand out shared clips, so asking again must give the
 * same object.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/sounds.h"

using namespace engine;

namespace {

TEST(Sounds, EveryClipHasItsLengthAndIsAudibleButNotClipped) {
    struct Case {
        const char* name;
        Sounds::Clip (*make)();
        float seconds;
        int frequency = 44100;
    };
    // The music lengths follow from the tempo: 8 bars of 4 beats are 32 beats, and 32 × 60 / 96 =
    // 20 seconds.
    const Case cases[] = {
        {"click", Sounds::Click, 0.08f},
        {"beep", Sounds::Beep, 0.2f},
        {"typing", Sounds::Typing, 2.4f},
        {"whoosh", Sounds::Whoosh, 0.5f},
        {"coin", Sounds::Coin, 0.45f},
        {"cash", Sounds::Cash, 0.9f},
        {"power", Sounds::Power, 0.8f},
        {"unlock", Sounds::Unlock, 1.0f},
        {"equip", Sounds::Equip, 0.4f},
        {"level complete", Sounds::LevelComplete, 2.4f},
        {"level fail", Sounds::LevelFail, 2.2f},
        {"drone explosion", Sounds::DroneExplosion, 1.4f},
        {"enemy death", Sounds::EnemyDeath, 0.8f},
        {"menu music", Sounds::MenuMusic, 20.0f, 22050},   // 8 bars at 96 beats a minute
        {"level music", Sounds::LevelMusic, 16.0f, 22050}, // 8 bars at 120
        {"day ambience", Sounds::DayAmbience, 12.0f, 22050},
        {"night ambience", Sounds::NightAmbience, 12.0f, 22050},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Sounds::Clip clip = c.make();
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name, c.name);
        EXPECT_EQ(clip->frequency, c.frequency);
        EXPECT_EQ(clip->channels, 1);
        EXPECT_NEAR(clip->length(), c.seconds, 1e-3f);
        double energy = 0, peak = 0;
        for (float v : clip->samples) {
            energy += static_cast<double>(v) * v;
            peak = std::max(peak, static_cast<double>(std::abs(v)));
        }
        const double rms = std::sqrt(energy / static_cast<double>(clip->samples.size()));
        EXPECT_GT(rms, 0.02) << "audible";
        EXPECT_LE(peak, 0.9) << "headroom below full scale";
        // This compares pointers, not samples: a second call must return the clip already made.
        EXPECT_EQ(c.make(), clip) << "generated once and shared";
    }
}

TEST(Sounds, OneShotsFadeOutAndLoopsJoinWithoutAJump) {
    for (auto make : {Sounds::Click, Sounds::Cash, Sounds::LevelComplete, Sounds::DroneExplosion}) {
        const auto clip = make();
        EXPECT_EQ(clip->samples.back(), 0.f) << clip->name;
    }
    for (auto make : {Sounds::MenuMusic, Sounds::LevelMusic, Sounds::DayAmbience, Sounds::NightAmbience}) {
        const auto clip = make();
        // The loop point: the step from the last sample back to the first is no larger than
        // nearly every step within the clip.
        const auto& s = clip->samples;
        std::vector<float> steps;
        for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
        // Index of the 99th percentile. A 16 s loop at 22050 Hz has 352799 steps, so this is step
        // 349271 in sorted order, and about 1% of the steps may be larger.
        const auto p99 = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 99 / 100);
        // Puts the right value at p99 without sorting the whole list; p99 stays valid because
        // elements move but the vector does not.
        std::nth_element(steps.begin(), p99, steps.end());
        EXPECT_LE(std::abs(s.front() - s.back()), *p99) << clip->name;
    }
}

}  // namespace
