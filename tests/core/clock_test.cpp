/*
 * Checks how real frame time turns into game time, fixed steps and the wall clock. The harness
 * advances 1/60 s a frame, so the results follow from frame counts and not from the machine's
 * speed.
 */
#include <gtest/gtest.h>

#include "tests/support/harness.h"

using namespace engine;

namespace {

TEST(FrameClock, DeltaTimeIsTheRealDeltaTimesTheTimeScale) {
    testing_support::Harness h;
    h.Step();
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.f / 60);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.f / 60);
    EXPECT_FLOAT_EQ(Time::smoothDeltaTime(), 1.f / 60);
    Time::SetTimeScale(0.4f);
    h.Step();
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.4f / 60);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.f / 60);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 2.f / 60, 1e-6);
    // Game time adds up the scaled deltas: 1/60 from the first frame and 0.4/60 from the second.
    EXPECT_NEAR(Time::time(), 1.4f / 60, 1e-6);
    EXPECT_EQ(Time::frameCount(), 2);
}

TEST(FrameClock, FixedStepsFollowGameTime) {
    testing_support::Harness h;
    struct Counter : Component {
        int steps = 0;
        void FixedUpdate() override {
            ++steps;
            // Inside FixedUpdate, deltaTime reads as the fixed step and not as the frame's delta.
            EXPECT_FLOAT_EQ(Time::deltaTime(), Time::fixedDeltaTime());
        }
    };
    h.RegisterScene(0, "s", [] { GameObject::Create("C")->AddComponent<Counter>(); });
    h.LoadScene(0);
    auto* c = FindObjectOfType<Counter>();
    h.Step();  // Start happens after the fixed steps of the first frame
    c->steps = 0;
    h.StepSeconds(1.0);
    EXPECT_NEAR(c->steps, 50, 1);
    Time::SetTimeScale(0.4f);
    // One real second now holds 0.4 s of game time, and 0.4 / 0.008 is again 50 steps.
    Time::SetFixedDeltaTime(0.4f * 0.02f);
    c->steps = 0;
    h.StepRealSeconds(1.0);
    EXPECT_NEAR(c->steps, 50, 3) << "slow motion with a scaled step keeps the physics rate";
}

TEST(WallClock, MovesWithTheFramesInHeadlessRuns) {
    testing_support::HarnessOptions o;
    o.utcOffsetSeconds = 3600;
    testing_support::Harness h(o);
    const DateTime start = DateTime::Now();
    EXPECT_EQ(start.kind, DateTimeKind::Local);
    // The harness clock starts in hour 12 UTC, and the 3600 s offset makes that 13 local time.
    EXPECT_EQ(start.Hour(), 13);
    h.StepRealSeconds(120);
    EXPECT_NEAR((DateTime::Now() - start).TotalSeconds(), 120, 0.05);
    EXPECT_EQ(DateTime::UtcNow().Hour(), 12);
}

}  // namespace
