/*
 * Turns a text script into a list of commands and plays them into the engine. Parsing stops at the
 * first bad line and then returns an error with no commands, so syntax mistakes show before the
 * game is driven. The driver is called before a frame, runs commands in order until one starts a
 * wait, and keeps its place for the next call. Mistakes that depend on the running game, such as a
 * missing object or input name, are logged and counted while the script goes on.
 */
#include "app/script.h"

#include <charconv>
#include <cstdio>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine.h"
#include "platform/engine/json_content.h"
#include "platform/fpskit.h"
#include "runtime/core/context.h"
#include "runtime/core/engine.h"
#include "runtime/core/ui_tree.h"

namespace quiver::app {
namespace {

// Carriage returns count as blanks, so files with Windows line ends parse too. The quotes come off
// after the trimming, so blanks inside them survive.
std::string Trim(std::string s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    s = s.substr(b, e - b + 1);
    // One pair of double quotes around an argument is optional.
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    return s;
}

// A number, finite and within the range: NaN would pass any comparison, and a wait that never ends
// or a count beyond what the frame counter holds is a mistake in the script.
bool ParseDouble(const std::string& s, double& out, double minimum, double maximum) {
    // from_chars skips no blanks and stops at the first character it cannot use, so the end check
    // is what rejects "2.5s". It also accepts "inf" and "nan", which isfinite turns away.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out) && out >= minimum && out <= maximum;
}

// This limit (86400) and the next two are spelled out again in the error texts of ParseScript;
// change both together.
constexpr double MaxWaitSeconds = 24 * 3600;
constexpr double MaxFrames = 1e9;
constexpr double MaxAxis = 1000;  // look axes take mouse-sized deltas, sticks -1..1

struct KeyName {
    const char* name;
    engine::KeyCode code;
};
// The names match exactly, case included. The error text for an unknown key repeats this list, so
// a new key belongs in both places.
constexpr KeyName kKeys[] = {{"Escape", engine::KeyCode::Escape}, {"Space", engine::KeyCode::Space},
                             {"Return", engine::KeyCode::Return}, {"Tab", engine::KeyCode::Tab},
                             {"Backspace", engine::KeyCode::Backspace}, {"F11", engine::KeyCode::F11}};

std::optional<engine::KeyCode> KeyByName(const std::string& n) {
    for (auto& k : kKeys)
        if (n == k.name) return k.code;
    return std::nullopt;
}

}  // namespace

// Checks what the text alone can show: verbs, numbers, key names and missing arguments. Object
// paths and input names are left to the driver.
ScriptParse ParseScript(const std::string& text, const std::string& fileName) {
    using K = ScriptCommand::Kind;
    ScriptParse r;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // Trimmed before the test for '#', so a comment may be indented. A '#' later in the line
        // is part of the argument.
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        const size_t sp = line.find_first_of(" \t");
        const std::string verb = line.substr(0, sp);
        const std::string rest = sp == std::string::npos ? std::string{} : Trim(line.substr(sp + 1));
        // Only records the message; the caller must break afterwards, which leaves the line loop,
        // or the bad command would still be added.
        auto fail = [&](const std::string& what) {
            r.error = fileName + ":" + std::to_string(lineNo) + ": " + what;
        };
        ScriptCommand c{K::Quit, {}, 0, lineNo};
        if (verb == "wait" || verb == "wait-real" || verb == "frames") {
            c.kind = verb == "wait" ? K::Wait : verb == "wait-real" ? K::WaitReal : K::Frames;
            // Frames must be whole: 2.5 differs from its floor, 2, and is refused. Zero is fine
            // for all three verbs.
            const bool frames = c.kind == K::Frames;
            if (!ParseDouble(rest, c.value, 0, frames ? MaxFrames : MaxWaitSeconds) ||
                (frames && c.value != std::floor(c.value))) {
                fail(verb + " needs " +
                     (frames ? "a whole number of frames from 0 to 1000000000" : "a number of seconds from 0 to 86400") +
                     ", not \"" + rest + "\"");
                break;
            }
        } else if (verb == "press" || verb == "hold" || verb == "release") {
            c.kind = verb == "press" ? K::Press : verb == "hold" ? K::Hold : K::Release;
            c.name = rest;
            if (c.name.empty()) {
                fail(verb + " needs " + (verb == "press" ? "an object path" : "a button name"));
                break;
            }
        } else if (verb == "axis") {
            c.kind = K::Axis;
            // Axis names may contain blanks, so the split is at the last one: "Joystick Move X
            // 0.5" gives the name "Joystick Move X" and the value 0.5.
            const size_t last = rest.find_last_of(" \t");
            if (last == std::string::npos || !ParseDouble(rest.substr(last + 1), c.value, -MaxAxis, MaxAxis)) {
                fail("axis needs a name and a value from -1000 to 1000, e.g. \"axis Joystick Move X 0.5\"");
                break;
            }
            // This second Trim takes the quotes off a name written as "Joystick Move X" 0.5, where
            // they do not enclose the whole argument.
            c.name = Trim(rest.substr(0, last));
        } else if (verb == "key") {
            c.kind = K::Key;
            c.name = rest;
            if (!KeyByName(rest)) {
                fail("unknown key \"" + rest + "\" (Escape, Space, Return, Tab, Backspace, F11)");
                break;
            }
        } else if (verb == "log-ui") {
            c.kind = K::LogUi;
        } else if (verb == "log-text") {
            c.kind = K::LogText;
            c.name = rest;
            if (c.name.empty()) {
                fail("log-text needs an object path");
                break;
            }
        } else if (verb == "log-view") {
            c.kind = K::LogView;
        } else if (verb == "quit") {
            c.kind = K::Quit;
        } else {
            fail("unknown command \"" + verb + "\"");
            break;
        }
        r.commands.push_back(std::move(c));
    }
    // Drops the good commands read before the bad line, so a faulty script does not run halfway.
    if (!r.error.empty()) r.commands.clear();
    return r;
}

