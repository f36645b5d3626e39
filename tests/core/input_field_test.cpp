// The one-line text field: what typing, the editing keys, Enter and Escape do to its text, caret
// and display, and that the back key is the field's while it has the keyboard.
#include <gtest/gtest.h>

#include "tests/support/harness.h"

using namespace engine;

namespace {

class Field : public testing::Test {
protected:
    void SetUp() override {
        h.RegisterScene(0, "s", [this] {
            GameObject* g = GameObject::Create("Name");
            g->AddComponent<RectTransform>();
            field = g->AddComponent<InputField>();
            field->textComponent = GameObject::Create("Text", g)->AddComponent<Text>();
            field->placeholder = GameObject::Create("Placeholder", g)->AddComponent<Text>();
            field->characterLimit = 8;
            field->onValueChanged.AddListener([this](const std::string& t) { changes.push_back(t); });
            field->onEndEdit.AddListener([this](const std::string& t) { ended.push_back(t); });
        });
        ASSERT_TRUE(h.LoadScene(0));
        h.Step();
    }
    void Type(std::string_view typed) {
        h.input().AddText(typed);
        h.Step();
    }
    testing_support::Harness h;
    InputField* field = nullptr;
    std::vector<std::string> changes, ended;
};

struct Typing {
    const char* start;
    const char* typed;
    const char* text;  // after the typing
    int caret;
};

TEST_F(Field, TypingAndTheEditingKeysChangeTextAndCaret) {
    const Typing cases[] = {
        {"", "Robin", "Robin", 5},
        {"", "Robin of Loxley", "Robin of", 8},           // the limit counts characters
        {"", "Löxley 🏹!", "Löxley 🏹", 8},              // so a letter of several bytes is one
        {"Robn", "\x02i", "Robin", 4},                    // Left, then insert at the caret
        {"Robin", "\x01" "X\x05Y", "XRobinY", 7},         // Home, End
        {"Löx", "\b\b", "L", 1},                          // Backspace takes whole characters
        {"Robin", "\x01\x7f\x7f", "bin", 0},              // Delete after the caret
        {"", "\b\x7f\x02\x06", "", 0},                    // nothing to take, nowhere to go
        {"Ro", "b\x01\x02\x02\x06\x06\x06\x06", "Rob", 3},  // the caret stays in the text
        {"Ro", "b\t\x1b", "Rob", 3},                      // other control characters are dropped
        {"Ro", "\xff\xc3", "Ro", 2},                      // so are bytes that are not UTF-8
    };
    for (const Typing& c : cases) {
        SCOPED_TRACE(std::string("start \"") + c.start + "\", typed \"" + c.typed + "\"");
        field->SetTextWithoutNotify(c.start);
        field->ActivateInputField();
        Type(c.typed);
        EXPECT_EQ(field->text(), c.text);
        EXPECT_EQ(field->caretPosition(), c.caret);
        EXPECT_TRUE(field->isFocused());
        field->DeactivateInputField();
    }
}

TEST_F(Field, EnterEndsTheEditWithTheTextAndEscapePutsBackTheOldOne) {
    field->SetText("Guest");
    EXPECT_EQ(changes, std::vector<std::string>{"Guest"});
    EXPECT_EQ(h.TextAt("Name/Text"), "Guest");
    field->ActivateInputField();
    EXPECT_EQ(h.TextAt("Name/Text"), "Guest|") << "the caret shows while editing";
    Type("\b\b\b\b\bRobin\nMore");
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(field->text(), "Robin") << "what follows Enter is not typed";
    EXPECT_EQ(h.TextAt("Name/Text"), "Robin");
    EXPECT_EQ(ended, std::vector<std::string>{"Robin"});

    field->ActivateInputField();
    Type("Hood");
    h.input().SetKey(KeyCode::Escape, true);
    h.Step();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(field->text(), "Robin");
    EXPECT_EQ(ended.size(), 1u) << "Escape ends no edit with a value";
    EXPECT_EQ(changes.back(), "Robin");
    EXPECT_FALSE(Input::BackKeyPressed()) << "the Escape that ended the edit is not the back key";
    h.input().SetKey(KeyCode::Escape, false);
    h.Step();
    h.input().SetKey(KeyCode::Escape, true);
    h.Step();
    EXPECT_TRUE(Input::BackKeyPressed()) << "with no field editing, Escape is the back key again";
}

TEST_F(Field, ThePlaceholderShowsOnlyForAnEmptyFieldNotBeingEdited) {
    EXPECT_NE(h.Find("Name/Placeholder"), nullptr);
    field->ActivateInputField();
    EXPECT_EQ(h.Find("Name/Placeholder"), nullptr);
    Type("R\b");
    field->DeactivateInputField();
    EXPECT_NE(h.Find("Name/Placeholder"), nullptr);
    field->SetText("Robin");
    EXPECT_EQ(h.Find("Name/Placeholder"), nullptr);
}

TEST_F(Field, OneFieldHasTheKeyboardAndHidingItEndsItsEdit) {
    GameObject* g = GameObject::Create("Other");
    auto* other = g->AddComponent<InputField>();
    other->onEndEdit.AddListener([this](const std::string& t) { ended.push_back("other: " + t); });
    field->ActivateInputField();
    Type("Rob");
    other->ActivateInputField();
    EXPECT_EQ(InputField::focused(), other);
    EXPECT_EQ(ended, std::vector<std::string>{"Rob"});
    Type("in");
    EXPECT_EQ(field->text(), "Rob") << "only the field with the keyboard reads it";
    EXPECT_EQ(other->text(), "in");
    g->SetActive(false);
    EXPECT_EQ(InputField::focused(), nullptr);
    EXPECT_EQ(ended.back(), "other: in");
    field->interactable = false;
    field->ActivateInputField();
    EXPECT_EQ(InputField::focused(), nullptr) << "a field that cannot be used takes no keyboard";
}

TEST_F(Field, TheCaretBlinksInRealTimeAndStaysOnWhileThePlayerTypes) {
    Time::SetTimeScale(0.0000001f);  // a paused game: the caret blinks all the same
    field->SetTextWithoutNotify("Rob");
    field->ActivateInputField();
    const std::string& shown = field->textComponent->text;
    struct Frame {
        int frames;  // of 1/60 s, the last one with the typing
        const char* typed;
        const char* shows;
    };
    const Frame frames[] = {
        {20, "", "Rob|"},      // 0.33 s
        {15, "", "Rob "},      // 0.58 s: off, and the text keeps its place
        {35, "", "Rob|"},      // 1.17 s: on again
        {25, "", "Rob "},      // 1.58 s
        {1, "i", "Robi|"},     // a key shows it at once
        {24, "", "Robi|"},     // and keeps it on for a whole half second
        {1, "\x02", "Rob|i"},  // so does moving it
        {32, "", "Rob i"},
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.shows);
        h.Step(f.frames - 1);
        Type(f.typed);
        EXPECT_EQ(shown, f.shows);
    }
    field->DeactivateInputField();
    EXPECT_EQ(shown, "Robi");
}

}  // namespace
