#pragma once
// The automation driver: a line-based script that plays the game through its buttons and inputs.
//
//   # a comment
//   wait 2.5                  game seconds
//   wait-real 1               real seconds (runs while the game is paused)
//   frames 10                 this many frames
//   press Canvas/Menu/Play    the button at an object path (active and interactable)
//   hold Fire                 hold a named button ...
//   release Fire              ... and let it go
//   axis Joystick Move X 0.6  set a named axis (the last word is the value)
//   key Escape                press and release a key (Escape is the back key)
//   log-ui                    log the visible UI texts
//   log-text Canvas/X/Value   log one text: text Canvas/X/Value = "5350"
//   quit                      end the run
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace quiver::app {

struct ScriptCommand {
    enum class Kind { Wait, WaitReal, Frames, Press, Hold, Release, Axis, Key, LogUi, LogText, LogView, Quit };
    Kind kind;
    std::string name;  // path, button, axis or key
    double value = 0;
    int line = 0;
};

struct ScriptParse {
    std::vector<ScriptCommand> commands;
    std::string error;  // "FILE:LINE: what is wrong"; empty when the script is fine
};

ScriptParse ParseScript(const std::string& text, const std::string& fileName);
ScriptParse LoadScript(const std::string& path);

// The named inputs a script may hold and set: those the game's input bindings have.
struct InputNames {
    std::set<std::string, std::less<>> axes, buttons;
};
// The axes and buttons of an input binding file (content/input.json); `error` says what is wrong.
InputNames LoadInputNames(const std::string& path, std::string& error);

class ScriptDriver {
public:
    ScriptDriver(std::vector<ScriptCommand> commands, InputNames names)
        : commands_(std::move(commands)), names_(std::move(names)) {}
    ~ScriptDriver();  // lets go of what the script still holds
    // Runs, before a frame, every command that is due; stops at the first wait still running.
    void BeforeFrame(engine::Engine& engine);
    bool finished() const { return next_ >= commands_.size() && !waiting_; }
    int failures() const { return failures_; }

private:
    bool WaitOver(engine::Engine& engine);
    void Run(const ScriptCommand& c, engine::Engine& engine);

    bool Known(const ScriptCommand& c);  // a failure (logged) when the named input does not exist

    std::vector<ScriptCommand> commands_;
    InputNames names_;
    size_t next_ = 0;
    bool waiting_ = false;
    double waitUntil_ = 0;
    long long waitFrame_ = 0;
    ScriptCommand::Kind waitKind_ = ScriptCommand::Kind::Wait;
    std::optional<int> keyToRelease_;
    int failures_ = 0;
};

}  // namespace quiver::app