ScriptParse LoadScript(const std::string& path) {
    std::error_code ec;
    // Tested first because on Linux a directory can be opened like a file and fails only when
    // read. With the error code overload a missing path does not throw; it goes on to the open
    // check below.
    if (std::filesystem::is_directory(path, ec)) return {{}, path + ": cannot read the script: it is a directory"};
    std::ifstream f(path);
    if (!f) return {{}, path + ": cannot read the script"};
    std::stringstream ss;
    ss << f.rdbuf();
    if (f.bad()) return {{}, path + ": cannot read the script"};
    return ParseScript(ss.str(), path);
}

// `error` is written only on failure, so pass it in empty. Names gathered before the exception are
// still returned; judge success by `error`, not by the sets.
InputNames LoadInputNames(const std::string& path, std::string& error) {
    InputNames names;
    try {
        const auto doc = engine::JsonDocument::Read(path);
        for (const auto& [name, _] : doc.Root()["axes"].Members()) names.axes.insert(name);
        for (const auto& [name, _] : doc.Root()["buttons"].Members()) names.buttons.insert(name);
    } catch (const engine::JsonError& e) {
        error = e.what();
    }
    return names;
}

// Axes and buttons are looked up in separate sets, so holding an axis name fails. On false the
// caller skips the command and the script carries on.
bool ScriptDriver::Known(const ScriptCommand& c) {
    const bool axis = c.kind == ScriptCommand::Kind::Axis;
    const auto& known = axis ? names_.axes : names_.buttons;
    if (known.contains(c.name)) return true;
    ++failures_;
    engine::Debug::LogError("script line " + std::to_string(c.line) + ": no input " + (axis ? "axis" : "button") +
                            " named \"" + c.name + "\"");
    return false;
}

ScriptDriver::~ScriptDriver() {
    // `this` is the key under which Run entered buttons and axes. The context may have no input
    // state at this point, hence the test.
    if (engine::InputState* in = engine::detail::context().input) in->Release(this);
}

// Must read the same clock that Run used to set the deadline; the default case is Frames.
bool ScriptDriver::WaitOver(engine::Engine&) {
    using K = ScriptCommand::Kind;
    switch (waitKind_) {
        case K::Wait: return engine::Time::time() >= waitUntil_;
        case K::WaitReal: return engine::Time::realtimeSinceStartup() >= waitUntil_;
        default: return engine::Time::frameCount() >= waitFrame_;
    }
}

