// The SDL devices fed with synthetic events: no window and no SDL initialisation.
#include <gtest/gtest.h>

#include <SDL.h>

#include <optional>

#include "platform/engine/cursor.h"
#include "platform/engine/settings.h"
#include "platform/touch.h"
#include "runtime/sdl/input_devices.h"
#include "tests/support/content_file.h"
#include "tests/support/harness.h"
#include "tests/support/sdl_events.h"

using namespace engine;
using testing_support::ContentFile;
using testing_support::Key;
using testing_support::PadButton;

namespace {

// Mouse motion per count, as content/input.json binds it.
constexpr float kMouseScale = 0.01375f;

// Starts from a zeroed event, so fields a test doesn't set read as 0. The value is SDL's raw
// range, -32768 to 32767, and scaling it to -1..1 is left to the devices under test.
SDL_Event PadAxis(SDL_JoystickID pad, SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    return e;
}
// Tests that think in canvas pixels, which count up from the bottom, convert before calling:
// canvas (300, 300) at 1920×1080 becomes x = 300 / 1920 and y = 1 - 300 / 1080.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {  // x, y: 0..1 from the top left
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
// The position is in window points from the top left, not pixels. A `which` of 0 stands for a real
// mouse; SDL_TOUCH_MOUSEID marks an event that SDL made up from a touch.
SDL_Event MouseButton(Uint8 button, bool down, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}
// Position and relative motion are set independently, so a test can send many counts of motion
// while the pointer stays at one place.
SDL_Event MouseMotion(int x, int y, int dx, int dy, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    e.motion.which = which;
    return e;
}

// Each test gets a fresh harness and fresh devices. Events go straight to HandleEvent, and what
// they did is mostly read back through the static Input interface after h.Step() has run a frame.
class InputMapping : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // If the bindings don't load, the assertion below ends SetUp with the reason, and gtest
        // then skips the test body, so no test goes on with null devices.
        devices = SdlInputDevices::Create(ContentFile("input.json"), error);
        ASSERT_TRUE(devices) << error;
        // A HiDPI window: 960×540 points drawn at 1920×1080 pixels.
        devices->SetWindowSize({960, 540}, {1920, 1080});
    }
    void Send(const SDL_Event& e) { devices->HandleEvent(e); }
    float Axis(const char* name) { return Input::GetAxisRaw(name); }

    // Declared before the devices, so the harness is built first and destroyed last.
    testing_support::Harness h;
    std::unique_ptr<SdlInputDevices> devices;
};

TEST_F(InputMapping, KeyControllerAndTouchReachTheSameAxis) {
    // The touch stick: ring radius 100 canvas units (= pixels at 1920×1080) around (300, 300).
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    touch::CreateJoystick(canvas, "Stick", {0, 0}, {300, 300}, 200);

    Send(Key(SDL_SCANCODE_D, true));
    h.Step();
    EXPECT_EQ(Axis("Joystick Move X"), 1);
    Send(Key(SDL_SCANCODE_D, false));
    h.Step();
    EXPECT_EQ(Axis("Joystick Move X"), 0);

    // 16384 is half of full travel whether divided by 32767 or 32768; the tolerance below covers
    // the difference.
    Send(PadAxis(7, SDL_CONTROLLER_AXIS_LEFTX, 16384));
    Send(PadAxis(7, SDL_CONTROLLER_AXIS_LEFTY, -32768));  // stick pushed up: SDL reads negative
    h.Step();
    EXPECT_NEAR(Axis("Joystick Move X"), 0.5f, 1e-3f);
    // Compared exactly: -32768 / 32767 would go slightly past the end, yet full travel must read
    // as 1.
    EXPECT_EQ(Axis("Joystick Move Y"), 1);
    Send(PadAxis(7, SDL_CONTROLLER_AXIS_LEFTX, 0));
    Send(PadAxis(7, SDL_CONTROLLER_AXIS_LEFTY, 0));
    h.Step();
    EXPECT_EQ(Axis("Joystick Move X"), 0);

    // A finger on the stick's centre, then 75 pixels to the left.
    Send(Finger(SDL_FINGERDOWN, 1001, 300.f / 1920, 1 - 300.f / 1080));
    // The finger has to land as a step of its own, so that the motion after it is a drag from the
    // stick's centre.
    h.Step();
    Send(Finger(SDL_FINGERMOTION, 1001, 225.f / 1920, 1 - 300.f / 1080));
    // 300 - 225 = 75 pixels left on a radius of 100 gives -0.75. The stick gets two frames here,
    // where keys and controller axes are read after one.
    h.Step(2);
    EXPECT_NEAR(Axis("Joystick Move X"), -0.75f, 1e-3f);

    // All three at once: the largest magnitude wins, whoever it comes from.
    Send(PadAxis(7, SDL_CONTROLLER_AXIS_LEFTX, 9830));  // 0.3
    // Magnitudes are compared but the sign is kept: 0.75 beats 0.3, so the axis stays at -0.75
    // instead of becoming a sum or the latest value.
    h.Step();
    EXPECT_NEAR(Axis("Joystick Move X"), -0.75f, 1e-3f);
    Send(Key(SDL_SCANCODE_RIGHT, true));
    h.Step();
    EXPECT_EQ(Axis("Joystick Move X"), 1);
    Send(Key(SDL_SCANCODE_RIGHT, false));
    Send(Finger(SDL_FINGERUP, 1001, 225.f / 1920, 1 - 300.f / 1080));
    // With key and finger gone, the controller's 0.3 shows again although no new axis event was
    // sent: each source keeps its last value while another one outweighs it.
    h.Step(2);
    EXPECT_NEAR(Axis("Joystick Move X"), 0.3f, 1e-3f);
}

