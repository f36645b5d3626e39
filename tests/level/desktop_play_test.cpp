// The level scene as a desktop player meets it: mouse look, keys and the mouse's buttons injected
// into the input state as the devices would, on the game's own levels.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "aiming/swipe_manager.h"
#include "level/gameplay_script_handler.h"
#include "level/level_model.h"
#include "platform/engine/cursor.h"
#include "scenes/level_scene.h"
#include "store/constants.h"
#include "tests/support/harness.h"

namespace {

using namespace engine;
using namespace quiver;

// Strict comparisons, so rectangles that only share an edge do not overlap: one from 0 to 10 and
// one from 10 to 20 give 10 < 10, which is false.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Runs the real level scene with injected input. A test calls Play, waits about five seconds for
// the loading panel to go and presses OK on the mission dialog; only then does the level take play
// input.
class DesktopPlay : public testing::Test {
protected:
    void SetUp() override {
        // A static that outlives a test, so it is put back before each one.
        Gameplay_Script_Handler::hintIndex = -1;
        h.RegisterScene(1, "Main Menu Forest", [] { GameObject::Create("Menu Stand-in"); });
        h.RegisterScene(kLevelBuildIndex, kLevelSceneName, [] { BuildLevelScene(DefaultLevelSceneOptions()); });
        // What the devices publish from content/input.json.
        h.input().SetControlName("Joystick Move Y", InputDevice::KeyboardMouse, 1, "W");
        // The sign names one end of an axis, here 1 for W and -1 for S, while 0 names the control
        // as a whole. The walk hint is expected to put the four keys together as W A S D.
        h.input().SetControlName("Joystick Move Y", InputDevice::KeyboardMouse, -1, "S");
        h.input().SetControlName("Joystick Move X", InputDevice::KeyboardMouse, -1, "A");
        h.input().SetControlName("Joystick Move X", InputDevice::KeyboardMouse, 1, "D");
        h.input().SetControlName("Mouse X", InputDevice::KeyboardMouse, 0, "MOUSE");
        h.input().SetControlName("Fire", InputDevice::KeyboardMouse, 0, "LEFT MOUSE BUTTON");
        // Touch gets no names at all, so its hints have to do with their general wording.
        h.input().SetControlName("Joystick Move X", InputDevice::Controller, 0, "LEFT STICK");
        h.input().SetControlName("Joystick Look X", InputDevice::Controller, 0, "RIGHT STICK");
        h.input().SetControlName("Fire", InputDevice::Controller, 0, "RIGHT TRIGGER");
    }
    // The cursor lock is global state and would carry over into the next test.
    void TearDown() override { Cursor::SetLocked(false); }

    void Play(int level) {
        // Mode and level are chosen before the load, because the scene is built from them.
        Constants::Mode = 0;
        Constants::SetCurrentLevelSelected(level);
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_TRUE(h.LoadScene(kLevelBuildIndex));
        h.Step();
    }
    // Looked up on each call, since every Play builds a new level and a player kept from the last
    // one would be stale.
    fps::Player& player() { return *LevelModel::instance->player; }
    float Yaw() { return player().transform().eulerAngles().y; }

    // Every visible tutorial hint on screen: none may overlap another, the area around the
    // crosshair where the player aims, or the aiming meters and the zoom slider beside it; nor
    // may those overlap each other.
    void ExpectHintsClear(const char* when) {
        const Vector2 screen = h.engine().screenSize();
        // A square of 320 around the middle of the screen. At 1920 x 1080 it runs from 800 to 1120
        // across and from 380 to 700 down.
        const Rect aim{screen.x / 2 - 160, screen.y / 2 - 160, 320, 320};
        std::vector<std::pair<std::string, Rect>> shown;
        // Each rectangle is compared with those placed before it and then added, so every pair is
        // checked once.
        auto place = [&](GameObject* g, bool clearOfAim) {
            // Missing or inactive elements take no room and are passed over.
            if (!g || !g->activeInHierarchy()) return;
            const Rect r = g->GetComponent<RectTransform>()->ScreenRect(screen);
            if (clearOfAim)
                EXPECT_FALSE(Overlap(r, aim)) << when << ": " << g->name << " over the crosshair (" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << " on " << screen.x << " x " << screen.y << ")";
            for (const auto& [name, other] : shown) EXPECT_FALSE(Overlap(r, other)) << when << ": " << g->name << " over " << name;
            shown.emplace_back(g->name, r);
        };
        // The breath meter and the zoom control belong beside the crosshair, so they are let off
        // the check against the aim area but still must not touch each other or a hint.
        place(h.Find("Main Canvas/Aim/Breath Meter"), false);
        place(h.Find("Main Canvas/Controls/Zoom"), false);
        GameObject* tutorial = h.Find("Main Canvas/Tutorial");
        // Without a tutorial there are no hints to check, but the two controls above have been
        // compared by now.
        if (!tutorial) return;
        for (int i = 0; i < tutorial->childCount(); ++i) place(tutorial->GetChild(i), true);
    }
    // Checks the layout after every single frame, so an overlap that lasts only while a hint moves
    // in or out is caught too.
    void StepChecking(double seconds, const char* when) {
        // Counts 60 frames to the second and drops any fraction, so 1.5 s makes 90 steps.
        const int frames = static_cast<int>(seconds * 60);
        for (int i = 0; i < frames; ++i) {
            h.Step();
            ExpectHintsClear(when);
        }
    }

