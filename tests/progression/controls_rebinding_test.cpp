// Rebinding from the settings screen on the real menu, with the SDL devices fed synthetic events:
// a slot pressed listens for the next press, which then drives the action; the change survives a
// restart, RESET brings back content/input.json's bindings, and a bad entry in the player's file
// is named and left out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/controls.h"
#include "platform/engine/settings.h"
#include "runtime/core/log.h"
#include "runtime/core/settings_file.h"
#include "runtime/sdl/input_devices.h"
#include "tests/progression/menu_fixture.h"
#include "tests/support/content_file.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/sdl_events.h"

using namespace engine;
using namespace quiver;
namespace fs = std::filesystem;
using testing_support::ContentFile;
using testing_support::Key;
using testing_support::PadButton;

namespace {

// Ends in a slash so that a row and slot can be appended. Rows are named after the label on
// screen, spaces included, as in "WALK FORWARD/Pad0".
constexpr const char* kPage = "MenuCanvas/Settings/Box/Controls/";
// Used for press and release alike, so that both come from one controller.
constexpr SDL_JoystickID kPad = 3;


// Every test has a settings file of its own in a scratch directory. Because the file outlives a
// single run of the game, a test can change a binding, start again with Restart and see what was
// read back.
class ControlsRebinding : public menu_tests::MenuFixture {
protected:
    void SetUp() override {
        dir = testing_support::ScratchDirectory("rebinding");
        Restart();
    }
    // Devices and game go first, then the file object that the global settings pointer refers to.
    // The directory is removed last, when none of them is left to use it.
    void TearDown() override {
        devices.reset();
        h.reset();
        file.reset();
        fs::remove_all(dir);
    }
    // A new run of the game: the settings read again from disk, the devices on the shipped
    // bindings, the menu open on the settings' controls page.
    void Restart() {
        // The old run has to be gone before emplace, which destroys the previous SettingsFile
        // while settings still points at it.
        devices.reset();
        h.reset();
        file.emplace(dir / "settings.json");
        // Set before Boot, so that the game starts on this test's file.
        settings = &*file;
        Boot();
        InputBindings defaults;
        std::string error;
        ASSERT_TRUE(InputBindings::Load(ContentFile("input.json"), defaults, error)) << error;
        // The devices are given the shipped bindings only. Whatever else the page shows after a
        // restart must therefore have come from the settings file.
        devices = std::make_unique<SdlInputDevices>(std::move(defaults));
        OpenMenu();
        ASSERT_TRUE(Press("MenuCanvas/Header/Settings"));
        ASSERT_TRUE(Press("MenuCanvas/Settings/Box/ControlsTab"));
    }
    std::string Slot(const std::string& action, const char* slot) { return Text(kPage + action + "/" + slot + "/Label"); }
    bool PressSlot(const std::string& action, const char* slot) { return Press(kPage + action + "/" + slot); }
    // The text sits under the InvertLook row, although it speaks of whichever action was rebound
    // last.
    std::string Notice() { return Text(std::string(kPage) + "InvertLook/Notice"); }
    // A key pressed and let go, a frame each.
    void Tap(SDL_Scancode code) {
        devices->HandleEvent(Key(code, true));
        h->Step();
        devices->HandleEvent(Key(code, false));
        h->Step();
    }
    // Held for a frame: what it drives then.
    template <class F>
    void WhileHeld(SDL_Scancode code, F check) {
        devices->HandleEvent(Key(code, true));
        h->Step();
        // Runs after a step has taken in the press and before the release is sent. The release
        // gets a step too, so the next call starts with the key up.
        check();
        devices->HandleEvent(Key(code, false));
        h->Step();
    }
    // Opens the file afresh, so it sees what has reached the disk and not what the running game
    // holds in memory. The value is copied out because onDisk, which owns it, ends with this
    // function. An absent member gives nullopt.
    std::optional<nlohmann::json> Stored(const char* member) {
        SettingsFile onDisk(dir / "settings.json");
        const nlohmann::json* v = onDisk.Find(member);
        return v ? std::optional<nlohmann::json>(*v) : std::nullopt;
    }

