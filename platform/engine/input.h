#pragma once
// Input as the game reads it: named axes and buttons, the mouse, touches and keys. Devices (or
// tests) feed the engine's input state; the game only reads.
#include <string>
#include <string_view>

#include "platform/engine/math.h"

namespace engine {

enum class KeyCode { Escape, Space, Return, Tab, Backspace, F11, Alpha1, Alpha2, Alpha3, Count };

// The kinds of device a player holds. The game words its hints for the one in use and shows the
// on-screen controls only to touch.
enum class InputDevice { None, Touch, KeyboardMouse, Controller };

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;       // screen pixels, origin lower left
    Vector2 deltaPosition;  // since the last frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    static float GetAxis(std::string_view name);     // smoothed
    static float GetAxisRaw(std::string_view name);
    static bool GetButton(std::string_view name);     // held
    static bool GetButtonDown(std::string_view name); // pressed this frame
    static bool GetButtonUp(std::string_view name);   // released this frame
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // The text typed this frame (UTF-8), the editing keys in it as control characters: '\b'
    // Backspace, '\x7f' Delete, '\n' Enter, '\x02' Left, '\x06' Right, '\x01' Home, '\x05' End.
    // A held key repeats in it as the keyboard repeats.
    static std::string_view inputString();
    static Vector2 mousePosition();
    static int touchCount();
    static Touch GetTouch(int index);
    // The kind of device the player used last; None until one is used.
    static InputDevice lastDevice();
    // The control a named button or axis is bound to on a kind of device, as a player reads it
    // ("W", "LEFT MOUSE BUTTON", "RIGHT TRIGGER", "LEFT STICK"); for an axis `side` picks the
    // positive (+1) or negative (-1) direction, 0 the axis as a whole. Empty where nothing of that
    // device is bound (touch controls and headless runs have no names).
    static std::string ControlName(std::string_view name, InputDevice device, int side = 0);
    // The player's look settings, kept in the player's settings: a factor on mouse motion
    // ("mouseSensitivity", 1 = as bound, held within kMin..kMaxMouseSensitivity) and the vertical
    // look turned over ("invertLook", off unless set) for the mouse, a controller's stick and a
    // touch look pad alike. Readers that turn the view take them when they start.
    static constexpr float kMinMouseSensitivity = 0.05f, kMaxMouseSensitivity = 20;
    static float mouseSensitivity();
    static void SetMouseSensitivity(float factor);
    static bool invertLook();
    static void SetInvertLook(bool inverted);
    // The device's back key (Escape on a keyboard, Back on a controller).
    // Not while a text field has the keyboard: there Escape ends the edit.
    static bool BackKeyPressed();
};

}  // namespace engine
