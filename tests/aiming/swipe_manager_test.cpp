/*
 * Walks the bow tutorial through its steps and checks which controls and hints are shown at each.
 * The step number is kept in integer: 0 is moving, 1 waits for a swipe, 2 is the pause before the
 * aim hint and 3 is aiming and firing, while should tells whether the current step still waits for
 * the player. EnableFiring leads from 0 to 1, and a look input with two timed waits leads on to 3.
 * Tests of the last step set integer directly instead of playing up to it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "aiming/breath.h"
#include "aiming/swipe_manager.h"
#include "aiming_fixture.h"
#include "platform/engine/cursor.h"
#include "store/constants.h"

using namespace engine;
using namespace aiming_test;
using quiver::Breath;
using quiver::Constants;
using quiver::SwipeManager;

namespace {

// The tutorial's control groups and hints, and a breath object standing for the bow's aiming
// display.
struct TutorialRig {
    explicit TutorialRig(int mode = 0) {
        // Each rig writes the mode, default included, so a gun-level test cannot leave its mode
        // behind for the next bow test. It is set before Boot so the manager starts under it.
        Constants::Mode = mode;
        Boot(h, [this] {
            GameObject* hud = Panel("HUD");
            auto part = [hud](const char* name, bool shown) {
                GameObject* g = Panel(name, hud);
                g->SetActive(shown);
                return g;
            };
            // Joystick and Run start hidden and Fire starts shown, the reverse of what the first
            // step wants, so the first test sees the manager change them at start.
            joystick = part("Joystick", false);
            joystickUI = part("JoystickUI", true);
            run = part("Run", false);
            swipe = part("SwipeHint", false);
            aim = part("AimHint", false);
            firing = part("FireHint", true);
            fire = part("Fire", true);
            lookPad = part("LookPad", true)->AddComponent<Image>();
            // Only the Image component is off; its object stays active. UnlockLockTarget is
            // checked against this enabled flag, not against activeSelf.
            lookPad->SetEnabled(false);
            // No field of sm is pointed at this object, and it starts inactive, which stands for a
            // bow that is not being drawn.
            aiming = part("Aiming", false);
            aiming->AddComponent<Breath>();
            sm = GameObject::Create("Tutorial")->AddComponent<SwipeManager>();
            sm->joystickObject = joystick;
            sm->joystickUIObject = joystickUI;
            sm->runButtonObject = run;
            sm->swipeObject = swipe;
            sm->aimingUIObject = aim;
            sm->firingUIObject = firing;
            sm->fireObject = fire;
            sm->touchInputScreen = lookPad;
        });
    }
    testing_support::Harness h;
    SwipeManager* sm = nullptr;
    GameObject *joystick = nullptr, *joystickUI = nullptr, *run = nullptr, *swipe = nullptr, *aim = nullptr,
               *firing = nullptr, *fire = nullptr, *aiming = nullptr;
    Image* lookPad = nullptr;
};

TEST(SwipeManager, TheTutorialStartsWithTheMoveControlsAndWithoutFire) {
    TutorialRig rig;
    EXPECT_EQ(SwipeManager::instance.get(), rig.sm);
    EXPECT_TRUE(rig.joystick->activeSelf());
    EXPECT_TRUE(rig.run->activeSelf());
    EXPECT_FALSE(rig.fire->activeSelf());
    EXPECT_EQ(rig.sm->integer, 0);
}

// Moving clears should but keeps integer at 0. Three seconds is well past the one-second waits of
// the later steps, so a timer wrongly started by walking would show up here.
TEST(SwipeManager, WalkingAloneDoesNotLeaveTheFirstStep) {
    TutorialRig rig;
    rig.h.SetAxis("Joystick Move X", 0.7f);
    rig.h.Step();
    EXPECT_FALSE(rig.sm->should);
    rig.h.StepRealSeconds(3);
    EXPECT_EQ(rig.sm->integer, 0);
    EXPECT_FALSE(rig.swipe->activeSelf());

    rig.sm->EnableFiring();  // the destination point was reached
    EXPECT_EQ(rig.sm->integer, 1);
    EXPECT_TRUE(rig.sm->should);
    EXPECT_FALSE(rig.joystick->activeSelf());
    EXPECT_FALSE(rig.joystickUI->activeSelf());
    EXPECT_FALSE(rig.run->activeSelf());
    EXPECT_TRUE(rig.swipe->activeSelf());
}

TEST(SwipeManager, TheSwipeHintGoesOneSecondAfterTheFirstSwipeAndTheAimHintComesASecondLater) {
    using Act = std::function<void(testing_support::Harness&)>;
    // One way of looking around per case. The swipe action runs after EnableFiring and half a
    // second of waiting, so only input given at that point may count.
    struct Case {
        const char* name;
        Act before;  // while the tutorial is still at its first step
        Act swipe;
    };
    const Act nothing = [](testing_support::Harness&) {};
    const Case cases[] = {
        {"mouse turn", nothing, [](testing_support::Harness& h) {
             // Mouse motion counts as a look only while the pointer is locked, so this case needs
             // the lock before it adds the motion.
             Cursor::SetLocked(true);  // the level holds the pointer in play
             h.input().AddAxis("Mouse X", SwipeManager::kLookToAdvance);
         }},
        {"look stick", nothing, [](testing_support::Harness& h) { h.SetAxis("Joystick Look X", -1); }},
        {"touch", nothing, [](testing_support::Harness& h) { h.input().BeginTouch(0, {500, 500}); }},
        {"drag of a finger already down",
         [](testing_support::Harness& h) {
             // The finger lands and a step passes before EnableFiring, so the touch's beginning is
             // already over. Resting it there for half a second must not advance the tutorial; the
             // later move from x 500 to 540 must.
             h.input().BeginTouch(0, {500, 500});
             h.Step();
         },
         [](testing_support::Harness& h) { h.input().MoveTouch(0, {540, 500}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TutorialRig rig;
        c.before(rig.h);
        rig.sm->EnableFiring();
        rig.h.StepRealSeconds(0.5);
        EXPECT_TRUE(rig.swipe->activeSelf()) << "no swipe yet";
        c.swipe(rig.h);
        rig.h.Step();
        EXPECT_FALSE(rig.sm->should);
        // Times are counted from the step that saw the swipe: at 0.95 s the hint is still up, at
        // 1.05 s it is gone, at 1.95 s the aim hint is still hidden and at 2.1 s it shows. Each
        // check sits just beside a one-second mark, which leaves room for the length of a frame.
        rig.h.StepRealSeconds(0.95);
        EXPECT_TRUE(rig.swipe->activeSelf());
        rig.h.StepRealSeconds(0.1);
        EXPECT_FALSE(rig.swipe->activeSelf());
        EXPECT_EQ(rig.sm->integer, 2);
        EXPECT_FALSE(rig.aim->activeSelf());
        rig.h.StepRealSeconds(0.9);
        EXPECT_FALSE(rig.aim->activeSelf());
        rig.h.StepRealSeconds(0.15);
        EXPECT_TRUE(rig.aim->activeSelf());
        EXPECT_EQ(rig.sm->integer, 3);
        EXPECT_TRUE(rig.sm->should);
        // The lock is static and outlives the rig, so it is released before the next case.
        Cursor::SetLocked(false);
    }
}

TEST(SwipeManager, AClickOrAFreePointersMotionIsNotALook) {
    TutorialRig rig;
    rig.sm->EnableFiring();
    rig.h.input().SetMouseButton(0, true);
    rig.h.Hold("Fire");
    rig.h.Step();
    rig.h.input().SetMouseButton(0, false);
    rig.h.Hold("Fire", false);
    // Thirty steps of 0.5 add up to 15, far more than the slow turn below, so only the free
    // pointer can be what keeps the step from advancing.
    for (int i = 0; i < 30; ++i) {
        rig.h.input().AddAxis("Mouse X", 0.5f);  // the pointer is free: no view turns
        rig.h.Step();
    }
    rig.h.StepRealSeconds(2);
    EXPECT_TRUE(rig.sm->should);
    EXPECT_EQ(rig.sm->integer, 1);
    EXPECT_TRUE(rig.swipe->activeSelf());
    // A slow mouse turn adds up.
    Cursor::SetLocked(true);
    // At most 30 times 0.05, or 1.5 in all, and the loop ends once should falls. Small motions
    // must therefore be summed over frames, not judged one by one.
    for (int i = 0; i < 30 && rig.sm->should; ++i) {
        rig.h.input().AddAxis("Mouse X", 0.05f);
        rig.h.Step();
    }
    EXPECT_FALSE(rig.sm->should);
    Cursor::SetLocked(false);
}

TEST(SwipeManager, AtTheFireStepDrawingHidesTheFireHint) {
    TutorialRig rig;
    rig.sm->integer = 3;
    rig.h.StepRealSeconds(1);
    EXPECT_TRUE(rig.firing->activeSelf()) << "not drawing yet";
    rig.aiming->SetActive(true);
    rig.h.Step();
    EXPECT_FALSE(rig.firing->activeSelf());
    // The hint is put back by hand while the display stays active. The next step must hide it
    // again, so the manager has to act on the drawing state and not just on its beginning.
    rig.firing->SetActive(true);
    rig.h.Step();
    EXPECT_FALSE(rig.firing->activeSelf()) << "repeats while the draw lasts";
}

// Mode 1 with the aiming display left inactive: a single step hides the fire hint, where the bow
// level above keeps it for a whole second.
TEST(SwipeManager, InAGunLevelTheFireStepNeedsNoDraw) {
    TutorialRig rig(1);
    rig.sm->integer = 3;
    rig.h.Step();
    EXPECT_FALSE(rig.firing->activeSelf());
}

// Fire was hidden when the tutorial started, so LockTarget has to bring it back, and
// UnlockLockTarget hides it again. Both get a null target, so the swap may not depend on one.
TEST(SwipeManager, TargetLocksSwapTheAimAndFireHints) {
    TutorialRig rig;
    rig.sm->LockTarget(nullptr);
    EXPECT_FALSE(rig.aim->activeSelf());
    EXPECT_TRUE(rig.firing->activeSelf());
    EXPECT_TRUE(rig.fire->activeSelf());
    rig.sm->UnlockLockTarget(nullptr);
    EXPECT_TRUE(rig.lookPad->enabled());
    EXPECT_TRUE(rig.aim->activeSelf());
    EXPECT_FALSE(rig.firing->activeSelf());
    EXPECT_FALSE(rig.fire->activeSelf());
}

}  // namespace
