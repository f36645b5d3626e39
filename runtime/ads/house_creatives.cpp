/*
 * Builds the game's own advertisements out of UI objects: a full-screen card with a close button,
 * or a banner in a large or small layout. Both builders take their words, icon and colours from
 * LookOf and assemble them with the same small helpers, which create a rectangle and put a text or
 * an image on it. Nothing is kept here afterwards; the objects belong to the parent passed in, and
 * presses reach the caller through its callbacks.
 */
#include "runtime/ads/house_creatives.h"

#include <string>

#include "platform/engine/icons.h"

namespace ads {

using namespace engine;

namespace {

// The texts point at string literals, so a Look can be copied and outlive the function that made
// it.
struct Look {
    const char* title;
    const char* line;
    Icon icon;
    Color background;
    Color accent;
};

Look LookOf(Creative c) {
    switch (c) {
        case Creative::OtherMode:
            return {"TRY THE OTHER MODE", "Bow or gun: every chapter waits for you in the other mode.", Icon::Bow,
                    {0.12f, 0.22f, 0.14f, 1}, {0.95f, 0.78f, 0.25f, 1}};
        case Creative::Armory:
            return {"VISIT THE ARMORY", "Stronger bows draw faster and hold their breath longer.", Icon::Arrow,
                    {0.24f, 0.14f, 0.08f, 1}, {1.0f, 0.62f, 0.2f, 1}};
        case Creative::Duel:
            return {"ONLINE DUEL", "Meet an archer, take turns, win 4000 cash.", Icon::Star,
                    {0.08f, 0.12f, 0.26f, 1}, {0.45f, 0.8f, 1.0f, 1}};
    }
    // Reached only for a value outside the enum. The recursion ends at once, because OtherMode has
    // its own case.
    return LookOf(Creative::OtherMode);
}

// With equal anchors `size` is the size itself. With anchors apart it is added to the stretched
// span, so a width of -80 on the 1200 wide card gives 1120, 40 free on each side.
GameObject* Rect(GameObject* parent, std::string name, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                 Vector2 position, Vector2 size) {
    GameObject* g = GameObject::Create(std::move(name), parent);
    auto* rt = g->AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return g;
}

GameObject* Fill(GameObject* parent, std::string name) {
    return Rect(parent, std::move(name), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

Text* Label(GameObject* g, std::string text, int size, Color color, bool bold, TextAnchor anchor = TextAnchor::MiddleCenter) {
    auto* t = g->AddComponent<Text>();
    t->text = std::move(text);
    t->fontSize = size;
    t->color = color;
    t->bold = bold;
    t->alignment = anchor;
    // Text lets presses through, so a tap on the words still reaches the card's button behind
    // them.
    t->raycastTarget = false;
    return t;
}

Image* Picture(GameObject* g, std::shared_ptr<const Sprite> sprite, Color color, bool raycast) {
    auto* i = g->AddComponent<Image>();
    i->sprite = std::move(sprite);
    i->color = color;
    i->raycastTarget = raycast;
    i->preserveAspect = true;
    return i;
}

}  // namespace

// The format parameter is unnamed because the layout is the same for each format.
void BuildFullScreen(GameObject* overlay, Creative creative, AdFormat, std::function<void()> onClose,
                     std::function<void()> onClick) {
    const Look look = LookOf(creative);
    GameObject* root = Fill(overlay, "FullScreen");
    Picture(root, nullptr, {0, 0, 0, 0.92f}, true);  // takes every touch meant for the game below

    GameObject* card = Rect(root, "Creative", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1200, 760});
    Icons::PanelStyle style;
    // White, so that the image colour, the look's background, shows unaltered when it tints the
    // panel.
    style.fill = Color::white();
    style.radius = 36;
    Image* cardImage = Picture(card, Icons::Panel({1200, 760}, style), look.background, true);
    cardImage->preserveAspect = false;
    auto* click = card->AddComponent<Button>();
    click->targetGraphic = cardImage;
    if (onClick) click->onClick.AddListener(std::move(onClick));

    Picture(Rect(card, "Icon", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -60}, {300, 300}), Icons::Get(look.icon, 256),
            Color::white(), false);
    Label(Rect(card, "Title", {0, 0}, {1, 0}, {0.5f, 0}, {0, 270}, {-80, 110}), look.title, 84, look.accent, true);
    Label(Rect(card, "Line", {0, 0}, {1, 0}, {0.5f, 0}, {0, 170}, {-80, 80}), look.line, 40, Color::white(), false);
    Label(Rect(card, "Sponsor", {0, 0}, {1, 0}, {0.5f, 0}, {0, 50}, {-80, 60}), "QUIVER  ·  HOUSE AD", 30,
          {1, 1, 1, 0.6f}, false);

    // Created with empty text, which this builder doesn't fill in.
    Label(Rect(root, "Countdown", {0, 1}, {0, 1}, {0, 1}, {40, -30}, {500, 90}), "", 44, Color::white(), true,
          TextAnchor::MiddleLeft);
    // A child of the root rather than of the card, so closing doesn't also count as a click on the
    // creative.
    GameObject* close = Rect(root, "Close", {1, 1}, {1, 1}, {1, 1}, {-30, -30}, {110, 110});
    Image* closeImage = Picture(close, Icons::Get(Icon::Close, 128, true), {1, 1, 1, 0.95f}, true);
    auto* closeButton = close->AddComponent<Button>();
    closeButton->targetGraphic = closeImage;
    closeButton->onClick.AddListener(std::move(onClose));
}

// Adds its image to the banner object itself and clears nothing, so use it once per banner.
void BuildBannerCreative(GameObject* banner, Creative creative, bool big) {
    const Look look = LookOf(creative);
    Picture(banner, nullptr, look.background, true);
    if (big) {
        // The icon ends 230 below the top and the title reaches 220 above the bottom, so a big
        // banner needs a height of at least 450 to keep them apart.
        Picture(Rect(banner, "Icon", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -30}, {200, 200}), Icons::Get(look.icon, 256),
                Color::white(), false);
        Label(Rect(banner, "Title", {0, 0}, {1, 0}, {0.5f, 0}, {0, 150}, {-30, 70}), look.title, 40, look.accent, true);
        Label(Rect(banner, "Line", {0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {-40, 100}), look.line, 26, Color::white(), false);
    } else {
        Picture(Rect(banner, "Icon", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {20, 0}, {80, 80}), Icons::Get(look.icon, 128),
                Color::white(), false);
        // The -240 leaves 120 free on each side. The icon covers 20 to 100 from the left, so the
        // centred text can't run into it.
        Label(Rect(banner, "Title", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-240, 0}),
              std::string(look.title) + "  -  " + look.line, 30, look.accent, true);
    }
    Label(Rect(banner, "AdMark", {1, 1}, {1, 1}, {1, 1}, {-6, -4}, {60, 30}), "AD", 20, {1, 1, 1, 0.7f}, true);
}

}  // namespace ads
