/*
 * Builds keyboard and controller events whose type and state agree, and queues nothing: the caller
 * passes them on.
 */
#pragma once
// Synthetic SDL events for feeding the input devices in tests.
#include <SDL.h>

namespace testing_support {

inline SDL_Event Key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    // Only the scancode is set; keysym.sym stays zero, so code that reads the keycode sees no key.
    e.key.keysym.scancode = code;
    return e;
}

inline SDL_Event PadButton(SDL_JoystickID pad, SDL_GameControllerButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = static_cast<Uint8>(button);
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

}  // namespace testing_support