    testing_support::Harness h;
};

TEST_F(DesktopPlay, TheTutorialSpeaksToTheDeviceInHand) {
    struct Case {
        InputDevice device;
        const char *walk, *look, *fire;
    };
    const Case cases[] = {
        {InputDevice::KeyboardMouse, "USE W A S D TO WALK TO THE MARKER", "MOVE THE MOUSE TO LOOK AROUND",
         "HOLD LEFT MOUSE BUTTON TO DRAW THE BOW"},
        {InputDevice::Controller, "USE THE LEFT STICK TO WALK TO THE MARKER", "USE THE RIGHT STICK TO LOOK AROUND",
         "HOLD RIGHT TRIGGER TO DRAW THE BOW"},
        {InputDevice::Touch, "USE THE STICK TO WALK TO THE MARKER", "SWIPE TO LOOK AROUND", "HOLD FIRE TO DRAW THE BOW"},
    };
    for (const Case& c : cases) {
        // A fresh level for each device, because the calls below take the tutorial forward through
        // its steps.
        Play(0);
        h.StepSeconds(5.2);  // the loading panel
        ASSERT_TRUE(h.Press("Dialog Canvas/Objective Dialog/OK"));
        h.StepSeconds(0.6);
        // The device may change at any moment: the hint follows it.
        h.input().SetLastDevice(c.device == InputDevice::Touch ? InputDevice::KeyboardMouse : InputDevice::Touch);
        h.Step();
        // Another device was set for one step just before, so the text has to change on a hint
        // that is already showing and not only when it is created.
        h.input().SetLastDevice(c.device);
        h.Step();
        EXPECT_EQ(h.TextAt("Main Canvas/Tutorial/Walk Hint/Text"), c.walk);
        // Moves the tutorial on from walking to looking, as reaching the marker does.
        SwipeManager::instance->EnableFiring();
        h.Step();
        EXPECT_EQ(h.TextAt("Main Canvas/Tutorial/Swipe Hint/Text"), c.look);
        // Goes on to the fire hint without a real target under the crosshair.
        SwipeManager::instance->LockTarget(nullptr);
        h.Step();
        EXPECT_EQ(h.TextAt("Main Canvas/Tutorial/Fire Hint/Text"), c.fire);
    }
}

TEST_F(DesktopPlay, TheTutorialHintsStepAsideWhileAPanelOrDialogIsUp) {
    Play(0);
    // Being found stands for being shown here, so a tutorial that has stepped aside must be one
    // the lookup does not return.
    auto hints = [&] { return h.Find("Main Canvas/Tutorial") != nullptr; };
    h.StepSeconds(1);
    EXPECT_FALSE(hints()) << "under the loading panel";
    // Together with the second before it this makes 5.2 s, when the loading panel has given way to
    // the mission dialog.
    h.StepSeconds(4.2);
    ASSERT_NE(h.Find("Dialog Canvas/Objective Dialog"), nullptr);
    EXPECT_FALSE(hints()) << "under the mission dialog";
    ASSERT_TRUE(h.Press("Dialog Canvas/Objective Dialog/OK"));
    h.StepSeconds(0.6);
    ASSERT_TRUE(hints()) << "in play";
    ASSERT_NE(h.Find("Main Canvas/Tutorial/Walk Hint"), nullptr);

    Gameplay_Script_Handler::gsh->PauseGP();
    h.Step();
    EXPECT_FALSE(hints()) << "under the pause dialog";
    // The hint that was up before the pause has to return; the pause must not move the tutorial on
    // to its next step.
    Gameplay_Script_Handler::gsh->ResumeGP();
    h.Step();
    EXPECT_NE(h.Find("Main Canvas/Tutorial/Walk Hint"), nullptr) << "back as it was";

    Gameplay_Script_Handler::gsh->level_fail_dailoug(false);
    h.Step();
    EXPECT_FALSE(hints()) << "under the fail dialog";
}

TEST_F(DesktopPlay, TheMissionLinesPanelShowsOnlyWithALine) {
    // Level 0 is the tutorial and has no mission line, so its panel must be absent; level 1 must
    // show the panel with some text in it.
    for (int level : {0, 1}) {
        SCOPED_TRACE(level);
        Play(level);
        h.StepSeconds(5.2);
        ASSERT_TRUE(h.Press("Dialog Canvas/Objective Dialog/OK"));
        h.StepSeconds(0.6);
        const bool tutorial = LevelModel::instance->isTutorialLevel;
        EXPECT_EQ(tutorial, level == 0);
        EXPECT_EQ(h.Find("Main Canvas/HUD/Objective") != nullptr, !tutorial);
        if (!tutorial) EXPECT_FALSE(h.TextAt("Main Canvas/HUD/Objective/Line").empty());
    }
}

// Takes the tutorial from walking to drawing, once for each way of looking. The flag should is
// true while a step waits for its action and goes false as soon as the step has reacted; integer
// then moves on with some delay, from 1 for the look step through 2 to 3.
TEST_F(DesktopPlay, EachTutorialStepAdvancesOnMouseLookOrTheLookStickButNotOnAClick) {
    struct Case {
        const char* name;
        InputDevice device;
        // The mouse adds a movement that counts for one frame, while the stick is set to a
        // position that it keeps until it is set again.
        std::function<void(testing_support::Harness&)> look;  // one frame of it
    };
    const Case cases[] = {
        {"mouse", InputDevice::KeyboardMouse, [](testing_support::Harness& x) { x.input().AddAxis("Mouse X", 0.05f); }},
        {"look stick", InputDevice::Controller, [](testing_support::Harness& x) { x.SetAxis("Joystick Look X", 0.6f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::Harness& hh = h;
        Play(0);
        hh.input().SetLastDevice(c.device);
        StepChecking(5.2, "loading");
        SwipeManager* tutorial = SwipeManager::instance.get();
        ASSERT_NE(tutorial, nullptr);
        // The tutorial's mission dialog, when it has one up, is answered first.
        if (h.Find("Dialog Canvas/Objective Dialog")) {
            ASSERT_TRUE(h.Press("Dialog Canvas/Objective Dialog/OK"));
            StepChecking(0.6, "after the mission dialog");
        }
        // The locked cursor is the sign that no dialog is up and that input goes to the game.
        ASSERT_TRUE(Cursor::locked()) << "the tutorial is in play";

        // Walking with the keys is the first step's action.
        hh.SetAxis("Joystick Move Y", 1);
        // A single frame of walking is enough for the step to react.
        hh.Step();
        EXPECT_FALSE(tutorial->should);
        // Released at once, since the axis would otherwise keep the player walking through all the
        // steps that follow.
        hh.SetAxis("Joystick Move Y", 0);
        StepChecking(1.5, "walking");
        tutorial->EnableFiring();  // the marker is reached
        ASSERT_EQ(tutorial->integer, 1);
        ASSERT_NE(h.Find("Main Canvas/Tutorial/Swipe Hint"), nullptr);

        // A click shoots; it is not a look.
        hh.input().SetMouseButton(0, true);
        // A real left click raises both the raw mouse button and the Fire control, so both are set
        // here and both are let go after one frame.
        hh.Hold("Fire");
        hh.Step();
        hh.input().SetMouseButton(0, false);
        hh.Hold("Fire", false);
        // Two seconds give a delayed change of step time to show before the step is checked to be
        // still the same.
        StepChecking(2, "after a click");
        EXPECT_TRUE(tutorial->should);
        EXPECT_EQ(tutorial->integer, 1);
        EXPECT_NE(h.Find("Main Canvas/Tutorial/Swipe Hint"), nullptr);

        const float yaw = Yaw();
        // Forty small movements, as a real look would be; for the mouse they add up to 2 on the
        // axis.
        for (int i = 0; i < 40; ++i) {
            c.look(hh);
            hh.Step();
            ExpectHintsClear("looking");
        }
        // Lets the stick go, or the view would turn on through the checks below. For the mouse
        // case this changes nothing.
        hh.SetAxis("Joystick Look X", 0);
        EXPECT_NE(Yaw(), yaw) << "the view turned";
        EXPECT_FALSE(tutorial->should) << "the look step reacted";
        // The old hint takes a moment to leave, so the step number and the missing hint are
        // checked only after that.
        StepChecking(1.2, "look hint going");
        EXPECT_EQ(h.Find("Main Canvas/Tutorial/Swipe Hint"), nullptr);
        EXPECT_EQ(tutorial->integer, 2);
        StepChecking(1.2, "aim hint coming");
        EXPECT_EQ(tutorial->integer, 3);
        // The aim hint, or already the fire hint when a bandit stood under the crosshair.
        EXPECT_TRUE(h.Find("Main Canvas/Tutorial/Aim Hint") || h.Find("Main Canvas/Tutorial/Fire Hint"));

        // Drawing while the aim hint is still up: the hold hint comes, apart from it.
        hh.Hold("Fire");
        // Holding fire may bring a further hint beside the one still showing, and each of these
        // frames is checked for overlap.
        StepChecking(3, "drawing");
        hh.Hold("Fire", false);
        StepChecking(1, "after the shot");
    }
}

TEST_F(DesktopPlay, PointerMotionWhileTheMissionDialogIsUpLeavesTheViewAsItWas) {
    Play(1);
    h.StepSeconds(5.1);
    ASSERT_NE(h.Find("Dialog Canvas/Objective Dialog"), nullptr);
    // The pointer has to be free while the dialog is up, so that the player can reach its button.
    EXPECT_FALSE(Cursor::locked());
    const float yaw = Yaw(), pitch = player().pitch();
    // The pointer wanders to the OK button, down and to the right.
    for (int i = 0; i < 90; ++i) {
        // Over 90 frames this comes to 27 to the right and 36 down. It has to be dropped and not
        // saved up, or the view would swing round as soon as play begins.
        h.input().AddAxis("Mouse X", 0.3f);
        h.input().AddAxis("Mouse Y", -0.4f);
        h.Step();
    }
    ASSERT_TRUE(h.Press("Dialog Canvas/Objective Dialog/OK"));
    h.input().AddAxis("Mouse Y", -0.4f);  // the same frame as the click
    // A full second in play, so that any motion let through late would show in the view.
    h.StepSeconds(1);
    EXPECT_TRUE(Cursor::locked());
    EXPECT_NEAR(Yaw(), yaw, 1e-3f);
    EXPECT_NEAR(player().pitch(), pitch, 1e-3f) << "the view starts level";
    // The counterpart to the checks above: the same axis does turn the view in play, so the still
    // view was not due to dead input.
    h.input().AddAxis("Mouse X", 1);
    h.Step(2);
    EXPECT_GT(std::abs(Yaw() - yaw), 1) << "in play the mouse turns the view";
}

TEST_F(DesktopPlay, InvertedLookTurnsTheViewTheOtherWayForTheMouseAndTheStick) {
    struct Case {
        const char* name;
        std::function<void(testing_support::Harness&)> lookUp;
    };
    // A touch look pad feeds the same mouse axis as the mouse.
    const Case cases[] = {
        {"mouse or touch pad", [](testing_support::Harness& x) { x.input().AddAxis("Mouse Y", 0.2f); }},
        {"stick", [](testing_support::Harness& x) { x.input().SetAxis("Joystick Look Y", 1); }},
    };
    for (const Case& c : cases)
        for (bool inverted : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (inverted ? ", inverted" : ""));
            // Set before the level is loaded, so that it holds from the first frame of play.
            Input::SetInvertLook(inverted);
            Play(1);
            h.StepSeconds(5.1);
            ASSERT_TRUE(h.Press("Dialog Canvas/Objective Dialog/OK"));
            h.StepSeconds(1);
            const float pitch = player().pitch();
            for (int i = 0; i < 10; ++i) {
                // Given anew each frame because mouse movement counts for one frame only; ten
                // frames add up to 2 on the mouse axis.
                c.lookUp(h);
                h.Step();
            }
            // The stick keeps its position, so it is centred here before the next round loads its
            // level.
            h.input().SetAxis("Joystick Look Y", 0);
            const float turned = player().pitch() - pitch;
            // Needed beside the check of direction: with no turn at all, turned < 0 is false,
            // which is just what the inverted case expects.
            EXPECT_GT(std::abs(turned), 0.5f);
            EXPECT_EQ(turned < 0, !inverted) << "up looks up (pitch falls) unless inverted; turned " << turned;
        }
    // The setting is static and would otherwise turn the look around for later tests.
    Input::SetInvertLook(false);
}

// Follows one press through the dialog: it must not draw under the dialog, nor once play begins,
// nor shoot when it is let go. Only a press that starts in play may draw the bow.
TEST_F(DesktopPlay, APressBesideTheMissionDialogsButtonShootsNothing) {
    Play(0);
    h.StepSeconds(5.2);
    ASSERT_NE(h.Find("Dialog Canvas/Objective Dialog"), nullptr);
    fps::Weapon* bow = LevelModel::instance->currentWeapon;
    ASSERT_NE(bow, nullptr);
    // Taken before the press, so an arrow lost at any point up to the release shows as a
    // difference.
    const int arrows = bow->ammo;
    // The left button goes down beside OK and stays down while the dialog is answered.
    h.Hold("Fire");
    h.StepSeconds(0.5);
    EXPECT_FALSE(bow->drawing()) << "no draw under the dialog";
    EXPECT_EQ(h.Find("Main Canvas/Tutorial/Hold Hint"), nullptr) << "no hold hint either";
    ASSERT_TRUE(h.Press("Dialog Canvas/Objective Dialog/OK"));
    h.StepSeconds(1);
    EXPECT_FALSE(bow->drawing()) << "a button held from the dialog into play needs a new press";
    // Letting go is what looses an arrow, so the count is compared only after the release.
    h.Hold("Fire", false);
    h.Step();
    EXPECT_EQ(bow->ammo, arrows);
    h.Hold("Fire");
    h.StepSeconds(0.3);
    EXPECT_TRUE(bow->drawing()) << "a new press draws";
}

TEST_F(DesktopPlay, HealthIsShownAndFlashesWhenThePlayerIsHit) {
    Play(1);
    h.StepSeconds(5.1);
    ASSERT_TRUE(h.Press("Dialog Canvas/Objective Dialog/OK"));
    h.StepSeconds(0.6);
    EXPECT_EQ(h.TextAt("Main Canvas/HUD/Health/Value"), "100");
    ASSERT_NE(h.Find("Main Canvas/Hurt Flash"), nullptr);
    // The flash is present from the start with its image switched off, so the object being found
    // does not mean that it shows.
    EXPECT_FALSE(h.Find("Main Canvas/Hurt Flash")->GetComponent<Image>()->enabled());
    // 30 off the full 100 leaves the 70 that is expected on the display.
    player().ApplyDamage(30);
    h.Step();
    EXPECT_EQ(h.TextAt("Main Canvas/HUD/Health/Value"), "70");
    GameObject* flash = h.Find("Main Canvas/Hurt Flash");
    ASSERT_NE(flash, nullptr);
    EXPECT_TRUE(flash->GetComponent<Image>()->enabled());
    // Checked one step after the hit, before the flash has faded far.
    EXPECT_GT(flash->GetComponent<Image>()->color.a, 0.2f);
    h.StepRealSeconds(1);
    EXPECT_FALSE(flash->GetComponent<Image>()->enabled()) << "the flash is brief";
    EXPECT_EQ(h.TextAt("Main Canvas/HUD/Health/Value"), "70") << "the number stays";
}

// Both ways to a video, from the notice and from the fail dialog, must end in the same message
// when there is none to play.
TEST_F(DesktopPlay, VideoButtonsWithoutAVideoSaySo) {
    Play(1);
    h.StepSeconds(5.1);
    ASSERT_TRUE(h.Press("Dialog Canvas/Objective Dialog/OK"));
    h.StepSeconds(0.6);
    Gameplay_Script_Handler::gsh->OpenNoticeDialog("OUT OF ARROWS");
    h.Step();
    ASSERT_TRUE(h.Press("Dialog Canvas/Notice/Watch Video"));
    h.Step();
    ASSERT_NE(h.Find("Dialog Canvas/No Video"), nullptr);
    EXPECT_EQ(h.TextAt("Dialog Canvas/No Video/Text"), "NO VIDEO IS AVAILABLE RIGHT NOW.\nPLEASE TRY AGAIN LATER.");
    // Closes only the message; the notice beneath has to stay up, since nothing has been chosen on
    // it yet.
    ASSERT_TRUE(h.Press("Dialog Canvas/No Video/Ok"));
    h.Step();
    EXPECT_EQ(h.Find("Dialog Canvas/No Video"), nullptr);
    EXPECT_NE(h.Find("Dialog Canvas/Notice"), nullptr) << "the notice waits for the player's choice";

    // Brings up the fail dialog directly, without playing the level to a loss, to reach its revive
    // button.
    Gameplay_Script_Handler::gsh->level_fail_dailoug(false);
    h.Step();
    ASSERT_TRUE(h.Press("Dialog Canvas/Level Failed/Revive"));
    h.Step();
    EXPECT_NE(h.Find("Dialog Canvas/No Video"), nullptr);
}

}  // namespace
