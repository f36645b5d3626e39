#include "runtime/sdl/text_input.h"

#include <SDL.h>

#include "platform/engine/ui.h"
#include "runtime/core/input_state.h"

namespace engine {

namespace {

// The editing keys as Input::inputString carries them; 0 for any other key.
char EditingKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_BACKSPACE: return '\b';
        case SDLK_DELETE: return '\x7f';
        case SDLK_LEFT: return '\x02';
        case SDLK_RIGHT: return '\x06';
        case SDLK_HOME: return '\x01';
        case SDLK_END: return '\x05';
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return '\n';
        default: return 0;
    }
}

}  // namespace

// SDL starts text input by itself on a desktop; here it waits for a field.
SdlTextInput::SdlTextInput() { SDL_StopTextInput(); }

SdlTextInput::~SdlTextInput() {
    if (on_) SDL_StopTextInput();
}

void SdlTextInput::HandleEvent(const SDL_Event& e) {
    if (!on_) return;
    if (e.type == SDL_TEXTINPUT) {
        typed_ += e.text.text;
    } else if (e.type == SDL_KEYDOWN) {
        if (const char c = EditingKey(e.key.keysym.sym)) {
            typed_ += c;
        } else if (e.key.keysym.sym == SDLK_v && (e.key.keysym.mod & KMOD_CTRL) && SDL_HasClipboardText()) {
            // One line of it: a pasted line break would end the edit.
            if (char* clip = SDL_GetClipboardText()) {
                for (const char* p = clip; *p && *p != '\n' && *p != '\r'; ++p) typed_ += *p;
                SDL_free(clip);
            }
        }
    }
}

void SdlTextInput::PollInput(InputState& input) {
    if (!typed_.empty()) {
        input.AddText(typed_);
        typed_.clear();
    }
    const bool wanted = InputField::focused() != nullptr;
    if (wanted == on_) return;
    on_ = wanted;
    if (on_) SDL_StartTextInput();
    else SDL_StopTextInput();
}

}  // namespace engine