TEST_F(InputMapping, ButtonsFromSeveralInputsAreHeldWhileAnyIs) {
    Send(Key(SDL_SCANCODE_SPACE, true));
    Send(PadButton(3, SDL_CONTROLLER_BUTTON_A, true));
    h.Step();
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    // One of two holders lets go. The button stays held and reports no release; that comes with
    // the last holder, below.
    Send(Key(SDL_SCANCODE_SPACE, false));
    h.Step();
    EXPECT_TRUE(Input::GetButton("Jump"));
    EXPECT_FALSE(Input::GetButtonUp("Jump"));
    Send(PadButton(3, SDL_CONTROLLER_BUTTON_A, false));
    h.Step();
    EXPECT_TRUE(Input::GetButtonUp("Jump"));

    // A tap shorter than a frame still reads as one press.
    Send(Key(SDL_SCANCODE_R, true));
    Send(Key(SDL_SCANCODE_R, false));
    h.Step();
    EXPECT_TRUE(Input::GetButtonDown("Reload"));
}

TEST_F(InputMapping, BackKeyAndPauseFromKeyboardAndController) {
    // `pause` tells whether the input also presses "Pause". All three count as the back key, but
    // the controller's Back button does not pause.
    struct Case {
        SDL_Event down, up;
        bool pause;
    };
    const Case cases[] = {
        {Key(SDL_SCANCODE_ESCAPE, true), Key(SDL_SCANCODE_ESCAPE, false), true},
        {PadButton(1, SDL_CONTROLLER_BUTTON_BACK, true), PadButton(1, SDL_CONTROLLER_BUTTON_BACK, false), false},
        {PadButton(1, SDL_CONTROLLER_BUTTON_START, true), PadButton(1, SDL_CONTROLLER_BUTTON_START, false), true},
    };
    for (const Case& c : cases) {
        Send(c.down);
        h.Step();
        EXPECT_TRUE(Input::BackKeyPressed());
        EXPECT_EQ(Input::GetButtonDown("Pause"), c.pause);
        // Let go before the next case, so that its press is a new one.
        Send(c.up);
        h.Step();
        EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    }
}

TEST_F(InputMapping, ControllerTriggerAndDpad) {
    Send(PadAxis(2, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767));
    Send(PadButton(2, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true));
    Send(PadButton(2, SDL_CONTROLLER_BUTTON_DPAD_UP, true));
    Send(PadAxis(2, SDL_CONTROLLER_AXIS_RIGHTX, -32768));
    h.Step();
    // Exact at this end too: 32767 must read as 1, just as -32768 reads as -1 on the stick below.
    EXPECT_EQ(Axis("Xbox R Trigger"), 1);
    EXPECT_EQ(Axis("Xbox Dpad X"), -1);
    EXPECT_EQ(Axis("Xbox Dpad Y"), 1);
    EXPECT_EQ(Axis("Joystick Look X"), -1);
    // Unplugging the controller lets go of everything it held.
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = 2;
    // No button-up or centring events follow, as an unplugged controller can't send them. The
    // removal alone has to clear trigger, d-pad and stick.
    Send(removed);
    h.Step();
    EXPECT_EQ(Axis("Xbox R Trigger"), 0);
    EXPECT_EQ(Axis("Xbox Dpad X"), 0);
    EXPECT_EQ(Axis("Joystick Look X"), 0);
    EXPECT_EQ(devices->controllerCount(), 0);
}

