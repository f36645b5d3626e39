#pragma once
// Typing into the UI's text fields: SDL's text events, the editing keys (with the keyboard's
// repeat) and Ctrl+V go into the input state's typed text (Input::inputString), while a field has
// the keyboard. SDL's text input (an input method on a desktop, the on-screen keyboard on a
// phone) is on exactly then, so game keys type nothing elsewhere.
#include <string>

#include "runtime/core/engine.h"
#include "runtime/sdl/sdl_events.h"

namespace engine {

class SdlTextInput final : public SdlEventHandler, public EngineSystem {
public:
    SdlTextInput();
    ~SdlTextInput() override;
    SdlTextInput(const SdlTextInput&) = delete;
    SdlTextInput& operator=(const SdlTextInput&) = delete;

    void HandleEvent(const SDL_Event& e) override;
    // After the window has pumped this frame's events: hands over what was typed and turns SDL's
    // text input on or off for the field that has the keyboard now.
    void PollInput(InputState& input) override;

private:
    std::string typed_;
    bool on_ = false;
};

}  // namespace engine
