/*
 * Turns the JSON text of a bindings file into InputBindings and back, and gives a binding a
 * readable text, a device kind and a string id. Reading goes down from Document through AxisList
 * and ButtonList to Axis and Button; a failed check throws a JsonError, which Load, Parse and
 * ApplyOverrides turn into text for the caller. Writing goes through the ToJson overloads, which
 * OverridesOver also uses to compare two lists. SDL's name lookups stand at both ends, so the
 * names accepted on reading must match those produced on writing.
 */
#include "runtime/sdl/input_bindings.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <optional>

#include "platform/engine/json_content.h"

namespace engine {
namespace {

// The names the "keys" section may use: Document searches this list and prints it in its error. A
// new KeyCode is accepted only once it stands here and KeyCodeName has a name for it.
constexpr KeyCode kAllKeys[] = {KeyCode::Escape, KeyCode::Space,  KeyCode::Return, KeyCode::Tab,   KeyCode::Backspace,
                                KeyCode::F11,    KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3};

// SDL's lookup also takes a sign for half an axis, as in "+leftx", and drops it from the result.
// Such names are refused here, as they would otherwise be read as the whole axis.
int ControllerAxis(const JsonValue& v) {
    const std::string name = v.Text();
    const SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(name.c_str());
    if (a == SDL_CONTROLLER_AXIS_INVALID || name.empty() || name[0] == '+' || name[0] == '-')
        v.Fail("expected one of leftx, lefty, rightx, righty, lefttrigger, righttrigger, got \"" + name + "\"");
    return a;
}

// Reads one binding object. The number of kinds is settled before the chain of branches, so the
// last branch can take the controller axis for granted. Errors in a name are raised on the member
// itself, so that the message points at it.
ButtonBinding Button(const JsonValue& v) {
    if (!v.IsObject()) v.Expected("a binding object such as {\"key\": \"W\"}");
    v.OnlyFields({"key", "mouseButton", "controllerButton", "controllerAxis", "threshold"});
    // {"key": "W", "mouseButton": "left"} counts 2 and is refused; an object with only a threshold
    // counts 0 and is refused too.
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
    // Read last because the kind must be known first. Without this member the 0.5 from
    // ButtonBinding stays.
    if (v.Has("threshold")) {
        const JsonValue t = v["threshold"];
        if (out.kind != ButtonBinding::Kind::ControllerAxis) t.Fail("a threshold belongs only to a controllerAxis binding");
        out.threshold = t.Float();
        // The sign says which way the axis must go: 0.5 is held from 0.5 upwards, -0.5 from -0.5
        // downwards. Zero has no direction, and a stick at rest would count as held.
        if (out.threshold == 0 || out.threshold < -1 || out.threshold > 1) t.Expected("a number in -1..1 other than 0");
    }
    return out;
}

// The game's own lists hold at least one binding; the player's changes may empty one.
std::vector<ButtonBinding> ButtonList(const JsonValue& v, size_t minimum = 1) {
    // With a minimum of 0 the size test cannot fail, so only the type is checked and the message
    // no longer asks for a non-empty array.
    if (!v.IsArray() || v.size() < minimum) v.Expected(minimum ? "a non-empty array of bindings" : "an array of bindings");
    std::vector<ButtonBinding> out;
    for (const JsonValue& b : v.Items()) out.push_back(Button(b));
    return out;
}

// Reads one binding of an axis. The member that is present picks the form, mouse before
// controllerAxis before the two button sides, and OnlyFields then names the fields of that form
// alone, so a mouse binding with a deadzone is an error. The minimum is only passed on to the
// button lists.
AxisBinding Axis(const JsonValue& v, size_t minimum) {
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
            // At 1 only a stick pushed all the way would get through.
            if (out.deadzone < 0 || out.deadzone >= 1) v["deadzone"].Expected("a number in 0..1 (1 excluded)");
        }
        return out;
    }
    // One of the two members is enough to pick this form, yet both lists are read. ToJson writes
    // both sides even when one is empty, so its output reads back here with a minimum of 0.
    if (v.Has("negative") || v.Has("positive")) {
        v.OnlyFields({"negative", "positive"});
        out.kind = AxisBinding::Kind::Buttons;
        out.negative = ButtonList(v["negative"], minimum);
        out.positive = ButtonList(v["positive"], minimum);
        return out;
    }
    // Fail throws, so the function needs no return after it.
    v.Fail("expected one of mouse, controllerAxis, or negative and positive");
}

