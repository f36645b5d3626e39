#pragma once
// Input as the game reads it: named axes and buttons, the mouse, touches and keys. Devices (or
// tests) feed the engine's input state; the game only reads.
#include <string_view>

#include "platform/engine/math.h"

namespace engine {

enum class KeyCode { Escape, Space, Return, Tab, Backspace, F11, Alpha1, Alpha2, Alpha3, Count };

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
    static Vector2 mousePosition();
    static int touchCount();
    static Touch GetTouch(int index);
    // The device's back key (Escape on a keyboard, Back on a controller).
    static bool BackKeyPressed() { return GetKeyDown(KeyCode::Escape); }
};

}  // namespace engine
