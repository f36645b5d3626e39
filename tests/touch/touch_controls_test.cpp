#include <gtest/gtest.h>

#include "platform/engine/cursor.h"
#include "platform/touch.h"
#include "tests/support/harness.h"

using namespace engine;

namespace {

// A full-screen canvas with a look pad behind a stick (lower left) and a fire button (lower right).
struct Controls {
    touch::TouchPad* pad;
    touch::VirtualJoystick* stick;
    touch::VirtualButton* fire;
};

Controls Build() {
    auto* c = GameObject::Create("Canvas");
    c->AddComponent<RectTransform>();
    c->AddComponent<Canvas>();
    Controls k{};
    k.pad = touch::CreateTouchPad(c, "Look", {0, 0}, {1, 1});
    k.stick = touch::CreateJoystick(c, "Stick", {0, 0}, {300, 300}, 200);  // ring radius 100
    k.fire = touch::CreateButton(c, "Fire", "Fire", {1, 0}, {-200, 200}, 160);
    return k;
}

class TouchControls : public ::testing::Test {
protected:
    void SetUp() override { Cursor::SetLocked(false); }
    void TearDown() override { Cursor::SetLocked(false); }
    testing_support::Harness h;
};

TEST_F(TouchControls, StickDeflectionIsClampedToTheRingAndReturnsToZero) {
    struct Case {
        Vector2 screen;  // window size in pixels
        Vector2 touch;   // at the reference size; scaled with the screen
        Vector2 expected;
    };
    const Case cases[] = {
        {{1920, 1080}, {300, 300}, {0, 0}},          // dead centre
        {{1920, 1080}, {350, 300}, {0.5f, 0}},       // half way to the ring
        {{1920, 1080}, {300, 200}, {0, -1}},         // on the ring
        {{1920, 1080}, {600, 300}, {1, 0}},          // far beyond it: clamped
        {{1920, 1080}, {500, 500}, {0.7071f, 0.7071f}},
        {{960, 540}, {350, 300}, {0.5f, 0}},         // the same through a canvas scaled by one half
        {{3840, 2160}, {300, 250}, {0, -0.5f}},
    };
    Controls k = Build();
    int finger = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "screen " << c.screen.x << " touch " << c.touch.x << "," << c.touch.y);
        h.engine().SetScreenSize(c.screen);
        const float s = c.screen.x / 1920;
        // Every drag starts inside the ring, then moves to the point under test.
        h.input().BeginTouch(finger, Vector2{300, 300} * s);
        h.Step();
        h.input().MoveTouch(finger, c.touch * s);
        h.Step();
        EXPECT_NEAR(k.stick->value().x, c.expected.x, 1e-3f);
        EXPECT_NEAR(k.stick->value().y, c.expected.y, 1e-3f);
        h.Step();  // what the stick wrote is read in the next frame
        EXPECT_NEAR(Input::GetAxisRaw("Joystick Move X"), c.expected.x, 1e-3f);
        EXPECT_NEAR(Input::GetAxisRaw("Joystick Move Y"), c.expected.y, 1e-3f);
        EXPECT_NEAR(k.stick->knob->anchoredPosition.x, c.expected.x * 100, 0.01f);

        h.input().EndTouch(finger, c.touch * s);
        h.Step(2);
        EXPECT_EQ(k.stick->value(), (Vector2{0, 0}));
        EXPECT_EQ(Input::GetAxisRaw("Joystick Move X"), 0);
        EXPECT_EQ(Input::GetAxisRaw("Joystick Move Y"), 0);
        ++finger;
    }
}

TEST_F(TouchControls, ATouchOutsideTheStickLeavesItAlone) {
    Controls k = Build();
    h.input().BeginTouch(0, {900, 600});
    h.Step();
    h.input().MoveTouch(0, {300, 300});  // sliding onto the stick does not take it
    h.Step(2);
    EXPECT_FALSE(k.stick->tracking());
    EXPECT_EQ(Input::GetAxisRaw("Joystick Move X"), 0);
}

TEST_F(TouchControls, ButtonIsHeldFromPressToLiftAndWinsOverThePadBelow) {
    Controls k = Build();
    h.input().BeginTouch(3, {1720, 200});  // on the fire button, which lies over the look pad
    h.Step(2);
    EXPECT_TRUE(Input::GetButtonDown("Fire"));
    EXPECT_TRUE(Input::GetButton("Fire"));
    EXPECT_FALSE(k.pad->tracking());
    h.input().MoveTouch(3, {1500, 400});  // slid off the button: still held, and no look
    h.Step(2);
    EXPECT_TRUE(Input::GetButton("Fire"));
    EXPECT_FALSE(Input::GetButtonDown("Fire"));
    EXPECT_EQ(Input::GetAxisRaw("Mouse X"), 0);
    h.input().EndTouch(3, {1500, 400});
    h.Step(2);
    EXPECT_TRUE(Input::GetButtonUp("Fire"));
    EXPECT_FALSE(Input::GetButton("Fire"));
}