// The minimum reaches only the negative and positive lists inside the bindings. The axis's own
// list must hold something whatever the minimum is.
InputBindings::Axis AxisList(const std::string& name, const JsonValue& list, size_t minimum) {
    if (!list.IsArray() || list.size() == 0) list.Expected("a non-empty array of bindings");
    InputBindings::Axis axis{name, {}, false};
    for (const JsonValue& b : list.Items()) axis.bindings.push_back(Axis(b, minimum));
    // Mouse motion adds up over a frame; a held key or a stick position does not, so the
    // two cannot drive one axis.
    const auto mouse = std::count_if(axis.bindings.begin(), axis.bindings.end(),
                                     [](const AxisBinding& b) { return b.kind == AxisBinding::Kind::Mouse; });
    // Either no binding is the mouse's or all are: one mouse binding in a list of two gives 1
    // against 2 and fails.
    if (mouse > 0 && static_cast<size_t>(mouse) != axis.bindings.size())
        list.Fail("mouse bindings add up motion and cannot share an axis with keys or controller axes");
    // SdlInputDevices keeps an axis with this flag out of the targets it recomputes from held
    // inputs, as that would write 0 for it.
    axis.motion = mouse > 0;
    return axis;
}

// The first problem found is the one reported.
InputBindings Document(const JsonValue& doc) {
    if (!doc.IsObject()) doc.Expected("an object with axes, buttons and keys");
    doc.OnlyFields({"axes", "buttons", "keys"});
    // All three sections are checked before one is read, so each must be an object, even if an
    // empty one.
    for (const char* section : {"axes", "buttons", "keys"})
        if (!doc[section].IsObject()) doc[section].Expected("an object of names to lists of bindings");
    InputBindings out;
    for (const auto& [name, list] : doc["axes"].Members()) out.axes.push_back(AxisList(name, list, 1));
    for (const auto& [name, list] : doc["buttons"].Members()) out.buttons.push_back({name, ButtonList(list)});
    for (const auto& [name, list] : doc["keys"].Members()) {
        // Compared letter by letter, case included: "Escape" is found and "escape" is not.
        auto key = std::find_if(std::begin(kAllKeys), std::end(kAllKeys), [&](KeyCode k) { return name == KeyCodeName(k); });
        if (key == std::end(kAllKeys)) {
            // Built only for the error. The comma goes before each name but the first: "Escape,
            // Space, Return" and so on.
            std::string known;
            for (KeyCode k : kAllKeys) known += std::string(known.empty() ? "" : ", ") + KeyCodeName(k);
            list.Fail("unknown key (expected one of: " + known + ")");
        }
        // The iterator is valid here, since Fail has thrown for an unknown name.
        out.keys.push_back({*key, ButtonList(list)});
    }
    return out;
}
}  // namespace

// Serves as the spelling in the file and in error messages. There is no default case, so a
// compiler can warn about an enumerator left out; Count and values outside the enum end at "?".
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
// toupper needs a value in the range of unsigned char. Without the cast, a byte of a non-ASCII key
// name would be negative where char is signed, which is undefined behaviour.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
// Both axes of a stick share one text, as a player sees one stick. An axis not listed gives an
// empty text.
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

