#include "runtime/sdl/input_bindings.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {
namespace {
using nlohmann::json;

constexpr KeyCode kAllKeys[] = {KeyCode::Escape, KeyCode::Space,  KeyCode::Return, KeyCode::Tab,   KeyCode::Backspace,
                                KeyCode::F11,    KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3};

std::string Member(const std::string& path, const std::string& key) {
    const bool plain = !key.empty() && std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
    return plain ? path + "." + key : path + "[\"" + key + "\"]";
}
std::string Index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

std::string Describe(const json& v) {
    if (v.is_string()) return "the text \"" + v.get<std::string>() + "\"";
    if (v.is_number()) return "the number " + v.dump();
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    if (v.is_null()) return "null";
    return std::string(v.is_array() ? "an array" : "an object");
}

// Walks the document; the first problem found is the one reported.
class Reader {
public:
    explicit Reader(std::string_view file) : file_(file) {}
    const std::string& error() const { return error_; }

    bool Fail(const std::string& path, const std::string& what) {
        error_ = std::string(file_) + ": " + path + ": " + what;
        return false;
    }
    bool Expect(const json& v, const std::string& path, bool ok, const std::string& expected) {
        return ok || Fail(path, "expected " + expected + ", got " + Describe(v));
    }
    bool OnlyFields(const json& obj, const std::string& path, std::initializer_list<const char*> allowed) {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            const bool known = std::any_of(allowed.begin(), allowed.end(), [&](const char* a) { return it.key() == a; });
            if (!known) {
                std::string list;
                for (const char* a : allowed) list += std::string(list.empty() ? "" : ", ") + a;
                return Fail(Member(path, it.key()), "unexpected field (expected one of: " + list + ")");
            }
        }
        return true;
    }
    bool Text(const json& v, const std::string& path, std::string& out) {
        if (!Expect(v, path, v.is_string(), "a text")) return false;
        out = v.get<std::string>();
        return true;
    }
    bool Number(const json& v, const std::string& path, float& out) {
        if (!Expect(v, path, v.is_number(), "a number")) return false;
        out = v.get<float>();
        return true;
    }

    bool Button(const json& v, const std::string& path, ButtonBinding& out) {
        if (!Expect(v, path, v.is_object(), "a binding object such as {\"key\": \"W\"}")) return false;
        if (!OnlyFields(v, path, {"key", "mouseButton", "controllerButton", "controllerAxis", "threshold"})) return false;
        int kinds = 0;
        for (const char* k : {"key", "mouseButton", "controllerButton", "controllerAxis"}) kinds += v.contains(k) ? 1 : 0;
        if (kinds != 1)
            return Fail(path, "expected exactly one of key, mouseButton, controllerButton or controllerAxis, got " + std::to_string(kinds));
        std::string name;
        if (v.contains("key")) {
            if (!Text(v["key"], Member(path, "key"), name)) return false;
            const SDL_Scancode code = SDL_GetScancodeFromName(name.c_str());
            if (code == SDL_SCANCODE_UNKNOWN)
                return Fail(Member(path, "key"), "expected a key name such as \"W\", \"Left\" or \"Left Shift\", got \"" + name + "\"");
            out.kind = ButtonBinding::Kind::Key;
            out.code = code;
        } else if (v.contains("mouseButton")) {
            if (!Text(v["mouseButton"], Member(path, "mouseButton"), name)) return false;
            static const std::pair<const char*, int> kMouse[] = {
                {"left", SDL_BUTTON_LEFT}, {"middle", SDL_BUTTON_MIDDLE}, {"right", SDL_BUTTON_RIGHT}, {"x1", SDL_BUTTON_X1}, {"x2", SDL_BUTTON_X2}};
            auto it = std::find_if(std::begin(kMouse), std::end(kMouse), [&](const auto& m) { return name == m.first; });
            if (it == std::end(kMouse))
                return Fail(Member(path, "mouseButton"), "expected one of left, middle, right, x1, x2, got \"" + name + "\"");
            out.kind = ButtonBinding::Kind::MouseButton;
            out.code = it->second;
        } else if (v.contains("controllerButton")) {
            if (!Text(v["controllerButton"], Member(path, "controllerButton"), name)) return false;
            const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(name.c_str());
            if (b == SDL_CONTROLLER_BUTTON_INVALID)
                return Fail(Member(path, "controllerButton"),
                            "expected a controller button such as \"a\", \"back\", \"start\" or \"dpleft\", got \"" + name + "\"");
            out.kind = ButtonBinding::Kind::ControllerButton;
            out.code = b;
        } else {
            if (!ControllerAxis(v["controllerAxis"], Member(path, "controllerAxis"), out.code)) return false;
            out.kind = ButtonBinding::Kind::ControllerAxis;
        }
        if (v.contains("threshold")) {
            if (out.kind != ButtonBinding::Kind::ControllerAxis)
                return Fail(Member(path, "threshold"), "a threshold belongs only to a controllerAxis binding");
            if (!Number(v["threshold"], Member(path, "threshold"), out.threshold)) return false;
            if (out.threshold == 0 || out.threshold < -1 || out.threshold > 1)
                return Fail(Member(path, "threshold"), "expected a number in -1..1 other than 0, got " + v["threshold"].dump());
        }
        return true;
    }

