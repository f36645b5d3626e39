/*
 * Builds small UI trees in a harness engine and checks their layout, button presses, the list of
 * visible elements and slider notifications. BuildPanel makes the tree that three of the tests
 * share, a canvas with a panel over its left half and a button near that panel's lower right
 * corner. Tests then ask for rectangles at a given screen size or address the button by its path
 * from the root, "Canvas/Panel/OK".
 */
#include <gtest/gtest.h>

#include "runtime/core/ui_tree.h"
#include "tests/support/harness.h"

using namespace engine;

namespace {

// Plain pointers that own nothing; they are of use only while the harness that was current in
// BuildPanel lives.
struct Fixture {
    Canvas* canvas;
    RectTransform* panel;
    RectTransform* button;
    Button* ok;
};

Fixture BuildPanel() {
    auto* c = GameObject::Create("Canvas");
    c->AddComponent<RectTransform>();
    Fixture f{c->AddComponent<Canvas>(), nullptr, nullptr, nullptr};
    auto* p = GameObject::Create("Panel", c);
    f.panel = p->AddComponent<RectTransform>();
    f.panel->anchorMin = {0, 0};
    f.panel->anchorMax = {0.5f, 1};
    // With the anchors apart, this is added to the stretched size; zero leaves exactly half of
    // 1920 by the full 1080.
    f.panel->sizeDelta = {0, 0};
    auto* b = GameObject::Create("OK", p);
    f.button = b->AddComponent<RectTransform>();
    f.button->anchorMin = f.button->anchorMax = {1, 0};
    f.button->pivot = {1, 0};
    f.button->anchoredPosition = {-10, 20};
    f.button->sizeDelta = {200, 80};
    f.ok = b->AddComponent<Button>();
    b->AddComponent<Text>()->text = "OK";
    return f;
}

TEST(UiLayout, RectsFollowAnchorsPivotsAndCanvasScaling) {
    testing_support::Harness h;
    Fixture f = BuildPanel();
    // At the reference resolution canvas units are pixels.
    EXPECT_EQ(f.panel->ScreenRect({1920, 1080}), (Rect{0, 0, 960, 1080}));
    // Anchor and pivot are both lower right corners: the panel's is at (960, 0), the offset moves
    // the button's to (950, 20), and 200 units of width put its left edge at 750.
    EXPECT_EQ(f.button->ScreenRect({1920, 1080}), (Rect{750, 20, 200, 80}));
    // At half the size in both directions everything halves.
    EXPECT_EQ(f.button->ScreenRect({960, 540}), (Rect{375, 10, 100, 40}));
}

TEST(UiButtons, PressRespectsInteractableAndActivation) {
    testing_support::Harness h;
    h.RegisterScene(0, "s", [] { BuildPanel(); });
    h.LoadScene(0);
    int clicks = 0;
    FindObjectOfType<Button>()->onClick.AddListener([&] { ++clicks; });
    EXPECT_TRUE(h.Press("Canvas/Panel/OK"));
    FindObjectOfType<Button>()->interactable = false;
    EXPECT_FALSE(h.Press("Canvas/Panel/OK"));
    FindObjectOfType<Button>()->interactable = true;
    // The button itself stays active and interactable; its inactive parent alone blocks the press.
    GameObject::Find("Canvas/Panel")->SetActive(false);
    EXPECT_FALSE(h.Press("Canvas/Panel/OK"));
    EXPECT_EQ(clicks, 1);
}

TEST(UiTree, ListsOnlyVisibleElementsWithTheirTexts) {
    testing_support::Harness h;
    h.RegisterScene(0, "s", [] {
        BuildPanel();
        auto* hidden = GameObject::Create("Hidden", GameObject::Find("Canvas"));
        hidden->AddComponent<RectTransform>();
        hidden->AddComponent<Text>()->text = "secret";
        hidden->SetActive(false);
    });
    h.LoadScene(0);
    auto tree = VisibleUi({1920, 1080});
    ASSERT_EQ(tree.size(), 1u);
    EXPECT_EQ(tree[0].children.size(), 1u);
    EXPECT_EQ(VisibleTexts({1920, 1080}), std::vector<std::string>{"OK"});
    EXPECT_EQ(tree[0].children[0].children[0].path, "Canvas/Panel/OK");
    EXPECT_EQ(tree[0].children[0].children[0].button, true);
}

TEST(UiSlider, ClampsAndNotifiesOnChange) {
    testing_support::Harness h;
    auto* s = GameObject::Create("Zoom")->AddComponent<Slider>();
    float seen = -1;
    int calls = 0;
    s->onValueChanged.AddListener([&](float v) { seen = v; ++calls; });
    // Clamped to 1, which is what the listener gets; setting 1 afterwards changes nothing and
    // stays silent.
    s->SetValue(2);
    EXPECT_FLOAT_EQ(seen, 1);
    s->SetValue(1);
    EXPECT_EQ(calls, 1) << "no notification without a change";
}

}  // namespace