TEST_F(InputMapping, TheTriggerDrawsTheBowFromATenthOfItsTravel) {
    // The rows build on each other. 2000 / 32767 is about 0.06, below a tenth; 6553 is about 0.2,
    // above it; the closing 0 shows that the button is let go again.
    for (auto [raw, held] : {std::pair<Sint16, bool>{2000, false}, {6553, true}, {32767, true}, {0, false}}) {
        SCOPED_TRACE(raw);
        Send(PadAxis(2, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, raw));
        h.Step();
        EXPECT_EQ(Input::GetButton("Fire"), held);
    }
}

TEST_F(InputMapping, MouseButtonsPositionMotionAndWheel) {
    Cursor::SetLocked(true);  // in play: the mouse aims
    // The devices take up the cursor lock in PollInput. Without this call the motion below would
    // be dropped as that of a free pointer.
    devices->PollInput(h.input());
    Send(MouseButton(SDL_BUTTON_LEFT, true, 100, 40));
    Send(MouseMotion(110, 45, 10, 5));
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // The wheel's travel is given in both the precise and the whole-number field, with the same
    // value.
    wheel.wheel.preciseY = 2;
    wheel.wheel.y = 2;
    Send(wheel);
    h.Step();
    EXPECT_TRUE(Input::GetButton("Fire"));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // The last event wins: (110, 45) points are (220, 90) pixels from the top, and 1080 - 90 = 990
    // from the bottom.
    EXPECT_EQ(Input::mousePosition(), (Vector2{220, 990}));  // pixels, from the lower left
    EXPECT_NEAR(Axis("Mouse X"), 10 * kMouseScale, 1e-5f);
    EXPECT_NEAR(Axis("Mouse Y"), -5 * kMouseScale, 1e-5f);  // moved down the screen
    EXPECT_NEAR(Axis("Mouse Scroll Wheel"), 0.2f, 1e-5f);
    h.Step();  // no motion since
    EXPECT_EQ(Axis("Mouse X"), 0);
    Send(MouseButton(SDL_BUTTON_LEFT, false, 110, 45));
    h.Step();
    EXPECT_FALSE(Input::GetButton("Fire"));
    // The lock is not part of the fixture, so a test that sets it also undoes it.
    Cursor::SetLocked(false);
}

TEST_F(InputMapping, OnlyALockedMouseTurnsTheView) {
    // A free pointer on its way to a dialog's button: its position follows, the view does not.
    Cursor::SetLocked(false);
    devices->PollInput(h.input());
    Send(MouseMotion(300, 200, 40, 30));
    h.Step();
    EXPECT_EQ(Axis("Mouse X"), 0);
    EXPECT_EQ(Axis("Mouse Y"), 0);
    // (300, 200) points are (600, 400) pixels, and 1080 - 400 = 680.
    EXPECT_EQ(Input::mousePosition(), (Vector2{600, 680}));
    EXPECT_EQ(Input::lastDevice(), InputDevice::KeyboardMouse);

    // Motion that arrives before the lock is applied (the frame the dialog closes) is dropped too.
    Cursor::SetLocked(true);
    // SetLocked has been called but PollInput has not, so the devices still treat the pointer as
    // free.
    Send(MouseMotion(320, 200, 20, 0));
    h.Step();
    EXPECT_EQ(Axis("Mouse X"), 0);
    devices->PollInput(h.input());
    Send(MouseMotion(321, 200, 1, 0));
    h.Step();
    // One count gives 0.01375. The tight tolerance also shows that the 20 dropped counts, worth
    // 0.275, were not saved up for later.
    EXPECT_NEAR(Axis("Mouse X"), kMouseScale, 1e-7f);
    Cursor::SetLocked(false);
}

