#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "level_rig.h"
#include "store/constants.h"

using namespace engine;
using namespace aiming_test;
using quiver::Constants;
using quiver::LevelModel;

namespace {

TEST(BowShot, TheLoadoutHandsTheBowsTimingsAndForcesToTheLevelsWeapon) {
    for (auto [steps, holdTime] : {std::pair{0, 2.f}, {3, 0.5f}}) {
        SCOPED_TRACE(steps);
        LevelRig rig({.drawTime = 2, .holdTime = 2, .upgradeSteps = steps});
        ASSERT_EQ(rig.model->currentWeapon, rig.rig.bow);
        EXPECT_FLOAT_EQ(rig.rig.bow->maxHoldTime, holdTime);
        EXPECT_FLOAT_EQ(rig.rig.bow->minimumProjectileForce, 2);
        EXPECT_FLOAT_EQ(rig.rig.bow->projectileForce, 9);
    }
}

// Fire held throughout: the draw, the hold, and then the bow lets go by itself.
TEST(BowShot, HoldingFireThroughTheWholeBreathReleasesTheShot) {
    LevelRig rig({.drawTime = 1, .holdTime = 1, .arrows = 10});
    rig.h.Hold("Fire");
    rig.h.Step(2);
    ASSERT_TRUE(rig.rig.bow->drawing());
    ASSERT_TRUE(rig.aiming->activeSelf()) << "the aiming display carries the breath meter";
    const int ammoBefore = rig.rig.bow->ammo;

    const int frames = StepUntil(rig.h, [&] { return !rig.aiming->activeSelf(); }, 600);
    ASSERT_GT(frames, 0);
    // Draw (1 s) then hold (1 s), and a few frames for the meters and the release to follow.
    EXPECT_NEAR(frames / 60.0, 2.0, 0.15);
    EXPECT_EQ(rig.rig.bow->ammo, ammoBefore - 1) << "the arrow left";
    EXPECT_TRUE(rig.input->overrideFire);
    EXPECT_FALSE(rig.input->fireHold);

    // Still held: the bow stays let go for a second after the breath ran out, and after that
    // the next draw waits for a new press.
    rig.h.StepSeconds(0.8);
    EXPECT_FALSE(rig.rig.bow->drawing());
    rig.h.StepSeconds(0.3);
    EXPECT_FALSE(rig.input->overrideFire);
    rig.h.Step(2);
    EXPECT_FALSE(rig.rig.bow->drawing()) << "fire was never let go";
    rig.h.Hold("Fire", false);
    rig.h.Step();
    rig.h.Hold("Fire");
    rig.h.Step(2);
    EXPECT_TRUE(rig.rig.bow->drawing()) << "a new press draws again";
    EXPECT_TRUE(rig.aiming->activeSelf());
}

// A player who keeps the button down long past the breath: one arrow, however long the hold.
TEST(BowShot, AHoldPastTheBreathFiresOnce) {
    LevelRig rig({.drawTime = 1, .holdTime = 1, .arrows = 10});
    const int ammoBefore = rig.rig.bow->ammo;
    rig.h.Hold("Fire");
    rig.h.StepSeconds(9);
    EXPECT_EQ(rig.rig.bow->ammo, ammoBefore - 1);
    EXPECT_FALSE(rig.rig.bow->drawing());
    rig.h.Hold("Fire", false);
    rig.h.StepSeconds(0.6);  // the next arrow is nocked
    EXPECT_EQ(rig.rig.bow->ammo, ammoBefore - 1) << "letting go of a released draw shoots nothing";
    rig.h.Hold("Fire");
    rig.h.StepSeconds(1.2);
    rig.h.Hold("Fire", false);
    rig.h.Step(2);
    EXPECT_EQ(rig.rig.bow->ammo, ammoBefore - 2) << "the next press draws and shoots";
}

TEST(BowShot, ClosingTheAimingDisplayRunsTheArrowCheck) {
    struct Case {
        int arrows;
        bool noticeOpens;
    };
    for (Case c : {Case{2, true}, Case{5, false}}) {
        SCOPED_TRACE(c.arrows);
        LevelRig rig({.arrows = c.arrows, .targets = 2});
        rig.h.Hold("Fire");
        rig.h.StepSeconds(0.5);
        rig.h.Hold("Fire", false);
        rig.h.Step(2);
        ASSERT_FALSE(rig.aiming->activeSelf());
        ASSERT_EQ(rig.rig.bow->ammo, c.arrows - 1);
        rig.h.StepRealSeconds(2.2);
        EXPECT_EQ(rig.notice->activeSelf(), c.noticeOpens);
        if (c.noticeOpens) {
            EXPECT_EQ(rig.noticeText->text, LevelModel::OutOfArrowsText(c.arrows - 1)) << "counted as the HUD counts";
        }
    }
}

TEST(BowShot, LookInputFollowsTheControllersSwitch) {
    LevelRig rig;
    rig.h.Step();  // the level has held the pointer for a frame: the mouse aims from now on
    rig.h.SetAxis("Mouse X", 0.3f);
    rig.h.SetAxis("Mouse Y", -0.2f);
    rig.h.Step();
    EXPECT_FLOAT_EQ(rig.input->lookX, 0.3f);
    EXPECT_FLOAT_EQ(rig.input->lookY, -0.2f);

    rig.controller->allowMouseInput = false;
    rig.h.SetAxis("Mouse X", 0.9f);
    rig.h.Step();
    EXPECT_FLOAT_EQ(rig.input->lookX, 0.3f) << "kept while look input is off";

    rig.controller->allowMouseInput = true;
    rig.h.Step(2);  // the level takes the pointer back, and holds it a frame later
    rig.h.Step();
    EXPECT_FLOAT_EQ(rig.input->lookX, 0.9f);
    rig.input->SwipeEnabled = false;
    rig.h.SetAxis("Mouse Y", 0);
    rig.h.SetAxis("Mouse X", 0.4f);
    rig.h.Step();
    EXPECT_FLOAT_EQ(rig.input->lookX, 0.9f) << "one axis alone is not enough without swiping";
    rig.h.SetAxis("Mouse Y", 0.1f);
    rig.h.SetAxis("Joystick Look X", 0.5f);
    rig.h.Step();
    EXPECT_NEAR(rig.input->lookX, 0.4f + 0.0625f, 1e-5f);
    EXPECT_FLOAT_EQ(rig.input->lookY, 0.1f);
}

TEST(BowShot, TheTutorialShowsTheEnemiesAndThenTheFireButton) {
    LevelRig rig({.tutorial = true});
    auto* sm = GameObject::Create("Tutorial")->AddComponent<quiver::SwipeManager>();
    GameObject* hold = Panel("HoldHint");
    GameObject* release = Panel("ReleaseHint");
    hold->SetActive(false);
    release->SetActive(false);
    sm->holdObject = hold;
    sm->releaseObject = release;
    rig.h.Step();
    rig.fireButton->SetActive(false);

    sm->EnableFiring();
    rig.h.SetAxis("Joystick Look X", 1);  // a look with the stick
    rig.h.Step();
    rig.h.SetAxis("Joystick Look X", 0);
    rig.h.StepRealSeconds(1.9);
    EXPECT_FALSE(rig.enemies->activeSelf());
    EXPECT_FALSE(rig.rig.bow->once);
    rig.h.StepRealSeconds(0.2);
    EXPECT_TRUE(rig.enemies->activeSelf());
    EXPECT_TRUE(rig.rig.bow->once);
    EXPECT_EQ(sm->integer, 3);

    // Drawing at the fire step: the hold hint, then the release hint; the fire button a second on.
    rig.h.Hold("Fire");
    rig.h.Step(2);
    EXPECT_TRUE(hold->activeSelf());
    rig.h.StepRealSeconds(0.9);
    EXPECT_FALSE(rig.fireButton->activeSelf());
    rig.h.StepRealSeconds(0.2);
    EXPECT_TRUE(rig.fireButton->activeSelf());
    EXPECT_FALSE(hold->activeSelf()) << "the draw (1 s) is complete";
    EXPECT_TRUE(release->activeSelf());
}

// Held breath steadies the aim: while the breath meter runs the zoomed view sways no more than
// the player's setting, well inside a standing target's head at shooting range (0.2 m across at
// 40 m is 0.29 degrees); the draw before it sways as the kit does, and the kit's sway comes back.
TEST(BowShot, TheAimIsSteadyWhileTheBreathIsHeld) {
    struct Case {
        std::optional<double> setting;
        float most;
    };
    for (const Case c : {Case{std::nullopt, quiver::Breath::kDefaultHoldSway}, Case{0.0, 0}, Case{0.1, 0.1f}}) {
        SCOPED_TRACE(c.setting ? std::to_string(*c.setting) : "default");
        LevelRig rig({.drawTime = 1, .holdTime = 2});
        if (c.setting)
            PlayerSettings::SetNumber(quiver::Breath::kHoldSwayMember, *c.setting);
        else
            PlayerSettings::Remove(quiver::Breath::kHoldSwayMember);
        fps::CameraController* cam = rig.rig.cameraController;
        const float kitSway = cam->swayAmount;
        auto sway = [&] {
            const Vector3 a = cam->transform().localEulerAngles();
            auto wrap = [](float d) { return d > 180 ? d - 360 : d; };
            return std::max(std::abs(wrap(a.y)), std::abs(wrap(a.x) - rig.rig.player->pitch()));
        };
        rig.h.Hold("Fire");
        float drawSway = 0, holdSway = 0;
        for (int i = 0; i < 600 && !rig.breath->shouldStartCrossHair; ++i) {
            rig.h.Step();
            drawSway = std::max(drawSway, sway());
        }
        rig.h.Step();
        for (int i = 0; i < 100; ++i) {
            rig.h.Step();
            holdSway = std::max(holdSway, sway());
        }
        EXPECT_GT(drawSway, 0.1f);
        EXPECT_LE(holdSway, c.most + 1e-3f);
        EXPECT_LT(holdSway, std::atan(0.1f / 40) * Mathf::Rad2Deg);
        rig.h.Hold("Fire", false);
        rig.h.Step(2);
        EXPECT_EQ(cam->swayAmount, kitSway);
    }
}

}  // namespace
