// SDL's typing reaching the text field that has the keyboard, and nothing else.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "runtime/sdl/text_input.h"
#include "tests/support/harness.h"

using namespace engine;

namespace {

// Synthetic SDL events are handed straight to SdlTextInput, which runs as an engine system, and
// each harness step lets the engine act on them. The single test is one ordered scenario: typing
// with no field active, an edit using caret keys, Enter to finish it, then typing that must go
// nowhere.
SDL_Event Typed(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // At most one byte less than the buffer is copied, and the zeroed event supplies the
    // terminator.
    std::strncpy(e.text.text, text, sizeof e.text.text - 1);
    return e;
}
SDL_Event KeyDown(SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

TEST(SdlTextInput, TypingAndEditingKeysReachTheFieldWithTheKeyboardOnly) {
    testing_support::Harness h;
    h.RegisterScene(0, "s", [] {});
    ASSERT_TRUE(h.LoadScene(0));
    SdlTextInput typing;
    h.engine().AddSystem(&typing);
    auto* field = GameObject::Create("Field")->AddComponent<InputField>();
    h.Step();

    typing.HandleEvent(Typed("w"));  // a game key with no field editing
    h.Step();
    EXPECT_EQ(Input::inputString(), "");

    field->ActivateInputField();
    h.Step();  // the text input goes on for the field
    // After "Rbn" two lefts, one a key repeat, put the caret behind R, so "o" gives "Robn". End
    // and backspace leave "Rob", "in" makes "Robin", and home, delete and "R" swap the first
    // letter for itself.
    for (const SDL_Event& e : {Typed("Rbn"), KeyDown(SDLK_LEFT), KeyDown(SDLK_LEFT, true), Typed("o"), KeyDown(SDLK_END),
                               KeyDown(SDLK_BACKSPACE), Typed("in"), KeyDown(SDLK_HOME), KeyDown(SDLK_DELETE), Typed("R")})
        typing.HandleEvent(e);
    h.Step();
    EXPECT_EQ(field->text(), "Robin");
    typing.HandleEvent(KeyDown(SDLK_KP_ENTER));
    h.Step();
    EXPECT_FALSE(field->isFocused());
    h.Step();
    typing.HandleEvent(Typed("x"));
    h.Step();
    EXPECT_EQ(Input::inputString(), "") << "typing ends with the edit";
    EXPECT_EQ(field->text(), "Robin");
    // Declared after the harness, typing is destroyed before it, so the engine has to let go of
    // the pointer first.
    h.engine().RemoveSystem(&typing);
}

}  // namespace
