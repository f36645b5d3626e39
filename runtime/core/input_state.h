#pragma once
// The input state behind the Input facade. Devices (keyboard, mouse, controllers, the touch kit),
// scripts or tests write raw values at any time between frames; BeginFrame turns them into this
// frame's pressed / held / released readings.
//
// Several sources may feed one name ("Fire" from the mouse, a pad and the on-screen button): each
// sets its own part, and the name reads the part of largest magnitude (an axis) or "any held" (a
// button). Writes without a source are one more part of their own.
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/input.h"

namespace engine {

class InputState {
public:
    struct AxisSettings {
        float sensitivity = 0;  // units per second towards the raw value; 0: no smoothing
        float gravity = 0;      // units per second back to 0
        bool snap = true;       // jump to 0 when the raw value turns to the other side
    };

    using Source = const void*;

    // Writes from devices or tests.
    void SetAxis(std::string_view name, float raw) { SetAxis(nullptr, name, raw); }
    void SetAxis(Source source, std::string_view name, float raw);
    void AddAxis(std::string_view name, float delta);  // accumulates (mouse motion) until the next frame
    void SetButton(std::string_view name, bool held) { SetButton(nullptr, name, held); }
    void SetButton(Source source, std::string_view name, bool held);
    // Drops every part a source has set (a device going away, a control hidden).
    void Release(Source source);
    void SetKey(KeyCode key, bool held);
    void SetMouseButton(int button, bool held);
    void SetMousePosition(Vector2 p) { mousePosition_ = p; }
    // Typed text and editing keys, in the form of Input::inputString; gathered until the next frame.
    void AddText(std::string_view typed) { pendingText_ += typed; }
    void BeginTouch(int fingerId, Vector2 position);
    void MoveTouch(int fingerId, Vector2 position);
    void EndTouch(int fingerId, Vector2 position, bool canceled = false);
    void ConfigureAxis(std::string_view name, AxisSettings s);
    // The kind of device the last input came from (devices call it as their events arrive).
    void SetLastDevice(InputDevice d) { lastDevice_ = d; }
    // What a device calls the control bound to a name (see Input::ControlName); set once by the
    // devices from their bindings.
    void SetControlName(std::string_view name, InputDevice device, int side, std::string text);
    // Releases every held button and zeroes every axis (focus loss, scene tests).
    void ReleaseAll();

    // Called by the engine at the start of a frame.
    void BeginFrame(float unscaledDelta);

    // Reads for the Input facade.
    float Axis(std::string_view name) const;
    float AxisRaw(std::string_view name) const;
    bool Button(std::string_view name) const;
    bool ButtonDown(std::string_view name) const;
    bool ButtonUp(std::string_view name) const;
    std::string_view text() const { return frameText_; }
    bool Key(KeyCode k) const { return keys_[static_cast<size_t>(k)].held; }
    bool KeyDown(KeyCode k) const { return keys_[static_cast<size_t>(k)].down; }
    bool KeyUp(KeyCode k) const { return keys_[static_cast<size_t>(k)].up; }
    bool Mouse(int b) const { return b >= 0 && b < 3 && mouse_[static_cast<size_t>(b)].held; }
    bool MouseDown(int b) const { return b >= 0 && b < 3 && mouse_[static_cast<size_t>(b)].down; }
    bool MouseUp(int b) const { return b >= 0 && b < 3 && mouse_[static_cast<size_t>(b)].up; }
    Vector2 mousePosition() const { return mousePosition_; }
    InputDevice lastDevice() const { return lastDevice_; }
    std::string ControlName(std::string_view name, InputDevice device, int side) const;
    const std::vector<Touch>& touches() const { return frameTouches_; }

private:
    using Parts = std::vector<std::pair<Source, float>>;
    static float Combined(const Parts& parts);
    static void SetPart(Parts& parts, Source source, float value);

    struct Latch {
        Parts parts;           // held (1) or not (0) per source
        bool raw = false;      // any part held
        bool pressEvent = false, releaseEvent = false;
        bool held = false, down = false, up = false;  // this frame
        void Set(bool v);
        void Begin();
    };
    struct Axis_ {
        Parts parts;
        float raw = 0, accumulated = 0, frameRaw = 0, smoothed = 0;
        bool accumulates = false;
        AxisSettings settings;
    };
    struct TouchTrack {
        int fingerId;
        Vector2 position, lastPosition;
        bool began = true, ended = false, canceled = false, reported = false;
    };
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    template <class V>
    using Map = std::unordered_map<std::string, V, Hash, std::equal_to<>>;

    static std::string ControlKey(std::string_view name, InputDevice device, int side);
    Axis_& axis(std::string_view name);
    Latch& button(std::string_view name);

    Map<Axis_> axes_;
    Map<Latch> buttons_;
    std::array<Latch, static_cast<size_t>(KeyCode::Count)> keys_{};
    std::string pendingText_, frameText_;
    std::array<Latch, 3> mouse_{};
    Vector2 mousePosition_;
    InputDevice lastDevice_ = InputDevice::None;
    Map<std::string> controlNames_;  // by ControlKey
    std::vector<TouchTrack> tracks_;
    std::vector<Touch> frameTouches_;
};

}  // namespace engine
