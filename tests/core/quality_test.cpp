// Render quality: the preset comes from the command line, else the player's settings, else Auto;
// Auto steps down while frames run long and back up while they have room, judged on the frame clock.
#include <gtest/gtest.h>

#include "platform/quality.h"
#include "runtime/core/clocks.h"
#include "runtime/core/quality_state.h"
#include "tests/support/harness.h"

using namespace engine;

namespace {

// Feeds the governor the frames of a clock whose step the script sets: `seconds` of frames of `step`.
void PlayFrames(AutoQuality& governor, VirtualFrameClock& clock, double step, double seconds) {
    clock.SetStep(step);
    double last = clock.NowSeconds();
    for (double t = 0; t < seconds; t += step) {
        const double now = clock.NowSeconds();
        governor.Frame(now - last);
        last = now;
    }
}

TEST(AutoQuality, PicksFromTheFirstSecondsThenStepsDownWhileFramesRunLong) {
    const struct {
        const char* script;
        double firstStep;   // frame length over the first seconds
        double laterStep;   // and afterwards
        QualityPreset afterPick, atEnd;
    } cases[] = {
        {"fast throughout", 0.010, 0.010, QualityPreset::High, QualityPreset::High},
        {"just over budget at first", 0.021, 0.010, QualityPreset::Medium, QualityPreset::Medium},
        {"far over budget at first", 0.040, 0.010, QualityPreset::Low, QualityPreset::Low},
        {"fast, then slow", 0.012, 0.022, QualityPreset::High, QualityPreset::Low},
        {"on budget with vsync", 1.0 / 60, 1.0 / 60, QualityPreset::High, QualityPreset::High},
    };
    for (const auto& c : cases) {
        AutoQuality governor;
        VirtualFrameClock clock;
        PlayFrames(governor, clock, c.firstStep, AutoQuality::kPickSeconds + 0.5);
        EXPECT_TRUE(governor.picked()) << c.script;
        EXPECT_EQ(governor.level(), c.afterPick) << c.script;
        // Two judged stretches: High goes to Medium, then Medium to Low.
        PlayFrames(governor, clock, c.laterStep, 2 * AutoQuality::kWatchSeconds + 1);
        EXPECT_EQ(governor.level(), c.atEnd) << c.script;
    }
}

TEST(AutoQuality, StepsBackUpWhenFramesHaveRoomAndWaitsLongerAfterComingDownAgain) {
    AutoQuality governor;
    VirtualFrameClock clock;
    const double upTime = AutoQuality::kUpStretches * AutoQuality::kWatchSeconds + 0.5;
    PlayFrames(governor, clock, 0.040, AutoQuality::kPickSeconds + 0.5);
    ASSERT_EQ(governor.level(), QualityPreset::Low);
    PlayFrames(governor, clock, 0.005, upTime);  // the scene got lighter: room to spare
    EXPECT_EQ(governor.level(), QualityPreset::Medium);
    PlayFrames(governor, clock, 0.005, upTime);
    EXPECT_EQ(governor.level(), QualityPreset::High);
    PlayFrames(governor, clock, 0.005, upTime);
    EXPECT_EQ(governor.level(), QualityPreset::High);  // never Ultra
    EXPECT_EQ(governor.stepsUp(), 2);

    // High runs long again: down to Medium, and the next step up waits twice as long.
    PlayFrames(governor, clock, 0.022, AutoQuality::kWatchSeconds + 1);
    EXPECT_EQ(governor.level(), QualityPreset::Medium);
    PlayFrames(governor, clock, 0.005, upTime);
    EXPECT_EQ(governor.level(), QualityPreset::Medium);
    PlayFrames(governor, clock, 0.005, upTime);
    EXPECT_EQ(governor.level(), QualityPreset::High);

    // Frames near the budget (vsync) show no room: no step up.
    AutoQuality vsynced;
    PlayFrames(vsynced, clock, 0.040, AutoQuality::kPickSeconds + 0.5);
    PlayFrames(vsynced, clock, 1.0 / 60, 4 * upTime);
    EXPECT_EQ(vsynced.level(), QualityPreset::Low);
}

TEST(AutoQuality, LoadsAndHitchesSayNothing) {
    AutoQuality governor;
    VirtualFrameClock clock;
    PlayFrames(governor, clock, 0.8, 20);  // a scene load per frame
    EXPECT_FALSE(governor.picked());
    EXPECT_EQ(governor.level(), QualityPreset::High);
}

TEST(Quality, PresetComesFromTheCommandLineElseTheSettingsElseAuto) {
    testing_support::Harness h;
    EXPECT_EQ(Quality::preset(), QualityPreset::Auto);
    EXPECT_EQ(Quality::current().renderScale, Quality::For(QualityPreset::High).renderScale);

    Quality::SetPreset(QualityPreset::Low);
    EXPECT_EQ(PlayerSettings::GetString("quality"), "low");
    EXPECT_EQ(Quality::preset(), QualityPreset::Low);
    EXPECT_FALSE(Quality::current().shadows);

    detail::SetQualityOverride(QualityPreset::Ultra);
    EXPECT_EQ(Quality::preset(), QualityPreset::Ultra);
    EXPECT_EQ(Quality::current().antiAliasing, AntiAliasing::Multisample);
    EXPECT_EQ(PlayerSettings::GetString("quality"), "low");  // the command line is not saved
}

TEST(Quality, ASettingThatNamesNoPresetMeansAuto) {
    testing_support::Harness h;
    PlayerSettings::SetString("quality", "potato");
    detail::ResetQuality();
    EXPECT_EQ(Quality::preset(), QualityPreset::Auto);
    PlayerSettings::SetString("quality", "MEDIUM");
    detail::ResetQuality();
    EXPECT_EQ(Quality::preset(), QualityPreset::Medium);
}

TEST(Quality, AutoFollowsItsGovernor) {
    testing_support::Harness h;
    detail::SetQualityOverride(QualityPreset::Auto);
    VirtualFrameClock clock;
    PlayFrames(detail::AutoQualityGovernor(), clock, 0.05, AutoQuality::kPickSeconds + 0.5);
    EXPECT_EQ(Quality::current().renderScale, Quality::For(QualityPreset::Low).renderScale);
    EXPECT_EQ(Quality::preset(), QualityPreset::Auto);
}

TEST(Quality, PresetsTakeAwayInOrder) {
    const QualitySettings low = Quality::For(QualityPreset::Low), medium = Quality::For(QualityPreset::Medium),
                          high = Quality::For(QualityPreset::High), ultra = Quality::For(QualityPreset::Ultra);
    EXPECT_LT(low.renderScale, medium.renderScale);
    EXPECT_LE(medium.renderScale, high.renderScale);
    EXPECT_LE(medium.shadowDistance, high.shadowDistance);
    EXPECT_LE(high.shadowMapSize, ultra.shadowMapSize);
    EXPECT_LT(low.sceneryDensity, high.sceneryDensity);
    EXPECT_FALSE(low.dust);
    EXPECT_TRUE(high.dust);
    for (const QualitySettings& q : {low, medium, high}) EXPECT_NE(q.antiAliasing, AntiAliasing::Multisample);
    EXPECT_EQ(ultra.antiAliasing, AntiAliasing::Multisample);
}

}  // namespace
