/*
 * Keeps one record per held pointer from Down to Up, so several fingers can work different widgets
 * at once. Down finds the target by a hit test and stores it; Move and Up then act on that stored
 * target, whatever lies under the pointer by then. The target may be gone before the release, so
 * each step checks the reference before using it.
 */
#include "runtime/sdl/ui_pointer.h"

#include <algorithm>

#include "runtime/core/ui_hit_test.h"

namespace engine::ui {

PointerRouter::Press* PointerRouter::Find(int64_t pointer) {
    for (Press& p : presses_)
        if (p.pointer == pointer) return &p;
    return nullptr;
}

bool PointerRouter::Captured(int64_t pointer) const {
    return std::any_of(presses_.begin(), presses_.end(), [&](const Press& p) { return p.pointer == pointer; });
}

void PointerRouter::Drag(Slider& slider, Vector2 screen, Vector2 point) {
    // The handle slides over its parent's rectangle when there is one, else over the slider.
    RectTransform* area = nullptr;
    if (slider.handleRect && slider.handleRect->gameObject()->parent())
        area = slider.handleRect->gameObject()->parent()->GetComponent<RectTransform>();
    if (!area) area = slider.GetComponent<RectTransform>();
    if (!area) return;
    const Rect r = area->ScreenRect(screen);
    if (r.width <= 0) return;
    // A point at 150 over an area from 100, 200 wide, gives 0.25; beyond the ends the value stays
    // at 0 or 1.
    slider.SetNormalizedValue(Mathf::Clamp01((point.x - r.x) / r.width));
}

bool PointerRouter::Down(int64_t pointer, Vector2 screen, Vector2 point) {
    if (Press* old = Find(pointer)) {
        // A press whose release we never saw: let it go first.
        if (Selectable* s = old->target.get()) s->pressed = false;
        // `old` points into presses_, so it must not be used after this.
        std::erase_if(presses_, [&](const Press& p) { return p.pointer == pointer; });
    }
    Selectable* target = HitTestUi(screen, point).target;
    // A press anywhere but on the field being edited ends its edit.
    if (InputField* editing = InputField::focused(); editing && editing != target) editing->DeactivateInputField();
    // A press that misses the UI is not recorded, so its Move does nothing and its Up returns
    // false.
    if (!target) return false;
    target->pressed = true;
    presses_.push_back({pointer, target});
    if (auto* slider = dynamic_cast<Slider*>(target)) Drag(*slider, screen, point);
    return true;
}

void PointerRouter::Move(int64_t pointer, Vector2 screen, Vector2 point) {
    Press* p = Find(pointer);
    if (!p) return;
    Selectable* s = p->target.get();
    if (!s) return;
    if (auto* slider = dynamic_cast<Slider*>(s)) {
        // No hit test here: a slider keeps following a pointer that has slid off it.
        if (slider->IsInteractable()) Drag(*slider, screen, point);
        return;
    }
    // A button looks pressed only while the pointer is still over it.
    s->pressed = HitTestUi(screen, point).target == s;
}

bool PointerRouter::Up(int64_t pointer, Vector2 screen, Vector2 point) {
    Press* p = Find(pointer);
    if (!p) return false;
    // Copied because the erase leaves `p` dangling. The record goes before Press() runs, so a
    // handler that calls back in finds this pointer already free.
    Ref<Selectable> target = p->target;
    std::erase_if(presses_, [&](const Press& q) { return q.pointer == pointer; });
    Selectable* s = target.get();
    // The press belonged to the UI, so its release still counts as handled.
    if (!s) return true;
    s->pressed = false;
    if (HitTestUi(screen, point).target == s) {
        if (auto* button = dynamic_cast<Button*>(s)) button->Press();
        if (auto* field = dynamic_cast<InputField*>(s)) field->ActivateInputField();
    }
    return true;
}

void PointerRouter::CancelAll() {
    // Releases everything without a click: no button is pressed and no field activated.
    for (Press& p : presses_)
        if (Selectable* s = p.target.get()) s->pressed = false;
    presses_.clear();
}

}  // namespace engine::ui