// Text to show a player. Names for files and ids come from MouseButtonName, AxisName and
// PadButtonName instead, so wording can change here without touching saved bindings.
std::string ControlText(const ButtonBinding& b) {
    switch (b.kind) {
        case ButtonBinding::Kind::Key: return Upper(SDL_GetScancodeName(static_cast<SDL_Scancode>(b.code)));
        case ButtonBinding::Kind::MouseButton:
            switch (b.code) {
                case SDL_BUTTON_LEFT: return "LEFT MOUSE BUTTON";
                case SDL_BUTTON_RIGHT: return "RIGHT MOUSE BUTTON";
                case SDL_BUTTON_MIDDLE: return "MIDDLE MOUSE BUTTON";
                // The side buttons x1 and x2 come here and read "MOUSE BUTTON 4" and "MOUSE BUTTON
                // 5".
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
                    // Other buttons use SDL's name in capitals, so "start" becomes "START". SDL
                    // returns null for a code it has no name for, and a string must not be built
                    // from null.
                    const char* n = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(b.code));
                    return Upper(n ? n : "");
                }
            }
        case ButtonBinding::Kind::ControllerAxis: return StickName(b.code);
    }
    return "";
}

// A side is named by its first button. With A first in negative and D first in positive, side -1
// gives "A", +1 gives "D" and 0 gives "A/D". Sticks and the mouse have one name whatever the side.
std::string ControlText(const AxisBinding& b, int side) {
    switch (b.kind) {
        case AxisBinding::Kind::Buttons: {
            // A player's changes may have emptied a side, and front on an empty vector is
            // undefined.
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
            // The first positive button stands for the whole binding, or the first negative one if
            // there is no positive. With both sides empty the answer is None, which matches
            // neither device that PublishControlNames looks for.
            const auto& any = b.positive.empty() ? b.negative : b.positive;
            return any.empty() ? InputDevice::None : DeviceOf(any.front());
        }
        case AxisBinding::Kind::ControllerAxis: return InputDevice::Controller;
        case AxisBinding::Kind::Mouse: return InputDevice::KeyboardMouse;
    }
    return InputDevice::None;
}

// out is assigned after the whole document has been read, so on failure the caller's bindings stay
// as they were. error is written only on failure.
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

// Differs from Parse only in where the text comes from; out is kept on failure here too.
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

namespace {

// The reverse of the mouseButton choices in Button. The two lists must stay alike, or a written
// binding would not read back; BindingOfId searches by these names as well.
const char* MouseButtonName(int code) {
    switch (code) {
        case SDL_BUTTON_LEFT: return "left";
        case SDL_BUTTON_MIDDLE: return "middle";
        case SDL_BUTTON_RIGHT: return "right";
        case SDL_BUTTON_X1: return "x1";
        case SDL_BUTTON_X2: return "x2";
        default: return "";
    }
}
std::string AxisName(int axis) {
    const char* n = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(axis));
    return n ? n : "";
}
std::string PadButtonName(int button) {
    const char* n = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button));
    return n ? n : "";
}

// Writes the form that Button reads. A threshold at its default is left out, so OverridesOver sees
// no difference between a file that spells out 0.5 and one that does not.
nlohmann::json ToJson(const ButtonBinding& b) {
    switch (b.kind) {
        case ButtonBinding::Kind::Key: return {{"key", SDL_GetScancodeName(static_cast<SDL_Scancode>(b.code))}};
        case ButtonBinding::Kind::MouseButton: return {{"mouseButton", MouseButtonName(b.code)}};
        case ButtonBinding::Kind::ControllerButton: return {{"controllerButton", PadButtonName(b.code)}};
        case ButtonBinding::Kind::ControllerAxis: {
            nlohmann::json j{{"controllerAxis", AxisName(b.code)}};
            if (b.threshold != 0.5f) j["threshold"] = b.threshold;
            return j;
        }
    }
    return {};
}