void ScriptDriver::BeforeFrame(engine::Engine& engine) {
    // Comes before the wait check, so a key pressed ahead of the last frame is let go even while a
    // wait is running.
    if (keyToRelease_) {
        engine.input().SetKey(static_cast<engine::KeyCode>(*keyToRelease_), false);
        keyToRelease_.reset();
    }
    if (waiting_) {
        if (!WaitOver(engine)) return;
        // Cleared before the loop, which runs only while no wait is set. finished() reads it too,
        // so a script ending in a wait is not finished until that wait is over.
        waiting_ = false;
    }
    while (next_ < commands_.size() && !waiting_) Run(commands_[next_++], engine);
}

void ScriptDriver::Run(const ScriptCommand& c, engine::Engine& engine) {
    using K = ScriptCommand::Kind;
    auto& in = engine.input();
    switch (c.kind) {
        case K::Wait:
            waiting_ = true;
            waitKind_ = c.kind;
            // The microsecond of slack absorbs rounding in summed frame times: from 2.0, a wait of
            // 1 is over at 2.999999. Even "wait 0" ends this batch, since the loop stops once
            // waiting_ is set.
            waitUntil_ = engine::Time::time() + c.value - 1e-6;
            break;
        case K::WaitReal:
            waiting_ = true;
            waitKind_ = c.kind;
            waitUntil_ = engine::Time::realtimeSinceStartup() + c.value - 1e-6;
            break;
        case K::Frames:
            waiting_ = true;
            waitKind_ = c.kind;
            // The cast loses nothing, as the parser lets through whole numbers up to 1e9 only. At
            // frame 100, "frames 10" resumes at frame 110.
            waitFrame_ = engine::Time::frameCount() + static_cast<long long>(c.value);
            break;
        case K::Press: {
            engine::GameObject* g = engine::GameObject::Find(c.name);
            auto* b = g ? g->GetComponent<engine::Button>() : nullptr;
            // A missing object, an object without a button and a press the button refuses all end
            // up as the same failure.
            if (!b || !b->Press()) {
                ++failures_;
                engine::Debug::LogError("script line " + std::to_string(c.line) + ": no active, interactable button at \"" +
                                        c.name + "\"");
            } else {
                engine::Debug::Log("script: pressed " + c.name);
            }
            break;
        }
        // The script is one more input device: it adds to what keyboard, pads and touch hold.
        case K::Hold:
            if (Known(c)) in.SetButton(this, c.name, true);
            break;
        case K::Release:
            if (Known(c)) in.SetButton(this, c.name, false);
            break;
        case K::Axis:
            if (Known(c)) in.SetAxis(this, c.name, static_cast<float>(c.value));
            break;
        case K::Key: {
            // Dereferenced unchecked because the parser has refused unknown key names; commands
            // built in another way must keep to that.
            const auto key = *KeyByName(c.name);
            in.SetKey(key, true);
            keyToRelease_ = static_cast<int>(key);
            break;
        }
        case K::LogUi: {
            std::string line = "ui:";
            // Everything goes on one log line, each text in quotes, as in: ui: "Play" "Quit".
            for (auto& t : engine::VisibleTexts(engine.screenSize())) line += " \"" + t + "\"";
            engine::Debug::Log(line);
            break;
        }
        case K::LogView: {
            // The player's heading and pitch in degrees, as a windowed check reads them.
            const fps::Player* player = engine::FindObjectOfType<fps::Player>();
            if (!player) {
                ++failures_;
                engine::Debug::LogError("script line " + std::to_string(c.line) + ": no player to log the view of");
                break;
            }
            // snprintf cuts off a line too long for the buffer instead of writing past it.
            char line[96];
            std::snprintf(line, sizeof line, "view: yaw %.3f pitch %.3f", player->transform().eulerAngles().y, player->pitch());
            engine::Debug::Log(line);
            break;
        }
        case K::LogText: {
            engine::GameObject* g = engine::GameObject::Find(c.name);
            auto* t = g ? g->GetComponent<engine::Text>() : nullptr;
            if (!t) {
                ++failures_;
                engine::Debug::LogError("script line " + std::to_string(c.line) + ": no active text at \"" + c.name + "\"");
            } else {
                engine::Debug::Log("text " + c.name + " = \"" + t->text + "\"");
            }
            break;
        }
        case K::Quit: engine.RequestQuit(); break;
    }
}

}  // namespace quiver::app