TEST_F(InputMapping, SensitivityIsASettingAndSingleCountsAddUp) {
    // Unzoomed, one count turns the kit's 4 degrees per unit times the scale: a desktop shooter's
    // 0.05-0.07 degrees.
    EXPECT_GE(kMouseScale * 4, 0.05f);
    // 0.01375 × 4 = 0.055 degrees per count.
    EXPECT_LE(kMouseScale * 4, 0.07f);

    struct Case {
        std::optional<double> setting;
        float factor;
    };
    // An unset value means a factor of 1 and is not the same as 0. Settings are clamped to
    // 0.05..20, so 0 still leaves a slow aim and 1000 stops at 20.
    const Case cases[] = {{std::nullopt, 1}, {0.5, 0.5f}, {2.5, 2.5f}, {0, 0.05f}, {1000, 20}};
    Cursor::SetLocked(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting ? std::to_string(*c.setting) : "unset");
        if (c.setting)
            PlayerSettings::SetNumber(SdlInputDevices::kSensitivityMember, *c.setting);
        else
            PlayerSettings::Remove(SdlInputDevices::kSensitivityMember);
        // Polled after the setting is written and before any motion is sent; on the first pass
        // this also takes up the lock.
        devices->PollInput(h.input());
        // A slow hand: 600 single counts over a frame, none of them lost to rounding.
        for (int i = 0; i < 600; ++i) Send(MouseMotion(400, 300, 1, 0));
        h.Step();
        // 600 × 0.01375 = 8.25 at factor 1, from 0.4125 at the lower limit to 165 at the upper.
        EXPECT_NEAR(Axis("Mouse X"), 600 * kMouseScale * c.factor, 1e-3f);
    }
    // The last case leaves 1000 stored, so it is removed again.
    PlayerSettings::Remove(SdlInputDevices::kSensitivityMember);
    Cursor::SetLocked(false);
}

TEST_F(InputMapping, ControlsAreNamedAsBoundPerDevice) {
    // `side` picks one half of an axis: 1 the positive, -1 the negative, while 0 names the whole,
    // as in "A/D". An empty text means there is no control to name on that device.
    struct Case {
        const char* name;
        InputDevice device;
        int side;
        const char* text;
    };
    const Case cases[] = {
        {"Fire", InputDevice::KeyboardMouse, 0, "LEFT MOUSE BUTTON"},
        {"Zoom", InputDevice::KeyboardMouse, 0, "RIGHT MOUSE BUTTON"},
        {"Zoom", InputDevice::Controller, 0, "LEFT TRIGGER"},
        {"Xbox R Trigger", InputDevice::Controller, 0, "RIGHT TRIGGER"},
        {"Joystick Move Y", InputDevice::KeyboardMouse, 1, "W"},
        {"Joystick Move X", InputDevice::KeyboardMouse, -1, "A"},
        {"Joystick Move X", InputDevice::KeyboardMouse, 0, "A/D"},
        {"Joystick Move X", InputDevice::Controller, 0, "LEFT STICK"},
        {"Joystick Look X", InputDevice::Controller, 0, "RIGHT STICK"},
        {"Mouse X", InputDevice::KeyboardMouse, 0, "MOUSE"},
        {"Sprint", InputDevice::KeyboardMouse, 0, "LEFT SHIFT"},
        {"Mouse X", InputDevice::Controller, 0, ""},
        {"Fire", InputDevice::Touch, 0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Input::ControlName(c.name, c.device, c.side), c.text) << c.name;

    // A player who moved walking to the arrow keys and firing to a key reads those.
    InputBindings rebound;
    std::string error;
    ASSERT_TRUE(InputBindings::Parse(R"({"axes": {"Joystick Move Y": [{"negative": [{"key": "Down"}], "positive": [{"key": "Up"}]}]},
                                         "buttons": {"Fire": [{"key": "Left Ctrl"}, {"mouseButton": "left"}]}, "keys": {}})",
                                     "rebound.json", rebound, error))
        << error;
    // Takes over the parsed bindings. From here on ControlName answers from these devices,
    // although the fixture's own still exist.
    SdlInputDevices reboundDevices(std::move(rebound));
    EXPECT_EQ(Input::ControlName("Joystick Move Y", InputDevice::KeyboardMouse, 1), "UP");
    // Two inputs are bound to "Fire"; the one listed first, the key, gives the name.
    EXPECT_EQ(Input::ControlName("Fire", InputDevice::KeyboardMouse), "LEFT CTRL");
}