nlohmann::json ToJson(const AxisBinding& b) {
    switch (b.kind) {
        // The sides are vectors, so these calls go to the list overloads further down, which call
        // back here for each button.
        case AxisBinding::Kind::Buttons: return {{"negative", ToJson(b.negative)}, {"positive", ToJson(b.positive)}};
        case AxisBinding::Kind::ControllerAxis: {
            nlohmann::json j{{"controllerAxis", AxisName(b.axis)}};
            // Members at their default are left out, as with the threshold above, to keep the
            // comparison by JSON meaningful.
            if (b.invert) j["invert"] = true;
            if (b.deadzone != 0) j["deadzone"] = b.deadzone;
            return j;
        }
        case AxisBinding::Kind::Mouse: {
            nlohmann::json j{{"mouse", b.mouse == AxisBinding::MouseAxis::X ? "x" : b.mouse == AxisBinding::MouseAxis::Y ? "y" : "wheel"}};
            if (b.scale != 1) j["scale"] = b.scale;
            return j;
        }
    }
    return {};
}

// Applies one section of the player's changes to axes or buttons, whose items both have a name.
// Each name stands by itself: a list that fails adds one line to errors and the loop goes on to
// the next.
template <class List>
void Override(const JsonValue& section, List& lists, std::vector<std::string>& errors,
              void (*read)(const std::string&, const JsonValue&, typename List::value_type&)) {
    if (!section.IsObject()) {
        try {
            // Called for the exception alone, whose text says where in the document the problem
            // is. It is caught at once so that the other section can still apply.
            section.Expected("an object of names to lists of bindings");
        } catch (const JsonError& e) {
            errors.push_back(std::string(e.what()) + "; ignored");
        }
        return;
    }
    for (const auto& [name, list] : section.Members()) {
        try {
            auto it = std::find_if(lists.begin(), lists.end(), [&](const auto& l) { return l.name == name; });
            if (it == lists.end()) list.Fail("no such name in the game's bindings");
            // The reader gets a copy, which is moved back only if nothing was thrown, so a failure
            // cannot leave the game's entry half changed.
            auto read_into = *it;
            read(name, list, read_into);
            *it = std::move(read_into);
        } catch (const JsonError& e) {
            errors.push_back(std::string(e.what()) + "; ignored, the game's own binding stands");
        }
    }
}

}  // namespace

nlohmann::json ToJson(const std::vector<ButtonBinding>& list) {
    // Starting from array() makes an empty list come out as [] and not null, which ButtonList
    // would refuse.
    nlohmann::json out = nlohmann::json::array();
    for (const ButtonBinding& b : list) out.push_back(ToJson(b));
    return out;
}

nlohmann::json ToJson(const std::vector<AxisBinding>& list) {
    nlohmann::json out = nlohmann::json::array();
    for (const AxisBinding& b : list) out.push_back(ToJson(b));
    return out;
}

// The id is a prefix, a colon and SDL's name, such as "key:W", "mouse:left" or
// "padaxis:righttrigger", and BindingOfId reads it back. A threshold is not part of it, so two
// bindings of one trigger with different thresholds share an id. The last value marks the control
// as one that Bind may change.
Control ControlOf(const ButtonBinding& b) {
    std::string id;
    switch (b.kind) {
        case ButtonBinding::Kind::Key: id = std::string("key:") + SDL_GetScancodeName(static_cast<SDL_Scancode>(b.code)); break;
        case ButtonBinding::Kind::MouseButton: id = std::string("mouse:") + MouseButtonName(b.code); break;
        case ButtonBinding::Kind::ControllerButton: id = "pad:" + PadButtonName(b.code); break;
        case ButtonBinding::Kind::ControllerAxis: id = "padaxis:" + AxisName(b.code); break;
    }
    return {id, ControlText(b), DeviceOf(b), false};
}

