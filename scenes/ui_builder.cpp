/*
 * Builds UI objects for the scene code from a parent, a name and a Place. Every element below the
 * canvas starts in MakeRect, which creates the object and copies the Place into its RectTransform;
 * the other factories then add images, texts or a control on top. The larger ones are made of the
 * smaller ones, as a dialog is of two panels and a text button of a button and a label. Most
 * return the component a caller goes on to configure, and its object is reached through
 * gameObject().
 */
#include "scenes/ui_builder.h"

#include "platform/engine/icons.h"

namespace quiver::ui {

using namespace engine;

namespace {
// White, tinted through the image colour, so one sprite serves every colour of that size.
std::shared_ptr<const Sprite> Rounded(Vector2 size, float radius, Color outline = Color::clear(), float outlineWidth = 0) {
    Icons::PanelStyle s;
    s.fill = Color::white();
    s.radius = radius;
    s.outline = outline;
    s.outlineWidth = outlineWidth;
    // Each side is at least two radii plus 2, so opposite corners never meet and a straight strip
    // stays between them: a 260 x 40 plate with radius 22 is drawn as 260 x 46.
    return Icons::Panel({std::max(size.x, 2 * radius + 2), std::max(size.y, 2 * radius + 2)}, s);
}
}  // namespace

GameObject* MakeCanvas(std::string name, int sortingOrder, Vector2 reference) {
    GameObject* g = GameObject::Create(std::move(name));
    auto* canvas = g->AddComponent<Canvas>();
    canvas->referenceResolution = reference;
    // Whatever the aspect (4:3 to 21:9), the whole reference rectangle is on screen: what is laid
    // out inside it never leaves the screen, and wider or taller screens only add room at the edges.
    canvas->scaleMode = Canvas::ScaleMode::Expand;
    canvas->sortingOrder = sortingOrder;
    // The root covers the whole canvas, so anchors given to its children are fractions of the
    // screen area.
    g->AddComponent<RectTransform>()->Stretch();
    return g;
}

GameObject* MakeRect(GameObject* parent, std::string name, const Place& place) {
    GameObject* g = GameObject::Create(std::move(name), parent);
    auto* rt = g->AddComponent<RectTransform>();
    rt->anchorMin = place.anchorMin;
    rt->anchorMax = place.anchorMax;
    rt->pivot = place.pivot;
    rt->anchoredPosition = place.position;
    // With point anchors this is the size itself; with anchors apart it is added to the parent's
    // span, so a negative value shrinks the rectangle.
    rt->sizeDelta = place.size;
    return g;
}

GameObject* MakePanel(GameObject* parent, std::string name, const Place& place, const PanelStyle& style) {
    GameObject* g = MakeRect(parent, std::move(name), place);
    // Alpha alone decides: the default style adds no Image, and the result is the same as a bare
    // MakeRect.
    if (style.color.a > 0) {
        auto* image = g->AddComponent<Image>();
        // With anchors apart, place.size is only a difference from the parent's size (0 x 0 for
        // Fill()), so there is no size to draw corners for. Such a panel gets a colour but no
        // sprite, and its radius and outline are ignored.
        const bool pointSized = place.anchorMin == place.anchorMax;
        if (style.radius > 0 && pointSized) image->sprite = Rounded(place.size, style.radius, style.outline, style.outlineWidth);
        image->color = style.color;
    }
    return g;
}

GameObject* MakeDialog(GameObject* parent, std::string name, Vector2 size, std::string window, bool hidden) {
    GameObject* d = MakeRect(parent, std::move(name), Place::Fill());
    // Made first so that the window, a later sibling, lies over it.
    MakePanel(d, "Shade", Place::Fill(), style::Shade);
    MakePanel(d, std::move(window), Place::Center({0, 0}, size), style::Dialog);
    // This switches off the root, and the shade and window go with it. To show the dialog,
    // activate the returned object, not the window.
    if (hidden) d->SetActive(false);
    return d;
}

Text* MakeLabel(GameObject* parent, std::string name, std::string text, const Place& place, const TextStyle& style) {
    GameObject* g = MakeRect(parent, std::move(name), place);
    auto* t = g->AddComponent<Text>();
    t->text = std::move(text);
    t->fontSize = style.fontSize;
    t->color = style.color;
    t->alignment = style.alignment;
    t->bold = style.bold;
    // Text lets the pointer through, so a press on a button's label reaches the button's own
    // image.
    t->raycastTarget = false;
    return t;
}

Image* MakeImage(GameObject* parent, std::string name, std::shared_ptr<const Sprite> sprite, const Place& place, Color color) {
    GameObject* g = MakeRect(parent, std::move(name), place);
    auto* image = g->AddComponent<Image>();
    image->sprite = std::move(sprite);
    image->color = color;
    // The sprite keeps its proportions inside the place, which may have another shape.
    image->preserveAspect = true;
    image->raycastTarget = false;
    return image;
}

Image* MakeFillBar(GameObject* parent, std::string name, const Place& place, Color fill, Color back) {
    GameObject* g = MakeRect(parent, std::move(name), place);
    auto* plate = g->AddComponent<Image>();
    plate->color = back;
    plate->raycastTarget = false;
    // The bar is a child of the plate with the same rectangle, so it covers the plate where it is
    // filled and leaves the back colour showing elsewhere.
    auto* bar = MakeRect(g, "Fill", Place::Fill())->AddComponent<Image>();
    bar->color = fill;
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    // Empty until the caller sets an amount from 0 to 1; 0.25 fills a quarter of the width.
    bar->fillAmount = 0;
    bar->raycastTarget = false;
    return bar;
}

Button* MakeButton(GameObject* parent, std::string name, const Place& place, std::function<void()> onClick, const ButtonStyle& style) {
    GameObject* g = MakeRect(parent, std::move(name), place);
    auto* image = g->AddComponent<Image>();
    // The same rule as in MakePanel: a button stretched with its parent has no size of its own
    // here and gets no rounded sprite.
    if (place.anchorMin == place.anchorMax && style.radius > 0) image->sprite = Rounded(place.size, style.radius);
    image->color = style.color;
    auto* button = g->AddComponent<Button>();
    button->targetGraphic = image;
    // Calling an empty std::function throws, so a missing handler is not added. A caller can still
    // add listeners to the returned button.
    if (onClick) button->onClick.AddListener(std::move(onClick));
    return button;
}

Button* MakeTextButton(GameObject* parent, std::string name, std::string label, const Place& place, std::function<void()> onClick,
                       const ButtonStyle& style) {
    Button* button = MakeButton(parent, std::move(name), place, std::move(onClick), style);
    // The margin of 8 applies on every side: on a 260 x 90 button the label gets 244 x 74.
    MakeLabel(button->gameObject(), "Label", std::move(label), Place::Fill(8), style.label);
    return button;
}

InputField* MakeInputField(GameObject* parent, std::string name, const Place& place, std::string placeholder, int characterLimit,
                           std::function<void(const std::string&)> onEndEdit, const TextStyle& style) {
    GameObject* g = MakeRect(parent, std::move(name), place);
    auto* plate = g->AddComponent<Image>();
    if (place.anchorMin == place.anchorMax) plate->sprite = Rounded(place.size, 14);
    plate->color = {0.05f, 0.07f, 0.10f, 1};
    auto* field = g->AddComponent<InputField>();
    field->targetGraphic = plate;
    field->characterLimit = characterLimit;
    TextStyle typed = style;
    typed.alignment = TextAnchor::MiddleLeft;
    // The -32 is 16 on each side: a plate 400 wide leaves 368 for the text, at the plate's full
    // height. Both labels use this rectangle, so the placeholder stands where the typed text will
    // begin.
    const Place inside{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-32, 0}};  // clear of the plate's sides
    field->textComponent = MakeLabel(g, "Text", "", inside, typed);
    TextStyle dim = typed;
    // Scales the style's own alpha instead of replacing it: 1 becomes 0.4, and 0.5 becomes 0.2.
    dim.color.a *= 0.4f;
    field->placeholder = MakeLabel(g, "Placeholder", std::move(placeholder), inside, dim);
    if (onEndEdit) field->onEndEdit.AddListener(std::move(onEndEdit));
    return field;
}

