/*
 * Checks what the game reads from Input after events are fed to the harness's input state. Events
 * gather there between frames and show in the readings once Step has run, which is why the tests
 * step before they look. Down, Up and back key readings last one frame, while held buttons and set
 * axes persist until changed.
 */
#include <gtest/gtest.h>

#include "tests/support/harness.h"

using namespace engine;

namespace {

class InputReadings : public testing::Test {
protected:
    void SetUp() override {
        h.RegisterScene(0, "s", [] {});
        h.LoadScene(0);
    }
    testing_support::Harness h;
};

TEST_F(InputReadings, ButtonsReadPressedHeldAndReleasedPerFrame) {
    h.Hold("Fire");
    h.Step();
    EXPECT_TRUE(Input::GetButtonDown("Fire"));
    EXPECT_TRUE(Input::GetButton("Fire"));
    h.Step();
    EXPECT_FALSE(Input::GetButtonDown("Fire"));
    EXPECT_TRUE(Input::GetButton("Fire"));
    h.Hold("Fire", false);
    h.Step();
    EXPECT_TRUE(Input::GetButtonUp("Fire"));
    EXPECT_FALSE(Input::GetButton("Fire"));
    h.Step();
    EXPECT_FALSE(Input::GetButtonUp("Fire"));
}

// Both edges are reported in the same frame, although the button is already up again when the
// frame begins.
TEST_F(InputReadings, AClickBetweenTwoFramesIsNotLost) {
    h.input().SetMouseButton(0, true);
    h.input().SetMouseButton(0, false);
    h.Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    h.Step();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
}

TEST_F(InputReadings, SmoothedAxesMoveTowardsTheRawValue) {
    h.input().ConfigureAxis("Horizontal", {3, 3, true});
    h.SetAxis("Horizontal", 1);
    h.Step(10);  // 10 frames of 1/60 s at 3 units per second
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5, 1e-4);
    h.SetAxis("Horizontal", 0);
    // Half a second at 3 units per second could cover 1.5, but only 0.5 is left to go; the value
    // stops at 0 and does not overshoot.
    h.Step(30);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0);
    // An axis nobody configured or set reads 0 and raises no error.
    EXPECT_FLOAT_EQ(Input::GetAxis("Unknown axis"), 0);
}

TEST_F(InputReadings, MouseMotionAccumulatesUntilTheNextFrame) {
    h.input().AddAxis("Mouse X", 2);
    h.input().AddAxis("Mouse X", 3);
    h.Step();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 5);
    // Nothing was added since the last frame, so the sum starts again from 0.
    h.Step();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 0);
}

TEST_F(InputReadings, TouchesGoThroughTheirPhases) {
    h.input().BeginTouch(3, {100, 100});
    h.Step();
    // The 3 given to BeginTouch identifies the finger across events, while GetTouch takes an index
    // into the current touches, here 0.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    h.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    h.input().MoveTouch(3, {110, 95});
    h.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta is the movement since the previous frame: 110 - 100 = 10 and 95 - 100 = -5.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{10, -5}));
    h.input().EndTouch(3, {110, 95});
    h.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // An ended touch stays readable for one frame, so that the game can see the Ended phase, and
    // is then removed.
    h.Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputReadings, TheBackKeyReadsOnceAPress) {
    h.input().SetKey(KeyCode::Escape, true);
    h.Step();
    EXPECT_TRUE(Input::BackKeyPressed());
    // The key is still down here; only a new press would read as the back key again.
    h.Step();
    EXPECT_FALSE(Input::BackKeyPressed());
}

}  // namespace

namespace {
TEST_F(InputReadings, SeveralSourcesShareANameTheLargestOrAnyHeldWins) {
    // Only the addresses of these two variables matter: they tell the sources apart.
    int pad = 0, stick = 0;
    h.input().SetAxis(&pad, "Joystick Move X", 0.3f);
    h.input().SetAxis(&stick, "Joystick Move X", -0.8f);
    h.input().SetButton(&pad, "Fire", true);
    h.input().SetButton(&stick, "Fire", false);
    h.Step();
    // Largest means by magnitude: -0.8 beats 0.3 and keeps its sign.
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Joystick Move X"), -0.8f);
    EXPECT_TRUE(Input::GetButton("Fire"));
    h.input().Release(&stick);
    h.input().SetButton(&pad, "Fire", false);
    h.Step();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Joystick Move X"), 0.3f) << "the released source no longer counts";
    EXPECT_TRUE(Input::GetButtonUp("Fire"));
}
}  // namespace