    fs::path dir;
    std::optional<SettingsFile> file;
    std::unique_ptr<SdlInputDevices> devices;
};

TEST_F(ControlsRebinding, EachActionListsItsBindingsPerDevice) {
    struct Case {
        const char* action;
        const char *key0, *key1, *pad0, *pad1;
    };
    // Slots are filled from the left, and "-" stands for an empty one.
    const Case cases[] = {
        {"SHOOT", "LEFT MOUSE BUTTON", "LEFT CTRL", "RIGHT TRIGGER", "A"},
        {"ZOOM", "RIGHT MOUSE BUTTON", "-", "LEFT TRIGGER", "-"},
        {"WALK FORWARD", "W", "UP", "LEFT STICK", "-"},
        {"SPRINT", "LEFT SHIFT", "-", "LEFT STICK BUTTON", "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        EXPECT_EQ(Slot(c.action, "Key0"), c.key0);
        EXPECT_EQ(Slot(c.action, "Key1"), c.key1);
        EXPECT_EQ(Slot(c.action, "Pad0"), c.pad0);
        EXPECT_EQ(Slot(c.action, "Pad1"), c.pad1);
    }
    EXPECT_FALSE(h->Find(std::string(kPage) + "WALK FORWARD/Pad0")->GetComponent<Button>()->interactable) << "a stick is not rebound";
}

TEST_F(ControlsRebinding, AKeyPressedForASlotTakesItsPlaceAndFiresTheAction) {
    // Pressing a slot only starts the listening; the binding changes with the next suitable press,
    // and until then the label shows a prompt.
    ASSERT_TRUE(PressSlot("SHOOT", "Key1"));
    EXPECT_EQ(Slot("SHOOT", "Key1"), "PRESS A KEY");
    WhileHeld(SDL_SCANCODE_F, [this] { EXPECT_FALSE(Input::GetButton("Fire1")) << "the press that is captured drives nothing"; });
    EXPECT_EQ(Slot("SHOOT", "Key1"), "F");
    EXPECT_EQ(Slot("SHOOT", "Key0"), "LEFT MOUSE BUTTON");
    // One row stands for two button names, Fire and Fire1, so the new key has to reach both.
    WhileHeld(SDL_SCANCODE_F, [] {
        EXPECT_TRUE(Input::GetButton("Fire")) << "the level's shot";
        EXPECT_TRUE(Input::GetButton("Fire1")) << "the duel's shot";
    });
    WhileHeld(SDL_SCANCODE_LCTRL, [] { EXPECT_FALSE(Input::GetButton("Fire1")) << "the key it replaced"; });
    EXPECT_EQ(Input::ControlName("Fire1", InputDevice::KeyboardMouse), "LEFT MOUSE BUTTON") << "hints name the first binding";
    // The change is on disk already, with the page still open and the game running.
    ASSERT_TRUE(Stored("controls"));
    // Each binding in the list is an object such as {"key": "F"}, which the double braces below
    // build for the comparison. The file spells keys as "Left Ctrl", while the screen shows them
    // in capitals.
    const nlohmann::json fire1 = (*Stored("controls"))["buttons"]["Fire1"];
    EXPECT_NE(std::find(fire1.begin(), fire1.end(), nlohmann::json{{"key", "F"}}), fire1.end()) << fire1.dump();
    EXPECT_EQ(std::find(fire1.begin(), fire1.end(), nlohmann::json{{"key", "Left Ctrl"}}), fire1.end()) << fire1.dump();

    // A controller button for a controller slot.
    ASSERT_TRUE(PressSlot("ZOOM", "Pad1"));
    devices->HandleEvent(Key(SDL_SCANCODE_G, true));  // not a controller's: still listening
    h->Step();
    EXPECT_EQ(Slot("ZOOM", "Pad1"), "PRESS A BUTTON");
    devices->HandleEvent(PadButton(kPad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true));
    h->Step();
    devices->HandleEvent(PadButton(kPad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false));
    h->Step();
    EXPECT_EQ(Slot("ZOOM", "Pad1"), "RIGHT BUMPER");
    // The first press was used up by the capture, so a second one is needed to see the button
    // drive the action.
    devices->HandleEvent(PadButton(kPad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true));
    h->Step();
    EXPECT_TRUE(Input::GetButton("Zoom"));
}

TEST_F(ControlsRebinding, AKeyAnotherActionHadIsTakenFromItAndTheScreenSaysSo) {
    ASSERT_TRUE(PressSlot("ZOOM", "Key0"));
    Tap(SDL_SCANCODE_W);
    EXPECT_EQ(Slot("ZOOM", "Key0"), "W");
    EXPECT_EQ(Notice(), "W TAKEN FROM WALK FORWARD");
    // The row closes the gap: it held W and UP, and with W gone UP moves into the first slot and
    // the second is empty.
    EXPECT_EQ(Slot("WALK FORWARD", "Key0"), "UP");
    EXPECT_EQ(Slot("WALK FORWARD", "Key1"), "-");
    WhileHeld(SDL_SCANCODE_W, [] {
        EXPECT_TRUE(Input::GetButton("Zoom"));
        EXPECT_FALSE(Input::GetButton("Forward"));
        EXPECT_EQ(Input::GetAxisRaw("Joystick Move Y"), 0) << "the walk axis lost it too";
    });
    // The emptied slot takes a new key beside the one left.
    ASSERT_TRUE(PressSlot("WALK FORWARD", "Key1"));
    Tap(SDL_SCANCODE_I);
    WhileHeld(SDL_SCANCODE_I, [] {
        EXPECT_TRUE(Input::GetButton("Forward"));
        // The key drives the axis as well as the button, with 1 as full forward, so a rebinding
        // has to change both.
        EXPECT_EQ(Input::GetAxisRaw("Joystick Move Y"), 1);
    });
    EXPECT_EQ(Notice(), "");
}

TEST_F(ControlsRebinding, EscapeGivesUpListeningAndIsTheBackKeyOtherwise) {
    ASSERT_TRUE(PressSlot("SPRINT", "Key0"));
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(Slot("SPRINT", "Key0"), "LEFT SHIFT") << "kept as it was";
    EXPECT_TRUE(Shown("MenuCanvas/Settings")) << "the Escape that gave up listening closes nothing";
    // Giving up writes nothing at all, not even the unchanged bindings.
    EXPECT_FALSE(Stored("controls"));
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(Shown("MenuCanvas/Settings")) << "the next Escape is the back key";
}

TEST_F(ControlsRebinding, ResetBringsBackTheShippedBindingsAndARestartReadsChangesBack) {
    ASSERT_TRUE(PressSlot("SHOOT", "Key1"));
    Tap(SDL_SCANCODE_F);
    ASSERT_TRUE(PressSlot("WALK LEFT", "Key0"));
    Tap(SDL_SCANCODE_J);
    // Two changes are made, one to a button and one to a key that also drives an axis, before the
    // run is ended and a new one reads them back.
    ASSERT_TRUE(Press("MenuCanvas/Settings/Box/Close"));
    Quit();

    Restart();
    EXPECT_EQ(Slot("SHOOT", "Key1"), "F");
    EXPECT_EQ(Slot("WALK LEFT", "Key0"), "J");
    // Left is the negative end of the axis, so J has to give -1 here just as A did before.
    WhileHeld(SDL_SCANCODE_J, [] { EXPECT_EQ(Input::GetAxisRaw("Joystick Move X"), -1); });
    WhileHeld(SDL_SCANCODE_F, [] { EXPECT_TRUE(Input::GetButton("Fire1")); });

    ASSERT_TRUE(Press(std::string(kPage) + "Reset"));
    EXPECT_EQ(Slot("SHOOT", "Key1"), "LEFT CTRL");
    EXPECT_EQ(Slot("WALK LEFT", "Key0"), "A");
    WhileHeld(SDL_SCANCODE_F, [] { EXPECT_FALSE(Input::GetButton("Fire1")); });
    WhileHeld(SDL_SCANCODE_A, [] { EXPECT_TRUE(Input::GetButton("Left")); });
    // Reset removes the member instead of storing a copy of the shipped bindings, so later runs
    // follow input.json again.
    EXPECT_FALSE(Stored("controls")) << "nothing of the player's is left";
}

TEST_F(ControlsRebinding, ABadEntryIsNamedAndLeftOutWithTheRestKept) {
    // The first run ends before the file is edited, so the two do not work on it at the same time.
    // The block then closes the editing object before Restart reads the file.
    devices.reset();
    Quit();
    {
        SettingsFile f(dir / "settings.json");
        // One entry of each sort: a key that does not exist, a valid one, and an action the game
        // does not have. Each is judged by itself.
        f.Set("controls", nlohmann::json::parse(R"({"buttons": {"Fire1": [{"key": "No Such Key"}], "Zoom": [{"key": "Z"}],
                                                     "Teleport": [{"key": "T"}]}})"));
        f.Set("musicVolume", 0.4);
    }
    std::vector<std::string> lines;
    // Installed before Restart, because the complaints are logged while the new run reads its
    // settings.
    Log::SetSink([&lines](LogLevel, std::string_view l) { lines.emplace_back(l); });
    Restart();
    // The sink holds a reference to the local lines, so it must be taken out before this test
    // returns.
    Log::SetSink({});
    auto logged = [&lines](const std::string& part) {
        for (const std::string& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    };
    // The message gives the path down to the list index, so a player can find the entry in the
    // file.
    EXPECT_TRUE(logged("settings.json member \"controls\": $.buttons.Fire1[0].key: expected a key name")) << testing::PrintToString(lines);
    EXPECT_TRUE(logged("$.buttons.Teleport: no such name in the game's bindings"));
    // The player's list takes the place of the shipped one, so Z stands where the right mouse
    // button was.
    EXPECT_EQ(Slot("ZOOM", "Key0"), "Z") << "the good entry applies";
    EXPECT_EQ(Slot("SHOOT", "Key1"), "LEFT CTRL") << "the bad one leaves the shipped binding";
    EXPECT_FLOAT_EQ(sound().playerMusicVolume(), 0.4f) << "nothing else in the file is lost";
}

}  // namespace
