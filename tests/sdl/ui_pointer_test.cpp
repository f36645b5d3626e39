// Mouse and touch presses reaching buttons and sliders.
#include <gtest/gtest.h>

#include "runtime/sdl/ui_pointer.h"
#include "tests/support/harness.h"

using namespace engine;
using engine::ui::PointerRouter;

namespace {

// Presses, moves and releases go directly to a PointerRouter, each with a pointer id, the screen
// size and a position. Down and Up report whether the UI took the event, which tells a caller if
// the game may have it. A press that is taken stays captured by its id until Up or CancelAll,
// wherever the pointer goes meanwhile. At this screen size canvas units equal pixels, so the
// widgets' coordinates can be used as they are.
const Vector2 kScreen{1920, 1080};

struct Widgets {
    Button* button;
    int clicks = 0;
    Slider* slider;
};

// A button at 100..300 x 100..180 and a slider spanning 1000..1400 at y 500..540.
void Build(Widgets& w) {
    GameObject* c = GameObject::Create("Canvas");
    c->AddComponent<RectTransform>();
    c->AddComponent<Canvas>();
    GameObject* b = GameObject::Create("Button", c);
    auto* rt = b->AddComponent<RectTransform>();
    // With anchors and pivot all at zero, the position is the lower-left corner and sizeDelta the
    // full size: 100 + 200 = 300 across and 100 + 80 = 180 up.
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->anchoredPosition = {100, 100};
    rt->sizeDelta = {200, 80};
    b->AddComponent<Image>();
    w.button = b->AddComponent<Button>();
    // The listener keeps a reference to w, so the struct must stay in place for as long as the
    // button can be clicked.
    w.button->onClick.AddListener([&w] { ++w.clicks; });
    GameObject* s = GameObject::Create("Slider", c);
    auto* srt = s->AddComponent<RectTransform>();
    srt->anchorMin = srt->anchorMax = {0, 0};
    srt->pivot = {0, 0};
    srt->anchoredPosition = {1000, 500};
    srt->sizeDelta = {400, 40};
    s->AddComponent<Image>();
    w.slider = s->AddComponent<Slider>();
}

TEST(UiPointer, ClickNeedsPressAndReleaseOverTheSameButton) {
    testing_support::Harness h;
    Widgets w;
    Build(w);
    PointerRouter router;
    EXPECT_TRUE(router.Down(PointerRouter::kMouse, kScreen, {150, 120}));
    EXPECT_TRUE(w.button->pressed);
    EXPECT_TRUE(router.Captured(PointerRouter::kMouse));
    router.Move(PointerRouter::kMouse, kScreen, {500, 500});  // dragged off: no longer looks pressed
    EXPECT_FALSE(w.button->pressed);
    // The release is off the button but still belongs to the UI, because the press did; only the
    // click is lost.
    EXPECT_TRUE(router.Up(PointerRouter::kMouse, kScreen, {500, 500}));
    EXPECT_EQ(w.clicks, 0);
    EXPECT_FALSE(router.Captured(PointerRouter::kMouse));

    router.Down(PointerRouter::kMouse, kScreen, {150, 120});
    // Click needs the same button, not the same spot: (290, 170) is just inside the far corner.
    router.Up(PointerRouter::kMouse, kScreen, {290, 170});
    EXPECT_EQ(w.clicks, 1);
    EXPECT_FALSE(w.button->pressed);

    // A press that starts elsewhere is not the UI's, and a release over the button does nothing.
    EXPECT_FALSE(router.Down(PointerRouter::kMouse, kScreen, {800, 800}));
    EXPECT_FALSE(router.Up(PointerRouter::kMouse, kScreen, {150, 120}));
    EXPECT_EQ(w.clicks, 1);
}

TEST(UiPointer, DisabledButtonsTakeNoPressAndFingersAreSeparate) {
    testing_support::Harness h;
    Widgets w;
    Build(w);
    PointerRouter router;
    w.button->interactable = false;
    // A refused press isn't captured either, so enabling the button later starts from a clean
    // state.
    EXPECT_FALSE(router.Down(7, kScreen, {150, 120}));
    EXPECT_FALSE(w.button->pressed);
    w.button->interactable = true;
    // Finger 7 holds the button while finger 8 drags the slider.
    EXPECT_TRUE(router.Down(7, kScreen, {150, 120}));
    EXPECT_TRUE(router.Down(8, kScreen, {1100, 520}));
    // The press alone sets the value, before any move: (1100 - 1000) / 400.
    EXPECT_FLOAT_EQ(w.slider->value(), 0.25f);
    router.Move(8, kScreen, {1300, 700});  // off the slider vertically: it still follows x
    EXPECT_FLOAT_EQ(w.slider->value(), 0.75f);
    // x = 2000 would come to 2.5, so the value is held at the maximum.
    router.Move(8, kScreen, {2000, 520});
    EXPECT_FLOAT_EQ(w.slider->value(), 1.f);
    EXPECT_TRUE(router.Up(8, kScreen, {2000, 520}));
    // Lifting finger 8 must leave the capture of finger 7 alone.
    EXPECT_TRUE(router.Captured(7));
    // Cancelling lets go of the button without a click, and the later release finds no press to
    // finish.
    router.CancelAll();
    EXPECT_FALSE(w.button->pressed);
    EXPECT_FALSE(router.Up(7, kScreen, {150, 120}));
    EXPECT_EQ(w.clicks, 0);
}

TEST(UiPointer, AButtonDestroyedWhileHeldIsForgotten) {
    testing_support::Harness h;
    h.RegisterScene(0, "ui", [] {});
    h.LoadScene(0);
    Widgets w;
    Build(w);
    PointerRouter router;
    router.Down(PointerRouter::kMouse, kScreen, {150, 120});
    Object::Destroy(w.button->gameObject());
    // The step lets the destruction take effect while the router still holds the press.
    h.Step();
    // The release still counts as the UI's although its target is gone, so it can't leak into the
    // game as a stray event.
    EXPECT_TRUE(router.Up(PointerRouter::kMouse, kScreen, {150, 120}));
    EXPECT_EQ(w.clicks, 0);
}

}  // namespace