Slider* MakeSlider(GameObject* parent, std::string name, const Place& place, float minValue, float maxValue, float value,
                   std::function<void(float)> onValueChanged) {
    GameObject* g = MakeRect(parent, std::move(name), place);
    auto* back = g->AddComponent<Image>();
    back->color = {0, 0, 0, 0.45f};
    GameObject* fillArea = MakeRect(g, "Fill", Place::Fill());
    fillArea->AddComponent<Image>()->color = style::Primary.color;
    // The handle is a square 1.4 times the bar's height, so it stands out above and below: on a
    // bar 40 high it is 56 x 56, 8 over each edge.
    GameObject* handle = MakeRect(g, "Handle", Place::Left({0, 0}, {place.size.y * 1.4f, place.size.y * 1.4f}));
    auto* knob = handle->AddComponent<Image>();
    knob->sprite = Icons::Disc(64);
    auto* slider = g->AddComponent<Slider>();
    slider->targetGraphic = knob;
    slider->fillRect = fillArea->GetComponent<RectTransform>();
    slider->handleRect = handle->GetComponent<RectTransform>();
    slider->minValue = minValue;
    slider->maxValue = maxValue;
    // The limits are set before the value that must lie between them. The value goes in without
    // notice and the listener is added last, so building a slider never calls onValueChanged.
    slider->SetValueWithoutNotify(value);
    if (onValueChanged) slider->onValueChanged.AddListener(std::move(onValueChanged));
    return slider;
}

}  // namespace quiver::ui
