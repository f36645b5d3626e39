/*
 * Checks one bow shot as the player sees it: the draw meter fills, the hold begins, two pins turn
 * apart while the breath meter empties, and then fire is forced to let go. Showing the aiming
 * object starts a cycle and hiding it ends one, so the tests drive everything through SetActive
 * and stepped frames. The timings come from the single bow in the manager, and the outcome is read
 * from the meters, the pin angles and the input reader's overrideFire.
 */
#include <gtest/gtest.h>

#include <memory>

#include "aiming/bow_loadout.h"
#include "aiming/breath.h"
#include "aiming/input_control.h"
#include "aiming/swipe_manager.h"
#include "aiming_fixture.h"
#include "store/constants.h"

using namespace engine;
using namespace aiming_test;
using quiver::Breath;
using quiver::BowManager;
using quiver::Constants;
using quiver::InputControl;
using quiver::SwipeManager;

namespace {

// Turns frame counts into seconds of game time; the timing asserts rely on the harness stepping at
// 60 frames a second.
constexpr double kFrame = 1.0 / 60.0;

// A bow manager with one bow, the two meters, the pins and an input reader. The breath's object
// starts hidden, as the bow's aiming display does.
struct BreathRig {
    explicit BreathRig(float drawTime, float holdTime, int mode = 0, bool withSwipeManager = false) {
        // Written for every rig, with 0 as the default, so a gun level set by one test does not
        // carry over into the next rig. It must precede the boot, which runs the scene's first
        // frame.
        Constants::Mode = mode;
        Boot(h, [=, this] {
            auto* bm = GameObject::Create("Bows")->AddComponent<BowManager>();
            BowManager::Bow bow;
            bow.arrowHitTime = drawTime;
            bow.crosshairTime = holdTime;
            bm->bows = {bow};
            input = GameObject::Create("Player")->AddComponent<InputControl>();
            GameObject* hud = Panel("HUD");
            hud->AddComponent<Canvas>();
            breathPanel = Panel("Breath", hud);
            breathFill = ImagePanel("Fill", breathPanel);
            drawPanel = Panel("Draw", hud);
            drawFill = ImagePanel("Fill", drawPanel);
            left = ImagePanel("PinLeft", hud)->GetComponent<RectTransform>();
            right = ImagePanel("PinRight", hud)->GetComponent<RectTransform>();
            aiming = Panel("Aiming", hud);
            // Hidden before the component is added, so the references below are in place by the
            // time a test first shows the display.
            aiming->SetActive(false);
            breath = aiming->AddComponent<Breath>();
            breath->breathObject = breathPanel;
            breath->breathFiller = breathFill;
            breath->FillerObject = drawPanel;
            breath->fillerImg = drawFill;
            breath->pinLeft = left;
            breath->pinRight = right;
            breath->inputControl = input;
            if (withSwipeManager) {
                auto* sm = GameObject::Create("Tutorial")->AddComponent<SwipeManager>();
                hold = Panel("Hold", hud);
                hold->SetActive(false);
                sm->holdObject = hold;
            }
        });
    }
    float LeftAngle() const { return ScreenAngle(left->transform()); }
    float RightAngle() const { return ScreenAngle(right->transform()); }
    // Shows the aiming display; the game time until the pins start to turn.
    double DrawUntilHold() {
        aiming->SetActive(true);
        // The right pin turns to positive angles and the left one to negative, so the first angle
        // above 0 marks the start of the hold. If that never comes within StepUntil's 2000 frames,
        // about 33 s, the result is -1, which the callers' asserts reject.
        const int frames = StepUntil(h, [&] { return RightAngle() > 0; });
        return frames < 0 ? -1 : frames * kFrame;
    }