TEST_F(InputMapping, TheLastDeviceUsedIsKnown) {
    EXPECT_EQ(Input::lastDevice(), InputDevice::None);
    // Order matters: an event that must not count is expected to leave the device of the row
    // before. The drift of 2000, about 0.06 of full travel, leaves Touch, and the touch's echo
    // leaves Controller.
    const std::pair<SDL_Event, InputDevice> steps[] = {
        {Key(SDL_SCANCODE_W, true), InputDevice::KeyboardMouse},
        {Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), InputDevice::Touch},
        {PadAxis(1, SDL_CONTROLLER_AXIS_LEFTX, 2000), InputDevice::Touch},  // a resting stick's drift
        {PadAxis(1, SDL_CONTROLLER_AXIS_LEFTX, 30000), InputDevice::Controller},
        {MouseButton(SDL_BUTTON_LEFT, true, 10, 10, SDL_TOUCH_MOUSEID), InputDevice::Controller},  // a touch's echo
        {MouseButton(SDL_BUTTON_RIGHT, true, 10, 10), InputDevice::KeyboardMouse},
        {PadButton(1, SDL_CONTROLLER_BUTTON_A, true), InputDevice::Controller},
    };
    for (const auto& [event, device] : steps) {
        Send(event);
        // Read without a step in between: the device is known as soon as the event is handled.
        EXPECT_EQ(Input::lastDevice(), device);
    }
}

TEST_F(InputMapping, AClickOnAUiButtonDoesNotFire) {
    bool onButton = true;
    // Pointer -1 is the mouse. The flag is captured by reference, so changing it below moves the
    // pointer off the button without setting a new callback.
    devices->SetUiCapture([&](int64_t pointer) { return pointer == -1 && onButton; });
    Send(MouseButton(SDL_BUTTON_LEFT, true, 10, 10));
    h.Step();
    // The raw mouse button still reports the click; just the bound "Fire" is held back.
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetButton("Fire"));
    Send(MouseButton(SDL_BUTTON_LEFT, false, 10, 10));
    // The release and the second press fall in one frame. The new press is judged by where the
    // pointer is now, not by the captured one before it.
    onButton = false;
    Send(MouseButton(SDL_BUTTON_LEFT, true, 10, 10));
    h.Step();
    EXPECT_TRUE(Input::GetButton("Fire"));
}

TEST_F(InputMapping, ATouchSeenAsAMouseClicksButNeitherFiresNorTurns) {
    Send(MouseButton(SDL_BUTTON_LEFT, true, 480, 270, SDL_TOUCH_MOUSEID));
    Send(MouseMotion(500, 270, 20, 0, SDL_TOUCH_MOUSEID));
    h.Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // (500, 270) points are (1000, 540) pixels, and 1080 - 540 = 540: an echoed touch still moves
    // the pointer.
    EXPECT_EQ(Input::mousePosition(), (Vector2{1000, 540}));
    EXPECT_FALSE(Input::GetButton("Fire"));
    EXPECT_EQ(Axis("Mouse X"), 0);
}

TEST_F(InputMapping, FingersBecomeTouchesInPixelsWithSmallIds) {
    // SDL's finger ids can be any number, so they are mapped to small ones in order of arrival. A
    // quarter across and down is x = 480 and y = 1080 - 270 = 810.
    Send(Finger(SDL_FINGERDOWN, 987654321, 0.25f, 0.25f));
    Send(Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f));
    h.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{480, 810}));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    Send(Finger(SDL_FINGERUP, 987654321, 0.25f, 0.25f));
    h.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // An ended touch is reported for one frame; this further step retires it, and id 0 is free.
    h.Step();
    Send(Finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f));  // the freed id is used again
    h.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    // Index and id differ here: the new finger comes second in the list, behind the one still
    // down, but takes the freed id 0.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
}

TEST_F(InputMapping, LosingFocusLetsGoOfHeldKeys) {
    Send(Key(SDL_SCANCODE_W, true));
    h.Step();
    ASSERT_TRUE(Input::GetButton("Forward"));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // No key-up for W is sent. Losing focus must itself release the key, which drives both the
    // button and the axis checked below.
    Send(focus);
    h.Step();
    EXPECT_FALSE(Input::GetButton("Forward"));
    EXPECT_EQ(Axis("Joystick Move Y"), 0);
}

}  // namespace
