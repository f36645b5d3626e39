// Which button a click reaches, through canvas scaling.
#include <gtest/gtest.h>

#include "runtime/core/ui_hit_test.h"
#include "tests/support/harness.h"

using namespace engine;

namespace {

RectTransform* Box(GameObject* g, Vector2 anchor, Vector2 position, Vector2 size) {
    auto* rt = g->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return rt;
}

Button* MakeButton(const char* name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject* g = GameObject::Create(name, parent);
    Box(g, anchor, position, size);
    g->AddComponent<Image>();
    auto* label = GameObject::Create("Label", g);
    label->AddComponent<RectTransform>()->Stretch();
    label->AddComponent<Text>()->text = name;
    return g->AddComponent<Button>();
}

// A 1920x1080 canvas: "Play" centred (300x100), "Quit" in the lower-right corner (200x80, pivot
// centre at 1770, 90), and a dialog (hidden at first) whose backdrop covers the left half.
struct Screen {
    Canvas* canvas;
    Button* play;
    Button* quit;
    GameObject* dialog;
    Button* ok;
};

Screen Build() {
    Screen s{};
    GameObject* c = GameObject::Create("Canvas");
    c->AddComponent<RectTransform>();
    s.canvas = c->AddComponent<Canvas>();
    s.play = MakeButton("Play", c, {0.5f, 0.5f}, {0, 0}, {300, 100});
    s.quit = MakeButton("Quit", c, {1, 0}, {-150, 90}, {200, 80});
    s.dialog = GameObject::Create("Dialog", c);
    s.dialog->AddComponent<RectTransform>()->anchorMax = {0.5f, 1};
    s.dialog->GetComponent<RectTransform>()->anchorMin = {0, 0};
    s.dialog->GetComponent<RectTransform>()->sizeDelta = {0, 0};
    s.dialog->AddComponent<Image>()->color = {0, 0, 0, 0.5f};
    s.ok = MakeButton("OK", s.dialog, {0.5f, 0.5f}, {0, -200}, {160, 60});
    s.dialog->SetActive(false);
    return s;
}

// A point given as an anchor on the canvas plus an offset in canvas units, as the layout does.
struct Probe {
    Vector2 anchor;
    Vector2 offset;
    const char* expected;  // the button's name, or "" for none
};

TEST(UiHitTest, FindsButtonsThroughCanvasScalingAtTwoWindowSizes) {
    testing_support::Harness h;
    Screen s = Build();
    const Probe probes[] = {
        {{0.5f, 0.5f}, {0, 0}, "Play"},     {{0.5f, 0.5f}, {145, 45}, "Play"}, {{0.5f, 0.5f}, {155, 0}, ""},
        {{1, 0}, {-150, 90}, "Quit"},       {{1, 0}, {-245, 55}, "Quit"},      {{1, 0}, {-150, 135}, ""},
        {{0, 1}, {100, -80}, ""},
    };
    // The canvas matches width and height halfway: 1280x720 scales by 2/3, 2560x1080 by sqrt(4/3).
    for (Vector2 window : {Vector2{1280, 720}, Vector2{2560, 1080}}) {
        const float k = s.canvas->ScaleFactor(window);
        const Vector2 size = s.canvas->Size(window);
        for (const Probe& p : probes) {
            const Vector2 canvasPoint{p.anchor.x * size.x + p.offset.x, p.anchor.y * size.y + p.offset.y};
            const UiHit hit = HitTestUi(window, canvasPoint * k);
            const std::string got = hit.target ? hit.target->name() : "";
            EXPECT_EQ(got, p.expected) << "window " << window.x << "x" << window.y << ", offset " << p.offset.x << ","
                                       << p.offset.y;
        }
    }
    EXPECT_NEAR(s.canvas->ScaleFactor({1280, 720}), 2.f / 3, 1e-5);
}

TEST(UiHitTest, TopmostElementWinsAndBlocksWhatLiesBelow) {
    testing_support::Harness h;
    Screen s = Build();
    const Vector2 window{1920, 1080};
    // A label over its button reaches the button.
    EXPECT_EQ(HitTestUi(window, {960, 540}).target, s.play);
    // The dialog's backdrop covers the left half: Play's left part is blocked, its right part not.
    s.dialog->SetActive(true);
    UiHit blocked = HitTestUi(window, {900, 540});
    EXPECT_EQ(blocked.target, nullptr);
    EXPECT_TRUE(blocked.overUi);
    EXPECT_EQ(HitTestUi(window, {1000, 540}).target, s.play);
    EXPECT_EQ(HitTestUi(window, {480, 340}).target, s.ok);
    // A disabled button swallows the click; nothing under it is pressed.
    s.ok->interactable = false;
    blocked = HitTestUi(window, {480, 340});
    EXPECT_EQ(blocked.target, nullptr);
    EXPECT_TRUE(blocked.overUi);
    // Empty space is not UI.
    s.dialog->SetActive(false);
    EXPECT_FALSE(HitTestUi(window, {300, 800}).overUi);
}

TEST(UiHitTest, HigherSortingOrderCanvasIsOnTop) {
    testing_support::Harness h;
    Screen s = Build();
    GameObject* overlay = GameObject::Create("Overlay");
    overlay->AddComponent<RectTransform>();
    overlay->AddComponent<Canvas>()->sortingOrder = 5;
    Button* cover = MakeButton("Cover", overlay, {0.5f, 0.5f}, {0, 0}, {100, 100});
    EXPECT_EQ(HitTestUi({1920, 1080}, {960, 540}).target, cover);
    overlay->GetComponent<Canvas>()->sortingOrder = -5;
    EXPECT_EQ(HitTestUi({1920, 1080}, {960, 540}).target, s.play);
}

}  // namespace
