#pragma once
// Which keys, mouse buttons and controller inputs drive which named axes, buttons and keys, as
// content/input.json has them. Names of keys, buttons and controller inputs are SDL's own ("W",
// "Left Shift", "a", "dpleft", "righttrigger") and are resolved once, at load.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/controls.h"
#include "platform/engine/input.h"

namespace engine {

// Something that is held or not.
struct ButtonBinding {
    enum class Kind { Key, MouseButton, ControllerButton, ControllerAxis };
    Kind kind = Kind::Key;
    int code = 0;            // SDL_Scancode, SDL mouse button (SDL_BUTTON_LEFT ...), SDL_GameControllerButton or SDL_GameControllerAxis
    float threshold = 0.5f;  // ControllerAxis: held at or beyond it (a negative threshold: at or below it)
};

// Something that drives an axis.
struct AxisBinding {
    enum class Kind { Buttons, ControllerAxis, Mouse };
    enum class MouseAxis { X, Y, Wheel };
    Kind kind = Kind::Buttons;
    std::vector<ButtonBinding> negative, positive;  // Buttons: -1 or +1 while one side is held, 0 for neither or both
    int axis = 0;                                   // ControllerAxis: SDL_GameControllerAxis, read as -1..1 (triggers 0..1)
    bool invert = false;                            // ControllerAxis: SDL's sticks read positive downwards
    float deadzone = 0;                             // ControllerAxis: smaller magnitudes read 0
    MouseAxis mouse = MouseAxis::X;                 // Mouse: motion (right and up positive) or wheel (away positive)
    float scale = 1;                                // Mouse: axis units per pixel of motion or wheel notch
};

struct InputBindings {
    struct Axis {
        std::string name;
        std::vector<AxisBinding> bindings;
        bool motion = false;  // driven by the mouse: deltas that add up over a frame
    };
    struct Button {
        std::string name;
        std::vector<ButtonBinding> bindings;
    };
    struct Key {
        KeyCode key;
        std::vector<ButtonBinding> bindings;
    };
    std::vector<Axis> axes;
    std::vector<Button> buttons;
    std::vector<Key> keys;

    // Reads and checks a bindings file. On any problem returns false and puts one line naming the
    // file, the JSON path and what was expected into `error`.
    static bool Load(const std::string& path, InputBindings& out, std::string& error);
    static bool Parse(std::string_view json, std::string_view fileName, InputBindings& out, std::string& error);

    // The player's changes over these bindings, {"buttons": {name: [...]}, "axes": {name: [...]}}:
    // each list, in the file's form, replaces that name's list (an empty list unbinds it). A list
    // that does not read, or a name these bindings lack, is left out with one line in `errors`
    // naming `fileName`, its JSON path and what was expected; the rest applies.
    void ApplyOverrides(std::string_view json, std::string_view fileName, std::vector<std::string>& errors);
    // The lists that differ from `defaults`, in that form (an empty object when none do).
    nlohmann::json OverridesOver(const InputBindings& defaults) const;
};

// A binding list in the file's form.
nlohmann::json ToJson(const std::vector<ButtonBinding>& list);
nlohmann::json ToJson(const std::vector<AxisBinding>& list);

// The control a binding names (see engine::Control), and the binding an id names (a trigger is
// held from half way); false for an id that names nothing.
Control ControlOf(const ButtonBinding& b);
bool BindingOfId(std::string_view id, ButtonBinding& out);

const char* KeyCodeName(KeyCode key);

// What a player calls a bound control ("W", "LEFT MOUSE BUTTON", "RIGHT TRIGGER", "LEFT STICK"),
// and the kind of device it is on.
std::string ControlText(const ButtonBinding& b);
std::string ControlText(const AxisBinding& b, int side);  // side: +1, -1, or 0 for the whole axis
InputDevice DeviceOf(const ButtonBinding& b);
InputDevice DeviceOf(const AxisBinding& b);

}  // namespace engine
