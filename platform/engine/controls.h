#pragma once
// The player's controls: which keys, mouse buttons and controller inputs drive a named button or
// one direction of an axis driven by buttons. The game's own bindings are the defaults; what the
// player changes is kept in the player's settings on top of them, and a reset drops it. Without
// input devices (headless runs) nothing is bound and nothing can be captured.
#include <string>
#include <vector>

#include "platform/engine/input.h"

namespace engine {

// One physical control. `id` names it for the bindings ("key:W", "mouse:left", "pad:a",
// "padaxis:righttrigger"); `text` is what the player reads ("W", "LEFT MOUSE BUTTON").
struct Control {
    std::string id;
    std::string text;
    InputDevice device = InputDevice::None;
    bool fixed = false;  // a stick or the mouse's motion driving an axis: shown, never rebound
    bool operator==(const Control& o) const { return id == o.id; }
};

// A named button (side 0), or the negative (-1) or positive (+1) direction of a named axis.
struct ControlTarget {
    std::string name;
    int side = 0;
};

enum class CaptureState { Off, Waiting, Pressed, Canceled };

class Controls {
public:
    static bool available();
    // What drives the target now, the rebindable controls in binding order, then the fixed ones.
    static std::vector<Control> Bound(const ControlTarget& target);
    // The target's rebindable controls from now on (its fixed ones stay), kept as the player's.
    static void Bind(const ControlTarget& target, const std::vector<Control>& controls);
    // Every target back to the game's own bindings.
    static void ResetAll();

    // Listens for the next press on one kind of device (KeyboardMouse: a key or a mouse button;
    // Controller: a button or a trigger), which then drives nothing else. Escape, or a
    // controller's Back, cancels.
    static void BeginCapture(InputDevice device);
    static void CancelCapture();
    // Waiting while listening; Pressed (with the control) or Canceled once, then Off.
    static CaptureState TakeCapture(Control& pressed);
};

}  // namespace engine