// The reverse of ControlOf. When it returns false, out may already have been overwritten and must
// not be used.
bool BindingOfId(std::string_view id, ButtonBinding& out) {
    // Only the first colon splits, so a key whose own name has one, as in "key:Keypad :", keeps
    // its name whole.
    const size_t colon = id.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string kind(id.substr(0, colon)), name(id.substr(colon + 1));
    // Drops what the caller had in out. This gives a trigger the default threshold and lets the
    // mouse branch take a code of 0 as not found.
    out = ButtonBinding{};
    if (kind == "key") {
        out.kind = ButtonBinding::Kind::Key;
        out.code = SDL_GetScancodeFromName(name.c_str());
        return out.code != SDL_SCANCODE_UNKNOWN;
    }
    if (kind == "mouse") {
        out.kind = ButtonBinding::Kind::MouseButton;
        for (int b : {SDL_BUTTON_LEFT, SDL_BUTTON_MIDDLE, SDL_BUTTON_RIGHT, SDL_BUTTON_X1, SDL_BUTTON_X2})
            if (name == MouseButtonName(b)) out.code = b;
        // SDL numbers mouse buttons from 1, so a code still at 0 means that no name matched.
        return out.code != 0;
    }
    if (kind == "pad") {
        out.kind = ButtonBinding::Kind::ControllerButton;
        out.code = SDL_GameControllerGetButtonFromString(name.c_str());
        return out.code != SDL_CONTROLLER_BUTTON_INVALID;
    }
    if (kind == "padaxis") {
        out.kind = ButtonBinding::Kind::ControllerAxis;
        out.code = SDL_GameControllerGetAxisFromString(name.c_str());
        // The same rule for names as in ControllerAxis, so "padaxis:+leftx" names nothing.
        return out.code != SDL_CONTROLLER_AXIS_INVALID && !name.empty() && name[0] != '+' && name[0] != '-';
    }
    return false;
}

// A problem costs only the part it is in: a text that does not parse leaves all bindings alone, an
// unknown section is skipped, and a bad list loses just that name.
void InputBindings::ApplyOverrides(std::string_view text, std::string_view fileName, std::vector<std::string>& errors) {
    std::optional<JsonDocument> doc;
    try {
        doc.emplace(JsonDocument::Parse(text, std::string(fileName)));
        const JsonValue root = doc->Root();
        if (!root.IsObject()) root.Expected("an object with buttons and axes");
        for (const auto& [section, lists] : root.Members()) {
            if (section == "buttons") {
                // The + turns the lambda into the plain function pointer that Override takes. A
                // minimum of 0 lets [] through, which leaves the button with no bindings.
                Override(lists, buttons, errors, +[](const std::string&, const JsonValue& list, Button& b) { b.bindings = ButtonList(list, 0); });
            } else if (section == "axes") {
                // The axis is replaced as a whole, because its motion flag must follow from the
                // new list.
                Override(lists, axes, errors, +[](const std::string& name, const JsonValue& list, Axis& a) { a = AxisList(name, list, 0); });
            } else {
                try {
                    lists.Fail("expected buttons or axes");
                } catch (const JsonError& e) {
                    errors.push_back(std::string(e.what()) + "; ignored");
                }
            }
        }
    } catch (const JsonError& e) {
        errors.push_back(std::string(e.what()) + "; ignored, the game's own bindings stand");
    }
}

// Lists are compared by their JSON form, in which order counts: the same two keys swapped are a
// difference. The keys section is not looked at, as ApplyOverrides takes only buttons and axes.
nlohmann::json InputBindings::OverridesOver(const InputBindings& defaults) const {
    nlohmann::json out = nlohmann::json::object();
    for (const Button& b : buttons) {
        auto d = std::find_if(defaults.buttons.begin(), defaults.buttons.end(), [&](const Button& x) { return x.name == b.name; });
        const nlohmann::json mine = engine::ToJson(b.bindings);
        // A name that defaults lack counts as changed. The section is created by its first entry,
        // so with no changes the result stays {}, which KeepPlayerControls tests for.
        if (d == defaults.buttons.end() || engine::ToJson(d->bindings) != mine) out["buttons"][b.name] = mine;
    }
    for (const Axis& a : axes) {
        auto d = std::find_if(defaults.axes.begin(), defaults.axes.end(), [&](const Axis& x) { return x.name == a.name; });
        const nlohmann::json mine = engine::ToJson(a.bindings);
        if (d == defaults.axes.end() || engine::ToJson(d->bindings) != mine) out["axes"][a.name] = mine;
    }
    return out;
}

}  // namespace engine