    bool ControllerAxis(const json& v, const std::string& path, int& out) {
        std::string name;
        if (!Text(v, path, name)) return false;
        const SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(name.c_str());
        if (a == SDL_CONTROLLER_AXIS_INVALID || name.empty() || name[0] == '+' || name[0] == '-')
            return Fail(path, "expected one of leftx, lefty, rightx, righty, lefttrigger, righttrigger, got \"" + name + "\"");
        out = a;
        return true;
    }

    bool ButtonList(const json& v, const std::string& path, std::vector<ButtonBinding>& out) {
        if (!Expect(v, path, v.is_array() && !v.empty(), "a non-empty array of bindings")) return false;
        out.resize(v.size());
        for (size_t i = 0; i < v.size(); ++i)
            if (!Button(v[i], Index(path, i), out[i])) return false;
        return true;
    }

    bool Axis(const json& v, const std::string& path, AxisBinding& out) {
        if (!Expect(v, path, v.is_object(), "an axis binding object")) return false;
        if (v.contains("mouse")) {
            if (!OnlyFields(v, path, {"mouse", "scale"})) return false;
            std::string name;
            if (!Text(v["mouse"], Member(path, "mouse"), name)) return false;
            if (name == "x")
                out.mouse = AxisBinding::MouseAxis::X;
            else if (name == "y")
                out.mouse = AxisBinding::MouseAxis::Y;
            else if (name == "wheel")
                out.mouse = AxisBinding::MouseAxis::Wheel;
            else
                return Fail(Member(path, "mouse"), "expected one of x, y, wheel, got \"" + name + "\"");
            out.kind = AxisBinding::Kind::Mouse;
            return !v.contains("scale") || Number(v["scale"], Member(path, "scale"), out.scale);
        }
        if (v.contains("controllerAxis")) {
            if (!OnlyFields(v, path, {"controllerAxis", "invert", "deadzone"})) return false;
            out.kind = AxisBinding::Kind::ControllerAxis;
            if (!ControllerAxis(v["controllerAxis"], Member(path, "controllerAxis"), out.axis)) return false;
            if (v.contains("invert")) {
                if (!Expect(v["invert"], Member(path, "invert"), v["invert"].is_boolean(), "true or false")) return false;
                out.invert = v["invert"].get<bool>();
            }
            if (v.contains("deadzone")) {
                if (!Number(v["deadzone"], Member(path, "deadzone"), out.deadzone)) return false;
                if (out.deadzone < 0 || out.deadzone >= 1)
                    return Fail(Member(path, "deadzone"), "expected a number in 0..1 (1 excluded), got " + v["deadzone"].dump());
            }
            return true;
        }
        if (v.contains("negative") || v.contains("positive")) {
            if (!OnlyFields(v, path, {"negative", "positive"})) return false;
            out.kind = AxisBinding::Kind::Buttons;
            if (!v.contains("negative")) return Fail(Member(path, "negative"), "missing, expected the bindings that push the axis to -1");
            if (!v.contains("positive")) return Fail(Member(path, "positive"), "missing, expected the bindings that push the axis to +1");
            return ButtonList(v["negative"], Member(path, "negative"), out.negative) &&
                   ButtonList(v["positive"], Member(path, "positive"), out.positive);
        }
        return Fail(path, "expected one of mouse, controllerAxis, or negative and positive");
    }

