/*
 * Checks how JSON text becomes lists of axis, button and key bindings. One test loads the game's
 * own input.json and looks up the names the game needs. Another feeds malformed texts to Parse and
 * compares the messages, while also checking that a failure leaves the caller's bindings alone.
 * The last parses a small valid text and reads back the SDL codes and options. Load and Parse both
 * return false on failure and put the reason in the error string.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <SDL.h>

#include "runtime/sdl/input_bindings.h"
#include "tests/support/content_file.h"

using namespace engine;
using testing_support::ContentFile;

namespace {

TEST(InputBindings, ShippedFileBindsEveryNameTheGameReads) {
    InputBindings b;
    std::string error;
    ASSERT_TRUE(InputBindings::Load(ContentFile("input.json"), b, error)) << error;
    // Bindings are kept in lists, not maps, so a name is found by walking the list. The match is
    // exact, including case and spaces.
    auto hasAxis = [&](const std::string& n) { return std::any_of(b.axes.begin(), b.axes.end(), [&](auto& a) { return a.name == n; }); };
    auto hasButton = [&](const std::string& n) {
        return std::any_of(b.buttons.begin(), b.buttons.end(), [&](auto& x) { return x.name == n; });
    };
    // When a name is renamed or dropped in input.json, the failing line prints it. A new name read
    // by the game has to be added to these lists by hand to be covered.
    for (const char* axis : {"Mouse X", "Mouse Y", "Mouse Scroll Wheel", "Joystick Move X", "Joystick Move Y", "Joystick Look X",
                             "Joystick Look Y", "Xbox R Trigger", "Xbox Dpad X", "Xbox Dpad Y"})
        EXPECT_TRUE(hasAxis(axis)) << axis;
    for (const char* button :
         {"Fire", "Fire1", "Left", "Right", "Forward", "Back", "Reload", "Fire Mode", "Jump", "Crouch", "Prone", "Sprint",
          "Lean Left", "Lean Right", "Use", "Toggle Camera", "Throw Grenade", "Melee Attack", "Toggle Flashlight",
          "Holster Weapon", "Drop Weapon", "Bullet Time", "Toggle Deadzone Aiming", "Help", "Main Menu", "Pause",
          "Select Next Weapon", "Select Previous Weapon", "Select Next Grenade", "Select Weapon 0", "Select Weapon 1",
          "Select Weapon 2", "Select Weapon 3", "Select Weapon 4", "Select Weapon 5", "Select Weapon 6", "Select Weapon 7",
          "Select Weapon 8", "Select Weapon 9"})
        EXPECT_TRUE(hasButton(button)) << button;
    // Entries under "keys" are stored by KeyCode, unlike axes and buttons, which are found by
    // their text name.
    EXPECT_TRUE(std::any_of(b.keys.begin(), b.keys.end(), [](auto& k) { return k.key == KeyCode::Escape; }));
    const auto mouseX = std::find_if(b.axes.begin(), b.axes.end(), [](auto& a) { return a.name == "Mouse X"; });
    // `motion` marks an axis fed by the mouse, whose bindings add up movement; axes made of keys
    // or controller sticks have it false, as the last test shows.
    EXPECT_TRUE(mouseX->motion);
}

TEST(InputBindings, BrokenFilesNameTheFileThePathAndWhatWasExpected) {
    // A valid "keys" section shared by the cases, so that the fault under test is the one reported
    // and not a missing section.
    const std::string keys = R"("keys": {"Escape": [{"key": "Escape"}]})";
    struct Case {
        std::string json, error;
    };
    // Messages give the file name, then a path from the root `$`. Simple names follow a dot, as in
    // $.buttons.Fire, while names with spaces are quoted in brackets, as in $.buttons["Lean
    // Left"], and list entries count from 0. Some expected texts stop early, such as the one for
    // broken JSON, where the rest of the message is left open.
    const Case cases[] = {
        {R"({"axes": )", "in.json: not valid JSON (line 1"},
        {"[1, 2]", "in.json: $: expected an object with axes, buttons and keys, got an array of 2 entries"},
        {R"({"axes": {}, "buttons": {}})", "in.json: $.keys: expected a value (the field is missing)"},
        {R"({"axes": [], "buttons": {}, )" + keys + "}", "in.json: $.axes: expected an object of names to lists of bindings, got an array of 0 entries"},
        {R"({"axes": {}, "buttons": {"Fire": []}, )" + keys + "}", "in.json: $.buttons.Fire: expected a non-empty array of bindings, got an array of 0 entries"},
        {R"({"axes": {}, "buttons": {"Lean Left": [{"key": "Qq"}]}, )" + keys + "}",
         "in.json: $.buttons[\"Lean Left\"][0].key: expected a key name such as \"W\", \"Left\" or \"Left Shift\", got \"Qq\""},
        {R"({"axes": {}, "buttons": {"Fire": [{"key": 7}]}, )" + keys + "}", "in.json: $.buttons.Fire[0].key: expected a text, got the number 7"},
        {R"({"axes": {}, "buttons": {"Fire": [{"key": "W", "mouseButton": "left"}]}, )" + keys + "}",
         "in.json: $.buttons.Fire[0]: expected exactly one of key, mouseButton, controllerButton or controllerAxis, got 2"},
        {R"({"axes": {}, "buttons": {"Fire": [{"controllerAxis": "righttrigger", "treshold": 0.5}]}, )" + keys + "}",
         "in.json: $.buttons.Fire[0].treshold: unknown field (expected one of: key, mouseButton, controllerButton, controllerAxis, threshold)"},
        {R"({"axes": {}, "buttons": {"Use": [{"controllerButton": "triangle"}]}, )" + keys + "}",
         "in.json: $.buttons.Use[0].controllerButton: expected a controller button such as"},
        {R"({"axes": {"Joystick Look X": [{"controllerAxis": "rx"}]}, "buttons": {}, )" + keys + "}",
         "in.json: $.axes[\"Joystick Look X\"][0].controllerAxis: expected one of leftx, lefty, rightx, righty, lefttrigger, righttrigger, got \"rx\""},
        {R"({"axes": {"Joystick Look X": [{"controllerAxis": "rightx", "deadzone": "big"}]}, "buttons": {}, )" + keys + "}",
         "in.json: $.axes[\"Joystick Look X\"][0].deadzone: expected a number, got the text \"big\""},
        {R"({"axes": {"Xbox Dpad X": [{"negative": [{"controllerButton": "dpleft"}]}]}, "buttons": {}, )" + keys + "}",
         "in.json: $.axes[\"Xbox Dpad X\"][0].positive: expected a value (the field is missing)"},
        {R"({"axes": {"Mouse X": [{"mouse": "x"}, {"controllerAxis": "rightx"}]}, "buttons": {}, )" + keys + "}",
         "in.json: $.axes[\"Mouse X\"]: mouse bindings add up motion and cannot share an axis with keys or controller axes"},
        {R"({"axes": {"Mouse X": [{"mouse": "z"}]}, "buttons": {}, )" + keys + "}",
         "in.json: $.axes[\"Mouse X\"][0].mouse: expected one of \"x\", \"y\", \"wheel\", got the text \"z\""},
        {R"({"axes": {}, "buttons": {}, "keys": {"Esc": [{"key": "Escape"}]}})",
         "in.json: $.keys.Esc: unknown key (expected one of: Escape, Space, Return, Tab, Backspace, F11, Alpha1, Alpha2, Alpha3)"},
        {R"({"axes": {}, "buttons": {}, "extra": 1, )" + keys + "}", "in.json: $.extra: unknown field (expected one of: axes, buttons, keys)"},
    };
    for (const Case& c : cases) {
        InputBindings b;
        // A marker entry: if Parse cleared or filled the bindings before finding the fault, the
        // count of 1 below would change.
        b.buttons.push_back({"Kept", {}});
        std::string error;
        EXPECT_FALSE(InputBindings::Parse(c.json, "in.json", b, error)) << c.json;
        // Compares just the beginning, as long as the expected text. A message shorter than that
        // fails too, because substr then returns all of it.
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.json;
        ASSERT_EQ(b.buttons.size(), 1u) << "a failed load leaves the bindings as they were";
    }
    std::string error;
    InputBindings b;
    // A file that cannot be opened is reported with the path as given and no `$` path, since there
    // is no JSON to point into.
    EXPECT_FALSE(InputBindings::Load("/nonexistent/input.json", b, error));
    EXPECT_EQ(error, "/nonexistent/input.json: cannot be read");
}

TEST(InputBindings, ResolvesNamesAndOptions) {
    // The text mixes the kinds of binding: a pair of keys, a controller axis used as an axis, a
    // mouse axis, and a controller axis that acts as a button past its threshold.
    const char* json = R"({
        "axes": {"Joystick Move Y": [{"negative": [{"key": "S"}], "positive": [{"key": "W"}]},
                                     {"controllerAxis": "lefty", "invert": true, "deadzone": 0.1}],
                 "Mouse Y": [{"mouse": "y", "scale": 0.25}]},
        "buttons": {"Sprint": [{"key": "Left Shift"}, {"controllerAxis": "lefttrigger", "threshold": 0.3}]},
        "keys": {"Escape": [{"controllerButton": "back"}]}})";
    InputBindings b;
    std::string error;
    ASSERT_TRUE(InputBindings::Parse(json, "in.json", b, error)) << error;
    ASSERT_EQ(b.axes.size(), 2u);
    // The axis is picked by name because the order of axes in the list is not something to rely
    // on; the bindings inside one axis are expected in file order.
    const auto& move = b.axes[0].name == "Joystick Move Y" ? b.axes[0] : b.axes[1];
    ASSERT_EQ(move.bindings.size(), 2u);
    // `code` holds an SDL scancode for a key and an SDL controller button for a controller
    // binding, so its meaning depends on the kind of binding. "W" and "Left Shift" become
    // scancodes, and "back" below becomes a controller button.
    EXPECT_EQ(move.bindings[0].positive[0].code, SDL_SCANCODE_W);
    EXPECT_EQ(move.bindings[1].axis, SDL_CONTROLLER_AXIS_LEFTY);
    EXPECT_TRUE(move.bindings[1].invert);
    EXPECT_FLOAT_EQ(move.bindings[1].deadzone, 0.1f);
    EXPECT_FALSE(move.motion);
    ASSERT_EQ(b.buttons.size(), 1u);
    EXPECT_EQ(b.buttons[0].bindings[0].code, SDL_SCANCODE_LSHIFT);
    // The trigger comes second in the file's list for Sprint, after the key, and carries its own
    // threshold of 0.3.
    EXPECT_EQ(b.buttons[0].bindings[1].kind, ButtonBinding::Kind::ControllerAxis);
    EXPECT_FLOAT_EQ(b.buttons[0].bindings[1].threshold, 0.3f);
    EXPECT_EQ(b.keys[0].bindings[0].code, SDL_CONTROLLER_BUTTON_BACK);
}

}  // namespace
