/*
 * Checks how raw axes and buttons become the fields that the game reads, and how holding fire or
 * the right button drives the player's zoom, the slider and the weapon's field of view. The rig
 * has one object with the player, the input reader and a weapon list. A test sets devices through
 * the harness, and they reach the fields at the next Step, so every change is followed by a step
 * before it is read. There is no level controller, which keeps lookX and lookY from updating; the
 * stick test therefore reads lookInput.
 */
#include <gtest/gtest.h>

#include "aiming/input_control.h"
#include "aiming_fixture.h"
#include "platform/fpskit.h"

using namespace engine;
using namespace aiming_test;
using quiver::InputControl;

namespace {

// The input reader on a plain player object, with a zoom slider and a weapon in hand.
struct InputRig {
    InputRig() {
        Boot(h, [this] {
            GameObject* body = GameObject::Create("Player");
            player = body->AddComponent<fps::Player>();
            input = body->AddComponent<InputControl>();
            auto* weapons = body->AddComponent<fps::PlayerWeapons>();
            bow = GameObject::Create("Bow", body)->AddComponent<fps::Weapon>();
            // Slider and zoom changes reach the bow through this list: index 0 is the weapon in
            // hand.
            weapons->weaponOrder = {bow};
            weapons->currentWeapon = 0;
            slider = Panel("ZoomSlider");
            slider->AddComponent<Slider>();
            // Starts hidden so that its appearance can be put down to the fire button.
            slider->SetActive(false);
            input->slider = slider;
        });
    }
    testing_support::Harness h;
    fps::Player* player = nullptr;
    InputControl* input = nullptr;
    fps::Weapon* bow = nullptr;
    GameObject* slider = nullptr;
};

TEST(InputControl, TheMoveStickHasARadialDeadZone) {
    InputRig rig;
    struct Case {
        float x, y, moveX, moveY;
    };
    // The values fit a dead zone of 0.2 with the rest rescaled to 0..1: 0.6 gives (0.6 - 0.2) /
    // 0.8 = 0.5. The last pair has a length of about 0.17, so it is still inside the zone.
    for (Case c : {Case{0.19f, 0, 0, 0}, Case{0.6f, 0, 0.5f, 0}, Case{1, 0, 1, 0}, Case{0, -0.6f, 0, -0.5f},
                   Case{0.12f, 0.12f, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        rig.h.SetAxis("Joystick Move X", c.x);
        rig.h.SetAxis("Joystick Move Y", c.y);
        rig.h.Step();
        EXPECT_NEAR(rig.input->moveX, c.moveX, 1e-5f);
        EXPECT_NEAR(rig.input->moveY, c.moveY, 1e-5f);
    }
}

TEST(InputControl, TheLookStickFollowsACurveBeforeItsDeadZone) {
    InputRig rig;
    rig.h.Step(3);  // a steady 60 fps
    // The stick value is squared with its sign kept, so 0.4 becomes 0.16 and -0.5 becomes -0.25.
    EXPECT_NEAR(InputControl::AccelerateInput(0.5f), 0.25f, 1e-5f);
    EXPECT_NEAR(InputControl::AccelerateInput(0.4f), 0.16f, 1e-5f);
    EXPECT_NEAR(InputControl::AccelerateInput(-0.5f), -0.25f, 1e-5f);
    struct Case {
        float stick, look;
    };
    // The order of the two steps shows here. 0.5 is squared to 0.25 and then rescaled to (0.25 -
    // 0.2) / 0.8 = 0.0625, while 0.4 is squared to 0.16 and falls inside the zone, although the
    // raw value lies outside it.
    for (Case c : {Case{0.5f, 0.0625f}, Case{-0.5f, -0.0625f}, Case{0.4f, 0}, Case{1, 1}}) {
        SCOPED_TRACE(c.stick);
        rig.h.SetAxis("Joystick Look X", c.stick);
        rig.h.Step();
        EXPECT_NEAR(rig.input->lookInput.x, c.look, 1e-5f);
        EXPECT_EQ(rig.input->lookInput.y, 0);
    }
}

TEST(InputControl, OppositeDirectionsCancel) {
    InputRig rig;
    rig.h.Hold("Left");
    rig.h.Hold("Right");
    rig.h.Step();
    EXPECT_EQ(rig.input->moveXButton, 0);
    EXPECT_EQ(rig.input->moveX, 0);
    rig.h.Hold("Right", false);
    // Buttons and stick are summed: -1 from the left button and +1 from the stick give 0, while
    // moveXButton keeps the button's share.
    rig.h.SetAxis("Joystick Move X", 1);
    rig.h.Step();
    EXPECT_EQ(rig.input->moveXButton, -1);
    EXPECT_EQ(rig.input->moveX, 0) << "left button plus the stick fully right";
    rig.h.Hold("Left", false);
    rig.h.SetAxis("Joystick Move X", 0);
    rig.h.Hold("Forward");
    rig.h.Step();
    EXPECT_EQ(rig.input->moveY, 1);
    EXPECT_TRUE(rig.input->forwardHold);
}

TEST(InputControl, HoldingFireZoomsAndShowsTheSlider) {
    InputRig rig;
    rig.h.Hold("Fire");
    rig.h.Step();
    EXPECT_TRUE(rig.input->fireHold);
    EXPECT_TRUE(rig.input->firePress);
    EXPECT_TRUE(rig.input->zoomHold);
    EXPECT_TRUE(rig.player->zoomed);
    EXPECT_TRUE(rig.slider->activeSelf());
    EXPECT_EQ(rig.player->swayDirection, 1);
    rig.h.Step();
    // Fire is still down here; firePress marks the frame it went down and fireHold carries the
    // rest.
    EXPECT_FALSE(rig.input->firePress) << "a press lasts one frame";
    rig.h.Hold("Fire", false);
    rig.h.Step();
    EXPECT_FALSE(rig.input->fireHold);
    EXPECT_FALSE(rig.player->zoomed);
    EXPECT_FALSE(rig.slider->activeSelf());
}

TEST(InputControl, AForcedReleaseReadsFireAsLetGoForOneSecondAndUntilANewPress) {
    InputRig rig;
    rig.h.Hold("Fire");
    rig.h.Step();
    ASSERT_TRUE(rig.input->fireHold);
    // The same flag that the breath sets when it runs out; here it is raised by hand in the middle
    // of a hold.
    rig.input->overrideFire = true;
    rig.h.Step();
    EXPECT_FALSE(rig.input->fireHold);
    rig.h.StepSeconds(0.9);
    EXPECT_FALSE(rig.input->fireHold) << "still held, still released";
    EXPECT_TRUE(rig.input->overrideFire);
    // With the first frame and the 0.9 s before, this passes the one-second mark at about 1.07 s.
    rig.h.StepSeconds(0.15);
    EXPECT_FALSE(rig.input->overrideFire);
    rig.h.Step();
    EXPECT_FALSE(rig.input->fireHold) << "held through the release: not a new draw";
    rig.h.Hold("Fire", false);
    // This step gives the reader a frame with the button up. Without it, the hold would look
    // unbroken and fire would stay released.
    rig.h.Step();
    rig.h.Hold("Fire");
    rig.h.Step();
    EXPECT_TRUE(rig.input->fireHold) << "the player can draw again";
}

TEST(InputControl, WhileDrawingTheWheelStepsTheSliderAndTheRightButtonHoldsTheClosestZoom) {
    InputRig rig;
    auto* bar = rig.slider->GetComponent<Slider>();
    // Connects the slider to the reader, so a wheel step goes through the slider's value to the
    // weapon's zoom.
    bar->onValueChanged.AddListener([&rig](float v) { rig.input->SliderControl(v); });
    rig.h.input().AddAxis("Mouse Scroll Wheel", 0.1f);
    rig.h.Step();
    EXPECT_EQ(bar->value(), 0) << "not drawing: the wheel leaves the zoom alone";

    rig.h.Hold("Fire");
    rig.h.Step();
    // A notch of 0.1 moves the slider by 0.125, so two reach 0.25. The field of view runs from 20
    // at slider 0 to 10 at slider 1, which gives 20 - 0.25 * 10 = 17.5.
    rig.h.input().AddAxis("Mouse Scroll Wheel", 0.2f);  // two notches away from the player
    rig.h.Step();
    EXPECT_NEAR(bar->value(), 0.25f, 1e-5f);
    EXPECT_NEAR(rig.bow->zoomFOV, 17.5f, 1e-4f) << "the slider follows and zooms";
    rig.h.input().AddAxis("Mouse Scroll Wheel", -0.1f);
    rig.h.Step();
    EXPECT_NEAR(bar->value(), 0.125f, 1e-5f);

    // The right button overrides the slider, which stands at 0.125, with the closest zoom of 10.
    rig.h.Hold("Zoom");
    rig.h.Step();
    EXPECT_EQ(rig.bow->zoomFOV, 10);
    EXPECT_TRUE(rig.player->zoomed);
    rig.h.Hold("Fire", false);
    rig.h.Step();
    EXPECT_TRUE(rig.player->zoomed) << "the right button zooms without a draw too";
    rig.h.Hold("Zoom", false);
    rig.h.Step();
    EXPECT_FALSE(rig.player->zoomed);
    // The slider kept its 0.125 meanwhile: 20 - 1.25 = 18.75.
    EXPECT_NEAR(rig.bow->zoomFOV, 18.75f, 1e-4f) << "the slider's zoom comes back";
}

TEST(InputControl, TheZoomSliderSetsTheWeaponsZoomedFieldOfView) {
    InputRig rig;
    for (auto [value, fov] : {std::pair{0.f, 20.f}, {0.5f, 15.f}, {1.f, 10.f}}) {
        // Called directly, so the zoom is set at once with no frame in between.
        rig.input->SliderControl(value);
        EXPECT_FLOAT_EQ(rig.bow->zoomFOV, fov) << value;
    }
}

TEST(InputControl, DpadPressesLatchUntilTheAxisLetsGo) {
    InputRig rig;
    // The axis stays at 1 for three frames: the hold lasts through all of them, but the press is
    // reported on the first alone.
    rig.h.SetAxis("Xbox Dpad X", 1);
    for (int frame = 0; frame < 3; ++frame) {
        rig.h.Step();
        EXPECT_TRUE(rig.input->xboxDpadRightHold) << frame;
        EXPECT_EQ(rig.input->xboxDpadRightPress, frame == 0) << frame;
        EXPECT_FALSE(rig.input->xboxDpadLeftHold);
    }
    // Straight from right to left without passing the centre: the left press must still register,
    // and the right latch must clear in the same frame.
    rig.h.SetAxis("Xbox Dpad X", -1);
    rig.h.Step();
    EXPECT_TRUE(rig.input->xboxDpadLeftPress);
    EXPECT_FALSE(rig.input->xboxDpadRightHold);
    EXPECT_FALSE(rig.input->xbdpRstate);
    rig.h.SetAxis("Xbox Dpad X", 0);
    // One axis lets go while the other engages, so the two must be latched independently.
    rig.h.SetAxis("Xbox Dpad Y", -1);
    rig.h.Step();
    EXPECT_FALSE(rig.input->xboxDpadLeftHold);
    EXPECT_FALSE(rig.input->xboxDpadLeftPress);
    EXPECT_FALSE(rig.input->xbdpLstate);
    EXPECT_TRUE(rig.input->xboxDpadDownHold);
    EXPECT_TRUE(rig.input->xboxDpadDownPress);
    rig.h.SetAxis("Xbox Dpad Y", 1);
    rig.h.Step();
    EXPECT_TRUE(rig.input->xboxDpadUpPress);
    EXPECT_FALSE(rig.input->xboxDpadDownHold);
}

TEST(InputControl, ButtonsReadAsPressedHeldOrReleased) {
    InputRig rig;
    rig.h.Hold("Use");
    rig.h.Hold("Sprint");
    rig.h.Hold("Select Weapon 0");
    rig.h.Step();
    EXPECT_TRUE(rig.input->usePress);
    EXPECT_TRUE(rig.input->useHold);
    EXPECT_TRUE(rig.input->sprintHold);
    EXPECT_TRUE(rig.input->selectWeap0Press);
    rig.h.Hold("Use", false);
    // A released button reports usePressUp for this frame. The weapon key is still down, so its
    // press has ended although nobody let go of it.
    rig.h.Step();
    EXPECT_TRUE(rig.input->usePressUp);
    EXPECT_FALSE(rig.input->useHold);
    EXPECT_FALSE(rig.input->selectWeap0Press);
    EXPECT_TRUE(rig.input->sprintHold);
}

TEST(InputControl, LookInputNeedsTheLevelController) {
    InputRig rig;
    // A full deflection would read as 1 after the curve and the dead zone, so a lookX of 0 shows
    // that the value was not passed on.
    rig.h.SetAxis("Joystick Look X", 1);
    rig.h.Step();
    EXPECT_EQ(rig.input->lookX, 0) << "no level controller: look input keeps its value";
}

}  // namespace
