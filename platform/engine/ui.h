#pragma once
// The UI model: canvases, rect transforms, texts, images, buttons, sliders and text fields. Headless; devices
// draw it and route clicks and touches to it. Sibling order is draw order (later on top).
#include <memory>
#include <string>

#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/engine/texture.h"

namespace engine {

// A UI root, scaled from its reference resolution to the screen.
class Canvas : public Component {
public:
    enum class ScaleMode {
        MatchWidthOrHeight,  // a blend of the width's and the height's scale (matchWidthOrHeight)
        Expand,              // the smaller scale: the reference rectangle fits the screen at any aspect
    };
    Vector2 referenceResolution{1920, 1080};
    ScaleMode scaleMode = ScaleMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.5f;  // 0 follows the width, 1 the height
    int sortingOrder = 0;
    float ScaleFactor(Vector2 screen) const;
    Vector2 Size(Vector2 screen) const { float s = ScaleFactor(screen); return {screen.x / s, screen.y / s}; }
};

// Placement of a UI element within its parent's rectangle (canvas units, y up).
class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};

    void Stretch() { anchorMin = {0, 0}; anchorMax = {1, 1}; sizeDelta = {0, 0}; anchoredPosition = {0, 0}; }
    // Rectangle in the coordinates of its canvas, for a canvas of the given size.
    Rect CanvasRect(Vector2 canvasSize) const;
    // Rectangle in screen pixels, origin lower left.
    Rect ScreenRect(Vector2 screen) const;
    Canvas* canvas() const;
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;
};

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 32;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    void SetText(std::string t) { text = std::move(t); }
};

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    std::shared_ptr<const Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;        // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial: 0 bottom, 1 right, 2 top, 3 left
    bool fillClockwise = true;
    float fillAmount = 1;      // 0..1
    bool preserveAspect = false;
    void SetNativeSize();      // the rect takes the sprite's size
};

// Something the pointer can press.
class Selectable : public Component {
public:
    bool interactable = true;
    Graphic* targetGraphic = nullptr;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    bool pressed = false;  // held down by a pointer right now (drawn darker)
    bool IsInteractable() const;  // interactable, and the object active and the component enabled
};

class Button : public Selectable {
public:
    Event<> onClick;
    // What a completed click does: invokes the listeners when the button can be pressed.
    bool Press();
};

class Slider : public Selectable {
public:
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    Event<float> onValueChanged;
    RectTransform* fillRect = nullptr;
    RectTransform* handleRect = nullptr;
    float value() const { return value_; }
    void SetValue(float v);                   // clamps; notifies listeners when it changes
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }

private:
    float value_ = 0;
};

// A one-line text field. A click gives it the keyboard (one field at a time); what is typed goes
// in at the caret, up to `characterLimit` characters. Enter, or a press anywhere else, ends the
// edit with the text (onEndEdit); Escape ends it and puts back the text the edit began with.
// Backspace, Delete, Left, Right, Home and End edit as usual (see Input::inputString). The caret
// blinks in real time and stays on while the player types or moves it.
class InputField : public Selectable {
public:
    static constexpr float kCaretBlinkSeconds = 0.5f;  // on for this long, then off as long

    Text* textComponent = nullptr;  // shows the text, with the caret while editing
    Text* placeholder = nullptr;    // shown instead while the text is empty and not being edited
    int characterLimit = 0;         // in characters; 0: no limit
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Cut to the limit; SetText tells onValueChanged when the text changes.
    void SetText(std::string t);
    void SetTextWithoutNotify(std::string t);
    int caretPosition() const { return caret_; }  // in characters from the start
    bool isFocused() const { return focused() == this; }
    // Takes the keyboard (from any other field, whose edit ends) with the caret at the end.
    void ActivateInputField();
    // Ends the edit as Enter does.
    void DeactivateInputField();

    // The field that has the keyboard, or null.
    static InputField* focused();
    // A field had the keyboard at some point of this frame: the keys it read (Escape, say) are
    // not the game's this frame.
    static bool keyboardTakenThisFrame();

    void Start() override { Refresh(); }
    void Update() override;
    void OnDisable() override;

private:
    void Refresh();
    void Blink();
    void End(bool keep);
    std::string text_, before_;
    int caret_ = 0;
    // Where the caret sits in the shown text, whether it shows, and when its blink began.
    size_t caretByte_ = 0;
    bool caretShown_ = false;
    float blinkSince_ = 0;
};

}  // namespace engine
