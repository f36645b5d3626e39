#include "runtime/sdl/input_bindings.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "platform/engine/json_content.h"

namespace engine {
namespace {

constexpr KeyCode kAllKeys[] = {KeyCode::Escape, KeyCode::Space,  KeyCode::Return, KeyCode::Tab,   KeyCode::Backspace,
                                KeyCode::F11,    KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3};

int ControllerAxis(const JsonValue& v) {
    const std::string name = v.Text();
    const SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(name.c_str());
    if (a == SDL_CONTROLLER_AXIS_INVALID || name.empty() || name[0] == '+' || name[0] == '-')
        v.Fail("expected one of leftx, lefty, rightx, righty, lefttrigger, righttrigger, got \"" + name + "\"");
    return a;
}

ButtonBinding Button(const JsonValue& v) {
    if (!v.IsObject()) v.Expected("a binding object such as {\"key\": \"W\"}");
    v.OnlyFields({"key", "mouseButton", "controllerButton", "controllerAxis", "threshold"});
    int kinds = 0;
    for (const char* k : {"key", "mouseButton", "controllerButton", "controllerAxis"}) kinds += v.Has(k) ? 1 : 0;
    if (kinds != 1) v.Fail("expected exactly one of key, mouseButton, controllerButton or controllerAxis, got " + std::to_string(kinds));
    ButtonBinding out;
    if (v.Has("key")) {
        const std::string name = v["key"].Text();
        const SDL_Scancode code = SDL_GetScancodeFromName(name.c_str());
        if (code == SDL_SCANCODE_UNKNOWN)
            v["key"].Fail("expected a key name such as \"W\", \"Left\" or \"Left Shift\", got \"" + name + "\"");
        out.kind = ButtonBinding::Kind::Key;
        out.code = code;
    } else if (v.Has("mouseButton")) {
        out.kind = ButtonBinding::Kind::MouseButton;
        out.code = v["mouseButton"].Choice<int>({{"left", SDL_BUTTON_LEFT},
                                                 {"middle", SDL_BUTTON_MIDDLE},
                                                 {"right", SDL_BUTTON_RIGHT},
                                                 {"x1", SDL_BUTTON_X1},
                                                 {"x2", SDL_BUTTON_X2}});
    } else if (v.Has("controllerButton")) {
        const std::string name = v["controllerButton"].Text();
        const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(name.c_str());
        if (b == SDL_CONTROLLER_BUTTON_INVALID)
            v["controllerButton"].Fail("expected a controller button such as \"a\", \"back\", \"start\" or \"dpleft\", got \"" + name +
                                       "\"");
        out.kind = ButtonBinding::Kind::ControllerButton;
        out.code = b;
    } else {
        out.code = ControllerAxis(v["controllerAxis"]);
        out.kind = ButtonBinding::Kind::ControllerAxis;
    }
    if (v.Has("threshold")) {
        const JsonValue t = v["threshold"];
        if (out.kind != ButtonBinding::Kind::ControllerAxis) t.Fail("a threshold belongs only to a controllerAxis binding");
        out.threshold = t.Float();
        if (out.threshold == 0 || out.threshold < -1 || out.threshold > 1) t.Expected("a number in -1..1 other than 0");
    }
    return out;
}

std::vector<ButtonBinding> ButtonList(const JsonValue& v) {
    if (!v.IsArray() || v.size() == 0) v.Expected("a non-empty array of bindings");
    std::vector<ButtonBinding> out;
    for (const JsonValue& b : v.Items()) out.push_back(Button(b));
    return out;
}

AxisBinding Axis(const JsonValue& v) {
    if (!v.IsObject()) v.Expected("an axis binding object");
    AxisBinding out;
    if (v.Has("mouse")) {
        v.OnlyFields({"mouse", "scale"});
        out.kind = AxisBinding::Kind::Mouse;
        out.mouse = v["mouse"].Choice<AxisBinding::MouseAxis>(
            {{"x", AxisBinding::MouseAxis::X}, {"y", AxisBinding::MouseAxis::Y}, {"wheel", AxisBinding::MouseAxis::Wheel}});
        if (v.Has("scale")) out.scale = v["scale"].Float();
        return out;
    }
    if (v.Has("controllerAxis")) {
        v.OnlyFields({"controllerAxis", "invert", "deadzone"});
        out.kind = AxisBinding::Kind::ControllerAxis;
        out.axis = ControllerAxis(v["controllerAxis"]);
        if (v.Has("invert")) out.invert = v["invert"].Bool();
        if (v.Has("deadzone")) {
            out.deadzone = v["deadzone"].Float();
            if (out.deadzone < 0 || out.deadzone >= 1) v["deadzone"].Expected("a number in 0..1 (1 excluded)");
        }
        return out;
    }
    if (v.Has("negative") || v.Has("positive")) {
        v.OnlyFields({"negative", "positive"});
        out.kind = AxisBinding::Kind::Buttons;
        out.negative = ButtonList(v["negative"]);
        out.positive = ButtonList(v["positive"]);
        return out;
    }
    v.Fail("expected one of mouse, controllerAxis, or negative and positive");
}

// The first problem found is the one reported.
InputBindings Document(const JsonValue& doc) {
    if (!doc.IsObject()) doc.Expected("an object with axes, buttons and keys");
    doc.OnlyFields({"axes", "buttons", "keys"});
    for (const char* section : {"axes", "buttons", "keys"})
        if (!doc[section].IsObject()) doc[section].Expected("an object of names to lists of bindings");
    InputBindings out;
    for (const auto& [name, list] : doc["axes"].Members()) {
        if (!list.IsArray() || list.size() == 0) list.Expected("a non-empty array of bindings");
        InputBindings::Axis axis{name, {}, false};
        for (const JsonValue& b : list.Items()) axis.bindings.push_back(Axis(b));
        // Mouse motion adds up over a frame; a held key or a stick position does not, so the
        // two cannot drive one axis.
        const auto mouse = std::count_if(axis.bindings.begin(), axis.bindings.end(),
                                         [](const AxisBinding& b) { return b.kind == AxisBinding::Kind::Mouse; });
        if (mouse > 0 && static_cast<size_t>(mouse) != axis.bindings.size())
            list.Fail("mouse bindings add up motion and cannot share an axis with keys or controller axes");
        axis.motion = mouse > 0;
        out.axes.push_back(std::move(axis));
    }
    for (const auto& [name, list] : doc["buttons"].Members()) out.buttons.push_back({name, ButtonList(list)});
    for (const auto& [name, list] : doc["keys"].Members()) {
        auto key = std::find_if(std::begin(kAllKeys), std::end(kAllKeys), [&](KeyCode k) { return name == KeyCodeName(k); });
        if (key == std::end(kAllKeys)) {
            std::string known;
            for (KeyCode k : kAllKeys) known += std::string(known.empty() ? "" : ", ") + KeyCodeName(k);
            list.Fail("unknown key (expected one of: " + known + ")");
        }
        out.keys.push_back({*key, ButtonList(list)});
    }
    return out;
}
}  // namespace

const char* KeyCodeName(KeyCode key) {
    switch (key) {
        case KeyCode::Escape: return "Escape";
        case KeyCode::Space: return "Space";
        case KeyCode::Return: return "Return";
        case KeyCode::Tab: return "Tab";
        case KeyCode::Backspace: return "Backspace";
        case KeyCode::F11: return "F11";
        case KeyCode::Alpha1: return "Alpha1";
        case KeyCode::Alpha2: return "Alpha2";
        case KeyCode::Alpha3: return "Alpha3";
        case KeyCode::Count: break;
    }
    return "?";
}

namespace {
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
const char* StickName(int axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
        case SDL_CONTROLLER_AXIS_LEFTY: return "LEFT STICK";
        case SDL_CONTROLLER_AXIS_RIGHTX:
        case SDL_CONTROLLER_AXIS_RIGHTY: return "RIGHT STICK";
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return "LEFT TRIGGER";
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return "RIGHT TRIGGER";
        default: return "";
    }
}
}  // namespace