    bool Document(const json& doc, InputBindings& out) {
        const std::string root = "$";
        if (!Expect(doc, root, doc.is_object(), "an object with axes, buttons and keys")) return false;
        if (!OnlyFields(doc, root, {"axes", "buttons", "keys"})) return false;
        for (const char* section : {"axes", "buttons", "keys"}) {
            if (!doc.contains(section)) return Fail(Member(root, section), "missing, expected an object of names to lists of bindings");
            if (!Expect(doc[section], Member(root, section), doc[section].is_object(), "an object of names to lists of bindings")) return false;
        }
        out = {};
        for (auto it = doc["axes"].begin(); it != doc["axes"].end(); ++it) {
            const std::string path = Member(Member(root, "axes"), it.key());
            const json& list = it.value();
            if (!Expect(list, path, list.is_array() && !list.empty(), "a non-empty array of bindings")) return false;
            InputBindings::Axis axis{it.key(), std::vector<AxisBinding>(list.size()), false};
            for (size_t i = 0; i < list.size(); ++i)
                if (!Axis(list[i], Index(path, i), axis.bindings[i])) return false;
            // Mouse motion adds up over a frame; a held key or a stick position does not, so the
            // two cannot drive one axis.
            const auto mouse = std::count_if(axis.bindings.begin(), axis.bindings.end(),
                                             [](const AxisBinding& b) { return b.kind == AxisBinding::Kind::Mouse; });
            if (mouse > 0 && static_cast<size_t>(mouse) != axis.bindings.size())
                return Fail(path, "mouse bindings add up motion and cannot share an axis with keys or controller axes");
            axis.motion = mouse > 0;
            out.axes.push_back(std::move(axis));
        }
        for (auto it = doc["buttons"].begin(); it != doc["buttons"].end(); ++it) {
            InputBindings::Button button{it.key(), {}};
            if (!ButtonList(it.value(), Member(Member(root, "buttons"), it.key()), button.bindings)) return false;
            out.buttons.push_back(std::move(button));
        }
        for (auto it = doc["keys"].begin(); it != doc["keys"].end(); ++it) {
            const std::string path = Member(Member(root, "keys"), it.key());
            auto key = std::find_if(std::begin(kAllKeys), std::end(kAllKeys), [&](KeyCode k) { return it.key() == KeyCodeName(k); });
            if (key == std::end(kAllKeys)) {
                std::string list;
                for (KeyCode k : kAllKeys) list += std::string(list.empty() ? "" : ", ") + KeyCodeName(k);
                return Fail(path, "unknown key (expected one of: " + list + ")");
            }
            InputBindings::Key entry{*key, {}};
            if (!ButtonList(it.value(), path, entry.bindings)) return false;
            out.keys.push_back(std::move(entry));
        }
        return true;
    }

private:
    std::string_view file_;
    std::string error_;
};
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

bool InputBindings::Parse(std::string_view text, std::string_view fileName, InputBindings& out, std::string& error) {
    json doc;
    try {
        doc = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        const auto upTo = text.substr(0, std::min(text.size(), e.byte > 0 ? e.byte - 1 : 0));
        const auto line = 1 + std::count(upTo.begin(), upTo.end(), '\n');
        error = std::string(fileName) + ": not valid JSON (line " + std::to_string(line) + ", byte " + std::to_string(e.byte) + ")";
        return false;
    }
    Reader reader(fileName);
    InputBindings parsed;
    if (!reader.Document(doc, parsed)) {
        error = reader.error();
        return false;
    }
    out = std::move(parsed);
    return true;
}

bool InputBindings::Load(const std::string& path, InputBindings& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path, out, error);
}

}  // namespace engine