TEST(UiPointer, AClickOnATextFieldGivesItTheKeyboardAndAPressElsewhereEndsTheEdit) {
    testing_support::Harness h;
    Widgets w;
    Build(w);
    // Shares the button's canvas and covers 100..500 x 300..380, clear of the button, which ends
    // at y = 180.
    GameObject* f = GameObject::Create("Field", w.button->gameObject()->parent());
    auto* rt = f->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->anchoredPosition = {100, 300};
    rt->sizeDelta = {400, 80};
    f->AddComponent<Image>();
    auto* field = f->AddComponent<InputField>();
    // Both callbacks write to one list, so their order is checked and not just that each of them
    // ran.
    std::vector<std::string> order;
    field->onEndEdit.AddListener([&](const std::string& t) { order.push_back("end " + t); });
    w.button->onClick.AddListener([&] { order.push_back("click"); });
    PointerRouter router;
    router.Down(PointerRouter::kMouse, kScreen, {150, 320});
    EXPECT_FALSE(field->isFocused()) << "the click completes on release";
    router.Up(PointerRouter::kMouse, kScreen, {160, 330});
    EXPECT_TRUE(field->isFocused());
    field->SetTextWithoutNotify("Robin");
    // Pressing a button ends the edit first, so the button acts on the finished text.
    router.Down(PointerRouter::kMouse, kScreen, {150, 120});
    router.Up(PointerRouter::kMouse, kScreen, {150, 120});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(order, (std::vector<std::string>{"end Robin", "click"}));
    // So does a press on nothing at all.
    router.Down(PointerRouter::kMouse, kScreen, {150, 320});
    router.Up(PointerRouter::kMouse, kScreen, {150, 320});
    EXPECT_TRUE(field->isFocused());
    // The press ends the edit and yet returns false: nothing was hit, so it remains available to
    // the game.
    EXPECT_FALSE(router.Down(PointerRouter::kMouse, kScreen, {1800, 1000}));
    EXPECT_FALSE(field->isFocused());
}