std::string ControlText(const ButtonBinding& b) {
    switch (b.kind) {
        case ButtonBinding::Kind::Key: return Upper(SDL_GetScancodeName(static_cast<SDL_Scancode>(b.code)));
        case ButtonBinding::Kind::MouseButton:
            switch (b.code) {
                case SDL_BUTTON_LEFT: return "LEFT MOUSE BUTTON";
                case SDL_BUTTON_RIGHT: return "RIGHT MOUSE BUTTON";
                case SDL_BUTTON_MIDDLE: return "MIDDLE MOUSE BUTTON";
                default: return "MOUSE BUTTON " + std::to_string(b.code);
            }
        case ButtonBinding::Kind::ControllerButton:
            switch (b.code) {
                case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "LEFT BUMPER";
                case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "RIGHT BUMPER";
                case SDL_CONTROLLER_BUTTON_LEFTSTICK: return "LEFT STICK BUTTON";
                case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return "RIGHT STICK BUTTON";
                case SDL_CONTROLLER_BUTTON_DPAD_UP: return "D-PAD UP";
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "D-PAD DOWN";
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "D-PAD LEFT";
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "D-PAD RIGHT";
                default: {
                    const char* n = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(b.code));
                    return Upper(n ? n : "");
                }
            }
        case ButtonBinding::Kind::ControllerAxis: return StickName(b.code);
    }
    return "";
}

std::string ControlText(const AxisBinding& b, int side) {
    switch (b.kind) {
        case AxisBinding::Kind::Buttons: {
            const std::string neg = b.negative.empty() ? "" : ControlText(b.negative.front());
            const std::string pos = b.positive.empty() ? "" : ControlText(b.positive.front());
            return side > 0 ? pos : side < 0 ? neg : neg + "/" + pos;
        }
        case AxisBinding::Kind::ControllerAxis: return StickName(b.axis);
        case AxisBinding::Kind::Mouse: return b.mouse == AxisBinding::MouseAxis::Wheel ? "MOUSE WHEEL" : "MOUSE";
    }
    return "";
}

InputDevice DeviceOf(const ButtonBinding& b) {
    return b.kind == ButtonBinding::Kind::Key || b.kind == ButtonBinding::Kind::MouseButton ? InputDevice::KeyboardMouse
                                                                                          : InputDevice::Controller;
}

InputDevice DeviceOf(const AxisBinding& b) {
    switch (b.kind) {
        case AxisBinding::Kind::Buttons: {
            const auto& any = b.positive.empty() ? b.negative : b.positive;
            return any.empty() ? InputDevice::None : DeviceOf(any.front());
        }
        case AxisBinding::Kind::ControllerAxis: return InputDevice::Controller;
        case AxisBinding::Kind::Mouse: return InputDevice::KeyboardMouse;
    }
    return InputDevice::None;
}

bool InputBindings::Parse(std::string_view text, std::string_view fileName, InputBindings& out, std::string& error) {
    try {
        const auto doc = JsonDocument::Parse(text, std::string(fileName));
        out = Document(doc.Root());
        return true;
    } catch (const JsonError& e) {
        error = e.what();
        return false;
    }
}

bool InputBindings::Load(const std::string& path, InputBindings& out, std::string& error) {
    try {
        const auto doc = JsonDocument::Read(path);
        out = Document(doc.Root());
        return true;
    } catch (const JsonError& e) {
        error = e.what();
        return false;
    }
}

}  // namespace engine