TEST_F(TouchControls, HidingAHeldControlReleasesIt) {
    Controls k = Build();
    h.input().BeginTouch(0, {1720, 200});
    h.input().BeginTouch(1, {350, 300});
    h.Step(2);
    ASSERT_TRUE(Input::GetButton("Fire"));
    ASSERT_GT(Input::GetAxisRaw("Joystick Move X"), 0.4f);
    k.fire->gameObject()->SetActive(false);
    k.stick->gameObject()->SetActive(false);
    h.Step();
    EXPECT_TRUE(Input::GetButtonUp("Fire"));
    EXPECT_EQ(Input::GetAxisRaw("Joystick Move X"), 0);
    EXPECT_EQ(k.stick->value(), (Vector2{0, 0}));
}

TEST_F(TouchControls, PadDragAddsItsMovementToTheLookAxes) {
    Controls k = Build();
    h.engine().SetScreenSize({960, 540});  // half the reference: 1 pixel is 2 canvas units
    h.input().BeginTouch(0, {600, 300});
    h.Step();
    ASSERT_TRUE(k.pad->tracking());
    h.input().MoveTouch(0, {610, 295});
    h.Step(2);
    EXPECT_NEAR(Input::GetAxisRaw("Mouse X"), 10 * 2 * 0.1f, 1e-4f);
    EXPECT_NEAR(Input::GetAxisRaw("Mouse Y"), -5 * 2 * 0.1f, 1e-4f);
    h.Step();  // holding still: no motion
    EXPECT_EQ(Input::GetAxisRaw("Mouse X"), 0);
}

TEST_F(TouchControls, PadLeavesPressesOnInteractableUiButtonsAlone) {
    Controls k = Build();
    auto* pause = GameObject::Create("Pause", GameObject::Find("Canvas"));
    auto* rt = pause->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0.5f, 1};
    rt->anchoredPosition = {0, -60};
    rt->sizeDelta = {100, 100};
    auto* button = pause->AddComponent<Button>();
    h.input().BeginTouch(0, {960, 1020});
    h.Step();
    EXPECT_FALSE(k.pad->tracking());
    h.input().EndTouch(0, {960, 1020});
    h.Step();
    button->interactable = false;  // a disabled button does not shield the pad
    h.input().BeginTouch(1, {960, 1020});
    h.Step();
    EXPECT_TRUE(k.pad->tracking());
}

TEST_F(TouchControls, MouseWorksTheControlsOnlyWhileTheCursorIsFree) {
    Controls k = Build();
    h.input().SetMousePosition({350, 300});
    h.input().SetMouseButton(0, true);
    h.Step();
    EXPECT_TRUE(k.stick->tracking());
    EXPECT_NEAR(k.stick->value().x, 0.5f, 1e-4f);
    Cursor::SetLocked(true);  // play resumed: the mouse turns the view instead
    h.Step();
    EXPECT_FALSE(k.stick->tracking());
    EXPECT_EQ(k.stick->value(), (Vector2{0, 0}));
    h.input().SetMouseButton(0, false);
    h.Step();
    h.input().SetMouseButton(0, true);
    h.Step();
    EXPECT_FALSE(k.stick->tracking());
}

}  // namespace

namespace {

TEST_F(TouchControls, AMouseKeyboardOrControllerPlayerDoesNotSeeThem) {
    Controls k = Build();
    auto fireImage = [&] { return k.fire->GetComponent<Image>(); };
    h.Step();
    ASSERT_TRUE(fireImage());
    EXPECT_TRUE(fireImage()->enabled()) << "no device used yet";
    for (InputDevice d : {InputDevice::KeyboardMouse, InputDevice::Controller}) {
        h.input().SetLastDevice(d);
        h.Step();
        EXPECT_FALSE(fireImage()->enabled());
        EXPECT_FALSE(k.stick->gameObject()->GetComponentInChildren<Image>()->enabled());
    }
    // Hidden controls take no mouse press either.
    h.input().SetLastDevice(InputDevice::KeyboardMouse);
    h.input().SetMousePosition({1720, 200});
    h.input().SetMouseButton(0, true);
    h.Step(2);
    EXPECT_FALSE(k.fire->held());
    EXPECT_FALSE(Input::GetButton("Fire"));
    h.input().SetMouseButton(0, false);
    // A touch brings them back, and works them.
    h.input().SetLastDevice(InputDevice::Touch);
    h.input().BeginTouch(0, {1720, 200});
    h.Step(2);
    EXPECT_TRUE(fireImage()->enabled());
    EXPECT_TRUE(k.fire->held());
}

}  // namespace