    testing_support::Harness h;
    Breath* breath = nullptr;
    InputControl* input = nullptr;
    GameObject *aiming = nullptr, *breathPanel = nullptr, *drawPanel = nullptr, *hold = nullptr;
    Image *breathFill = nullptr, *drawFill = nullptr;
    RectTransform *left = nullptr, *right = nullptr;
};

TEST(Breath, TheHoldBeginsWhenTheDrawIsCompleteButNeverBefore075Seconds) {
    struct Case {
        float drawTime;
        double holdStartsAt;
    };
    // The 0.5 s draw is full well before 0.75 s, so there the minimum decides; the two longer
    // draws set the start themselves.
    for (Case c : {Case{2, 2.0}, Case{1, 1.0}, Case{0.5f, 0.75}}) {
        SCOPED_TRACE(c.drawTime);
        BreathRig rig(c.drawTime, 2);
        // The meter shows the previous frame's value and the hold notices the full meter a frame
        // later: a few frames past the draw time.
        const double holdAt = rig.DrawUntilHold();
        EXPECT_GE(holdAt, c.holdStartsAt);
        EXPECT_LE(holdAt, c.holdStartsAt + 4 * kFrame);
        EXPECT_FALSE(rig.drawPanel->activeSelf()) << "the draw meter hides once full";
        EXPECT_TRUE(rig.breathPanel->activeSelf());
        // A full draw stops at the bow's maxFillAmount, 0.33 by default, and not at 1.
        EXPECT_NEAR(rig.drawFill->fillAmount, 0.33f, 0.01f);
    }
}

TEST(Breath, TheDrawMeterFillsWhileTheBreathMeterWaitsHidden) {
    BreathRig rig(2, 2);
    rig.aiming->SetActive(true);
    rig.h.StepSeconds(0.5);
    EXPECT_TRUE(rig.drawPanel->activeSelf());
    // Half a second is a quarter of the 2 s draw, so the meter stands at a quarter of 0.33, about
    // 0.083.
    EXPECT_NEAR(rig.drawFill->fillAmount, 0.33f * 0.25f, 0.01f);
    EXPECT_FALSE(rig.breathPanel->activeSelf()) << "hidden for the first 0.75 s";
    EXPECT_FLOAT_EQ(rig.breathFill->fillAmount, 1);
    // Now 0.8 s in: past the 0.75 s wait, but still short of the 2 s draw.
    rig.h.StepSeconds(0.3);
    EXPECT_TRUE(rig.breathPanel->activeSelf());
    EXPECT_FLOAT_EQ(rig.breathFill->fillAmount, 1) << "the breath holds until the draw is complete";
    EXPECT_EQ(rig.RightAngle(), 0);
}

TEST(Breath, WhenTheBreathRunsOutThePinsStandAt120AndTheShotIsReleasedOnTheNextFrame) {
    BreathRig rig(1, 2.5f);
    ASSERT_GT(rig.DrawUntilHold(), 0);
    EXPECT_EQ(rig.left->GetComponent<Image>()->color, Color(1, 0, 0, 1));
    EXPECT_EQ(rig.right->GetComponent<Image>()->color, Color(1, 0, 0, 1));
    // Counted from the first turn of the pins, the 2.5 s hold is 150 frames, and the tolerance
    // allows two and a half frames either way.
    const int frames = StepUntil(rig.h, [&] { return rig.breathFill->fillAmount <= 0; });
    EXPECT_NEAR(frames * kFrame, 2.5, 2.5 * kFrame);
    EXPECT_NEAR(rig.RightAngle(), 120, 1);
    EXPECT_NEAR(rig.LeftAngle(), -120, 1);
    // The empty meter and the forced release fall on successive frames: this frame shows the
    // breath at zero, and the next one sets overrideFire.
    EXPECT_FALSE(rig.input->overrideFire);
    rig.h.Step();
    EXPECT_TRUE(rig.input->overrideFire);
    // The pins have stopped at their ends.
    const float r = rig.RightAngle(), l = rig.LeftAngle();
    rig.h.StepSeconds(0.5);
    EXPECT_EQ(rig.RightAngle(), r);
    EXPECT_EQ(rig.LeftAngle(), l);
}

TEST(Breath, LettingGoEarlyHidesTheMetersAndResetsThePinsWithoutAForcedRelease) {
    BreathRig rig(1, 2);
    ASSERT_GT(rig.DrawUntilHold(), 0);
    rig.h.StepSeconds(1);
    // Halfway through the 2 s hold the pins must be clearly turned, or the reset checked below
    // would prove nothing.
    ASSERT_GT(rig.RightAngle(), 30);
    rig.aiming->SetActive(false);
    // No frame is stepped after the hiding, so the meters and pins must be reset by the
    // deactivation itself.
    EXPECT_FALSE(rig.breathPanel->activeSelf());
    EXPECT_FALSE(rig.drawPanel->activeSelf());
    EXPECT_EQ(rig.right->transform().localRotation, Quaternion::identity());
    EXPECT_EQ(rig.left->transform().localRotation, Quaternion::identity());
    EXPECT_EQ(rig.right->GetComponent<Image>()->color, Color::white());
    // About 1 s of the hold was left, so 3 s is long enough to expose a countdown that kept
    // running after the display was hidden.
    rig.h.StepSeconds(3);
    EXPECT_FALSE(rig.input->overrideFire);

    // The next shot starts a fresh cycle.
    rig.aiming->SetActive(true);
    EXPECT_FLOAT_EQ(rig.breathFill->fillAmount, 1);
    EXPECT_FLOAT_EQ(rig.drawFill->fillAmount, 0);
    EXPECT_TRUE(rig.drawPanel->activeSelf());
    EXPECT_FALSE(rig.breathPanel->activeSelf());
}

TEST(Breath, TheHoldHintShowsWithTheDrawWhenThereIsATouchControlsManager) {
    BreathRig rig(2, 2, 0, true);
    EXPECT_FALSE(rig.hold->activeSelf());
    rig.aiming->SetActive(true);
    // Checked without a step: the hint appears during the activation call.
    EXPECT_TRUE(rig.hold->activeSelf());
}

TEST(Breath, InAGunLevelItSwitchesItselfOff) {
    BreathRig rig(2, 2, 1);
    rig.aiming->SetActive(true);
    // The display is already inactive again when SetActive(true) returns.
    EXPECT_FALSE(rig.aiming->activeSelf());
    // Longer than the 2 s draw and 2 s hold together, so a cycle that had started anyway would
    // have forced a release by now.
    rig.h.StepSeconds(5);
    EXPECT_FALSE(rig.breathPanel->activeSelf());
    EXPECT_FALSE(rig.drawPanel->activeSelf());
    EXPECT_EQ(rig.RightAngle(), 0);
    EXPECT_FALSE(rig.input->overrideFire);
}

}  // namespace
