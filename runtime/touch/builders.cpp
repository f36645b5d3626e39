// The kit's standard look: a translucent ring with a knob for sticks, translucent discs for buttons.
#include "platform/engine/icons.h"
#include "platform/touch.h"

namespace touch {
using namespace engine;

namespace {
// Both anchors get the same point, so the element does not stretch with its parent and `size` is
// its whole size. Adds the RectTransform itself, so call it once per new object.
RectTransform* Place(GameObject* g, Vector2 anchor, Vector2 position, Vector2 size) {
    auto* rt = g->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return rt;
}
}  // namespace

// The ring's object carries the stick component and the knob is its child, so moving the knob
// leaves the ring in place.
VirtualJoystick* CreateJoystick(GameObject* parent, std::string name, Vector2 anchor, Vector2 position, float diameter,
                                std::string horizontalAxis, std::string verticalAxis) {
    GameObject* g = GameObject::Create(std::move(name), parent);
    Place(g, anchor, position, {diameter, diameter});
    auto* ring = g->AddComponent<Image>();
    ring->sprite = Icons::Ring(256, 0.12f);
    ring->color = {1, 1, 1, 0.5f};

    GameObject* k = GameObject::Create("Knob", g);
    // Centred on the ring and scaled with it: a diameter of 200 gives a knob 84 across.
    RectTransform* knob = Place(k, {0.5f, 0.5f}, {}, {diameter * 0.42f, diameter * 0.42f});
    auto* disc = k->AddComponent<Image>();
    disc->sprite = Icons::Disc(128);
    disc->color = {1, 1, 1, 0.7f};
    // The knob lies over the ring; as a raycast target it would take the touches meant for the
    // stick's own object.
    disc->raycastTarget = false;

    auto* stick = g->AddComponent<VirtualJoystick>();
    stick->horizontalAxis = std::move(horizontalAxis);
    stick->verticalAxis = std::move(verticalAxis);
    stick->knob = knob;
    return stick;
}

// Adds no image, so the pad itself draws nothing.
TouchPad* CreateTouchPad(GameObject* parent, std::string name, Vector2 anchorMin, Vector2 anchorMax) {
    GameObject* g = GameObject::Create(std::move(name), parent);
    auto* rt = g->AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    // Zero size and offset on top of the two anchors make the pad cover exactly the area between
    // them, whatever the parent's size.
    rt->sizeDelta = {0, 0};
    rt->anchoredPosition = {0, 0};
    return g->AddComponent<TouchPad>();
}

VirtualButton* CreateButton(GameObject* parent, std::string name, std::string buttonName, Vector2 anchor, Vector2 position,
                            float diameter, std::shared_ptr<const Sprite> icon) {
    GameObject* g = GameObject::Create(std::move(name), parent);
    Place(g, anchor, position, {diameter, diameter});
    auto* disc = g->AddComponent<Image>();
    disc->sprite = Icons::Disc(128);
    auto* button = g->AddComponent<VirtualButton>();
    button->buttonName = std::move(buttonName);
    // The resting colour comes from the button component, so that has to be added first.
    disc->color = button->normalColor;
    // A null icon leaves a plain disc with no child object.
    if (icon) {
        GameObject* i = GameObject::Create("Icon", g);
        Place(i, {0.5f, 0.5f}, {}, {diameter * 0.55f, diameter * 0.55f});
        auto* image = i->AddComponent<Image>();
        image->sprite = std::move(icon);
        image->raycastTarget = false;
    }
    return button;
}

}  // namespace touch
