#pragma once
// Named axes and buttons fed by several devices at once: the keyboard, every game controller and
// the on-screen controls may all drive "Joystick Move X" or "Fire". Each device sets its own
// contribution; the input state gets the combination, the largest magnitude for an axis and
// "any held" for a button. Motion axes ("Mouse X", the look pad) do not come through here: their
// deltas simply add up in the input state.
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class InputState;

class InputMixer {
public:
    using Source = const void*;

    // The mixer of the running engine's input state; null when no engine runs.
    static InputMixer* Current();

    explicit InputMixer(InputState& state) : state_(&state) {}

    void SetAxis(Source source, std::string_view name, float value);
    void SetButton(Source source, std::string_view name, bool held);
    // Drops every contribution of a source (a device going away, a control hidden).
    void Release(Source source);

    // The combined values as last written (tests, tools).
    float Axis(std::string_view name) const;
    bool Button(std::string_view name) const;

private:
    struct Entry {
        bool button = false;
        std::vector<std::pair<Source, float>> parts;
        float combined = 0;
    };
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    Entry& entry(std::string_view name, bool button);
    void Contribute(Source source, std::string_view name, bool button, float value);
    void Write(std::string_view name, Entry& e);

    InputState* state_;
    std::unordered_map<std::string, Entry, Hash, std::equal_to<>> entries_;
};

}  // namespace engine
