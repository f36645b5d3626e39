#pragma once
// Small factories for the UI of the scene builders: a canvas, panels, texts, images, fill bars,
// buttons and sliders, each a named object with a RectTransform under a parent.
//
// Placement is one value, `Place`: anchors (fractions of the parent's rectangle), a pivot, an
// offset from the anchor point and a size, in canvas units (1920 x 1080 by default, y up).
//
//     GameObject* canvas = ui::MakeCanvas("Canvas");
//     GameObject* dialog = ui::MakePanel(canvas, "Dialog", ui::Place::Center({0, 0}, {900, 600}), ui::style::Dialog);
//     ui::MakeLabel(dialog, "Title", "POWER", ui::Place::Top(90, -20), {.fontSize = 56, .bold = true});
//     ui::MakeTextButton(dialog, "Close", "CLOSE", ui::Place::Bottom({0, 40}, {260, 90}), [=] { dialog->SetActive(false); });
//
// Objects are found later by their "Canvas/Dialog/Close" paths, so names stay stable and unique
// among siblings. Panels draw a rounded sprite when given a colour, and a panel with a colour
// catches the pointer, so what lies under a dialog cannot be pressed through it.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine.h"

namespace quiver::ui {

// The banner the menu keeps across the top of the screen (a smart banner: 50 points, two canvas
// units each) stays on in the level and the duel: what the player needs at the top sits below it.
inline constexpr float kTopBannerBand = 100;

struct Place {
    engine::Vector2 anchorMin{0.5f, 0.5f};
    engine::Vector2 anchorMax{0.5f, 0.5f};
    engine::Vector2 pivot{0.5f, 0.5f};
    engine::Vector2 position{0, 0};  // from the anchor point to the pivot
    engine::Vector2 size{100, 100};  // added to the anchors' span (the size itself for point anchors)

    // Anchored at one point of the parent (0..1 each way); the pivot sits on the same point.
    static Place At(engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size) {
        return {anchor, anchor, anchor, position, size};
    }
    static Place Center(engine::Vector2 position, engine::Vector2 size) { return At({0.5f, 0.5f}, position, size); }
    static Place Top(float height, float y = 0, float width = 0) {
        return width > 0 ? At({0.5f, 1}, {0, y}, {width, height}) : Place{{0, 1}, {1, 1}, {0.5f, 1}, {0, y}, {0, height}};
    }
    static Place Bottom(engine::Vector2 position, engine::Vector2 size) { return At({0.5f, 0}, position, size); }
    static Place Left(engine::Vector2 position, engine::Vector2 size) { return At({0, 0.5f}, position, size); }
    static Place Right(engine::Vector2 position, engine::Vector2 size) { return At({1, 0.5f}, position, size); }
    // The whole parent, less a margin on every side.
    static Place Fill(float margin = 0) { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * margin, -2 * margin}}; }
};

struct TextStyle {
    int fontSize = 36;
    engine::Color color = engine::Color::white();
    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter;
    bool bold = false;
};

struct PanelStyle {
    engine::Color color = engine::Color::clear();  // clear: an invisible holder that catches nothing
    float radius = 24;
    engine::Color outline = engine::Color::clear();
    float outlineWidth = 0;
};

struct ButtonStyle {
    engine::Color color{0.93f, 0.55f, 0.14f, 1};
    float radius = 22;
    TextStyle label{.fontSize = 38, .color = engine::Color::white(), .bold = true};
};

namespace style {
inline constexpr PanelStyle Dialog{{0.10f, 0.13f, 0.17f, 0.97f}, 28, {1, 1, 1, 0.18f}, 3};
inline constexpr PanelStyle Card{{0.17f, 0.22f, 0.28f, 1}, 20};
inline constexpr PanelStyle Shade{{0, 0, 0, 0.6f}, 0};  // a full-screen dimmer behind dialogs
inline const ButtonStyle Primary{};
inline const ButtonStyle Secondary{{0.25f, 0.36f, 0.48f, 1}};
inline const ButtonStyle Positive{{0.22f, 0.62f, 0.30f, 1}};
}  // namespace style

// A UI root scaled from its reference resolution to the screen.
engine::GameObject* MakeCanvas(std::string name, int sortingOrder = 0, engine::Vector2 reference = {1920, 1080});
// A rect with nothing else: the base of every element below.
engine::GameObject* MakeRect(engine::GameObject* parent, std::string name, const Place& place);
engine::GameObject* MakePanel(engine::GameObject* parent, std::string name, const Place& place, const PanelStyle& style = {});
engine::Text* MakeLabel(engine::GameObject* parent, std::string name, std::string text, const Place& place,
                        const TextStyle& style = {});
engine::Image* MakeImage(engine::GameObject* parent, std::string name, std::shared_ptr<const engine::Sprite> sprite,
                         const Place& place, engine::Color color = engine::Color::white());
// A horizontal bar: a back plate and a filled image over it, which is returned (set fillAmount).
engine::Image* MakeFillBar(engine::GameObject* parent, std::string name, const Place& place, engine::Color fill,
                           engine::Color back = {0, 0, 0, 0.45f});
// A pressable rounded rectangle; its image is the button's target graphic.
engine::Button* MakeButton(engine::GameObject* parent, std::string name, const Place& place, std::function<void()> onClick,
                           const ButtonStyle& style = style::Primary);
// A button with a centred label (its child "Label").
engine::Button* MakeTextButton(engine::GameObject* parent, std::string name, std::string label, const Place& place,
                               std::function<void()> onClick, const ButtonStyle& style = style::Primary);
// A full-screen dialog: a dimmer that catches the pointer (child 0, "Shade") and a window centred
// over it (child 1, named `window`). With `hidden` it is hidden before anything is put in it.
engine::GameObject* MakeDialog(engine::GameObject* parent, std::string name, engine::Vector2 size, std::string window,
                               bool hidden);
// A one-line text field on a plate: its text (child "Text", left-aligned, with the caret while
// editing) and, while it is empty, `placeholder` dimmed (child "Placeholder").
engine::InputField* MakeInputField(engine::GameObject* parent, std::string name, const Place& place, std::string placeholder,
                                   int characterLimit, std::function<void(const std::string&)> onEndEdit = {},
                                   const TextStyle& style = {});
// A horizontal slider with a fill and a handle.
engine::Slider* MakeSlider(engine::GameObject* parent, std::string name, const Place& place, float minValue, float maxValue,
                           float value, std::function<void(float)> onValueChanged = {});

}  // namespace quiver::ui
